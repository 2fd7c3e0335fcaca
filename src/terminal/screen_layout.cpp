#include "terminal/screen_layout.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/cp437.h"

namespace orvello {

namespace {

constexpr int kRows = Screen::kRows;
constexpr int kColumns = Screen::kMaxColumns;  // terminal columns at either width

CellStyle borderStyle(int border, ColourDepth depth) {
  const int colour = ansiColour(border & 15);
  CellStyle style;
  if (depth == ColourDepth::Sixteen) style.background = colour;
  if (depth == ColourDepth::Eight) style.background = colour & 7;
  return style;
}

// A word of the notice that must not be broken from the next one.
constexpr char kTiedSpace = '~';

// The notice's lines at this width: the text broken between words, a word
// wider than the terminal cut into pieces.
std::vector<std::string> wrapped(std::string_view text, int width) {
  std::vector<std::string> lines;
  if (width <= 0) return lines;
  const auto room = static_cast<std::size_t>(width);
  std::string line;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    std::string word(text.substr(at, end - at));
    std::replace(word.begin(), word.end(), kTiedSpace, ' ');
    at = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() <= room) {
      line += ' ' + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    for (; word.size() > room; word.erase(0, room)) lines.push_back(word.substr(0, room));
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Light grey on black, the terminal's cursor out of the way. Where the
// terminal is too small for the whole notice, it is told in fewer words:
// what to do and how to leave stay to the last, cut at the bottom only
// where even the fewest words do not fit.
void layOutNotice(TerminalPicture& picture) {
  const int rows = picture.rows();
  const int columns = picture.columns();
  const CellStyle plain;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) picture.put({y, x}, U' ', false, plain);
  }
  // Words that fit every terminal: some have no size in their menus, and
  // some refuse the request for one.
  const std::string please = "Please make the window at least 80~x~25.";
  const std::string now = "(It is now " + std::to_string(columns) + "~x~" + std::to_string(rows) + ".)";
  const std::string goesOn = "orvello goes on as soon as it fits;";
  const std::string leave = "Ctrl+C leaves orvello.";
  const std::vector<std::string> forms[] = {
      {please, now, "", goesOn, leave},
      {please, now, goesOn, leave},
      {please, now, leave},
      {please, leave},
      {"Needs at least 80~x~25.", "Ctrl+C leaves."},
  };
  std::vector<std::string> lines;
  for (const std::vector<std::string>& form : forms) {
    lines.clear();
    for (const std::string& text : form) {
      if (text.empty()) {
        lines.emplace_back();
        continue;
      }
      const std::vector<std::string> more = wrapped(text, columns);
      lines.insert(lines.end(), more.begin(), more.end());
    }
    if (std::ssize(lines) <= rows) break;
  }
  const int first = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (int i = 0; i < std::ssize(lines) && first + i < rows; ++i) {
    const int length = static_cast<int>(lines[i].size());
    const int left = std::max(0, (columns - length) / 2);
    for (int k = 0; k < length; ++k) {
      picture.put({first + i, left + k}, static_cast<unsigned char>(lines[i][k]), false, plain);
    }
  }
  picture.cursor = TerminalPosition{0, 0};
  picture.cursorVisible = false;
}

}  // namespace

void layOut(const Screen& screen, bool showCursor, const TerminalLook& look, TerminalPicture& picture) {
  const int rows = picture.rows();
  const int columns = picture.columns();
  if (rows < kRows || columns < kColumns) {
    layOutNotice(picture);
    return;
  }
  const int top = (rows - kRows) / 2;
  const int left = (columns - kColumns) / 2;
  const CellStyle border = borderStyle(screen.border(), look.depth);
  for (int y = 0; y < rows; ++y) {
    const bool besideTheScreen = y >= top && y < top + kRows;
    for (int x = 0; x < columns; ++x) {
      if (besideTheScreen && x == left) x += kColumns;
      if (x < columns) picture.put({y, x}, U' ', false, border);
    }
  }

  const int width = screen.width();
  const bool doubleWidth = width == kColumns / 2;
  const int step = doubleWidth ? 2 : 1;
  // Laid out at every change, so kept cheap: a cell's style is worked out
  // again only where its attribute differs from the cell before (runs are
  // long), and a narrow cell's glyph comes straight from the table.
  Cell styled = screen.cell(1, 1);
  CellStyle style = cellStyle(styled, look.depth);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < width; ++c) {
      const Cell& cell = screen.cell(r + 1, c + 1);
      if (cell.foreground != styled.foreground || cell.background != styled.background ||
          cell.blink != styled.blink) {
        styled = cell;
        style = cellStyle(cell, look.depth);
      }
      const TerminalPosition at{top + r, left + c * step};
      if (!doubleWidth) {
        picture.put(at, cp437Glyph(cell.code), false, style);
        continue;
      }
      const CellGlyphs glyphs = cellGlyphs(cell.code, true, look.fullWidthForms);
      picture.put(at, glyphs.first, glyphs.wide, style);
      if (glyphs.second != 0) picture.put({at.row, at.column + 1}, glyphs.second, false, style);
    }
  }

  const int column = std::min(screen.column(), width);
  picture.cursor = TerminalPosition{top + screen.row() - 1, left + (column - 1) * step};
  const CursorShape& shape = screen.cursorShape();
  picture.cursorVisible = shape.visible || showCursor;
  const bool low = shape.startLine <= shape.stopLine && shape.stopLine - shape.startLine < 3;
  picture.cursorStyle = low ? CursorStyle::Underline : CursorStyle::Block;
}

}  // namespace orvello
