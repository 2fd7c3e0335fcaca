#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "results/results_error.h"

namespace orvello {

// The columns of --columns: positions counted from 1 as cut(1) takes them
// (3, 2-8, 5-, -6), or the names of a header line, each a name or
// FIRST-LAST for the columns from one name to the other, letter case aside.

struct ColumnRange {
  int first = 0;  // from 0
  int last = 0;   // INT_MAX: to the line's end
};

struct ColumnItem {
  std::string text;
  std::optional<ColumnRange> positions;  // nothing: header names
};

// The items of a comma-separated list; ResultsError (Option) for an empty one.
std::vector<ColumnItem> columnItems(const std::string& list);

// The columns a named item stands for in this header, or nothing when it
// names none of them.
std::optional<ColumnRange> namedRange(const std::vector<std::string>& header, std::string_view item);

// What a header line says a column holds, by its name as operators write
// it, letter case, blanks and underscores aside: the draw's numbers ("Ball
// 3", "Num3", "n3", "Number 3", "White Ball 3", "Winning Numbers"), a second
// pool's or the bonus numbers ("Lucky Star 1", "Star 2", "Powerball", "Mega
// Ball", "Thunderball", "Bonus Ball", "Extra"), the date, or its parts, the
// draw number, the time of the draw, the multiplier drawn with it
// ("Multiplier", "Power Play", "Megaplier"); anything else (raffle codes,
// ball sets, machines) is none of them.
enum class ColumnRole { Other, Numbers, Bonus, Date, Year, Month, Day, DrawNumber, DrawTime, Multiplier };
ColumnRole columnRole(std::string_view name);

// The columns a header line names, from 0; nothing when it names no column
// of numbers.
struct HeaderColumns {
  std::vector<int> numbers;  // the draw's numbers, then the bonus or second pool's
  std::vector<int> date;     // one column, or the year's, the month's and the day's
  std::optional<int> drawNumber;
  std::optional<int> drawTime;
  std::optional<int> multiplier;
};
std::optional<HeaderColumns> headerColumns(const std::vector<std::string>& header);

// "Ball 1 to Ball 6, Bonus Ball": the header's names of the columns, a run
// of neighbours as its first and last.
std::string columnNames(const std::vector<std::string>& header, const std::vector<int>& columns);

}  // namespace orvello
