/*
 * Turns screen cells into what a terminal can show: glyphs for one or two columns, a style for the
 * colour depth, and the bytes that carry both. plainScreenText runs the whole path for each row,
 * from cellStyle and sgr to cellGlyphs and appendGlyph. The line-drawing flag passes by reference
 * through every glyph written, because the bytes for a glyph can depend on the set the terminal is
 * in.
 */
#include "terminal/terminal_cells.h"

#include <algorithm>
#include <optional>

#include "terminal/cp437.h"
#include "terminal/glyph_forms.h"

namespace orvello {

namespace {

constexpr char32_t kFullBlock = U'\u2588';
constexpr char32_t kSingleHorizontal = U'\u2500';
constexpr char32_t kDoubleHorizontal = U'\u2550';

// Shades and blocks fill their cell: both columns show them.
bool fillsTheCell(std::uint8_t code) {
  // The half blocks 221 and 222 are left out: repeated in both columns they would show as two
  // stripes, so cellGlyphs handles them itself.
  return (code >= 176 && code <= 178) || code == 219 || code == 220 || code == 223;
}

// A box-drawing glyph stands in the left column of a wide cell; the right
// column carries on its right arm, so lines stay unbroken.
char32_t rightArm(std::uint8_t code) {
  // The arm on the right decides, not the vertical stroke: 198 has a double arm and 199 a single
  // one. Glyphs without a right arm get a blank.
  switch (code) {
    case 192: case 193: case 194: case 195: case 196: case 197: case 199: case 208:
    case 210: case 211: case 214: case 215: case 218:
      return kSingleHorizontal;
    case 198: case 200: case 201: case 202: case 203: case 204: case 205: case 206:
    case 207: case 209: case 212: case 213: case 216:
      return kDoubleHorizontal;
    default:
      return U' ';
  }
}

std::string sgr(const CellStyle& style, ColourDepth depth) {
  // Starting from a reset makes the sequence complete in itself, so attributes of the cell before
  // need not be switched off one by one.
  std::string out = "\x1b[0";
  if (style.bold) out += ";1";
  if (style.blink) out += ";5";
  if (style.reverse) out += ";7";
  if (depth != ColourDepth::None) {
    // Foreground 12 gives ";94" and 4 gives ";34". The background is added to '0' without a
    // modulo, so it must be 0-7 to stay one digit.
    out += style.foreground < 8 ? ";3" : ";9";
    out += static_cast<char>('0' + style.foreground % 8);
    out += ";4";
    out += static_cast<char>('0' + style.background);
  }
  out += 'm';
  return out;
}

}  // namespace

CellGlyphs cellGlyphs(std::uint8_t code, bool doubleWidth, bool fullWidthForms) {
  const char32_t glyph = cp437Glyph(code);
  if (!doubleWidth) return {glyph};
  // Printable ASCII has wide forms, which read like the PC's wide letters.
  if (code > 0x20 && code < 0x7F) {
    if (!fullWidthForms) return {glyph, U' '};
    // The full-width forms run parallel to ASCII from '!': 'A' (0x41) becomes U+FF21. The second
    // glyph is 0 because the wide one already covers both columns.
    return {static_cast<char32_t>(U'\uFF01' + (code - 0x21)), 0, true};
  }
  if (code == 221) return {kFullBlock, U' '};  // left half block
  if (code == 222) return {U' ', kFullBlock};  // right half block
  if (fillsTheCell(code)) return {glyph, glyph};
  return {glyph, rightArm(code)};
}

bool showsFullWidthForms(std::string_view term) {
  // "screen.linux": a multiplexer on the Linux console.
  return !term.starts_with("linux") && !term.ends_with(".linux");
}

CellStyle cellStyle(const Cell& cell, ColourDepth depth) {
  CellStyle style;
  style.blink = cell.blink;
  switch (depth) {
    case ColourDepth::Sixteen:
      style.foreground = ansiColour(cell.foreground);
      style.background = ansiColour(cell.background);
      break;
    case ColourDepth::Eight:
      // The bright bit moves into bold: PC colour 9 becomes ANSI 4 with bold.
      style.foreground = ansiColour(cell.foreground & 7);
      style.background = ansiColour(cell.background);
      style.bold = cell.foreground >= 8;
      break;
    case ColourDepth::None:
      // The colours keep their defaults here, so cells that differ only in hue compare equal and
      // need no new SGR code.
      style.bold = cell.foreground >= 8;
      style.reverse = cell.background == 7;
      break;
  }
  return style;
}

void appendUtf8(std::string& out, char32_t glyph) {
  if (glyph < 0x80) {
    out += static_cast<char>(glyph);
  } else if (glyph < 0x800) {
    out += static_cast<char>(0xC0 | (glyph >> 6));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  } else if (glyph < 0x10000) {
    // U+2588, for example, becomes E2 96 88.
    out += static_cast<char>(0xE0 | (glyph >> 12));
    out += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (glyph >> 18));
    out += static_cast<char>(0x80 | ((glyph >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  }
}

void appendGlyph(std::string& out, char32_t glyph, const GlyphTable* glyphs, bool& inLineDrawing) {
  if (glyphs) {
    glyphs->append(out, glyph, inLineDrawing);
  } else {
    appendUtf8(out, glyph);
  }
}

std::string plainScreenText(const Screen& screen, ColourDepth depth, int terminalColumns,
                            bool fullWidthForms, const GlyphTable* glyphs) {
  const bool doubleWidth = screen.width() == 40;
  const int cellColumns = doubleWidth ? 2 : 1;
  // The division rounds down, so a double-width cell is never cut in half: 79 columns hold 39 of
  // them.
  const int cells = std::min(screen.width(), terminalColumns / cellColumns);
  std::string out;
  bool inLineDrawing = false;
  for (int row = 1; row <= Screen::kRows; ++row) {
    // Empty at the start of each row, since the row before ended with a reset; the first cell
    // therefore always sends its style.
    std::optional<CellStyle> current;
    for (int column = 1; column <= cells; ++column) {
      const Cell& cell = screen.cell(row, column);
      const CellStyle style = cellStyle(cell, depth);
      if (style != current) out += sgr(style, depth);
      current = style;
      const CellGlyphs forms = cellGlyphs(cell.code, doubleWidth, fullWidthForms);
      appendGlyph(out, forms.first, glyphs, inLineDrawing);
      if (forms.second != 0) appendGlyph(out, forms.second, glyphs, inLineDrawing);
    }
    if (glyphs) glyphs->leaveLineDrawing(out, inLineDrawing);
    out += "\x1b[0m\r\n";
  }
  return out;
}

}  // namespace orvello
