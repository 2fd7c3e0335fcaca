#include "commands/text_columns.h"

#include <algorithm>
#include <cmath>

#include "console/character_set.h"

namespace orvello::commands {

std::string numberList(const std::vector<int>& numbers) {
  std::string text;
  for (int number : numbers) {
    if (!text.empty()) text += ' ';
    text += std::to_string(number);
  }
  return text.empty() ? "none" : text;
}

bool contains(const std::vector<int>& numbers, int number) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

std::string padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

int barEighths(int count, int most) {
  return most == 0 ? 0 : static_cast<int>(std::lround(count * kBarWidth * 8.0 / most));
}

BarBlocks barBlocks() {
  useUsersCharacterSet();
  std::array<std::string, 8> blocks;
  // U+258F is one eighth of a cell, U+2588 the whole cell.
  for (int eighths = 1; eighths <= 8; ++eighths) {
    auto bytes = inCharacterSet(static_cast<char32_t>(U'\u2590' - eighths));
    if (!bytes) return std::nullopt;
    blocks[static_cast<std::size_t>(eighths - 1)] = std::move(*bytes);
  }
  return blocks;
}

std::string bar(int eighths, const BarBlocks& blocks) {
  if (!blocks) return std::string(static_cast<std::size_t>((eighths + 4) / 8), '#');
  std::string text;
  for (int i = 0; i < eighths / 8; ++i) text += blocks->back();
  if (eighths % 8 != 0) text += (*blocks)[static_cast<std::size_t>(eighths % 8 - 1)];
  return text;
}

std::string tableRow(int number, int count, std::optional<int> since, const std::string& mark, int eighths,
                     const BarBlocks& blocks) {
  std::string row = padded(std::to_string(number), 6);
  row += padded(std::to_string(count), 7);
  row += padded(since ? std::to_string(*since) : "-", 7);
  row += "  ";
  row += mark;
  row += "  ";
  row += bar(eighths, blocks);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  row += '\n';
  return row;
}

}  // namespace orvello::commands
