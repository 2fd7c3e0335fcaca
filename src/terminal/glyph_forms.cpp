#include "terminal/glyph_forms.h"

#include <algorithm>
#include <array>
#include <utility>

#include "terminal/cp437.h"

namespace orvello {

namespace {

struct Entry {
  char32_t glyph;
  StandIn standIn;
};

// Every code page 437 glyph that is not ASCII itself, in the order of the
// code page.
constexpr std::array kStandIns = {
    // The glyphs of the control codes: faces, suits and signs, arrows.
    Entry{U'\u263A', {0, 'o'}}, Entry{U'\u263B', {0, 'o'}}, Entry{U'\u2665', {0, '*'}},
    Entry{U'\u2666', {'`', '*'}}, Entry{U'\u2663', {0, '*'}}, Entry{U'\u2660', {0, '*'}},
    Entry{U'\u2022', {'~', 'o'}}, Entry{U'\u25D8', {0, '#'}}, Entry{U'\u25CB', {0, 'o'}},
    Entry{U'\u25D9', {0, '#'}}, Entry{U'\u2642', {0, 'o'}}, Entry{U'\u2640', {0, 'o'}},
    Entry{U'\u266A', {0, '*'}}, Entry{U'\u266B', {0, '*'}}, Entry{U'\u263C', {0, '*'}},
    Entry{U'\u25BA', {'+', '>'}}, Entry{U'\u25C4', {',', '<'}}, Entry{U'\u2195', {0, '|'}},
    Entry{U'\u203C', {0, '!'}}, Entry{U'\u00B6', {0, 'P'}}, Entry{U'\u00A7', {0, 'S'}},
    Entry{U'\u25AC', {0, '-'}}, Entry{U'\u21A8', {0, '|'}}, Entry{U'\u2191', {'-', '^'}},
    Entry{U'\u2193', {'.', 'v'}}, Entry{U'\u2192', {'+', '>'}}, Entry{U'\u2190', {',', '<'}},
    Entry{U'\u221F', {0, 'L'}}, Entry{U'\u2194', {0, '-'}}, Entry{U'\u25B2', {'-', '^'}},
    Entry{U'\u25BC', {'.', 'v'}}, Entry{U'\u2302', {0, '^'}},
    // Accented letters and currency: the letter without its accent.
    Entry{U'\u00C7', {0, 'C'}}, Entry{U'\u00FC', {0, 'u'}}, Entry{U'\u00E9', {0, 'e'}},
    Entry{U'\u00E2', {0, 'a'}}, Entry{U'\u00E4', {0, 'a'}}, Entry{U'\u00E0', {0, 'a'}},
    Entry{U'\u00E5', {0, 'a'}}, Entry{U'\u00E7', {0, 'c'}}, Entry{U'\u00EA', {0, 'e'}},
    Entry{U'\u00EB', {0, 'e'}}, Entry{U'\u00E8', {0, 'e'}}, Entry{U'\u00EF', {0, 'i'}},
    Entry{U'\u00EE', {0, 'i'}}, Entry{U'\u00EC', {0, 'i'}}, Entry{U'\u00C4', {0, 'A'}},
    Entry{U'\u00C5', {0, 'A'}}, Entry{U'\u00C9', {0, 'E'}}, Entry{U'\u00E6', {0, 'a'}},
    Entry{U'\u00C6', {0, 'A'}}, Entry{U'\u00F4', {0, 'o'}}, Entry{U'\u00F6', {0, 'o'}},
    Entry{U'\u00F2', {0, 'o'}}, Entry{U'\u00FB', {0, 'u'}}, Entry{U'\u00F9', {0, 'u'}},
    Entry{U'\u00FF', {0, 'y'}}, Entry{U'\u00D6', {0, 'O'}}, Entry{U'\u00DC', {0, 'U'}},
    Entry{U'\u00A2', {0, 'c'}}, Entry{U'\u00A3', {'}', 'L'}}, Entry{U'\u00A5', {0, 'Y'}},
    Entry{U'\u20A7', {0, 'P'}}, Entry{U'\u0192', {0, 'f'}}, Entry{U'\u00E1', {0, 'a'}},
    Entry{U'\u00ED', {0, 'i'}}, Entry{U'\u00F3', {0, 'o'}}, Entry{U'\u00FA', {0, 'u'}},
    Entry{U'\u00F1', {0, 'n'}}, Entry{U'\u00D1', {0, 'N'}}, Entry{U'\u00AA', {0, 'a'}},
    Entry{U'\u00BA', {0, 'o'}}, Entry{U'\u00BF', {0, '?'}}, Entry{U'\u2310', {0, '-'}},
    Entry{U'\u00AC', {0, '-'}}, Entry{U'\u00BD', {0, '/'}}, Entry{U'\u00BC', {0, '/'}},
    Entry{U'\u00A1', {0, '!'}}, Entry{U'\u00AB', {0, '<'}}, Entry{U'\u00BB', {0, '>'}},
    // Shades, then box drawing: single and double lines both the terminal's
    // single ones, or - = | and + for their corners and crossings.
    Entry{U'\u2591', {'a', '.'}}, Entry{U'\u2592', {'a', ':'}}, Entry{U'\u2593', {'a', '#'}},
    Entry{U'\u2502', {'x', '|'}}, Entry{U'\u2524', {'u', '+'}}, Entry{U'\u2561', {'u', '+'}},
    Entry{U'\u2562', {'u', '+'}}, Entry{U'\u2556', {'k', '+'}}, Entry{U'\u2555', {'k', '+'}},
    Entry{U'\u2563', {'u', '+'}}, Entry{U'\u2551', {'x', '|'}}, Entry{U'\u2557', {'k', '+'}},
    Entry{U'\u255D', {'j', '+'}}, Entry{U'\u255C', {'j', '+'}}, Entry{U'\u255B', {'j', '+'}},
    Entry{U'\u2510', {'k', '+'}}, Entry{U'\u2514', {'m', '+'}}, Entry{U'\u2534', {'v', '+'}},
    Entry{U'\u252C', {'w', '+'}}, Entry{U'\u251C', {'t', '+'}}, Entry{U'\u2500', {'q', '-'}},
    Entry{U'\u253C', {'n', '+'}}, Entry{U'\u255E', {'t', '+'}}, Entry{U'\u255F', {'t', '+'}},
    Entry{U'\u255A', {'m', '+'}}, Entry{U'\u2554', {'l', '+'}}, Entry{U'\u2569', {'v', '+'}},
    Entry{U'\u2566', {'w', '+'}}, Entry{U'\u2560', {'t', '+'}}, Entry{U'\u2550', {'q', '='}},
    Entry{U'\u256C', {'n', '+'}}, Entry{U'\u2567', {'v', '+'}}, Entry{U'\u2568', {'v', '+'}},
    Entry{U'\u2564', {'w', '+'}}, Entry{U'\u2565', {'w', '+'}}, Entry{U'\u2559', {'m', '+'}},
    Entry{U'\u2558', {'m', '+'}}, Entry{U'\u2552', {'l', '+'}}, Entry{U'\u2553', {'l', '+'}},
    Entry{U'\u256B', {'n', '+'}}, Entry{U'\u256A', {'n', '+'}}, Entry{U'\u2518', {'j', '+'}},
    Entry{U'\u250C', {'l', '+'}},
    // Blocks: the half blocks have no line drawing, so a character on the
    // side of the cell they fill.
    Entry{U'\u2588', {'0', '#'}}, Entry{U'\u2584', {0, '_'}}, Entry{U'\u258C', {0, '['}},
    Entry{U'\u2590', {0, ']'}}, Entry{U'\u2580', {0, '"'}},
    // Greek letters and mathematics.
    Entry{U'\u03B1', {0, 'a'}}, Entry{U'\u00DF', {0, 's'}}, Entry{U'\u0393', {0, 'G'}},
    Entry{U'\u03C0', {'{', 'p'}}, Entry{U'\u03A3', {0, 'S'}}, Entry{U'\u03C3', {0, 's'}},
    Entry{U'\u00B5', {0, 'u'}}, Entry{U'\u03C4', {0, 't'}}, Entry{U'\u03A6', {0, 'F'}},
    Entry{U'\u0398', {0, 'O'}}, Entry{U'\u03A9', {0, 'O'}}, Entry{U'\u03B4', {0, 'd'}},
    Entry{U'\u221E', {0, '8'}}, Entry{U'\u03C6', {0, 'f'}}, Entry{U'\u03B5', {0, 'e'}},
    Entry{U'\u2229', {0, 'n'}}, Entry{U'\u2261', {0, '='}}, Entry{U'\u00B1', {'g', '+'}},
    Entry{U'\u2265', {'z', '>'}}, Entry{U'\u2264', {'y', '<'}}, Entry{U'\u2320', {0, '|'}},
    Entry{U'\u2321', {0, '|'}}, Entry{U'\u00F7', {0, '/'}}, Entry{U'\u2248', {0, '~'}},
    Entry{U'\u00B0', {'f', 'o'}}, Entry{U'\u2219', {'~', '.'}}, Entry{U'\u00B7', {'~', '.'}},
    Entry{U'\u221A', {0, 'v'}}, Entry{U'\u207F', {0, 'n'}}, Entry{U'\u00B2', {0, '2'}},
    Entry{U'\u25A0', {0, '#'}}, Entry{U'\u00A0', {0, ' '}},
};

constexpr char32_t kFirstFullWidth = U'\uFF01';  // the full-width form of '!'
constexpr char32_t kLastFullWidth = U'\uFF5E';   // and of '~'

bool isFullWidthForm(char32_t glyph) { return glyph >= kFirstFullWidth && glyph <= kLastFullWidth; }

// A terminal in an 8-bit character set may take these bytes for C1
// controls: never sent alone.
bool isC1Control(const std::string& bytes) {
  if (bytes.size() != 1) return false;
  const auto byte = static_cast<unsigned char>(bytes[0]);
  return byte >= 0x80 && byte < 0xA0;
}

}  // namespace

StandIn standIn(char32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) return {0, static_cast<char>(glyph)};
  if (isFullWidthForm(glyph)) return {0, static_cast<char>(glyph - kFirstFullWidth + '!')};
  const auto* entry = std::find_if(kStandIns.begin(), kStandIns.end(),
                                   [glyph](const Entry& e) { return e.glyph == glyph; });
  return entry != kStandIns.end() ? entry->standIn : StandIn{0, '?'};
}

GlyphTable::GlyphTable(const Encode& encode, std::string_view acsc, std::string enter, std::string leave)
    : encode_(encode), enter_(std::move(enter)), leave_(std::move(leave)) {
  if (enter_.empty() || leave_.empty()) acsc = {};
  for (char32_t glyph : kCp437Glyphs) glyphs_[glyph] = formsOf(glyph, 1, acsc);
  for (char32_t glyph = kFirstFullWidth; glyph <= kLastFullWidth; ++glyph) glyphs_[glyph] = formsOf(glyph, 2, acsc);
}

GlyphBytes GlyphTable::formsOf(char32_t glyph, int columns, std::string_view acsc) const {
  std::optional<std::string> bytes = encode_(glyph, columns);
  if (bytes && !bytes->empty() && !isC1Control(*bytes)) return {std::move(*bytes), false};
  const StandIn stand = standIn(glyph);
  for (std::size_t i = 0; stand.lineDrawing != 0 && i + 1 < acsc.size(); i += 2) {
    if (acsc[i] == stand.lineDrawing) return {std::string(1, acsc[i + 1]), true};
  }
  // A wide glyph's letter is followed by a blank in its second column.
  std::string ascii(static_cast<std::size_t>(columns), ' ');
  ascii[0] = stand.ascii;
  return {std::move(ascii), false};
}

GlyphBytes GlyphTable::operator[](char32_t glyph) const {
  const auto found = glyphs_.find(glyph);
  return found != glyphs_.end() ? found->second : formsOf(glyph, 1, {});
}

void GlyphTable::append(std::string& out, char32_t glyph, bool& inLineDrawing) const {
  const GlyphBytes forms = (*this)[glyph];
  if (forms.lineDrawing != inLineDrawing) {
    out += forms.lineDrawing ? enter_ : leave_;
    inLineDrawing = forms.lineDrawing;
  }
  out += forms.bytes;
}

void GlyphTable::leaveLineDrawing(std::string& out, bool& inLineDrawing) const {
  if (inLineDrawing) out += leave_;
  inLineDrawing = false;
}

}  // namespace orvello
