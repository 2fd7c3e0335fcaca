#include "picks/listing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/failure.h"
#include "picks/generator.h"
#include "shell/bottom_prompt.h"

namespace orvello {

namespace {

constexpr int kPlaysPerPage = 20;
constexpr int kHeadingMargin = 5;  // empty lines above and below the heading

// One line layout per pick count: the play number, then one field per slot.
struct PlayLayout {
  const char* format;
  int slots;
};

PlayLayout playLayout(int pickCount) {
  if (pickCount > 6) {
    return {"    ##)       ##    ##   ##   ##   ##   ##   ##   ##   ##   ##   ##   ##", 12};
  }
  if (pickCount == 6) return {"       ##)       ##     ##    ##    ##    ##    ##", 6};
  if (pickCount == 5) return {"       ##)       ##     ##    ##    ##    ##", 5};
  if (pickCount == 4) return {"       ##)       ##     ##    ##    ##", 4};
  return {"       ##)       ##     ##    ##", 3};
}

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

bool printEmptyLines(Program& program, int count) {
  for (int line = 0; line < count; ++line) {
    if (!printLine(program, "")) return false;
  }
  return true;
}

}  // namespace

bool printListingHeader(Program& program) {
  const std::string& name = program.state.game.gameName;
  const int nameColumn = wholeNumber((84.0F - static_cast<float>(name.size())) / 2.0F);
  return printEmptyLines(program, kHeadingMargin) &&
         printLine(program, std::string(33, ' ') + "LOTTO SELECTIONS") &&
         printLine(program, std::string(static_cast<std::size_t>(std::max(nameColumn, 1) - 1), ' ') + name) &&
         printEmptyLines(program, kHeadingMargin);
}

bool printPlayRow(Program& program) {
  const GenerationRun& run = program.state.run;
  const int playNumber = wholeNumber(run.playNumber);
  if (playNumber > kPlaysPerPage && playNumber % kPlaysPerPage == 1 && !printListingHeader(program)) {
    return false;
  }

  const PlayLayout layout = playLayout(slotsInPlay(program.state.game));
  std::vector<FormatItem> items{run.playNumber};
  for (int slot = 1; slot <= layout.slots; ++slot) items.emplace_back(run.picks[slot]);
  if (!printEmptyLines(program, 1) || !printLine(program, formatFields(layout.format, items))) {
    return false;
  }

  const bool morePlaysFollow = playNumber < playsToMake(run);
  if (playNumber % kPlaysPerPage == 0 && morePlaysFollow) return printLine(program, "\f");
  return true;
}

bool printClosingLines(Program& program) {
  return printEmptyLines(program, 1) &&
         printLine(program, std::string(19, ' ') + "GOOD LUCK!  MAY THE JACKPOT BE YOURS!");
}

}  // namespace orvello
