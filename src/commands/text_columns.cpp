#include "commands/text_columns.h"

#include <algorithm>
#include <cmath>

#include "text/character_set.h"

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

// U+2587, the lower seven eighths of a cell: the eighth left open at the
// top parts the bars of adjacent rows, which whole blocks would run into
// one mass.
BarBlocks barBlocks() {
  useUsersCharacterSet();
  return inCharacterSet(U'\u2587');
}

// Whole cells in either form, so a bar is as long in blocks as in #.
std::string bar(int eighths, const BarBlocks& blocks) {
  const int cells = (eighths + 4) / 8;
  std::string text;
  for (int i = 0; i < cells; ++i) text += blocks ? *blocks : "#";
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
