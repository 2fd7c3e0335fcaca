#include "terminal/screen_writer.h"

#include <utility>

namespace orvello {

namespace {

// A CUF costs at least three bytes: only a short run of unchanged cells can
// be cheaper to write again.
constexpr int kLongestRewrittenGap = 4;

// The attributes right after an SGR reset: the terminal's own colours.
constexpr CellStyle kResetPen{-1, -1, false, false, false};

std::string csi(int number, char final) { return "\x1b[" + std::to_string(number) + final; }

std::string shortAbsoluteMove(TerminalPosition to) {
  if (to.column == 0) return to.row == 0 ? "\x1b[H" : csi(to.row + 1, 'H');
  return "\x1b[" + std::to_string(to.row + 1) + ';' + std::to_string(to.column + 1) + 'H';
}

void addParameter(std::string& parameters, int number) {
  if (!parameters.empty()) parameters += ';';
  parameters += std::to_string(number);
}

}  // namespace

TerminalPicture::TerminalPicture(int rows, int columns)
    : rows_(rows),
      columns_(columns),
      cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns)) {}

ScreenWriter::ScreenWriter(TerminalControls controls) : controls_(std::move(controls)) {}

void ScreenWriter::forget() {
  shownKnown_ = false;
  pen_.reset();
  cursor_.reset();
  cursorShown_.reset();
  cursorStyle_.reset();
}

bool ScreenWriter::unchanged(const TerminalPicture& wanted, int row, int column) {
  const TerminalCell& want = wanted.at(row, column);
  if (shownAt(row, column) != want) return false;
  return !want.wide || shownAt(row, column + 1) == wanted.at(row, column + 1);
}

std::string ScreenWriter::update(const TerminalPicture& wanted) {
  if (wanted.rows() != rows_ || wanted.columns() != columns_) {
    rows_ = wanted.rows();
    columns_ = wanted.columns();
    shown_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), TerminalCell{});
    shownKnown_ = false;
    cursor_.reset();
  }
  std::string out;
  // Hidden before the cells go out, shown once they are there: it never
  // flickers across the screen.
  if (!wanted.cursorVisible) setCursorShown(out, false);
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const TerminalCell& want = wanted.at(row, column);
      const bool rightHalf = want.glyph == 0 && column > 0 && wanted.at(row, column - 1).wide;
      if (rightHalf || (shownKnown_ && unchanged(wanted, row, column))) continue;
      const int width = want.wide ? 2 : 1;
      if (controls_.lastCellScrolls && row == rows_ - 1 && column + width == columns_) continue;

      moveTo(out, wanted, {row, column});
      setStyle(out, want.style);
      // A right half without its wide glyph can only be a blank.
      appendGlyph(out, want.glyph == 0 ? U' ' : want.glyph, controls_.glyphs.get(), inLineDrawing_);
      shownAt(row, column) = want;
      if (want.wide) shownAt(row, column + 1) = wanted.at(row, column + 1);
      // Past the last column the terminal may be waiting to wrap: its
      // cursor is then nowhere a move can start from.
      const int next = column + width;
      if (next < columns_) {
        cursor_ = TerminalPosition{row, next};
      } else {
        cursor_.reset();
      }
      column = next - 1;
    }
  }
  if (controls_.glyphs) controls_.glyphs->leaveLineDrawing(out, inLineDrawing_);
  shownKnown_ = true;
  // A hidden cursor is still placed: tools that read the screen (and
  // screen readers) follow it.
  if (wanted.cursor) moveTo(out, wanted, *wanted.cursor);
  setCursorShown(out, wanted.cursorVisible);
  if (wanted.cursorVisible && cursorStyle_ != wanted.cursorStyle) {
    out += wanted.cursorStyle == CursorStyle::Block ? controls_.blockCursor : controls_.underlineCursor;
    cursorStyle_ = wanted.cursorStyle;
  }
  return out;
}

void ScreenWriter::setCursorShown(std::string& out, bool shown) {
  if (cursorShown_ == shown) return;
  out += shown ? controls_.showCursor : controls_.hideCursor;
  cursorShown_ = shown;
  // Showing the cursor may reset its shape (xterm stops its blinking, the
  // Linux console goes back to its default).
  cursorStyle_.reset();
}

std::string ScreenWriter::reset(TerminalPosition cursor) {
  pen_ = kResetPen;
  cursor_ = cursor;
  return "\x1b[0m" + (controls_.shortMoves ? shortAbsoluteMove(cursor) : controls_.moveTo(cursor));
}

// The cells between the cursor and `to` written again as they are, when
// that is all they need: unchanged, narrow and in the current attributes.
std::string ScreenWriter::gapText(const TerminalPicture& wanted, TerminalPosition to) {
  const int gap = to.column - cursor_->column;
  if (!pen_ || !shownKnown_ || gap > kLongestRewrittenGap || inLineDrawing_) return {};
  std::string text;
  for (int column = cursor_->column; column < to.column; ++column) {
    const TerminalCell& cell = shownAt(to.row, column);
    if (cell.glyph == 0 || cell.wide || cell.style != *pen_ || cell != wanted.at(to.row, column)) return {};
    if (!controls_.glyphs) {
      appendUtf8(text, cell.glyph);
    } else {
      // Kept in the ordinary set: line drawing costs more than a move.
      const GlyphBytes forms = (*controls_.glyphs)[cell.glyph];
      if (forms.lineDrawing) return {};
      text += forms.bytes;
    }
  }
  return text;
}

void ScreenWriter::moveTo(std::string& out, const TerminalPicture& wanted, TerminalPosition to) {
  if (cursor_ == to) return;
  std::string best = controls_.shortMoves ? shortAbsoluteMove(to) : controls_.moveTo(to);
  const auto consider = [&best](std::string candidate) {
    if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
  };
  if (cursor_ && cursor_->row == to.row) {
    const int from = cursor_->column;
    if (to.column > from) {
      consider(gapText(wanted, to));
      if (controls_.shortMoves) consider(to.column - from == 1 ? "\x1b[C" : csi(to.column - from, 'C'));
    } else if (to.column == 0) {
      consider("\r");
    } else if (to.column == from - 1) {
      consider("\b");
    } else if (controls_.shortMoves) {
      consider(csi(to.column + 1, 'G'));
    }
  } else if (cursor_ && to.row == cursor_->row + 1 && to.column == 0) {
    // A line feed below the bottom row would scroll; here it cannot be.
    consider("\r\n");
  } else if (cursor_ && controls_.shortMoves && cursor_->column == to.column) {
    consider(csi(to.row + 1, 'd'));
  }
  out += best;
  cursor_ = to;
}

void ScreenWriter::setStyle(std::string& out, const CellStyle& style) {
  if (pen_ == style) return;
  const bool turnsOff = !pen_ || (pen_->bold && !style.bold) || (pen_->blink && !style.blink) ||
                        (pen_->reverse && !style.reverse);
  const CellStyle from = turnsOff ? kResetPen : *pen_;
  std::string parameters = turnsOff ? "0" : "";
  if (style.bold && !from.bold) addParameter(parameters, 1);
  if (style.blink && !from.blink) addParameter(parameters, 5);
  if (style.reverse && !from.reverse) addParameter(parameters, 7);
  if (controls_.colours) {
    const int foreground = style.foreground;
    const int background = style.background;
    if (foreground != from.foreground) addParameter(parameters, foreground < 8 ? 30 + foreground : 82 + foreground);
    if (background != from.background) addParameter(parameters, background < 8 ? 40 + background : 92 + background);
  }
  if (!parameters.empty()) out += "\x1b[" + parameters + 'm';
  pen_ = style;
}

}  // namespace orvello
