#include "console/screen.h"

namespace orvello {

Screen::Screen() { clear(); }

void Screen::setWidth(int columns) {
  if (columns == width_) return;
  width_ = columns;
  clear();
}

void Screen::clear() {
  Cell blank;
  blank.foreground = static_cast<std::uint8_t>(foreground_ & 15);
  blank.background = static_cast<std::uint8_t>(background_ & 7);
  blank.blink = foreground_ >= 16;
  for (auto& line : cells_) line.fill(blank);
  row_ = 1;
  column_ = 1;
  pastEdge_ = false;
  ++version_;
}

void Screen::setColours(std::optional<int> foreground, std::optional<int> background,
                        std::optional<int> border) {
  if (foreground) foreground_ = *foreground;
  if (background) background_ = *background;
  if (border && *border != border_) {
    border_ = *border;
    ++version_;
  }
}

void Screen::placeCursor(const CursorPlacement& placement) {
  if (placement.row) row_ = *placement.row;
  if (placement.column) column_ = *placement.column;
  if (placement.row || placement.column) pastEdge_ = false;
  if (placement.visible) shape_.visible = *placement.visible;
  if (placement.startLine) shape_.startLine = *placement.startLine;
  if (placement.stopLine) shape_.stopLine = *placement.stopLine;
  ++version_;
}

void Screen::moveCursor(int row, int column, bool pastEdge) {
  row_ = row;
  column_ = column;
  pastEdge_ = pastEdge;
  ++version_;
}

void Screen::setCell(int row, int column, std::uint8_t code) {
  Cell& target = cells_[row - 1][column - 1];
  target.code = code;
  target.foreground = static_cast<std::uint8_t>(foreground_ & 15);
  target.background = static_cast<std::uint8_t>(background_ & 7);
  target.blink = foreground_ >= 16;
  ++version_;
}

void Screen::putChar(std::uint8_t code) {
  if (pastEdge_) endLine();
  setCell(row_, column_, code);
  if (column_ == width_) {
    pastEdge_ = true;
  } else {
    ++column_;
  }
}

void Screen::writeFitted(std::string_view text) {
  const int left = pastEdge_ ? 0 : width_ - column_ + 1;
  if (static_cast<int>(text.size()) > left && column() != 1) endLine();
  writeWrapping(text);
}

void Screen::writeWrapping(std::string_view text) {
  for (char c : text) putChar(static_cast<std::uint8_t>(c));
}

void Screen::endLine() {
  pastEdge_ = false;
  column_ = 1;
  if (row_ >= kRows - 1) {
    row_ = kRows - 1;
    scrollUp();
  } else {
    ++row_;
  }
  ++version_;
}

void Screen::scrollUp() {
  for (int r = 0; r < kRows - 2; ++r) cells_[r] = cells_[r + 1];
  Cell blank;
  blank.foreground = static_cast<std::uint8_t>(foreground_ & 15);
  blank.background = static_cast<std::uint8_t>(background_ & 7);
  cells_[kRows - 2].fill(blank);
}

}  // namespace orvello
