#include "terminal/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace orvello {
namespace {

TEST(Cp437, KnownGlyphs) {
  struct Case {
    std::uint8_t code;
    char32_t glyph;
  };
  for (const Case c : {Case{0, U' '}, Case{1, U'\u263A'}, Case{13, U'\u266A'}, Case{27, U'\u2190'},
                       Case{31, U'\u25BC'}, Case{32, U' '}, Case{79, U'O'}, Case{126, U'~'},
                       Case{127, U'\u2302'}, Case{128, U'\u00C7'}, Case{176, U'\u2591'},
                       Case{196, U'\u2500'}, Case{201, U'\u2554'}, Case{205, U'\u2550'},
                       Case{219, U'\u2588'}, Case{224, U'\u03B1'}, Case{254, U'\u25A0'},
                       Case{255, U'\u00A0'}}) {
    EXPECT_EQ(cp437Glyph(c.code), c.glyph) << "code " << int(c.code);
  }
}

TEST(Cp437, EveryGlyphIsPrintableAndOnlyZeroSharesOne) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = kCp437Glyphs[code];
    EXPECT_GE(glyph, U' ') << "code " << code;
    EXPECT_FALSE(glyph >= 0x7F && glyph < 0xA0) << "code " << code;
    EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " repeats a glyph";
  }
  EXPECT_EQ(seen.size(), 255U);
}

TEST(Cp437, TypedCharactersFindTheirCodes) {
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(cp437Code(kCp437Glyphs[code]), code) << "code " << code;
  }
  EXPECT_EQ(cp437Code(U' '), 32);
  EXPECT_EQ(cp437Code(U'\u20AC'), std::nullopt);  // the euro sign came later
  EXPECT_EQ(cp437Code(U'\u00C0'), std::nullopt);
  EXPECT_EQ(cp437Code(U'\n'), std::nullopt);
  EXPECT_EQ(cp437Code(0x7F), std::nullopt);
}

}  // namespace
}  // namespace orvello
