#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "games/game_model.h"

namespace orvello {

// Reads text a line at a time, LF or CR LF, as a results file or a list
// of plays: a UTF-8 byte-order mark at its start is skipped and a Ctrl+Z
// ends it, as for the datafiles; each line is cut at a length no such file
// comes near, so that no input can make it hold more; and a line without an
// end for a megabyte, or more than a gigabyte in all, is no such file:
// ResultsError, naming it by its label.
class LineReader {
 public:
  static constexpr std::size_t kLongestLine = 4096;
  static constexpr std::size_t kLongestRun = 1u << 20;
  static constexpr std::size_t kLargestInput = std::size_t{1} << 30;
  LineReader(std::istream& in, std::string label) : in_(in), label_(std::move(label)) {}
  // False at the end. A line longer than kLongestLine is given cut, with
  // cut() true.
  bool next(std::string& line);
  int number() const { return number_; }
  bool cut() const { return cut_; }
  // Whether it holds bytes of the stream not yet given as lines: the
  // stream's own buffer then tells nothing of what is left.
  bool holdsMore() const { return at_ < buffer_.size(); }

 private:
  // The next piece of the stream into buffer_; false at its end.
  bool refill();

  std::istream& in_;
  std::string buffer_;
  std::size_t at_ = 0;
  std::string label_;
  int number_ = 0;
  bool cut_ = false;
  bool ended_ = false;
  std::size_t taken_ = 0;
};

// A line's fields: split at commas, semicolons or tabs when it has any
// (blanks around a field dropped), at runs of blanks otherwise. Empty
// fields are dropped.
std::vector<std::string_view> splitFields(std::string_view line);
void splitFields(std::string_view line, std::vector<std::string_view>& fields);

// A line's fields as CSV (RFC 4180) reads them: split at commas, semicolons
// or tabs outside quotes when it has any, each field's blanks around it
// dropped and empty fields kept (a column keeps its place), or at runs of
// blanks otherwise; a field in quotes may hold separators and a doubled
// quote for a quote. False when a quote is left open.
bool recordFields(std::string_view line, std::vector<std::string>& fields);
// The same, each field a view of the line, or of `unquoted` for a field in
// quotes: no string is made for a field that needs none.
bool recordFields(std::string_view line, std::vector<std::string_view>& fields, std::string& unquoted);

// A number as results files and plays write it: an optional sign, digits,
// an optional point and more digits.
std::optional<float> numberField(std::string_view field);

// A date field: 2024-01-06 (or with / or .), 06.01.2024, 6-Jan-2024 and
// 6 Jan 2024, Jan 6 2024 and Saturday, January 6, 2024, or 06/01/2024 and
// 06-01-2024, which may be day or month first (`ambiguous`: first and
// second are then the two leading numbers); a time after it (2024-01-06
// 20:00, 2024-01-06T00:00:00.000) is kept in minutes. A two-digit year
// (06/01/24) is read but marked, for the reader to refuse.
struct DateField {
  int year = 0;
  int month = 0;
  int day = 0;
  bool ambiguous = false;
  int first = 0;
  int second = 0;
  int minutes = -1;  // none
  bool twoDigitYear = false;
};
std::optional<DateField> dateField(std::string_view field);

// Eight digits that make a date of the calendar as 20240106 does.
bool looksLikePackedDate(std::string_view field);

// The numbers of one field: a number, or for a digit game a run of exactly
// its digits, as 707 for 7 0 7, or its digits with dashes (7-0-7); blanks
// inside it part numbers (03 07 12 25). Nothing when it is none of these.
std::optional<std::vector<float>> fieldNumbers(const GameModel& game, std::string_view field);
// The same, put after `numbers`; false (and `numbers` as it was) when none.
bool appendFieldNumbers(const GameModel& game, std::string_view field, std::vector<float>& numbers);

}  // namespace orvello
