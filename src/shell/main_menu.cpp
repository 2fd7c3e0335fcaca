#include "shell/main_menu.h"

#include "shell/framed_panel.h"

namespace orvello {

void resetProgramState(Program& program) {
  program.state.reset();
  program.console.closeAllFiles();
}

Next mainMenu(Program& program) {
  ConsoleServices& console = program.console;
  resetProgramState(program);
  console.setWidth(80);
  console.setColours(11, 1, 1);
  console.placeCursor({.column = 1, .visible = true, .startLine = 1, .stopLine = 12});
  return showMainMenu(program);
}

Next showMainMenu(Program& program) {
  ConsoleServices& console = program.console;
  const ProgramState& state = program.state;

  console.clearScreen();
  drawFramedPanel(program, 4, 23, 20, 40);
  console.placeCursor({.row = 5, .column = 35, .visible = false});
  console.printText("MAIN MENU", true);
  console.setColours(state.optionColour, state.panelColour);
  struct Option {
    int row;
    const char* text;
  };
  for (const Option& option : {Option{8, "   (A)   Generate Numbers "},
                               Option{11, "   (B)   Update Databases   "},
                               Option{14, "   (C)   Change Default Drive"},
                               Option{20, "   (X)   Quit"}}) {
    console.placeCursor({.row = option.row, .column = 20});
    console.printText(option.text, true);
  }
  console.placeCursor({.row = 22, .column = 20});
  console.setColours(state.promptColour);
  console.printText("   CHOOSE ONE OPTION....                ", true);
  console.setColours(12, 1);

  for (;;) {
    const std::string key = console.waitKey();
    if (key == "A") return Next::GenerateNumbers;
    if (key == "B") return Next::Databases;
    if (key == "C") return Next::Directory;
    if (key == "X") return Next::Exit;
  }
}

void exitProgram(Program& program) {
  ConsoleServices& console = program.console;
  console.setLockFlags(console.lockFlags() ^ kCapsLock);
  console.endProgram(0);
}

}  // namespace orvello
