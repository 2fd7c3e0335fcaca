#include "terminal/glyph_forms.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <string_view>

#include "text/character_set.h"
#include "terminal/cp437.h"
#include "support/locales.h"

namespace orvello {
namespace {

// xterm's: no solid block, no arrows.
constexpr std::string_view kXtermAcsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
constexpr std::string_view kVt100Letters = "`afghijklmnopqrstuvwxyz{|}~0+,-.";

std::optional<std::string> asciiOnly(char32_t glyph, int columns) {
  if (columns != 1 || glyph < 0x20 || glyph >= 0x7F) return std::nullopt;
  return std::string(1, static_cast<char>(glyph));
}

std::optional<std::string> latin1(char32_t glyph, int columns) {
  if (columns != 1 || glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0) || glyph > 0xFF) return std::nullopt;
  return std::string(1, static_cast<char>(glyph));
}

bool isPrintableAscii(char c) { return c >= 0x20 && c < 0x7F; }

TEST(GlyphForms, EveryGlyphHasAPrintableAsciiStandIn) {
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = kCp437Glyphs[code];
    const StandIn stand = standIn(glyph);
    EXPECT_TRUE(isPrintableAscii(stand.ascii)) << "code " << code;
    if (glyph >= 0x20 && glyph < 0x7F) {
      EXPECT_EQ(stand, (StandIn{0, static_cast<char>(glyph)})) << "code " << code;
    }
    // Only '?' and the inverted one stand as '?': every other glyph is in
    // the table.
    if (code != '?' && code != 168) {
      EXPECT_NE(stand.ascii, '?') << "code " << code;
    }
    if (stand.lineDrawing != 0) {
      EXPECT_NE(kVt100Letters.find(stand.lineDrawing), std::string_view::npos) << "code " << code;
    }
  }
  EXPECT_EQ(standIn(U'\uFF21'), (StandIn{0, 'A'}));
  EXPECT_EQ(standIn(U'\u20AC'), (StandIn{0, '?'}));  // no glyph of the code page
}

TEST(GlyphForms, LinesShadesAndSignsHaveTheirLineDrawing) {
  struct Case {
    std::uint8_t code;
    StandIn standIn;
  };
  for (const Case c : {
           // Each shape of line, single, double and mixed.
           Case{196, {'q', '-'}}, Case{205, {'q', '='}}, Case{179, {'x', '|'}}, Case{186, {'x', '|'}},
           Case{218, {'l', '+'}}, Case{201, {'l', '+'}}, Case{213, {'l', '+'}}, Case{214, {'l', '+'}},
           Case{191, {'k', '+'}}, Case{187, {'k', '+'}}, Case{184, {'k', '+'}}, Case{183, {'k', '+'}},
           Case{192, {'m', '+'}}, Case{200, {'m', '+'}}, Case{212, {'m', '+'}}, Case{211, {'m', '+'}},
           Case{217, {'j', '+'}}, Case{188, {'j', '+'}}, Case{190, {'j', '+'}}, Case{189, {'j', '+'}},
           Case{195, {'t', '+'}}, Case{204, {'t', '+'}}, Case{198, {'t', '+'}}, Case{199, {'t', '+'}},
           Case{180, {'u', '+'}}, Case{185, {'u', '+'}}, Case{181, {'u', '+'}}, Case{182, {'u', '+'}},
           Case{194, {'w', '+'}}, Case{203, {'w', '+'}}, Case{209, {'w', '+'}}, Case{210, {'w', '+'}},
           Case{193, {'v', '+'}}, Case{202, {'v', '+'}}, Case{207, {'v', '+'}}, Case{208, {'v', '+'}},
           Case{197, {'n', '+'}}, Case{206, {'n', '+'}}, Case{216, {'n', '+'}}, Case{215, {'n', '+'}},
           // Shades and blocks.
           Case{176, {'a', '.'}}, Case{177, {'a', ':'}}, Case{178, {'a', '#'}}, Case{219, {'0', '#'}},
           Case{223, {0, '"'}}, Case{220, {0, '_'}}, Case{221, {0, '['}}, Case{222, {0, ']'}},
           // Signs and arrows.
           Case{7, {'~', 'o'}}, Case{250, {'~', '.'}}, Case{4, {'`', '*'}}, Case{248, {'f', 'o'}},
           Case{241, {'g', '+'}}, Case{243, {'y', '<'}}, Case{242, {'z', '>'}}, Case{227, {'{', 'p'}},
           Case{156, {'}', 'L'}}, Case{24, {'-', '^'}}, Case{25, {'.', 'v'}}, Case{26, {'+', '>'}},
           Case{27, {',', '<'}}, Case{16, {'+', '>'}},
           // Faces, suits and letters: ASCII alone.
           Case{1, {0, 'o'}}, Case{3, {0, '*'}}, Case{130, {0, 'e'}}, Case{128, {0, 'C'}},
           Case{225, {0, 's'}}, Case{254, {0, '#'}}, Case{255, {0, ' '}},
       }) {
    EXPECT_EQ(standIn(cp437Glyph(c.code)), c.standIn) << "code " << int(c.code);
  }
}

// Every glyph is one printable byte, or one byte of the terminal's line
// drawing, or, when it is a full-width form, its letter and a blank.
void expectOneColumnEach(const GlyphTable& table) {
  for (int code = 0; code < 256; ++code) {
    const GlyphBytes forms = table[kCp437Glyphs[code]];
    ASSERT_EQ(forms.bytes.size(), 1u) << "code " << code;
    if (!forms.lineDrawing) {
      EXPECT_TRUE(isPrintableAscii(forms.bytes[0])) << "code " << code;
    }
  }
  EXPECT_EQ(table[U'\uFF2F'], (GlyphBytes{"O ", false}));
}

TEST(GlyphForms, AsciiOnlyTheTerminalsLineDrawingOrTheStandIn) {
  const GlyphTable xterm(asciiOnly, kXtermAcsc, "\x1b(0", "\x1b(B");
  expectOneColumnEach(xterm);
  EXPECT_EQ(xterm[U'\u2550'], (GlyphBytes{"q", true}));
  EXPECT_EQ(xterm[U'\u2554'], (GlyphBytes{"l", true}));
  EXPECT_EQ(xterm[U'\u00B0'], (GlyphBytes{"f", true}));
  EXPECT_EQ(xterm[U'\u2588'], (GlyphBytes{"#", false}));  // xterm has no block
  EXPECT_EQ(xterm[U'\u2191'], (GlyphBytes{"^", false}));
  EXPECT_EQ(xterm[U'\u00E9'], (GlyphBytes{"e", false}));
  EXPECT_EQ(xterm[U'A'], (GlyphBytes{"A", false}));

  // A terminal's own letters for its line drawing are what is sent.
  const GlyphTable other(asciiOnly, "qQxX", "\x0e", "\x0f");
  EXPECT_EQ(other[U'\u2500'], (GlyphBytes{"Q", true}));
  EXPECT_EQ(other[U'\u2502'], (GlyphBytes{"X", true}));
  EXPECT_EQ(other[U'\u250C'], (GlyphBytes{"+", false}));

  // Without a way into the line drawing, ASCII alone.
  for (const GlyphTable& none : {GlyphTable(asciiOnly, "", "", ""), GlyphTable(asciiOnly, kXtermAcsc, "", "")}) {
    expectOneColumnEach(none);
    for (char32_t glyph : kCp437Glyphs) EXPECT_FALSE(none[glyph].lineDrawing) << int(glyph);
    EXPECT_EQ(none[U'\u2550'], (GlyphBytes{"=", false}));
    EXPECT_EQ(none[U'\u2551'], (GlyphBytes{"|", false}));
    EXPECT_EQ(none[U'\u255D'], (GlyphBytes{"+", false}));
  }
}

TEST(GlyphForms, WhatTheCharacterSetHasStaysItself) {
  const GlyphTable table(latin1, kXtermAcsc, "\x1b(0", "\x1b(B");
  for (const auto& [glyph, bytes] : std::initializer_list<std::pair<char32_t, std::string>>{
           {U'\u00E9', "\xE9"}, {U'\u00FC', "\xFC"}, {U'\u00A3', "\xA3"}, {U'\u00B0', "\xB0"},
           {U'\u00B1', "\xB1"}, {U'\u00A0', "\xA0"}, {U'\u00C7', "\xC7"}, {U'e', "e"}}) {
    EXPECT_EQ(table[glyph], (GlyphBytes{bytes, false})) << int(glyph);
  }
  EXPECT_EQ(table[U'\u2550'], (GlyphBytes{"q", true}));
  EXPECT_EQ(table[U'\u263A'], (GlyphBytes{"o", false}));
  EXPECT_EQ(table[U'\u0192'], (GlyphBytes{"f", false}));  // not in Latin-1
  // Beyond the code page: itself where the character set has it, else '?'.
  EXPECT_EQ(table[U'\u00D7'], (GlyphBytes{"\xD7", false}));
  EXPECT_EQ(table[U'\u20AC'], (GlyphBytes{"?", false}));

  // A character that an 8-bit character set keeps among the C1 controls
  // (KOI8-R has the integral's lower half at 0x9B, the 8-bit CSI).
  const GlyphTable koi8(
      [](char32_t glyph, int columns) -> std::optional<std::string> {
        if (glyph == U'\u2321') return std::string("\x9B");
        return asciiOnly(glyph, columns);
      },
      kXtermAcsc, "\x1b(0", "\x1b(B");
  EXPECT_EQ(koi8[U'\u2321'], (GlyphBytes{"|", false}));
}

TEST(GlyphForms, AppendingGoesIntoTheLineDrawingOncePerRun) {
  const GlyphTable table(asciiOnly, kXtermAcsc, "<", ">");
  std::string out;
  bool inLineDrawing = false;
  for (char32_t glyph : std::u32string_view(U"a\u2550\u2550\u2502b\u2500")) table.append(out, glyph, inLineDrawing);
  EXPECT_TRUE(inLineDrawing);
  table.leaveLineDrawing(out, inLineDrawing);
  table.leaveLineDrawing(out, inLineDrawing);
  EXPECT_FALSE(inLineDrawing);
  EXPECT_EQ(out, "a<qqx>b<q>");
}

// The real locales: "C" has ASCII alone; a Latin-1 locale, where there is
// one, its own characters too.
TEST(GlyphForms, TheCLocaleHasAsciiAlone) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  const GlyphTable c(inCharacterSet, kXtermAcsc, "\x1b(0", "\x1b(B");
  expectOneColumnEach(c);
  EXPECT_EQ(c[U'\u00E9'], (GlyphBytes{"e", false}));
  EXPECT_EQ(c[U'\u2550'], (GlyphBytes{"q", true}));
}

TEST(GlyphForms, ALatin1LocaleHasItsOwnCharacters) {
  const std::optional<std::string> latin1Name = testing::latin1Locale();
  if (!latin1Name) {
    GTEST_SKIP() << testing::kNoLatin1Locale << ": WhatTheCharacterSetHasStaysItself tries a stand-in Latin-1";
  }
  ASSERT_NE(std::setlocale(LC_CTYPE, latin1Name->c_str()), nullptr) << *latin1Name;
  const GlyphTable latin(inCharacterSet, kXtermAcsc, "\x1b(0", "\x1b(B");
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(latin[U'\u00E9'], (GlyphBytes{"\xE9", false})) << *latin1Name;
  EXPECT_EQ(latin[U'\u00A3'], (GlyphBytes{"\xA3", false})) << *latin1Name;
  EXPECT_EQ(latin[U'\u2550'], (GlyphBytes{"q", true})) << *latin1Name;
}

}  // namespace
}  // namespace orvello
