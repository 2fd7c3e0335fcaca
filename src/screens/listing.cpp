#include "screens/listing.h"

#include <array>
#include <string>
#include <vector>

#include "files/failure.h"
#include "picks/generator.h"
#include "picks/listing_text.h"
#include "screens/bottom_prompt.h"
#include "screens/play_picks.h"
#include "text/numbers.h"

namespace orvello {

namespace {

// Shown like the disk's save-failure prompt; true for "R".
bool askPrinterRetry(ConsoleServices& console) {
  showBottomMessage(console, 22, "PRINTER NOT READY.   A=ABORT  R=RETRY");
  if (!abortOrRetry(console)) return false;
  // The run goes on under the prompt's rows: take the prompt away, at once,
  // so that the printer's next try (which may take seconds) shows.
  console.placeCursor({.row = 24, .column = 1});
  console.printText(std::string(78, ' '));
  console.flush();
  return true;
}

// Each line is one write, so a line the printer refused can be sent whole
// once more.
bool printLine(Program& program, const std::string& text) {
  for (;;) {
    try {
      program.console.printText(text, true, kPrinter);
      return true;
    } catch (const Failure&) {
      if (!askPrinterRetry(program.console)) return false;
    }
  }
}

bool printLines(Program& program, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (!printLine(program, line)) return false;
  }
  return true;
}

}  // namespace

bool printListingHeader(Program& program) { return printLines(program, listingHeading(program.state.game.gameName)); }

bool printPlayRow(Program& program) {
  const ProgramState& state = program.state;
  std::array<int, kPickSlots> picks{};
  for (std::size_t slot = 0; slot < picks.size(); ++slot) picks[slot] = wholeNumber(state.run.picks[slot + 1]);
  return printLines(program, playLines(state.game.gameName, slotsInPlay(state.game), wholeNumber(state.run.playNumber),
                                       playsToMake(state.run), picks));
}

bool printClosingLines(Program& program) { return printLines(program, closingLines()); }

}  // namespace orvello
