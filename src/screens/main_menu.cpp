/*
 * Shows the main menu and ends the program. mainMenu() first wipes the whole program state,
 * including the current game and any picks, while showMainMenu() can be entered on its own to keep
 * them; it then relies on an earlier reset(), as the panel colours are 0 until that has run.
 */
#include "screens/main_menu.h"

#include "screens/framed_panel.h"

namespace orvello {

void resetProgramState(Program& program) {
  program.state.reset();
  program.console.closeAllFiles();
}

Next mainMenu(Program& program) {
  ConsoleServices& console = program.console;
  resetProgramState(program);
  console.setWidth(80);
  console.setColours(colours::kLightCyan, colours::kBlue, colours::kBlue);
  console.placeCursor({.column = 1, .visible = true, .startLine = 1, .stopLine = 12});
  return showMainMenu(program);
}

Next showMainMenu(Program& program) {
  ConsoleServices& console = program.console;
  console.clearScreen();
  drawMenu(program, {.top = 4, .bottom = 23, .left = 20, .width = 40,
                     .titleColumn = 35, .title = "MAIN MENU", .hidesCursor = true,
                     .optionColumn = 20,
                     .options = {{8, "   (A)   Generate Numbers "},
                                 {11, "   (B)   Update Databases   "},
                                 {14, "   (C)   Change Default Drive"},
                                 {20, "   (X)   Quit"}},
                     .promptRow = 22, .promptColumn = 20,
                     .prompt = "   CHOOSE ONE OPTION....                "});

  for (;;) {
    // Any other key is ignored and the wait goes on.
    const Key key = console.waitKey();
    if (isLetter(key, 'A')) return Next::GenerateNumbers;
    if (isLetter(key, 'B')) return Next::Databases;
    if (isLetter(key, 'C')) return Next::Directory;
    if (isLetter(key, 'X')) return Next::Exit;
  }
}

void exitProgram(Program& program) {
  ConsoleServices& console = program.console;
  // Exclusive-or flips the Caps Lock bit and leaves the other lock flags as they are.
  console.setLockFlags(console.lockFlags() ^ kCapsLock);
  console.endProgram(0);
}

}  // namespace orvello
