#include <gtest/gtest.h>

#include "support/harness.h"

namespace orvello {
namespace {

using testing::TestConsole;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console.setColours(12, 1);
    console.clearScreen();
  }
  TestConsole t;
  ConsoleServices& console = t.console;
  const Screen& screen = console.screen();
};

TEST_F(ScreenTest, PrintSpacesIsReducedModuloTheWidth) {
  struct Case {
    int count;
    int column;
  };
  for (const Case c : {Case{80, 1}, Case{42, 43}, Case{0, 1}, Case{-3, 1}, Case{81, 2}}) {
    console.placeCursor({.row = 5, .column = 1});
    console.printSpaces(c.count);
    EXPECT_EQ(screen.column(), c.column) << "count " << c.count;
    EXPECT_EQ(screen.row(), 5);
  }
}

TEST_F(ScreenTest, TabToBehindTheCursorEndsTheLineFirst) {
  console.placeCursor({.row = 3, .column = 30});
  console.tabTo(25);
  EXPECT_EQ(screen.row(), 4);
  EXPECT_EQ(screen.column(), 25);
  console.tabTo(105);  // taken modulo the width
  EXPECT_EQ(screen.column(), 25);
  console.tabTo(0);
  EXPECT_EQ(screen.row(), 5);
  EXPECT_EQ(screen.column(), 1);
}

TEST_F(ScreenTest, AnEightyCharacterLineThenALineEndMovesDownOnce) {
  console.placeCursor({.row = 3, .column = 1});
  console.printText(std::string(80, 'x'));
  EXPECT_TRUE(screen.pastEdge());
  console.endLine();
  EXPECT_EQ(screen.row(), 4);
  EXPECT_EQ(screen.column(), 1);
}

TEST_F(ScreenTest, ATextThatDoesNotFitStartsOnTheNextRow) {
  console.placeCursor({.row = 3, .column = 75});
  console.printText("ABCDEFGHIJ");
  EXPECT_EQ(t.rowText(4, 1, 10), "ABCDEFGHIJ");
  EXPECT_EQ(t.rowText(3, 75, 80), "      ");
  // Formatted output is not tested for fit: it wraps.
  console.placeCursor({.row = 6, .column = 78});
  console.printFormatted("\\   \\", {"ABCDE"});
  EXPECT_EQ(t.rowText(6, 78, 80), "ABC");
  EXPECT_EQ(t.rowText(7, 1, 2), "DE");
}

TEST_F(ScreenTest, LineEndsOnRows24And25ScrollRowsOneTo24Only) {
  console.placeCursor({.row = 1, .column = 1});
  console.printText("first");
  console.placeCursor({.row = 2, .column = 1});
  console.printText("second");
  console.placeCursor({.row = 25, .column = 1});
  console.printText("bottom");
  for (int row : {24, 25}) {
    console.placeCursor({.row = row, .column = 1});
    console.endLine();
    EXPECT_EQ(screen.row(), 24);
    EXPECT_EQ(t.rowText(25, 1, 6), "bottom");
  }
  EXPECT_EQ(t.rowText(1, 1, 6), "      ") << t.screenText();
  EXPECT_EQ(t.cell(24, 1).background, 1);
}

TEST_F(ScreenTest, ColoursFollowThePcRules) {
  console.setColours(28, 12);
  console.placeCursor({.row = 2, .column = 1});
  console.printText("O");
  const Cell& cell = t.cell(2, 1);
  EXPECT_EQ(cell.foreground, 12);
  EXPECT_TRUE(cell.blink);
  EXPECT_EQ(cell.background, 4);  // 12 shows as 4
  console.setColours(15);  // the background is kept
  console.printText("X");
  EXPECT_EQ(t.cell(2, 2).background, 4);
  EXPECT_FALSE(t.cell(2, 2).blink);
}

TEST_F(ScreenTest, WidthChangeBlanksTheScreenAndTheSameWidthDoesNothing) {
  console.placeCursor({.row = 5, .column = 5});
  console.printText("keep");
  console.setWidth(80);
  EXPECT_EQ(t.rowText(5, 5, 8), "keep");
  console.setWidth(40);
  EXPECT_EQ(screen.width(), 40);
  EXPECT_EQ(t.rowText(5, 1, 40), std::string(40, ' '));
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
}

TEST_F(ScreenTest, NumbersAndTextsGoToThePrinterWithCrLf) {
  console.printText("AB", false, kPrinter);
  console.tabTo(6, kPrinter);
  console.printNumber(7, true, kPrinter);
  console.printFormatted("##)", {5}, true, kPrinter);
  EXPECT_EQ(t.printer.printed, "AB    7 \r\n 5)\r\n");
}

}  // namespace
}  // namespace orvello
