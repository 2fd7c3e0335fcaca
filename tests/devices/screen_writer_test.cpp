#include "terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orvello {
namespace {

constexpr CellStyle kGrey{7, 0, false, false, false};
constexpr CellStyle kWhiteOnBlue{15, 4, false, false, false};
constexpr CellStyle kRedOnBlue{9, 4, false, false, false};
constexpr CellStyle kBlinkingRedOnBlue{9, 4, false, true, false};

// A writer on a small terminal, first filled with dots and shown once.
struct Terminal {
  explicit Terminal(int rows = 3, int columns = 10, TerminalControls controls = {})
      : picture(rows, columns), writer(controls) {
    fill(U'.', kGrey);
    update(std::nullopt);
  }
  void fill(char32_t glyph, const CellStyle& style) {
    for (int r = 0; r < picture.rows(); ++r) {
      for (int c = 0; c < picture.columns(); ++c) picture.put({r, c}, glyph, false, style);
    }
  }
  void text(TerminalPosition at, std::u32string_view glyphs, const CellStyle& style) {
    for (char32_t glyph : glyphs) picture.put(at, glyph, false, style), ++at.column;
  }
  std::string update(std::optional<TerminalPosition> cursor) {
    picture.cursor = cursor;
    return writer.update(picture);
  }
  TerminalPicture picture;
  ScreenWriter writer;
};

TEST(ScreenWriter, FirstUpdateSendsEveryCellAndThenNothingUntilAChange) {
  ScreenWriter writer{{}};
  TerminalPicture picture(2, 3);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) picture.put({r, c}, U'a' + static_cast<char32_t>(3 * r + c), false, kGrey);
  }
  // After the last column the cursor may be pending a wrap: placed again.
  EXPECT_EQ(writer.update(picture), "\x1b[H\x1b[0;37;40mabc\x1b[2Hdef");
  EXPECT_EQ(writer.update(picture), "");
}

TEST(ScreenWriter, ChangesCostOnlyTheirCellsAndTheShortestMoves) {
  struct Case {
    const char* name;
    std::u32string text;
    TerminalPosition at;
    std::u32string second;
    TerminalPosition secondAt;
    std::string bytes;
  };
  for (const Case& c : {
           Case{"one cell", U"x", {1, 4}, U"", {}, "\x1b[2;5Hx"},
           Case{"column 1", U"x", {2, 0}, U"", {}, "\x1b[3Hx"},
           // Two unchanged dots in the same attributes are cheaper to write
           // than to move over.
           Case{"short gap", U"x", {0, 1}, U"y", {0, 4}, "\x1b[1;2Hx..y"},
           Case{"long gap", U"x", {0, 1}, U"y", {0, 8}, "\x1b[1;2Hx\x1b[6Cy"},
           Case{"next column", U"x", {0, 1}, U"y", {0, 3}, "\x1b[1;2Hx.y"},
           Case{"same column below", U"x", {0, 3}, U"y", {2, 4}, "\x1b[1;4Hx\x1b[3dy"},
       }) {
    Terminal terminal;
    terminal.text(c.at, c.text, kGrey);
    terminal.text(c.secondAt, c.second, kGrey);
    EXPECT_EQ(terminal.update(std::nullopt), c.bytes) << c.name;
  }
}

TEST(ScreenWriter, SendsOnlyTheAttributesThatChangeAndKeepsThemAcrossUpdates) {
  Terminal terminal;
  terminal.text({0, 0}, U"a", kRedOnBlue);
  terminal.text({0, 1}, U"b", kWhiteOnBlue);
  EXPECT_EQ(terminal.update(std::nullopt), "\x1b[H\x1b[91;44ma\x1b[97mb");
  // The terminal keeps the last attributes: nothing to send for them.
  terminal.text({2, 2}, U"c", kWhiteOnBlue);
  EXPECT_EQ(terminal.update(std::nullopt), "\x1b[3dc");
  // Turning blink on adds it; turning it off needs a reset.
  terminal.text({2, 3}, U"d", kBlinkingRedOnBlue);
  terminal.text({2, 4}, U"e", kRedOnBlue);
  EXPECT_EQ(terminal.update(std::nullopt), "\x1b[5;91md\x1b[0;91;44me");
}

TEST(ScreenWriter, BrightBackgroundsAndNoColours) {
  Terminal colour;
  colour.text({0, 0}, U" ", CellStyle{7, 12, false, false, false});
  EXPECT_EQ(colour.update(std::nullopt), "\x1b[H\x1b[104m ");

  TerminalControls controls;
  controls.colours = false;
  Terminal plain(3, 10, controls);
  plain.text({0, 0}, U"a", CellStyle{7, 0, true, false, true});
  EXPECT_EQ(plain.update(std::nullopt), "\x1b[H\x1b[1;7ma");
}

TEST(ScreenWriter, WideGlyphsTakeTwoColumns) {
  Terminal terminal;
  terminal.picture.put({0, 2}, U'\uFF34', true, kGrey);
  terminal.picture.put({0, 4}, U'\uFF2D', true, kGrey);
  EXPECT_EQ(terminal.update(std::nullopt), "\x1b[1;3H\uFF34\uFF2D");
  // Narrow glyphs over a wide one: both columns are written.
  terminal.text({0, 2}, U"ab", kGrey);
  EXPECT_EQ(terminal.update(std::nullopt), "\x1b[3Gab");
  // A wide glyph cannot start in the last column.
  terminal.picture.put({1, 9}, U'\uFF34', true, kGrey);
  EXPECT_EQ(terminal.update(std::nullopt), "\x1b[2;10H ");
}

TEST(ScreenWriter, CursorIsPlacedOnlyWhenAskedWithTheShortestMove) {
  Terminal terminal;
  EXPECT_EQ(terminal.update(TerminalPosition{1, 2}), "\x1b[2;3H");
  EXPECT_EQ(terminal.update(TerminalPosition{1, 2}), "");
  terminal.text({1, 8}, U"x", kGrey);
  EXPECT_EQ(terminal.update(TerminalPosition{1, 0}), "\x1b[6Cx\r");
  EXPECT_EQ(terminal.update(TerminalPosition{1, 8}), "\x1b[8C");
  EXPECT_EQ(terminal.update(TerminalPosition{1, 7}), "\b");
  EXPECT_EQ(terminal.update(TerminalPosition{1, 3}), "\x1b[4G");
  // Not asked: the cursor stays where the last cell left it.
  terminal.text({2, 0}, U"y", kGrey);
  EXPECT_EQ(terminal.update(std::nullopt), "\r\ny");
  terminal.text({2, 1}, U"z", kGrey);
  EXPECT_EQ(terminal.update(std::nullopt), "z");
  EXPECT_EQ(terminal.update(TerminalPosition{1, 0}), "\x1b[2H");
  EXPECT_EQ(terminal.update(TerminalPosition{2, 0}), "\r\n");
}

TEST(ScreenWriter, CursorIsHiddenBeforeTheCellsAndShownAfterThemInItsShape) {
  TerminalControls controls;
  controls.hideCursor = "<hide>";
  controls.showCursor = "<show>";
  controls.blockCursor = "<block>";
  controls.underlineCursor = "<line>";
  Terminal terminal(1, 10, controls);
  terminal.picture.cursorVisible = true;
  terminal.text({0, 1}, U"x", kGrey);
  EXPECT_EQ(terminal.update(TerminalPosition{0, 2}), "\x1b[1;2Hx<show><line>");
  EXPECT_EQ(terminal.update(TerminalPosition{0, 2}), "");
  terminal.picture.cursorStyle = CursorStyle::Block;
  EXPECT_EQ(terminal.update(TerminalPosition{0, 2}), "<block>");
  terminal.picture.cursorVisible = false;
  terminal.text({0, 3}, U"y", kGrey);
  // The dot between is cheaper written again than moved over.
  EXPECT_EQ(terminal.update(TerminalPosition{0, 2}), "<hide>.y\x1b[3G");
  // Showing it may have reset its shape: the shape is sent again.
  terminal.picture.cursorVisible = true;
  EXPECT_EQ(terminal.update(TerminalPosition{0, 2}), "<show><block>");
  terminal.writer.forget();
  EXPECT_EQ(terminal.update(TerminalPosition{0, 2}), "\x1b[H\x1b[0;37;40m.x.y......\x1b[1;3H<show><block>");
}

TEST(ScreenWriter, APictureOfAnotherSizeIsSentWhole) {
  Terminal terminal(1, 3);
  TerminalPicture larger(2, 3);
  for (int c = 0; c < 3; ++c) larger.put({0, c}, U'.', false, kGrey), larger.put({1, c}, U'-', false, kGrey);
  // The attributes are the terminal's and stay; the cells and the cursor do not.
  EXPECT_EQ(terminal.writer.update(larger), "\x1b[H...\x1b[2H---");
  EXPECT_EQ(terminal.writer.update(larger), "");
}

TEST(ScreenWriter, ForgetSendsEverythingAgainWithFreshAttributes) {
  Terminal terminal(1, 3);
  terminal.writer.forget();
  EXPECT_EQ(terminal.update(std::nullopt), "\x1b[H\x1b[0;37;40m...");
  EXPECT_EQ(terminal.writer.reset({0, 1}), "\x1b[0m\x1b[1;2H");
  terminal.text({0, 1}, U"x", kGrey);
  EXPECT_EQ(terminal.update(std::nullopt), "\x1b[37;40mx");
}

TEST(ScreenWriter, TerminalsWithoutShortMovesOrThatScrollAtTheLastCell) {
  TerminalControls controls;
  controls.shortMoves = false;
  controls.lastCellScrolls = true;
  controls.moveTo = [](TerminalPosition at) {
    return "<" + std::to_string(at.row) + "," + std::to_string(at.column) + ">";
  };
  Terminal terminal(2, 10, controls);
  terminal.text({0, 1}, U"x", kGrey);
  terminal.text({0, 8}, U"y", kGrey);
  terminal.text({1, 8}, U"zz", kGrey);
  // The bottom right cell stays as it was.
  EXPECT_EQ(terminal.update(std::nullopt), "<0,1>x<0,8>y<1,8>z");
}

// Where the character set is not UTF-8 the table gives each glyph's bytes:
// the lines go through the terminal's line drawing, entered once for a run
// and left by the end of every update.
TEST(ScreenWriter, GlyphsOutsideUtf8ComeFromTheirTable) {
  TerminalControls controls;
  const auto asciiOnly = [](char32_t glyph, int columns) -> std::optional<std::string> {
    if (columns != 1 || glyph < 0x20 || glyph >= 0x7F) return std::nullopt;
    return std::string(1, static_cast<char>(glyph));
  };
  controls.glyphs = std::make_shared<const GlyphTable>(asciiOnly, "qqxx", "<", ">");
  Terminal terminal(3, 10, controls);
  terminal.text({0, 1}, U"\u2550\u2550\u2502\u00E9", kGrey);
  EXPECT_EQ(terminal.update(std::nullopt), "\x1b[1;2H<qqx>e");
  // An unchanged stretch of line drawing is moved over, not written again.
  terminal.text({0, 0}, U"a", kGrey);
  terminal.text({0, 4}, U"b", kGrey);
  EXPECT_EQ(terminal.update(std::nullopt), "\ra\x1b[3Cb");
  // A move between two lines stays in the line drawing.
  terminal.text({1, 0}, U"\u2500", kGrey);
  terminal.text({1, 6}, U"\u2500", kGrey);
  EXPECT_EQ(terminal.update(std::nullopt), "\r\n<q\x1b[5Cq>");
  // Ordinary glyphs in a gap are still written again, from the table.
  terminal.text({2, 0}, U"\u00E9", kGrey);
  terminal.text({2, 3}, U"\u00FC", kGrey);
  EXPECT_EQ(terminal.update(std::nullopt), "\r\ne..u");
}

}  // namespace
}  // namespace orvello
