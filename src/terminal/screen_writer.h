#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "terminal/glyph_forms.h"
#include "terminal/terminal_cells.h"

namespace orvello {

// One column of the terminal as the program wants it.
struct TerminalCell {
  char32_t glyph = U' ';  // 0 in the right column of a wide glyph
  bool wide = false;
  CellStyle style;        // the background may be 0-15 here (the border)
  bool operator==(const TerminalCell&) const = default;
};

struct TerminalPosition {
  int row = 0;  // from 0
  int column = 0;
  bool operator==(const TerminalPosition&) const = default;
};

enum class CursorStyle { Underline, Block };

// Everything the terminal is to show: each of its columns, and the cursor.
class TerminalPicture {
 public:
  TerminalPicture() = default;
  TerminalPicture(int rows, int columns);

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  const TerminalCell& at(int row, int column) const { return cells_[index(row, column)]; }
  // Sets a column; a wide glyph takes the column on its right as well, and
  // is a blank where there is none.
  void put(TerminalPosition at, char32_t glyph, bool wide, const CellStyle& style) {
    if (at.row < 0 || at.row >= rows_ || at.column < 0 || at.column >= columns_) return;
    const bool fits = wide && at.column + 1 < columns_;
    cells_[index(at.row, at.column)] = TerminalCell{fits || !wide ? glyph : U' ', fits, style};
    if (fits) cells_[index(at.row, at.column + 1)] = TerminalCell{0, false, style};
  }

  // Nothing: wherever the last cell written left it.
  std::optional<TerminalPosition> cursor;
  bool cursorVisible = false;
  CursorStyle cursorStyle = CursorStyle::Underline;

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }
  int rows_ = 0;
  int columns_ = 0;
  std::vector<TerminalCell> cells_;
};

// What the terminal can be sent, beyond glyphs and SGR attributes.
struct TerminalControls {
  // Absolute cursor placement (the terminal's cup).
  std::function<std::string(TerminalPosition)> moveTo;
  // The terminal takes the ECMA-48 short moves (CUF, CHA, VPA, CUP with its
  // defaults); without them every move is moveTo.
  bool shortMoves = true;
  bool colours = true;
  // Writing the bottom right cell scrolls the screen (automatic margins
  // without the deferred wrap): that cell is then never written.
  bool lastCellScrolls = false;
  // The cursor's visibility and shapes; empty where the terminal has none.
  std::string hideCursor, showCursor, blockCursor, underlineCursor;
  // The glyphs' bytes where the character set is not UTF-8; none: UTF-8.
  std::shared_ptr<const GlyphTable> glyphs;
};

// Keeps what the terminal shows and sends only the cells that changed, with
// the shortest cursor moves and only the attribute codes that change. The
// terminal's attributes and cursor are left as they are between updates, so
// a small change costs a few bytes: a terminal over a slow line keeps up.
class ScreenWriter {
 public:
  explicit ScreenWriter(TerminalControls controls);

  // Something else wrote to the terminal: the next update sends every cell
  // and sets the attributes and the cursor afresh.
  void forget();

  // The bytes that bring the terminal to the picture. A picture of another
  // size than the last is sent whole.
  std::string update(const TerminalPicture& wanted);

  // The bytes that reset the attributes and place the cursor without
  // relying on where it was: for handing the terminal to someone else.
  std::string reset(TerminalPosition cursor);

 private:
  TerminalCell& shownAt(int row, int column) {
    return shown_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(column)];
  }
  bool unchanged(const TerminalPicture& wanted, int row, int column);
  void moveTo(std::string& out, const TerminalPicture& wanted, TerminalPosition to);
  std::string gapText(const TerminalPicture& wanted, TerminalPosition to);
  void setStyle(std::string& out, const CellStyle& style);
  void setCursorShown(std::string& out, bool shown);

  TerminalControls controls_;
  int rows_ = 0;
  int columns_ = 0;
  std::vector<TerminalCell> shown_;
  bool shownKnown_ = false;
  std::optional<CellStyle> pen_;            // nothing: unknown
  std::optional<TerminalPosition> cursor_;  // nothing: unknown (or pending a wrap)
  std::optional<bool> cursorShown_;         // nothing: unknown
  std::optional<CursorStyle> cursorStyle_;  // nothing: unknown
  bool inLineDrawing_ = false;              // only ever within an update
};

}  // namespace orvello
