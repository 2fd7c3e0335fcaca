#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvello::commands {

// Reads text a line at a time, LF or CR LF, each line cut at a length no
// results file comes near, so that no input can make it hold more.
class LineReader {
 public:
  static constexpr std::size_t kLongestLine = 4096;
  explicit LineReader(std::istream& in) : in_(in) {}
  // False at the end. A line longer than kLongestLine is given cut, with
  // cut() true.
  bool next(std::string& line);
  int number() const { return number_; }
  bool cut() const { return cut_; }

 private:
  std::istream& in_;
  int number_ = 0;
  bool cut_ = false;
};

// A line's fields: split at commas, semicolons or tabs when it has any
// (blanks around a field dropped), at runs of blanks otherwise. Empty
// fields are dropped.
std::vector<std::string_view> splitFields(std::string_view line);

// A number as results files and plays write it: an optional sign, digits,
// an optional point and more digits.
std::optional<float> numberField(std::string_view field);

// A date field: 2024-01-06 (or with / or .), 06.01.2024, 6-Jan-2024 and
// 6 Jan 2024, or 06/01/2024 and 06-01-2024, which may be day or month
// first (`ambiguous`: first and second are then the two leading numbers).
struct DateField {
  int year = 0;
  int month = 0;
  int day = 0;
  bool ambiguous = false;
  int first = 0;
  int second = 0;
};
std::optional<DateField> dateField(std::string_view field);

// Whether year, month and day make a date of the calendar.
bool isCalendarDate(int year, int month, int day);

}  // namespace orvello::commands
