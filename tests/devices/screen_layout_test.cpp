#include "terminal/screen_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvello {
namespace {

TerminalPicture laidOut(const Screen& screen, int rows, int columns, TerminalLook look = {},
                        bool showCursor = false) {
  TerminalPicture picture(rows, columns);
  layOut(screen, showCursor, look, picture);
  return picture;
}

std::string rowText(const TerminalPicture& picture, int row) {
  std::string text;
  for (int column = 0; column < picture.columns(); ++column) {
    const char32_t glyph = picture.at(row, column).glyph;
    if (glyph != 0) appendUtf8(text, glyph);
  }
  return text;
}

// Yellow on red at both corners of the screen, the rest blank in white on
// blue, with a light blue border.
Screen markedScreen() {
  Screen screen;
  screen.setColours(15, 1, 9);
  screen.clear();
  screen.setColours(14, 4, {});
  screen.writeWrapping("A");
  screen.moveCursor(25, 80, false);
  screen.setCell(25, 80, 'Z');
  return screen;
}

TEST(ScreenLayout, TheScreenStandsInTheMiddleOfItsBorder) {
  struct Case {
    int rows, columns;
    ColourDepth depth;
    int top, left;
    CellStyle mark, border;
  };
  const CellStyle yellowOnRed{11, 1, false, false, false};
  for (const Case& c : {
           Case{25, 80, ColourDepth::Sixteen, 0, 0, yellowOnRed, {}},
           Case{30, 100, ColourDepth::Sixteen, 2, 10, yellowOnRed, {7, 12, false, false, false}},
           Case{26, 81, ColourDepth::Sixteen, 0, 0, yellowOnRed, {7, 12, false, false, false}},
           // The bright border is its dark colour where only eight exist.
           Case{30, 100, ColourDepth::Eight, 2, 10, {3, 1, true, false, false}, {7, 4, false, false, false}},
           Case{30, 100, ColourDepth::None, 2, 10, {7, 0, true, false, false}, {}},
       }) {
    const TerminalPicture picture = laidOut(markedScreen(), c.rows, c.columns, {c.depth, true});
    const std::string name = std::to_string(c.columns) + "x" + std::to_string(c.rows) + " depth " +
                             std::to_string(static_cast<int>(c.depth));
    EXPECT_EQ(picture.at(c.top, c.left), (TerminalCell{U'A', false, c.mark})) << name;
    EXPECT_EQ(picture.at(c.top + 24, c.left + 79), (TerminalCell{U'Z', false, c.mark})) << name;
    EXPECT_EQ(picture.at(c.top, c.left + 1).glyph, U' ') << name;
    EXPECT_NE(picture.at(c.top, c.left + 1).style, c.border) << name;
    const TerminalCell border{U' ', false, c.border};
    for (int row = 0; row < c.rows; ++row) {
      for (int column = 0; column < c.columns; ++column) {
        const bool onScreen = row >= c.top && row < c.top + 25 && column >= c.left && column < c.left + 80;
        if (!onScreen) {
          EXPECT_EQ(picture.at(row, column), border) << name << " at " << row << "," << column;
        }
      }
    }
    EXPECT_EQ(picture.cursor, (TerminalPosition{c.top + 24, c.left + 79})) << name;
  }
}

TEST(ScreenLayout, AFortyColumnCellTakesTwoColumns) {
  Screen screen;
  screen.setWidth(40);
  screen.setColours(11, 1, 1);
  screen.clear();
  screen.writeWrapping("O");
  screen.putChar(201);
  struct Case {
    bool fullWidthForms;
    std::string row;
  };
  for (const Case& c : {
           Case{true, "\uFF2F\u2554\u2550"},
           // The Linux console's font has no wide forms: the letter and a blank.
           Case{false, "O \u2554\u2550"},
       }) {
    const TerminalPicture picture = laidOut(screen, 30, 100, {ColourDepth::Sixteen, c.fullWidthForms});
    EXPECT_EQ(rowText(picture, 2).substr(10), c.row + std::string(76, ' ') + std::string(10, ' '))
        << c.fullWidthForms;
    EXPECT_EQ(picture.at(2, 10).wide, c.fullWidthForms);
    EXPECT_EQ(picture.at(2, 11).style, (CellStyle{14, 4, false, false, false}));
    // The cursor stands in the next cell: terminal columns 4 and 5 of the screen.
    EXPECT_EQ(picture.cursor, (TerminalPosition{2, 14}));
  }
}

TEST(ScreenLayout, TheCursorShowsAsTheScreenHasIt) {
  struct Case {
    const char* name;
    CursorPlacement placement;
    bool showCursor;
    bool visible;
    CursorStyle style;
  };
  for (const Case& c : {
           Case{"hidden", {.visible = false}, false, false, CursorStyle::Underline},
           Case{"shown for line input", {.visible = false}, true, true, CursorStyle::Underline},
           Case{"two lines high", {.visible = true, .startLine = 6, .stopLine = 7}, false, true, CursorStyle::Underline},
           Case{"full cell", {.visible = true, .startLine = 0, .stopLine = 7}, false, true, CursorStyle::Block},
           Case{"upside down", {.visible = true, .startLine = 7, .stopLine = 6}, false, true, CursorStyle::Block},
       }) {
    Screen screen;
    screen.placeCursor(c.placement);
    screen.placeCursor({.row = 3, .column = 7});
    const TerminalPicture picture = laidOut(screen, 25, 80, {}, c.showCursor);
    EXPECT_EQ(picture.cursorVisible, c.visible) << c.name;
    if (c.visible) {
      EXPECT_EQ(picture.cursorStyle, c.style) << c.name;
    }
    EXPECT_EQ(picture.cursor, (TerminalPosition{2, 6})) << c.name;
  }
  // Past the right edge the cursor stays in the last column.
  Screen screen;
  screen.moveCursor(1, 80, true);
  EXPECT_EQ(laidOut(screen, 25, 80).cursor, (TerminalPosition{0, 79}));
}

// Each line centred on its own row, the lines together in the middle, in
// fewer words where the terminal is smaller.
TEST(ScreenLayout, ATerminalTooSmallShowsTheNoticeInstead) {
  struct Case {
    int rows, columns;
    int first;  // the row of the first line
    std::vector<std::string> lines;
  };
  const std::string please = "Please make the window at least 80 x 25.";
  const std::string goesOn = "orvello goes on as soon as it fits;";
  const std::string leave = "Ctrl+C leaves orvello.";
  for (const Case& c : {
           Case{24, 80, 9, {please, "(It is now 80 x 24.)", "", goesOn, leave}},
           Case{25, 79, 10, {please, "(It is now 79 x 25.)", "", goesOn, leave}},
           Case{20, 70, 7, {please, "(It is now 70 x 20.)", "", goesOn, leave}},
           // Broken between words, "80 x 25" kept whole.
           Case{10, 30, 1,
                {"Please make the window at", "least 80 x 25.", "(It is now 30 x 10.)", "",
                 "orvello goes on as soon as it", "fits;", leave}},
           Case{4, 80, 0, {please, "(It is now 80 x 4.)", goesOn, leave}},
           Case{3, 80, 0, {please, "(It is now 80 x 3.)", leave}},
           Case{2, 80, 0, {please, leave}},
           Case{3, 20, 0, {"Needs at least", "80 x 25.", "Ctrl+C leaves."}},
           // Where even that does not fit, cut at the bottom, a word too
           // wide for the terminal in pieces.
           Case{1, 20, 0, {"Needs at least"}},
           Case{3, 3, 0, {"Nee", "ds", "at"}},
       }) {
    const TerminalPicture picture = laidOut(markedScreen(), c.rows, c.columns, {}, true);
    const std::string name = std::to_string(c.columns) + "x" + std::to_string(c.rows);
    for (int row = 0; row < c.rows; ++row) {
      const int line = row - c.first;
      std::string expected(c.columns, ' ');
      if (line >= 0 && line < std::ssize(c.lines)) {
        const std::string& text = c.lines[line];
        expected.replace((c.columns - text.size()) / 2, text.size(), text);
      }
      EXPECT_EQ(rowText(picture, row), expected) << name << " row " << row;
      for (int column = 0; column < c.columns; ++column) {
        EXPECT_EQ(picture.at(row, column).style, CellStyle{}) << name << " at " << row << "," << column;
      }
    }
    EXPECT_FALSE(picture.cursorVisible) << name;
    EXPECT_EQ(picture.cursor, (TerminalPosition{0, 0})) << name;
  }
}

}  // namespace
}  // namespace orvello
