#include "datafiles/databases_menu.h"

#include "datafiles/datafile.h"
#include "games/game.h"
#include "shell/framed_panel.h"

namespace orvello {

namespace {

// "Y" gives true, "N" false; the question stands until one of them.
bool deletionConfirmed(ConsoleServices& console) {
  for (;;) {
    console.placeCursor({.row = 24, .column = 30});
    console.printText("ARE YOU SURE? (Y/N)");
    const std::string key = console.waitKey();
    if (key == "Y") return true;
    if (key == "N") return false;
  }
}

void drawMenu(Program& program) {
  ConsoleServices& console = program.console;
  drawFramedPanel(program, 4, 18, 20, 41);
  console.placeCursor({.row = 5, .column = 35});
  console.printText("DATABASES", true);
  console.setColours(15);
  struct Option {
    int row;
    const char* text;
  };
  for (const Option& option : {Option{8, "   (A)   Create/Append To This Database"},
                               Option{11, "   (B)   Delete This Database"},
                               Option{14, "   (C)   Edit This Database "},
                               Option{17, "   (R)   Return To Main Menu "}}) {
    console.placeCursor({.row = option.row, .column = 20});
    console.printText(option.text, true);
  }
  console.placeCursor({.row = 20, .column = 20});
  console.setColours(10);
  console.printText("   CHOOSE ONE OPTION....                 ", true);
  console.setColours(12, 1);
}

}  // namespace

Next databasesMenu(Program& program) {
  ConsoleServices& console = program.console;
  for (;;) {
    program.state.methodLabel.clear();
    confirmCurrentGame(program, true);
    drawMenu(program);

    std::string key;
    do {
      key = console.waitKey();
    } while (key != "A" && key != "B" && key != "C" && key != "R");
    if (key == "R") return Next::MainMenu;
    if (key == "A") return Next::DrawEntry;
    if (key == "C") return Next::RecordBrowser;

    console.beep();
    if (deletionConfirmed(console)) return deleteDatafile(program);
    // "N" starts the menu again, game question included.
  }
}

}  // namespace orvello
