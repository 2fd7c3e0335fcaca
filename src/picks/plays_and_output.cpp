#include "picks/plays_and_output.h"

#include <string>

#include "console/failure.h"
#include "games/game.h"
#include "picks/generate.h"
#include "shell/framed_panel.h"

namespace orvello {

namespace {

constexpr float kFewestPlays = 1;
constexpr float kMostPlays = 200;

struct MenuLine {
  int row;
  const char* text;
};

}  // namespace

Next generateNumbers(Program& program) {
  confirmCurrentGame(program, false);
  askPlays(program);
  return Next::ChooseMethod;
}

void askPlays(Program& program) {
  ConsoleServices& console = program.console;
  for (;;) {
    // Blanks out the " Select Another Game? (Y/N) " bar.
    console.placeCursor({.row = 17, .column = 11});
    console.printText(std::string(68, ' '), true);
    console.placeCursor({.row = 17, .column = 23, .startLine = 7, .stopLine = 6});
    console.setColours(15, 4);
    float answer = 0;
    bool refused = false;
    try {
      answer = console.lineInputNumber(" How Many Plays Do You Fancy ");
    } catch (const Failure&) {
      // A number beyond single precision is simply a wrong answer here.
      refused = true;
    }
    console.setColours(12, 1);
    if (!refused && answer >= kFewestPlays && answer <= kMostPlays) {
      program.state.run.playsWanted = answer;
      return;
    }
    console.setColours(3);
    console.endLine();
    console.placeCursor({.column = 21});
    console.printText("OOOPS!  Let's Try That One Again!", true);
    console.setColours(14);
    console.beep();
  }
}

Next chooseOutputMode(Program& program) {
  ConsoleServices& console = program.console;
  ProgramState& state = program.state;

  console.setWidth(80);
  // Only the seconds seed it: runs started at the same second of any
  // minute make the same picks.
  state.random.seed(static_cast<std::uint32_t>(console.timeOfDay().seconds));
  console.clearScreen();
  showGameHeader(program);
  drawFramedPanel(program, 4, 18, 7, 66);

  console.setColours(state.panelTitleColour, state.panelColour);
  console.placeCursor({.row = 5, .column = 33});
  console.printText("OUTPUT CONTROL", true);
  console.setColours(state.optionColour, state.panelColour);
  for (const MenuLine& line :
       {MenuLine{8, "   (A)   Keyboard Control Only - No Printing"},
        MenuLine{11, "   (B)   Printer Output Only - Fast Dump"},
        MenuLine{14, "   (C)   Printer and Keyboard Control- Manual Control with Print"},
        MenuLine{17, "   (R)   Return to Main Menu"}}) {
    console.placeCursor({.row = line.row, .column = 7});
    console.printText(line.text, true);
  }
  console.setColours(state.promptColour, state.panelColour);
  console.placeCursor({.row = 20, .column = 7});
  console.printText("   CHOOSE ONE OPTION...." + std::string(42, ' '));
  console.setColours(12, 1);

  for (;;) {
    const std::string key = console.waitKey();
    if (key == "R") return Next::MainMenu;
    if (key == "A") state.outputMode = OutputMode::KeyboardOnly;
    else if (key == "B") state.outputMode = OutputMode::PrinterFastDump;
    else if (key == "C") state.outputMode = OutputMode::PrinterManual;
    else continue;
    return Next::RunGeneration;
  }
}

}  // namespace orvello
