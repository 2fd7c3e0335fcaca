
/*
 * Chooses how a run picks its numbers and prepares the counts that the choice needs.
 * chooseMethod() opens the datafile before it offers the menu; hot and cool picks then read and
 * count its values into state.counts, which drawing a play uses later. If the datafile cannot be
 * opened or read, datafileFallback() turns the run into a Monte Carlo one, and control still moves
 * on to the output screen.
 */
#include <string>

#include "files/failure.h"
#include "screens/datafile.h"
#include "picks/counts.h"
#include "screens/generate.h"
#include "screens/framed_panel.h"

namespace orvello {

namespace {

// Sets method and label together so that they cannot disagree; a method without a case of its own
// gets the Monte Carlo label.
void setMethod(ProgramState& state, PickMethod method) {
  state.method = method;
  switch (method) {
    case PickMethod::HotNumbers: state.methodLabel = "HOT NUMBER PICKS"; break;
    case PickMethod::CoolButDue: state.methodLabel = "COOL BUT DUE PICKS"; break;
    default: state.methodLabel = "MONTE CARLO METHOD"; break;
  }
}

// Without a readable datafile the run is a Monte Carlo run, silently.
Next datafileFallback(Program& program) {
  program.console.closeAllFiles();
  setMethod(program.state, PickMethod::MonteCarlo);
  return Next::OutputControl;
}

void drawMethodScreen(Program& program) {
  program.console.clearScreen();
  // Row 20 lies below the panel: its 71 characters paint a band under it.
  const std::string prompt = "   CHOOSE ONE OPTION...." + std::string(47, ' ');
  drawMenu(program, {.top = 4, .bottom = 18, .left = 5, .width = 71,
                     .titleColumn = 26, .title = "HOW DO YOU LIKE YOUR NUMBERS?",
                     .optionColumn = 6,
                     .options = {{8, "(A)  SCRAMBLED - We use Monte Carlo's random best."},
                                 {11, "(B)  SUNNY SIDE UP - These hot numbers are sure to be to your liking."},
                                 {14, "(C)  HARD BOILED - Real cool but due to give pleasure."},
                                 {17, "(R)  Return to Main Menu"}},
                     .promptRow = 20, .promptColumn = 5, .prompt = prompt,
                     .promptEndsLine = false});
}

}  // namespace

Next chooseMethod(Program& program) {
  ConsoleServices& console = program.console;
  ProgramState& state = program.state;

  console.setWidth(80);
  try {
    if (!openAllValues(program)) return datafileFallback(program);
  } catch (const Failure&) {
    return datafileFallback(program);
  }
  drawMethodScreen(program);

  for (;;) {
    const Key key = console.waitKey();
    // The files opened above are closed by the reset that mainMenu() does.
    if (isLetter(key, 'R')) return Next::MainMenu;
    if (isLetter(key, 'A')) {
      console.closeAllFiles();
      setMethod(state, PickMethod::MonteCarlo);
      return Next::OutputControl;
    }
    if (isLetter(key, 'B') || isLetter(key, 'C')) {
      setMethod(state, isLetter(key, 'B') ? PickMethod::HotNumbers : PickMethod::CoolButDue);
      break;
    }
  }

  showWaitMarker(console);
  int valueCount = 0;
  try {
    valueCount = readAllValues(program);
  } catch (const Failure&) {
    // Replaces the hot or cool choice already set, label included; the next screen's clearScreen()
    // takes the wait marker away.
    return datafileFallback(program);
  }
  state.counts = countNumbers(state.values, valueCount, state.game);
  clearWaitMarker(console);
  return Next::OutputControl;
}

}  // namespace orvello
