/*
 * Shows the menu for the current game's datafile and turns the key pressed into the next screen.
 * Draw entry and browsing are only named to the caller through the returned value, while deletion
 * is carried out here: first the confirmation, then the change lock, then the removal.
 */
#include "screens/databases_menu.h"

#include "files/failure.h"
#include "screens/datafile.h"
#include "screens/current_game.h"
#include "screens/framed_panel.h"

namespace orvello {

namespace {

// "Y" gives true, "N" false; the question stands until one of them.
bool deletionConfirmed(ConsoleServices& console) {
  for (;;) {
    console.placeCursor({.row = 24, .column = 30});
    console.printText("ARE YOU SURE? (Y/N)");
    const Key key = console.waitKey();
    if (isLetter(key, 'Y')) return true;
    if (isLetter(key, 'N')) return false;
  }
}

void drawDatabasesMenu(Program& program) {
  drawMenu(program, {.top = 4, .bottom = 18, .left = 20, .width = 41,
                     .titleColumn = 35, .title = "DATABASES",
                     .optionColumn = 20,
                     .options = {{8, "   (A)   Create/Append To This Database"},
                                 {11, "   (B)   Delete This Database"},
                                 {14, "   (C)   Edit This Database "},
                                 {17, "   (R)   Return To Main Menu "}},
                     .promptRow = 20, .promptColumn = 20,
                     .prompt = "   CHOOSE ONE OPTION....                 "});
}

}  // namespace

Next databasesMenu(Program& program) {
  ConsoleServices& console = program.console;
  for (;;) {
    // The game header prints this label, so an old one would show up when confirmCurrentGame draws
    // it.
    program.state.methodLabel.clear();
    confirmCurrentGame(program);
    drawDatabasesMenu(program);

    Key key;
    do {
      key = console.waitKey();
    } while (!isLetter(key, 'A') && !isLetter(key, 'B') && !isLetter(key, 'C') &&
             !isLetter(key, 'R'));
    if (isLetter(key, 'R')) return Next::MainMenu;
    if (isLetter(key, 'A')) return Next::DrawEntry;
    if (isLetter(key, 'C')) return Next::RecordBrowser;

    console.beep();
    if (deletionConfirmed(console)) {
      // Declared outside the try block so that the lock lives on while deleteDatafile runs;
      // inside, it would end before the deletion.
      ChangeLock lock;
      try {
        lock = lockDatafileForChange(program);
      } catch (const FileInUse&) {
        // Another instance holds the datafile, so nothing is deleted and the notice leads to the
        // main menu.
        return showInUseNotice(console);
      }
      return deleteDatafile(program);
    }
    // "N" starts the menu again, game question included.
  }
}

}  // namespace orvello
