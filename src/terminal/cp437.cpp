#include "terminal/cp437.h"

namespace orvello {

static_assert(kCp437Glyphs[255] == U'\u00A0', "the glyph table must fill all 256 codes");

std::optional<std::uint8_t> cp437Code(char32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) return static_cast<std::uint8_t>(glyph);
  // Code 0 is skipped: it shares the blank with 32.
  for (int code = 1; code < 256; ++code) {
    if (kCp437Glyphs[code] == glyph) return static_cast<std::uint8_t>(code);
  }
  return std::nullopt;
}

}  // namespace orvello
