#include "picks/method.h"

#include <string>

#include "console/failure.h"
#include "datafiles/datafile.h"
#include "picks/generate.h"
#include "shell/framed_panel.h"

namespace orvello {

namespace {

struct MenuLine {
  int row;
  const char* text;
};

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
  ConsoleServices& console = program.console;
  const ProgramState& state = program.state;

  console.clearScreen();
  drawFramedPanel(program, 4, 18, 5, 71);
  console.setColours(state.panelTitleColour, state.panelColour);
  console.placeCursor({.row = 5, .column = 26});
  console.printText("HOW DO YOU LIKE YOUR NUMBERS?", true);
  console.setColours(state.optionColour, state.panelColour);
  for (const MenuLine& line :
       {MenuLine{8, "(A)  SCRAMBLED - We use Monte Carlo's random best."},
        MenuLine{11, "(B)  SUNNY SIDE UP - These hot numbers are sure to be to your liking."},
        MenuLine{14, "(C)  HARD BOILED - Real cool but due to give pleasure."},
        MenuLine{17, "(R)  Return to Main Menu"}}) {
    console.placeCursor({.row = line.row, .column = 6});
    console.printText(line.text, true);
  }
  console.setColours(state.promptColour, state.panelColour);
  console.placeCursor({.row = 20, .column = 5});
  console.printText("   CHOOSE ONE OPTION...." + std::string(47, ' '));
  console.setColours(12, 1);
}

}  // namespace

void countNumbers(ProgramState& state, int valueCount) {
  NumberCounts& counts = state.counts;
  const int highest = wholeNumber(state.game.highestNumber);
  counts.count.fill(0);
  for (int slot = 1; slot <= valueCount && slot <= kValueSlots; ++slot) {
    const int value = wholeNumber(state.values[slot]);
    if (value >= 0 && value < static_cast<int>(counts.count.size())) counts.count[value] += 1;
  }
  const bool digits = state.game.kind == static_cast<float>(GameKind::DigitNumber);
  float sum = 0;
  for (int value = digits ? 0 : 1; value <= highest && value <= 99; ++value) {
    sum += counts.count[value];
  }
  counts.average = highest > 0 ? sum / static_cast<float>(highest) : 0;
}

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
    const std::string key = console.waitKey();
    if (key == "R") return Next::MainMenu;
    if (key == "A") {
      console.closeAllFiles();
      setMethod(state, PickMethod::MonteCarlo);
      return Next::OutputControl;
    }
    if (key == "B" || key == "C") {
      setMethod(state, key == "B" ? PickMethod::HotNumbers : PickMethod::CoolButDue);
      break;
    }
  }

  showWaitMarker(console);
  int valueCount = 0;
  try {
    valueCount = readAllValues(program);
  } catch (const Failure&) {
    return datafileFallback(program);
  }
  countNumbers(state, valueCount);
  clearWaitMarker(console);
  return Next::OutputControl;
}

}  // namespace orvello
