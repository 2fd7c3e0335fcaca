#pragma once

// The text of the commands' lines and tables: numbers in a row, columns
// of a width, decimals, and the bars the counts are shown in.

#include <optional>
#include <string>
#include <vector>

namespace orvello::commands {

inline constexpr int kBarWidth = 40;

// "3 7 12 25": numbers parted by blanks.
std::string joinedNumbers(const std::vector<int>& numbers);
// "1 4 9", or "none".
std::string numberList(const std::vector<int>& numbers);
bool contains(const std::vector<int>& numbers, int number);
// The text in a column of that width, blanks before it (aligned right)
// or after it (left); as it is when it is wider.
enum class Align { Left, Right };
std::string padded(const std::string& text, std::size_t width, Align align = Align::Right);
// The value with that many decimals, rounded as printf's %.*f rounds.
std::string fixed(double value, int decimals);
// A count's bar in eighths of a cell, the largest count kBarWidth cells.
int barEighths(int count, int most);
// The block a bar's cells are drawn with, as the user's character set
// writes it; nothing where it lacks it, and # then stands for each cell.
using BarBlocks = std::optional<std::string>;
BarBlocks barBlocks();
// A bar of eighths of a cell, rounded to whole cells.
std::string bar(int eighths, const BarBlocks& blocks);
// "    12     3      0  hot   ▇▇▇▇", blanks at its end dropped, a line end.
std::string tableRow(int number, int count, std::optional<int> since, const std::string& mark, int eighths,
                     const BarBlocks& blocks);

}  // namespace orvello::commands
