/*
 * Takes winning draws typed one number at a time and puts them in front of the datafile's values,
 * newest first. drawEntry() locks and loads the datafile, then loops over draws: askValue() fills
 * state.entryBuffer position by position, the draw is copied into state.values, and confirmDraw()
 * decides whether it stands, is typed again or is dropped. Both arrays are used from index 1, and
 * a draw takes drawSize values plus an end marker. The save comes when the user declines another
 * draw.
 */
#include "screens/draw_entry.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "files/failure.h"
#include "screens/datafile.h"
#include "screens/current_game.h"
#include "screens/bottom_prompt.h"

namespace orvello {

namespace {

void showEntryScreen(Program& program) {
  ConsoleServices& console = program.console;
  console.clearScreen();
  showGameHeader(program);
  console.setColours(colours::kYellow);
  console.placeCursor({.row = 4, .column = 33});
  console.printText("DATABASE UPDATE", true);
}

// Checks the value typed for position i and leaves the entry buffer
// holding it only when it is accepted. Positions not typed yet hold 0,
// which no lotto or keno number equals.
bool acceptValue(Program& program, int position, float value) {
  auto& buffer = program.state.entryBuffer;
  // The position being checked lies inside the span below, and askValue() has already stored the
  // typed value there; without this zero the value would be compared with itself. A refused value
  // leaves the 0 behind.
  buffer[position] = 0;
  const std::span<const float> taken(buffer.begin() + 1, static_cast<std::size_t>(program.state.game.drawSize()));
  if (checkDrawValue(program.state.game, taken, value) != DrawValueCheck::Accepted) return false;
  buffer[position] = value;
  return true;
}

void showOoops(ConsoleServices& console) {
  console.setColours(colours::kLightCyan);
  console.beep();
  console.placeCursor({.row = 18, .column = 23});
  console.printText("OOOPS!  Let's Try This One Again!", true);
}

// The accepted numbers stand on row 23 four columns apart, the whole draw
// centred under the screen's middle.
int acceptedColumn(int drawSize, int position) { return 36 - 2 * drawSize + 4 * position; }

void askValue(Program& program, int position) {
  ConsoleServices& console = program.console;
  const int drawSize = program.state.game.drawSize();
  for (;;) {
    console.placeCursor({.row = 15, .column = 49});
    console.printText(std::string(15, ' '));
    console.setColours(colours::kYellow, colours::kBlue);
    console.placeCursor({.row = 16, .column = 17});
    console.printText("ONE AT A TIME (PRESS ENTER AFTER EACH NUMBER)");
    console.placeCursor({.row = 15, .column = 23});
    console.setColours(colours::kWhite, colours::kRed);
    std::optional<float> value;
    try {
      value = console.lineInputTextValue("INPUT ONE GAMES WINNING NUMBERS...");
    } catch (const Failure&) {
      // An answer that cannot be read (too large a number) counts as refused.
    }
    if (value) program.state.entryBuffer[position] = *value;
    console.setColours(colours::kLightRed, colours::kBlue);
    // Clears an earlier OOOPS message, which stays on screen until the next answer is in.
    console.placeCursor({.row = 18, .column = 23});
    console.printText(std::string(39, ' '), true);
    if (!value || !acceptValue(program, position, *value)) {
      showOoops(console);
      continue;
    }
    // A draw of 6 puts its first number at 36 - 12 + 4 = column 28 and its last at column 48.
    console.placeCursor({.row = 23, .column = acceptedColumn(drawSize, position)});
    console.setColours(colours::kYellow, colours::kBlue);
    console.printNumber(*value);
    return;
  }
}

void blankRow24(ConsoleServices& console) {
  console.placeCursor({.row = 24, .column = 1});
  console.printText(std::string(70, ' '));
}

enum class Confirmation { Accepted, Again, Abandoned };

Confirmation confirmDraw(ConsoleServices& console, bool drawAccepted) {
  blankRow24(console);
  console.placeCursor({.row = 24, .column = 26});
  console.beep();
  console.setColours(colours::kWhite);
  console.printText("IS THE ABOVE CORRECT? (Y/N)");
  for (;;) {
    const Key key = console.waitKey();
    if (isLetter(key, 'Y')) return Confirmation::Accepted;
    // Esc before a draw was accepted gives up the visit; later it counts as a yes, so the draws
    // accepted so far still go on towards the save.
    if (key == keys::kEsc) return drawAccepted ? Confirmation::Accepted : Confirmation::Abandoned;
    if (isLetter(key, 'N')) {
      // The short line clears the start of row 22 and moves on to row 23, where the refused draw's
      // numbers stand.
      console.placeCursor({.row = 22, .column = 1});
      console.setColours(colours::kBlue);
      console.printText("   ", true);
      console.printText(std::string(70, ' '));
      console.placeCursor({.row = 24, .column = 1});
      console.setColours(colours::kBlue);
      console.printText(std::string(70, ' '));
      return Confirmation::Again;
    }
  }
}

// "Y" gives true.
bool anotherWanted(ConsoleServices& console) {
  blankRow24(console);
  console.placeCursor({.row = 24, .column = 30});
  console.beep();
  console.setColours(colours::kLightMagenta);
  console.printText("INPUT ANOTHER? (Y/N)");
  for (;;) {
    const Key key = console.waitKey();
    if (isLetter(key, 'Y')) return true;
    if (isLetter(key, 'N')) return false;
  }
}

}  // namespace

void showNewDatabaseNotice(ConsoleServices& console) {
  showBottomMessage(console, 34, "NEW DATABASE");
  console.pause(std::chrono::milliseconds(1000));
}

Next drawEntry(Program& program) {
  ConsoleServices& console = program.console;
  ProgramState& state = program.state;
  const int drawSize = state.game.drawSize();
  const int recordLength = drawSize + 1;

  // Held until this visit ends, so that no other instance changes the
  // datafile between this one's loading and its save.
  ChangeLock lock;
  try {
    lock = lockDatafileForChange(program);
  } catch (const FileInUse&) {
    return showInUseNotice(console);
  }

  bool drawAccepted = false;
  std::optional<int> loaded;
  try {
    loaded = loadForAppend(program);
  } catch (const Failure&) {
    // Draws typed now would replace the stored ones that were never read.
    return showUnreadableFileNotice(console);
  }
  // Counts the values in use, end markers included; a new datafile starts at 0.
  int saved = loaded.value_or(0);
  if (!loaded) showNewDatabaseNotice(console);

  for (;;) {
    showEntryScreen(program);
    Confirmation confirmation;
    do {
      for (int position = 1; position <= drawSize; ++position) askValue(program, position);
      // The draw takes places 1 to recordLength before it is confirmed, and saved grows
      // afterwards, so typing it again simply overwrites it. This relies on loadForAppend()
      // leaving the stored values behind those places.
      std::copy_n(state.entryBuffer.begin() + 1, drawSize, state.values.begin() + 1);
      state.values[recordLength] = kRecordEndMarker;
      // Emptied so that this draw's numbers do not count as taken when the next one is typed.
      std::fill_n(state.entryBuffer.begin() + 1, drawSize, 0.0F);
      confirmation = confirmDraw(console, drawAccepted);
      if (confirmation == Confirmation::Abandoned) return Next::MainMenu;
    } while (confirmation == Confirmation::Again);

    drawAccepted = true;
    // The cap limits both the count given to saveValues() and the reach of the shift below; values
    // past it, at the old end, drop out.
    saved = std::min(saved + recordLength, kMostAddedValues);
    if (!anotherWanted(console)) return saveValues(program, saved);

    // Room in front for the next draw, newest first.
    std::copy_backward(state.values.begin() + 1, state.values.begin() + 1 + saved,
                       state.values.begin() + 1 + saved + recordLength);
    // With 6 numbers a record is 7 long: after the first draw of a new datafile, values 1 to 7
    // have moved to 8 to 14 and their old places are cleared here. The move runs from the end
    // because source and target overlap once two records are held.
    std::fill_n(state.values.begin() + 1, recordLength, 0.0F);
  }
}

}  // namespace orvello
