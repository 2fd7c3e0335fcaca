/*
 * Turns a written list of columns, or the names in a header line, into column indexes counted from
 * 0. A list is parted by columnItems, which tries each item as positions first; one that cannot be
 * read so keeps only its text, for namedRange to look up once a header line is at hand. Without a
 * list, headerColumns passes each name of a header through columnRole, which reduces it to letters
 * and digits and compares it with a fixed table. columnNames goes the other way, from indexes back
 * to text. No state is kept between calls.
 */
#include "results/results_columns.h"

#include <algorithm>
#include <climits>

#include "text/ascii.h"
#include "files/file_names.h"
#include "text/numbers.h"
#include "text/shown_text.h"

namespace orvello {

namespace {


std::string_view trimmedName(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Nothing here is not yet an error: the caller then takes the item for a header name. So "8-2",
// whose ends are the wrong way round, is later looked up as a name.
std::optional<ColumnRange> cutRange(std::string_view item) {
  const auto dash = item.find('-');
  // An end left out takes the fallback: "-6" gives 0 to 5, and "5-" gives 4 to INT_MAX, which
  // readers of the range take as the line's end.
  const auto from = [](std::string_view digits, int fallback) -> std::optional<int> {
    if (digits.empty()) return fallback;
    const auto number = wholeNumberIn(digits, 1, 1000);
    if (!number) return std::nullopt;
    return static_cast<int>(*number) - 1;
  };
  if (dash == std::string_view::npos) {
    const auto at = wholeNumberIn(item, 1, 1000);
    if (!at) return std::nullopt;
    return ColumnRange{static_cast<int>(*at) - 1, static_cast<int>(*at) - 1};
  }
  // A dash alone would otherwise take both fallbacks and choose every column.
  if (item.size() == 1) return std::nullopt;
  const auto first = from(item.substr(0, dash), 0);
  const auto last = from(item.substr(dash + 1), INT_MAX);
  if (!first || !last || *first > *last) return std::nullopt;
  return ColumnRange{*first, *last};
}

// Where a header holds the same name twice, the first column wins. Only the header's side is
// trimmed here, so `name` must come without blanks around it.
int columnNamed(const std::vector<std::string>& header, std::string_view name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (file_names::sameIgnoringCase(trimmedName(header[i]), name)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::vector<ColumnItem> columnItems(const std::string& list) {
  std::vector<ColumnItem> items;
  std::size_t at = 0;
  // At equality one more, empty item is read, so that an empty list and a trailing comma ("3,")
  // are refused like "3,,5". After the last item `at` is one past the size, which ends the loop.
  while (at <= list.size()) {
    const std::size_t end = std::min(list.find(',', at), list.size());
    const std::string_view item = trimmedName(std::string_view(list).substr(at, end - at));
    if (item.empty()) throw ResultsError{ResultsError::Cause::Option, "--columns " + shown(list) + ": an empty column"};
    items.push_back({std::string(item), cutRange(item)});
    at = end + 1;
  }
  return items;
}

std::optional<ColumnRange> namedRange(const std::vector<std::string>& header, std::string_view item) {
  // The whole item goes first, so a name that itself holds a dash is found before it can be
  // parted.
  if (const int at = columnNamed(header, item); at >= 0) return ColumnRange{at, at};
  // Each dash in turn is tried as the parting one: "Ball-1-Ball-6" finds its two names only at the
  // second dash.
  for (std::size_t dash = item.find('-'); dash != std::string_view::npos; dash = item.find('-', dash + 1)) {
    const int first = columnNamed(header, trimmedName(item.substr(0, dash)));
    const int last = columnNamed(header, trimmedName(item.substr(dash + 1)));
    // Since `first` is at least 0, the second test also turns away a last name that was not found
    // (-1).
    if (first >= 0 && last >= first) return ColumnRange{first, last};
  }
  return std::nullopt;
}

namespace {

// The name's letters and digits, lower case.
std::string plainName(std::string_view name) {
  std::string plain;
  for (char c : name) {
    if (isAsciiLetter(c)) plain += asciiLower(c);
    if (isAsciiDigit(c)) plain += c;
  }
  return plain;
}

// A stem and, as `digits` says, a number after it: none, one or more, or
// either.
enum class Digits { None, Some, Any };
bool stemmed(std::string_view plain, std::string_view stem, Digits digits) {
  if (!plain.starts_with(stem)) return false;
  const std::string_view rest = plain.substr(stem.size());
  // True for an empty rest as well, which is why Some tests for that itself and Any need not.
  const bool allDigits = std::all_of(rest.begin(), rest.end(), [](char c) { return isAsciiDigit(c); });
  switch (digits) {
    case Digits::None: return rest.empty();
    case Digits::Some: return !rest.empty() && allDigits;
    case Digits::Any: return allDigits;
  }
  return false;
}

}  // namespace

// The whole name must be stem and digits, so "Night" is not taken for "n" with a number, and
// "Bonus Ball 2" passes over "bonus" to match "bonusball". "Ball" without a number is Other.
ColumnRole columnRole(std::string_view name) {
  const std::string plain = plainName(name);
  struct Name {
    std::string_view stem;
    Digits digits;
    ColumnRole role;
  };
  static constexpr Name kNames[] = {
      {"ball", Digits::Some, ColumnRole::Numbers},           {"num", Digits::Some, ColumnRole::Numbers},
      {"n", Digits::Some, ColumnRole::Numbers},              {"number", Digits::Some, ColumnRole::Numbers},
      {"whiteball", Digits::Some, ColumnRole::Numbers},      {"winningnumber", Digits::Any, ColumnRole::Numbers},
      {"winningnumbers", Digits::None, ColumnRole::Numbers}, {"numbers", Digits::None, ColumnRole::Numbers},
      {"luckystar", Digits::Any, ColumnRole::Bonus},         {"star", Digits::Any, ColumnRole::Bonus},
      {"powerball", Digits::None, ColumnRole::Bonus},        {"powerballnumber", Digits::None, ColumnRole::Bonus},
      {"megaball", Digits::None, ColumnRole::Bonus},         {"thunderball", Digits::None, ColumnRole::Bonus},
      {"bonus", Digits::Any, ColumnRole::Bonus},             {"bonusball", Digits::Any, ColumnRole::Bonus},
      {"bonusnumber", Digits::Any, ColumnRole::Bonus},       {"extra", Digits::None, ColumnRole::Bonus},
      {"date", Digits::None, ColumnRole::Date},              {"drawdate", Digits::None, ColumnRole::Date},
      {"drawingdate", Digits::None, ColumnRole::Date},       {"year", Digits::None, ColumnRole::Year},
      {"month", Digits::None, ColumnRole::Month},            {"day", Digits::None, ColumnRole::Day},
      {"draw", Digits::None, ColumnRole::DrawNumber},        {"drawnumber", Digits::None, ColumnRole::DrawNumber},
      {"drawno", Digits::None, ColumnRole::DrawNumber},      {"drawnbr", Digits::None, ColumnRole::DrawNumber},
      {"drawtime", Digits::None, ColumnRole::DrawTime},      {"time", Digits::None, ColumnRole::DrawTime},
      {"multiplier", Digits::None, ColumnRole::Multiplier},  {"powerplay", Digits::None, ColumnRole::Multiplier},
      {"megaplier", Digits::None, ColumnRole::Multiplier},
  };
  for (const Name& known : kNames) {
    if (stemmed(plain, known.stem, known.digits)) return known.role;
  }
  return ColumnRole::Other;
}

std::optional<HeaderColumns> headerColumns(const std::vector<std::string>& header) {
  HeaderColumns columns;
  // Held apart so that the bonus columns follow the main numbers wherever the header puts them:
  // "Powerball, Ball 1, Ball 2" gives 1, 2, 0. The reader shares out a draw's numbers among its
  // groups by this order.
  std::vector<int> bonus;
  std::optional<int> date, year, month, day;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const int at = static_cast<int>(i);
    switch (columnRole(header[i])) {
      case ColumnRole::Numbers: columns.numbers.push_back(at); break;
      case ColumnRole::Bonus: bonus.push_back(at); break;
      // For the roles that take a single column, the first one of that name is kept and later ones
      // are ignored.
      case ColumnRole::Date: if (!date) date = at; break;
      case ColumnRole::Year: if (!year) year = at; break;
      case ColumnRole::Month: if (!month) month = at; break;
      case ColumnRole::Day: if (!day) day = at; break;
      case ColumnRole::DrawNumber: if (!columns.drawNumber) columns.drawNumber = at; break;
      case ColumnRole::DrawTime: if (!columns.drawTime) columns.drawTime = at; break;
      case ColumnRole::Multiplier: if (!columns.multiplier) columns.multiplier = at; break;
      case ColumnRole::Other: break;
    }
  }
  // Bonus columns alone do not count as numbers.
  if (columns.numbers.empty()) return std::nullopt;
  columns.numbers.insert(columns.numbers.end(), bonus.begin(), bonus.end());
  // A whole date column is preferred to the parts, and the parts count only when all three are
  // there; otherwise `date` stays empty.
  if (date) {
    columns.date = {*date};
  } else if (year && month && day) {
    columns.date = {*year, *month, *day};
  }
  return columns;
}

// Each index must lie within `header`, as none is checked. Columns 0, 1, 2 and 5 give the first
// name "to" the third, then the sixth.
std::string columnNames(const std::vector<std::string>& header, const std::vector<int>& columns) {
  std::string text;
  for (std::size_t i = 0; i < columns.size();) {
    std::size_t last = i;
    while (last + 1 < columns.size() && columns[last + 1] == columns[last] + 1) ++last;
    if (!text.empty()) text += ", ";
    text += trimmedName(header[static_cast<std::size_t>(columns[i])]);
    if (last > i) {
      // A run of two is written as two names, since "to" would suggest columns between them.
      text += last == i + 1 ? ", " : " to ";
      text += trimmedName(header[static_cast<std::size_t>(columns[last])]);
    }
    i = last + 1;
  }
  return text;
}

}  // namespace orvello
