#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvello {

// The sixteen PC text colours. A foreground of blinking(c) is c blinking; a
// background of 8 to 15 shows as its colour less 8.
namespace colours {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;
inline constexpr int blinking(int colour) { return colour + 16; }
}  // namespace colours

// One character cell: a code page 437 code and its attribute.
struct Cell {
  std::uint8_t code = ' ';
  std::uint8_t foreground = 7;  // 0-15
  std::uint8_t background = 0;  // 0-7
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

struct CursorShape {
  bool visible = true;
  int startLine = 6;
  int stopLine = 7;
  bool operator==(const CursorShape&) const = default;
};

// Arguments of placeCursor: every one given replaces the current value.
struct CursorPlacement {
  std::optional<int> row{};
  std::optional<int> column{};
  std::optional<bool> visible{};
  std::optional<int> startLine{};
  std::optional<int> stopLine{};
};

// The text screen as the program sees it: 25 rows of 40 or 80 cells, the
// current colours, the cursor, and the placing, wrapping and scrolling rules.
class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kMaxColumns = 80;

  Screen();

  int width() const { return width_; }
  void setWidth(int columns);
  void clear();
  void setColours(std::optional<int> foreground, std::optional<int> background,
                  std::optional<int> border);
  void placeCursor(const CursorPlacement& placement);

  const Cell& cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  std::uint8_t charAt(int row, int column) const { return cell(row, column).code; }

  // A text or plain number: ends the line first when it does not fit in
  // what is left of the row (unless the cursor is in column 1).
  void writeFitted(std::string_view text);
  // Characters that simply wrap (blanks of tabTo and printSpaces, formatted
  // output).
  void writeWrapping(std::string_view text);
  void putChar(std::uint8_t code);
  void endLine();

  // For the line input's echo: a cell written in the current colours
  // without moving the cursor, and the cursor set as a whole.
  void setCell(int row, int column, std::uint8_t code);
  void moveCursor(int row, int column, bool pastEdge);

  int row() const { return row_; }
  // The column the next character lands in; width + 1 when past the edge.
  int column() const { return pastEdge_ ? width_ + 1 : column_; }
  bool pastEdge() const { return pastEdge_; }

  int foreground() const { return foreground_; }
  int background() const { return background_; }
  int border() const { return border_; }
  const CursorShape& cursorShape() const { return shape_; }

  // Bumped on every change, so a renderer can skip an unchanged screen.
  std::uint64_t version() const { return version_; }

 private:
  void scrollUp();

  int width_ = 80;
  std::array<std::array<Cell, kMaxColumns>, kRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  bool pastEdge_ = false;
  int foreground_ = 7;
  int background_ = 0;
  int border_ = 0;
  CursorShape shape_;
  std::uint64_t version_ = 0;
};

}  // namespace orvello
