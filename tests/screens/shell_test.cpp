/*
 * Tests the screens around the number picking: the title, the framed panel, the main menu, the
 * state reset and the exit. The code under test draws on the console of a TestProgram, and the
 * tests read back characters, colours and cursor by row and column, both counted from 1. Menu
 * tests type keys first and look at the next screen that mainMenu returns. The exit is different:
 * exitProgram leaves by throwing ProgramEnd, which carries the exit status.
 */
#include <gtest/gtest.h>

#include "files/failure.h"
#include "screens/framed_panel.h"
#include "screens/main_menu.h"
#include "screens/title.h"
#include "support/test_program.h"

namespace orvello {
namespace {

using testing::TestProgram;
using testing::untilScriptEnds;

TEST(Title, StartUpShowsTheLogoAtFortyColumnsAndForcesCapsLock) {
  TestProgram t;
  // Start-up must set the flags outright: the later check expects Caps Lock alone, so the Num Lock
  // bit has to be gone.
  t.console.setLockFlags(0x20);  // Num Lock on before
  EXPECT_EQ(startUp(t.program), Next::MainMenu);
  const Screen& screen = t.console.screen();
  EXPECT_EQ(screen.width(), 40);
  EXPECT_EQ(t.console.lockFlags(), kCapsLock);
  EXPECT_GE(t.clock.now(), std::chrono::milliseconds(1000));

  // The picture is built from the letter O in two blocks. Counting the cells of both blocks
  // catches a missing one, and the checks in the loop catch one in the wrong place.
  int firstBlock = 0;
  int secondBlock = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 40; ++column) {
      const Cell& cell = t.cell(row, column);
      EXPECT_EQ(cell.background, 1);
      if (cell.code == ' ') continue;
      // The small TM beside the picture is the one place where a character other than O is
      // allowed.
      if (row == 13 && (column == 30 || column == 31)) {
        EXPECT_EQ(cell.foreground, 14);
        continue;
      }
      // Stops the test at the first wrong character, so a shifted picture does not report hundreds
      // of cells.
      ASSERT_EQ(cell.code, 'O') << row << "," << column << "\n" << t.screenText();
      EXPECT_GE(column, 2);
      EXPECT_LE(column, 28);
      if (row >= 3 && row <= 11) {
        ++firstBlock;
        EXPECT_EQ(cell.foreground, 11);
        EXPECT_FALSE(cell.blink);
      } else {
        ASSERT_TRUE(row >= 14 && row <= 18) << row;
        ++secondBlock;
        EXPECT_EQ(cell.foreground, 12);
        EXPECT_TRUE(cell.blink);
      }
    }
  }
  EXPECT_EQ(firstBlock, 91);
  EXPECT_EQ(secondBlock, 34);
  // It must read as the product's name.
  const char* picture[] = {
      " OOOO  OOOOO  O    O OOOOOO",
      "OO  OO O    O O    O O     ",
      "O    O O    O O    O O     ",
      "O    O O    O O    O O     ",
      "O    O OOOOO  O    O OOOOO ",
      "O    O O  O    O  O  O     ",
      "O    O O   O   O  O  O     ",
      "OO  OO O    O   OO   O     ",
      " OOOO  O    O   OO   OOOOOO",
  };
  // Each picture row is 27 characters, columns 2 to 28, and the first one belongs to screen row 3.
  for (int row = 3; row <= 11; ++row) EXPECT_EQ(t.rowText(row, 2, 28), picture[row - 3]);
  EXPECT_EQ(t.rowText(14, 2, 25), "  O       O        OOOO ");
  EXPECT_EQ(t.rowText(18, 2, 25), "  OOOOOO  OOOOOO   OOOO ");
  EXPECT_EQ(t.rowText(13, 30, 31), "TM");
  EXPECT_FALSE(screen.cursorShape().visible);
  EXPECT_EQ(screen.cursorShape().startLine, 1);
  EXPECT_EQ(screen.cursorShape().stopLine, 12);
  EXPECT_EQ(screen.row(), 14);
  EXPECT_EQ(screen.foreground(), 14);
}

TEST(Title, RedrawnAtEightyColumnsItIsTheSamePicture) {
  TestProgram t;
  t.console.setWidth(40);
  t.console.setColours(11, 1);
  // The second argument colours the lower block. 28 is 12 plus 16, where 16 asks for blinking in
  // text-mode colour numbers; the later call with 12 draws the same colour steady.
  drawTitle(t.console, 28);
  std::vector<std::string> narrow;
  // The rows are copied now because the same console is used again for the wide picture.
  for (int row = 1; row <= 25; ++row) narrow.push_back(t.rowText(row, 1, 40));
  t.console.setWidth(80);
  t.console.setColours(11, 1);
  drawTitle(t.console, 12);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(t.rowText(row, 1, 40), narrow[row - 1]) << row;
    EXPECT_EQ(t.rowText(row, 41, 80), std::string(40, ' '));
  }
  EXPECT_FALSE(t.cell(14, 4).blink);
}

// The panel covers rows 4 to 23 and 40 columns from 20, so 20 to 59. Its shadow is the same width
// moved up one row and right two columns: it shows in row 3 from column 22 to 61, and beside the
// panel in columns 60 and 61.
TEST(FramedPanel, BodyShadowAndCorner) {
  TestProgram t;
  drawFramedPanel(t.program, 4, 23, 20, 40);
  auto background = [&](int row, int column) { return t.cell(row, column).background; };
  EXPECT_EQ(background(3, 21), 1);
  EXPECT_EQ(background(3, 22), 0);
  EXPECT_EQ(background(3, 61), 0);
  EXPECT_EQ(background(3, 62), 1);
  EXPECT_EQ(background(4, 20), 4);
  EXPECT_EQ(background(23, 59), 4);
  EXPECT_EQ(background(22, 60), 0);
  EXPECT_EQ(background(22, 61), 0);
  EXPECT_EQ(background(23, 60), 1);  // the shadow ends a row above the bottom
  EXPECT_EQ(background(23, 61), 1);
  EXPECT_EQ(background(24, 22), 1);
  EXPECT_EQ(t.cell(10, 30).foreground, 4);  // solid blocks: blanks in their own colour
  EXPECT_EQ(t.console.screen().foreground(), 14);
  EXPECT_EQ(t.console.screen().background(), 4);
  EXPECT_EQ(t.console.screen().row(), 23);
  EXPECT_EQ(t.console.screen().column(), 62);
}

TEST(MainMenu, IsDrawnCellForCell) {
  TestProgram t;
  // Starting at 40 columns, as the title leaves the screen, shows that the menu switches to 80 by
  // itself.
  t.console.setWidth(40);
  EXPECT_FALSE(untilScriptEnds([&] { return mainMenu(t.program); }));
  EXPECT_EQ(t.console.screen().width(), 80);
  EXPECT_EQ(t.rowText(5, 35, 43), "MAIN MENU");
  EXPECT_EQ(t.cell(5, 35).foreground, 14);
  EXPECT_EQ(t.cell(5, 35).background, 4);
  struct Line {
    int row;
    const char* text;
  };
  for (const Line line : {Line{8, "   (A)   Generate Numbers "}, Line{11, "   (B)   Update Databases   "},
                          Line{14, "   (C)   Change Default Drive"}, Line{20, "   (X)   Quit"}}) {
    const std::string text = line.text;
    EXPECT_EQ(t.rowText(line.row, 20, 19 + static_cast<int>(text.size())), text);
    // Column 24 holds the option letter, after three blanks and the bracket.
    EXPECT_EQ(t.cell(line.row, 24).foreground, 15);
    EXPECT_EQ(t.cell(line.row, 24).background, 4);
  }
  // The prompt is padded with blanks to 40 characters, which fills the panel from edge to edge.
  EXPECT_EQ(t.rowText(22, 20, 59), "   CHOOSE ONE OPTION....                ");
  EXPECT_EQ(t.cell(22, 24).foreground, 10);
  EXPECT_EQ(t.cell(22, 59).background, 4);
  EXPECT_EQ(t.cell(1, 1).background, 1);
  EXPECT_EQ(t.cell(25, 80).background, 1);
  EXPECT_EQ(t.console.screen().foreground(), 12);
  EXPECT_EQ(t.console.screen().background(), 1);
  EXPECT_FALSE(t.console.screen().cursorShape().visible);
}

TEST(MainMenu, OnlyTheFourUpperCaseChoicesAreTaken) {
  struct Case {
    const char* key;
    Next next;
  };
  for (const Case c : {Case{"A", Next::GenerateNumbers}, Case{"B", Next::Databases},
                       Case{"C", Next::Directory}, Case{"X", Next::Exit}}) {
    TestProgram t;
    // D and Y are upper case but not on the menu, so they must be passed over like the lower-case
    // letters, Esc, PgDn and F1.
    t.type("axDY\x1b" + keys::kPgDn + keys::function(1)).type(c.key);
    EXPECT_EQ(untilScriptEnds([&] { return mainMenu(t.program); }), c.next) << c.key;
    // An empty script proves that the last key was the one taken; an earlier match would leave
    // keys behind.
    EXPECT_TRUE(t.terminal.scriptEmpty());
  }
}

TEST(MainMenu, TheResetClearsTheStateAndClosesFiles) {
  TestProgram t;
  t.state().game.gameName = "LOTTO";
  t.state().values[5] = 3;
  // Colours go back to their defaults and not to zero, so a value of 0 put here must come back as
  // 4.
  t.state().panelColour = 0;
  t.console.openFile("X", FileMode::Writing, 1);
  resetProgramState(t.program);
  EXPECT_EQ(t.state().game.gameName, "");
  EXPECT_EQ(t.state().values[5], 0);
  EXPECT_EQ(t.state().panelColour, 4);
  EXPECT_EQ(t.state().promptColour, 10);
  t.console.openFile("X", FileMode::Writing, 1);  // channel 1 is free again
}

TEST(Exit, TogglesCapsLockAndKeepsTheScreen) {
  TestProgram t;
  t.type("X");
  // Runs the menu first so that there is a picture on screen, which the last check expects to find
  // after the exit.
  untilScriptEnds([&] { return mainMenu(t.program); });
  // Both locks are on before the exit. Caps Lock must go off while the Num Lock bit stays as it
  // was.
  t.console.setLockFlags(kCapsLock | 0x20);
  try {
    exitProgram(t.program);
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(t.console.lockFlags(), 0x20);
  EXPECT_EQ(t.rowText(5, 35, 43), "MAIN MENU");
}

}  // namespace
}  // namespace orvello
