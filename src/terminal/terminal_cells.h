#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace orvello {

// What one screen cell shows on the terminal. A cell of the 80-column
// screen takes one terminal column; a cell of the 40-column screen takes two,
// either one wide glyph or two narrow ones.
struct CellGlyphs {
  char32_t first = U' ';
  char32_t second = 0;  // the narrow glyph of the second column, if any
  bool wide = false;
  bool operator==(const CellGlyphs&) const = default;
};

// The printable ASCII of a wide cell is one full-width form where the
// terminal can show them; elsewhere it is the letter followed by a blank.
CellGlyphs cellGlyphs(std::uint8_t code, bool doubleWidth, bool fullWidthForms = true);

// The Linux console's font has no double-width glyphs.
bool showsFullWidthForms(std::string_view term);

// The ANSI number (0-15) of a PC colour (0-15): the PC counts blue, green,
// red from the lowest bit, ANSI red, green, blue.
constexpr int ansiColour(int pc) { return (pc & 0b1010) | ((pc & 1) << 2) | ((pc & 4) >> 2); }

enum class ColourDepth { None, Eight, Sixteen };

// How a cell's attribute is shown at a colour depth: the ANSI colours, and
// the bright foregrounds through bold where only eight colours exist.
// Without colours, bold stands for bright and reverse for a light grey
// background.
struct CellStyle {
  int foreground = 7;  // ANSI 0-15
  int background = 0;  // ANSI 0-7
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

CellStyle cellStyle(const Cell& cell, ColourDepth depth);

void appendUtf8(std::string& out, char32_t glyph);

class GlyphTable;

// The glyph in UTF-8, or as the table gives its bytes where there is one
// (inLineDrawing: whether the terminal is in its line-drawing set).
void appendGlyph(std::string& out, char32_t glyph, const GlyphTable* glyphs, bool& inLineDrawing);

// The screen as plain text with SGR colours, one line per row ended with
// reset attributes and CR LF, each row cut at terminalColumns: what is left
// on the terminal once the program has ended. The glyphs are UTF-8 unless a
// table gives their bytes.
std::string plainScreenText(const Screen& screen, ColourDepth depth, int terminalColumns,
                            bool fullWidthForms = true, const GlyphTable* glyphs = nullptr);

}  // namespace orvello
