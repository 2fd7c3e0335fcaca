#include "terminal/terminal_cells.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "terminal/glyph_forms.h"

namespace orvello {
namespace {

TEST(TerminalCells, PcColoursMapToAnsi) {
  // black, blue, green, cyan, red, magenta, brown, light grey, then bright
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(ansiColour(pc), ansi[pc]) << "PC colour " << pc;
}

TEST(TerminalCells, BrightForegroundsAtEightColoursAreBold) {
  const Cell lightRedOnBlue{'A', 12, 1, true};
  EXPECT_EQ(cellStyle(lightRedOnBlue, ColourDepth::Sixteen), (CellStyle{9, 4, false, true, false}));
  EXPECT_EQ(cellStyle(lightRedOnBlue, ColourDepth::Eight), (CellStyle{1, 4, true, true, false}));
  const Cell blackOnGrey{'A', 0, 7, false};
  EXPECT_TRUE(cellStyle(blackOnGrey, ColourDepth::None).reverse);
  EXPECT_FALSE(cellStyle(blackOnGrey, ColourDepth::Eight).reverse);
}

TEST(TerminalCells, GlyphsAtBothWidths) {
  struct Case {
    std::uint8_t code;
    bool doubleWidth;
    CellGlyphs glyphs;
  };
  for (const Case c : {
           Case{'O', false, {U'O'}},
           Case{205, false, {U'\u2550'}},
           Case{3, false, {U'\u2665'}},
           Case{'O', true, {U'\uFF2F', 0, true}},
           Case{'!', true, {U'\uFF01', 0, true}},
           Case{'~', true, {U'\uFF5E', 0, true}},
           Case{' ', true, {U' ', U' '}},
           Case{0, true, {U' ', U' '}},
           Case{219, true, {U'\u2588', U'\u2588'}},   // full block fills both columns
           Case{205, true, {U'\u2550', U'\u2550'}},   // lines run on
           Case{201, true, {U'\u2554', U'\u2550'}},   // a corner's right arm runs on
           Case{187, true, {U'\u2557', U' '}},        // one without stops
           Case{221, true, {U'\u2588', U' '}},        // left half block
           Case{222, true, {U' ', U'\u2588'}},
           Case{130, true, {U'\u00E9', U' '}},
       }) {
    EXPECT_EQ(cellGlyphs(c.code, c.doubleWidth), c.glyphs) << "code " << int(c.code) << " wide " << c.doubleWidth;
  }
}

// The Linux console: a 40-column cell is its letter and a blank; the other
// glyphs are narrow already and stay as they are.
TEST(TerminalCells, WithoutFullWidthFormsALetterIsFollowedByABlank) {
  for (const auto& [code, glyphs] : std::initializer_list<std::pair<std::uint8_t, CellGlyphs>>{
           {'O', {U'O', U' '}},
           {'!', {U'!', U' '}},
           {'~', {U'~', U' '}},
           {' ', {U' ', U' '}},
           {219, {U'\u2588', U'\u2588'}},
           {201, {U'\u2554', U'\u2550'}},
           {130, {U'\u00E9', U' '}},
       }) {
    EXPECT_EQ(cellGlyphs(code, true, false), glyphs) << "code " << int(code);
  }
  EXPECT_EQ(cellGlyphs('O', false, false), CellGlyphs{U'O'});

  for (const auto& [term, shows] : std::initializer_list<std::pair<std::string_view, bool>>{
           {"linux", false}, {"linux-16color", false}, {"linux2.6", false}, {"screen.linux", false},
           {"xterm-256color", true}, {"tmux-256color", true}, {"screen", true}, {"", true}}) {
    EXPECT_EQ(showsFullWidthForms(term), shows) << term;
  }

  Screen screen;
  screen.setWidth(40);
  screen.setColours(12, 1, {});
  screen.clear();
  screen.writeWrapping("TM");
  const std::string text = plainScreenText(screen, ColourDepth::Sixteen, 80, false);
  EXPECT_EQ(text.substr(text.find('T'), 5), "T M  ") << text;
}

TEST(TerminalCells, Utf8Encoding) {
  std::string out;
  for (char32_t glyph : {U'A', U'\u00E9', U'\u2550', U'\U0001F600'}) appendUtf8(out, glyph);
  EXPECT_EQ(out, "A\xc3\xa9\xe2\x95\x90\xf0\x9f\x98\x80");
}

TEST(TerminalCells, PlainScreenTextKeepsColoursRowByRow) {
  Screen screen;
  screen.setColours(12, 1, {});
  screen.clear();
  screen.writeWrapping("A");
  screen.setColours(30, {}, {});  // yellow (14), blinking
  screen.putChar(205);

  const std::string sixteen = plainScreenText(screen, ColourDepth::Sixteen, 80);
  const std::string firstRow = "\x1b[0;91;44mA\x1b[0;5;93;44m\xe2\x95\x90\x1b[0;91;44m" + std::string(78, ' ') + "\x1b[0m\r\n";
  EXPECT_EQ(sixteen.substr(0, firstRow.size()), firstRow);
  const std::string blankRow = "\x1b[0;91;44m" + std::string(80, ' ') + "\x1b[0m\r\n";
  EXPECT_EQ(sixteen.size(), firstRow.size() + 24 * blankRow.size());
  EXPECT_EQ(sixteen.substr(sixteen.size() - blankRow.size()), blankRow);

  const std::string eight = plainScreenText(screen, ColourDepth::Eight, 80);
  EXPECT_EQ(eight.substr(0, 12), "\x1b[0;1;31;44m");

  // A narrower terminal gets each row cut, not wrapped.
  const std::string narrow = plainScreenText(screen, ColourDepth::Sixteen, 10);
  EXPECT_EQ(narrow.find("\r\n"), firstRow.size() - 78 + 8 - 2);
}

// Where the character set is not UTF-8, the glyphs come from their table,
// and every row ends outside the line drawing.
TEST(TerminalCells, PlainScreenTextOutsideUtf8) {
  const GlyphTable table(
      [](char32_t glyph, int columns) -> std::optional<std::string> {
        if (columns != 1 || glyph < 0x20 || glyph >= 0x7F) return std::nullopt;
        return std::string(1, static_cast<char>(glyph));
      },
      "qq", "<", ">");
  Screen screen;
  screen.setColours(12, 1, {});
  screen.clear();
  screen.writeWrapping(std::string(80, '\xCD') + "\x82");
  const std::string text = plainScreenText(screen, ColourDepth::Sixteen, 80, true, &table);
  const std::string firstRows = "\x1b[0;91;44m<" + std::string(80, 'q') + ">\x1b[0m\r\n\x1b[0;91;44me" +
                                std::string(79, ' ') + "\x1b[0m\r\n";
  EXPECT_EQ(text.substr(0, firstRows.size()), firstRows);

  screen.setWidth(40);
  screen.clear();
  screen.writeWrapping("O");
  const std::string wide = plainScreenText(screen, ColourDepth::Sixteen, 80, true, &table);
  EXPECT_EQ(wide.substr(0, 12), "\x1b[0;91;44mO ") << wide;
}

TEST(TerminalCells, PlainScreenTextAtFortyColumns) {
  Screen screen;
  screen.setWidth(40);
  screen.setColours(11, 1, {});
  screen.clear();
  screen.writeWrapping("O");
  const std::string text = plainScreenText(screen, ColourDepth::Sixteen, 80);
  const std::string firstRow = "\x1b[0;96;44m\xef\xbc\xaf" + std::string(78, ' ') + "\x1b[0m\r\n";
  EXPECT_EQ(text.substr(0, firstRow.size()), firstRow);
}

}  // namespace
}  // namespace orvello
