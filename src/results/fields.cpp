/*
 * Reads draw results from text: bytes become lines, lines become fields, and fields become numbers
 * or dates. LineReader refills a buffer from the stream and hands out one line a call, keeping its
 * place, line count and end mark between calls. A line is then cut by splitFields or recordFields,
 * mostly into views, so the line must stay unchanged while the fields are in use. dateField and
 * appendFieldNumbers each read one field and answer nullopt or false when it has another form,
 * while input that is not lines of text makes LineReader throw ResultsError.
 */
#include "results/fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "files/file_names.h"
#include "results/results_error.h"
#include "text/shown_text.h"
#include "text/ascii.h"

namespace orvello {

namespace {

// Drops blanks and CRs but not tabs, which the splitters treat as separators. The result is a view
// into the same text.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The parts of a date field: runs of digits and runs of letters, and the
// separators between them.
struct Part {
  // A view into the field given to dateParts, valid only as long as that text.
  std::string_view text;
  bool digits;
};

// At most three parts, as every date form has.
struct DateParts {
  std::array<Part, 3> part{};
  std::size_t count = 0;
  std::array<char, 2> separator{};
};

// Expects `parts` with a count of 0. "24-Dec-2026" gives 24, Dec and 2026 with '-' twice;
// "24Dec2026" is refused, since a separator must stand between parts. An empty field returns true
// with no parts, so the caller has to check the count.
bool dateParts(std::string_view field, DateParts& parts) {
  std::size_t at = 0;
  while (at < field.size()) {
    if (parts.count == parts.part.size()) return false;
    const std::size_t start = at;
    if (isAsciiDigit(field[at])) {
      while (at < field.size() && isAsciiDigit(field[at])) ++at;
      parts.part[parts.count++] = {field.substr(start, at - start), true};
    } else if (isAsciiLetter(field[at])) {
      while (at < field.size() && isAsciiLetter(field[at])) ++at;
      parts.part[parts.count++] = {field.substr(start, at - start), false};
    } else {
      return false;
    }
    if (at < field.size()) {
      const char separator = field[at];
      if (separator != '-' && separator != '/' && separator != '.' && separator != ' ') return false;
      // After a third part the count is 3 and no separator may follow. This also keeps the index
      // below at 0 or 1.
      if (parts.count > parts.separator.size()) return false;
      parts.separator[parts.count - 1] = separator;
      ++at;
      // A separator must have a part after it, so "24.12." is no date.
      if (at == field.size()) return false;
    }
  }
  return true;
}

// from_chars leaves the value alone when it fails, so text without leading digits, or a number too
// large for int, gives 0. The callers here pass at most four digits, already checked.
int numberOf(std::string_view digits) {
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// The word is the name or its first three letters or more, letter case
// aside.
bool abbreviates(std::string_view word, std::string_view name) {
  // The length is tested first, so "ju" matches nothing, "sept" matches september and "sepz" does
  // not.
  return word.size() >= 3 && word.size() <= name.size() &&
         file_names::sameIgnoringCase(word, name.substr(0, word.size()));
}

// A month's English name, or its first three letters or more.
int monthNamed(std::string_view word) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "january", "february", "march", "april", "may", "june",
      "july", "august", "september", "october", "november", "december"};
  // Three letters are enough to tell the twelve names apart, so the first match is the only one.
  // The result is 1 to 12, or 0 for no month, which callers must test for.
  for (std::size_t m = 0; m < kMonths.size(); ++m) {
    if (abbreviates(word, kMonths[m])) return static_cast<int>(m) + 1;
  }
  return 0;
}

}  // namespace

// Throws away what the buffer held, so it may be called only once at_ has reached the end.
// Pointers into the buffer do not survive it, which is why next() takes them afresh on each round.
bool LineReader::refill() {
  std::streambuf* source = in_.rdbuf();
  buffer_.clear();
  at_ = 0;
  // What the stream holds already, and no more: a line typed at a terminal
  // is answered before the next is typed.
  constexpr std::streamsize kPiece = 1 << 16;
  if (const std::streamsize ready = source->in_avail(); ready > 0) {
    buffer_.resize(static_cast<std::size_t>(std::min(ready, kPiece)));
    // sgetn may deliver fewer bytes than asked for; the second resize keeps just those that came.
    buffer_.resize(static_cast<std::size_t>(source->sgetn(buffer_.data(), static_cast<std::streamsize>(buffer_.size()))));
    if (!buffer_.empty()) return true;
  }
  // With nothing known to be ready, one byte is asked for, which may wait. Reading the streambuf
  // directly sets no flags on in_, so the end shows only in the return value.
  const int c = source->sbumpc();
  if (c == std::char_traits<char>::eof()) return false;
  buffer_.push_back(static_cast<char>(c));
  return true;
}

// Returns false with an empty line once the input is over. Otherwise the line comes without its
// newline, and cut_ tells whether its tail was dropped for length.
bool LineReader::next(std::string& line) {
  line.clear();
  cut_ = false;
  if (ended_) return false;
  constexpr char kEndOfFileMark = 0x1A;
  if (at_ == buffer_.size() && !refill()) {
    ended_ = true;
    return false;
  }
  // A mark where a line would start ends the input without giving another line. One further along
  // a line ends it too, but the text before it is still handed out.
  if (buffer_[at_] == kEndOfFileMark) {
    ++at_;
    ended_ = true;
    return false;
  }
  // Counts all bytes of this line, also those dropped once `line` is full, so an endless line is
  // still caught by kLongestRun.
  std::size_t run = 0;
  for (;;) {
    // Input that stops without a newline still gives its last line; at least one byte was there,
    // as the check before the loop made sure.
    if (at_ == buffer_.size() && !refill()) break;
    const char* begin = buffer_.data() + at_;
    const char* end = buffer_.data() + buffer_.size();
    const char* newline = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(end - begin)));
    if (newline == nullptr) newline = end;
    // Searched only as far as the newline, so a mark in a later line does not end the input early.
    const char* mark = static_cast<const char*>(std::memchr(begin, kEndOfFileMark, static_cast<std::size_t>(newline - begin)));
    const char* stop = mark != nullptr ? mark : newline;
    const auto piece = static_cast<std::size_t>(stop - begin);
    if (run + piece > kLongestRun) {
      throw ResultsError{ResultsError::Cause::Data, label_ + ": line " + std::to_string(number_ + 1) + " has no end within " +
                         std::to_string(kLongestRun >> 20) + " MiB: not a text of lines"};
    }
    run += piece;
    // `line` never grows past kLongestLine, so the subtraction cannot go below zero. The rest of
    // the piece is skipped over, not stored.
    const std::size_t kept = std::min(piece, kLongestLine - line.size());
    line.append(begin, kept);
    if (kept < piece) cut_ = true;
    at_ += piece;
    // Neither newline nor mark was in the buffer: at_ is now at its end, and the next round
    // refills it and goes on with the same line.
    if (stop == end) continue;
    ++at_;
    if (*stop == kEndOfFileMark) ended_ = true;
    break;
  }
  // The one added stands for the newline or mark, and is counted for a last line without either as
  // well.
  taken_ += run + 1;
  if (taken_ > kLargestInput) {
    throw ResultsError{ResultsError::Cause::Data, label_ + ": more than " + std::to_string(kLargestInput >> 30) + " GiB: not a text of lines"};
  }
  // A UTF-8 byte order mark can stand only at the very start, so it is looked for while no line
  // has been counted yet.
  if (number_ == 0 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++number_;
  return true;
}

// The fields are views into `line`, which must outlive the returned vector.
std::vector<std::string_view> splitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  splitFields(line, fields);
  return fields;
}

// Empty fields are dropped, so a field's index is not its column; recordFields keeps the empty
// ones.
void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  // One comma, semicolon or tab anywhere makes blanks part of the fields: "3 7;12" gives "3 7" and
  // "12", while "3 7 12" gives three fields.
  const bool marked = line.find_first_of(",;\t") != std::string_view::npos;
  const std::string_view separators = marked ? std::string_view(",;\t") : std::string_view(" ");
  std::size_t at = 0;
  // `at` may equal the size, where substr gives an empty field; after the last field it is one
  // past the size and the loop ends.
  while (at <= line.size()) {
    const std::size_t end = std::min(line.find_first_of(separators, at), line.size());
    const std::string_view field = trimmed(line.substr(at, end - at));
    if (!field.empty()) fields.push_back(field);
    at = end + 1;
  }
}

// Returns false when a quote is never closed, with the fields before it left in `fields`. In a
// line with separators empty fields count: "a,,b" gives three and "a," two. The fields point into
// `line` or `unquoted`, so neither may change while they are used.
bool recordFields(std::string_view line, std::vector<std::string_view>& fields, std::string& unquoted) {
  fields.clear();
  bool marked = false;
  if (line.find('"') == std::string_view::npos) {
    marked = std::any_of(line.begin(), line.end(), [](char c) { return c == ',' || c == ';' || c == '\t'; });
  } else {
    bool quoted = false;
    // Only separators outside quotes count: `"1,2" 3` is split at the blank, into 1,2 and 3. A
    // doubled quote flips the state twice and so leaves it as it was.
    for (char c : line) {
      if (c == '"') quoted = !quoted;
      if (!quoted && (c == ',' || c == ';' || c == '\t')) {
        marked = true;
        break;
      }
    }
  }
  // A field in quotes is made in `unquoted`, which never outgrows the line:
  // the fields made before stay where they are.
  unquoted.clear();
  unquoted.reserve(line.size());
  std::size_t at = 0;
  for (;;) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\r')) ++at;
    // Blanks at the end of a line split at blanks make no field, and neither does an empty line.
    if (!marked && at == line.size()) break;
    std::optional<std::size_t> madeFrom;  // where the field starts in `unquoted`
    if (at < line.size() && line[at] == '"') {
      madeFrom = unquoted.size();
      for (++at;;) {
        // Copies up to each quote in turn; a doubled one becomes a single quote and the field goes
        // on, so `"a ""b"""` is read as a "b".
        const std::size_t close = line.find('"', at);
        if (close == std::string_view::npos) return false;
        unquoted.append(line.substr(at, close - at));
        at = close + 1;
        if (at < line.size() && line[at] == '"') {
          unquoted += '"';
          ++at;
        } else {
          break;
        }
      }
    }
    // After a closing quote, what stands before the next separator still belongs to the field:
    // `"12"3` gives 123.
    const std::size_t start = at;
    if (marked) {
      while (at < line.size() && line[at] != ',' && line[at] != ';' && line[at] != '\t') ++at;
    } else {
      while (at < line.size() && line[at] != ' ') ++at;
    }
    // Its blanks and CRs at either end dropped.
    std::size_t end = at;
    while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\r')) --end;
    std::size_t begin = start;
    while (begin < end && (line[begin] == ' ' || line[begin] == '\r')) ++begin;
    if (madeFrom) {
      unquoted.append(line.data() + begin, end - begin);
      // The field being made is the last thing in `unquoted`, so it runs from its start to the
      // end.
      fields.push_back(std::string_view(unquoted).substr(*madeFrom));
    } else {
      fields.push_back(line.substr(begin, end - begin));
    }
    if (at == line.size()) break;
    ++at;
  }
  return true;
}

// The fields are copied into strings because `unquoted` goes away on return. They are copied even
// when the result is false.
bool recordFields(std::string_view line, std::vector<std::string>& fields) {
  std::vector<std::string_view> views;
  std::string unquoted;
  const bool closed = recordFields(line, views, unquoted);
  fields.assign(views.begin(), views.end());
  return closed;
}

// Takes an optional sign, one to nine digits, and optionally a point with one to six digits. ".5",
// "5." and "1e3" are refused. A float holds whole numbers exactly up to 16777216; larger ones may
// be rounded.
std::optional<float> numberField(std::string_view field) {
  // Most fields are a few digits alone.
  if (!field.empty() && field.size() <= 9) {
    // Nine digits reach 999999999 at most, which fits an int.
    int whole = 0;
    std::size_t i = 0;
    while (i < field.size() && isAsciiDigit(field[i])) whole = whole * 10 + (field[i++] - '0');
    if (i == field.size()) return static_cast<float>(whole);
  }
  std::string_view digits = field;
  // from_chars does not accept a '+', so the sign is taken off here and a minus is put back at the
  // end.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  const std::size_t point = digits.find('.');
  const std::string_view whole = digits.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
  auto allDigits = [](std::string_view text) {
    for (char c : text) {
      if (!isAsciiDigit(c)) return false;
    }
    return true;
  };
  // Checked before parsing, as from_chars would also read an exponent or stop quietly at the first
  // stray character. An empty field ends here too, before field.front() is used.
  if (whole.empty() || whole.size() > 9 || !allDigits(whole)) return std::nullopt;
  if (point != std::string_view::npos && (fraction.empty() || fraction.size() > 6 || !allDigits(fraction))) {
    return std::nullopt;
  }
  double value = 0;
  if (point == std::string_view::npos) {
    long whole = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), whole);
    value = static_cast<double>(whole);
  } else {
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
  }
  if (field.front() == '-') value = -value;
  return static_cast<float>(value);
}

namespace {

// Unlike the lambda of the same name in numberField, this refuses empty text; timeMinutes relies
// on that for "20:00:00." and for a bare '+'.
bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A time of day as H:MM, HH:MM:SS or HH:MM:SS.fff, with a zone (Z,
// +01:00) or AM/PM after it; its minutes, or -1 when it is none.
int timeMinutes(std::string_view text) {
  // The text is taken apart from its end: AM/PM, then Z or an offset, then the clock itself.
  std::string_view meridiem;
  if (text.size() > 2) {
    const std::string_view tail = text.substr(text.size() - 2);
    if ((asciiLower(tail[0]) == 'a' || asciiLower(tail[0]) == 'p') && asciiLower(tail[1]) == 'm') {
      meridiem = tail;
      text = trimmed(text.substr(0, text.size() - 2));
    }
  }
  if (text.ends_with("Z")) text.remove_suffix(1);
  if (const auto zone = text.find_first_of("+-"); zone != std::string_view::npos) {
    const std::string_view offset = text.substr(zone + 1);
    const bool hoursAndMinutes = offset.size() == 5 && offset[2] == ':' && allDigits(offset.substr(0, 2)) &&
                                 allDigits(offset.substr(3));
    // An offset may be 01:00, 0100 or 01. It is checked for form only and does not shift the
    // result: 20:00+01:00 is still 1200 minutes.
    if (!hoursAndMinutes && !(allDigits(offset) && (offset.size() == 2 || offset.size() == 4))) return -1;
    text = text.substr(0, zone);
  }
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || !allDigits(text.substr(0, colon))) return -1;
  const std::string_view rest = text.substr(colon + 1);
  if (rest.size() < 2 || !allDigits(rest.substr(0, 2))) return -1;
  if (rest.size() > 2) {
    // Seconds and their fraction must have the right form but add nothing to the minutes.
    const std::string_view seconds = rest.substr(2);
    if (seconds.size() < 3 || seconds[0] != ':' || !allDigits(seconds.substr(1, 2))) return -1;
    if (seconds.size() > 3 && (seconds[3] != '.' || !allDigits(seconds.substr(4)))) return -1;
  }
  int hours = numberOf(text.substr(0, colon));
  const int minutes = numberOf(rest.substr(0, 2));
  if (!meridiem.empty()) {
    if (hours < 1 || hours > 12) return -1;
    // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM is 0, 12 PM is 12
    // and 8 PM is 20.
    hours = hours % 12 + (asciiLower(meridiem[0]) == 'p' ? 12 : 0);
  }
  if (hours > 23 || minutes > 59) return -1;
  return hours * 60 + minutes;
}

// A weekday's English name, or its first three letters or more.
bool isWeekday(std::string_view word) {
  static constexpr std::array<std::string_view, 7> kDays = {"monday", "tuesday", "wednesday", "thursday",
                                                             "friday", "saturday", "sunday"};
  return std::any_of(kDays.begin(), kDays.end(), [&](std::string_view day) { return abbreviates(word, day); });
}

// The calendar part of a date field: no time, no commas, no weekday.
std::optional<DateField> calendarDate(std::string_view field) {
  DateParts parts;
  // Both separators must be the same, so 1/6-2024 is refused.
  if (!dateParts(field, parts) || parts.count != 3 || parts.separator[0] != parts.separator[1]) return std::nullopt;
  const Part& a = parts.part[0];
  const Part& b = parts.part[1];
  const Part& c = parts.part[2];
  const char separator = parts.separator[0];
  const bool named = separator == '-' || separator == ' ' || separator == '/';
  auto small = [](const Part& part) { return part.digits && part.text.size() <= 2; };
  const bool longYear = c.digits && c.text.size() == 4;
  const bool shortYear = c.digits && c.text.size() == 2;
  DateField date;
  // A four-digit first part is the year, with month and day after it. As in the other forms, the
  // numbers are passed on without a range check.
  if (a.digits && a.text.size() == 4 && small(b) && small(c) && separator != ' ') {
    return DateField{numberOf(a.text), numberOf(b.text), numberOf(c.text)};
  }
  if (small(a) && !b.digits && (longYear || shortYear) && named) {
    const int month = monthNamed(b.text);
    if (month == 0) return std::nullopt;
    date = {numberOf(c.text), month, numberOf(a.text)};
  } else if (!a.digits && small(b) && (longYear || shortYear) && named) {
    const int month = monthNamed(a.text);
    if (month == 0) return std::nullopt;
    date = {numberOf(c.text), month, numberOf(b.text)};
  } else if (small(a) && small(b) && (longYear || shortYear) && separator != ' ') {
    date.year = numberOf(c.text);
    // Dots mean the day comes first: 24.12.2026. With slashes or dashes the order is left open, so
    // 1/6/2024 gives first 1 and second 6 for the caller to decide.
    if (separator == '.') {
      date.month = numberOf(b.text);
      date.day = numberOf(a.text);
    } else {
      date.ambiguous = true;
      date.first = numberOf(a.text);
      date.second = numberOf(b.text);
    }
  } else {
    return std::nullopt;
  }
  // The year stays as written, 26 for "26"; the flag tells the caller that the century is still to
  // be settled.
  date.twoDigitYear = shortYear;
  return date;
}

}  // namespace

std::optional<DateField> dateField(std::string_view field) {
  field = trimmed(field);
  // 2026-12-24, the form most files give, read at once.
  if (field.size() == 10 && field[4] == '-' && field[7] == '-' && isAsciiDigit(field[0]) && isAsciiDigit(field[1]) &&
      isAsciiDigit(field[2]) && isAsciiDigit(field[3]) && isAsciiDigit(field[5]) && isAsciiDigit(field[6]) &&
      isAsciiDigit(field[8]) && isAsciiDigit(field[9])) {
    const auto digit = [&](std::size_t i) { return field[i] - '0'; };
    return DateField{digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3), digit(5) * 10 + digit(6),
                     digit(8) * 10 + digit(9)};
  }
  // Stays -1 when the field holds no time, and is passed on as such.
  int minutes = -1;
  // A time after the date: 2024-01-06T20:00, 2024-01-06 20:00, 1/6/2024 8:00 PM.
  if (const auto t = field.find('T'); t != std::string_view::npos && t > 0 && isAsciiDigit(field[t - 1])) {
    // Only a T right after a digit gets here, so the T of "OCT" or "Tue" does not split the field.
    minutes = timeMinutes(field.substr(t + 1));
    if (minutes < 0) return std::nullopt;
    field = field.substr(0, t);
  } else if (field.find(':') != std::string_view::npos) {
    // The last blank before the first colon, not the last of all: in "1/6/2024 8:00 PM" that
    // leaves "8:00 PM" whole as the time.
    std::size_t blank = field.rfind(' ', field.find(':'));
    if (blank == std::string_view::npos) return std::nullopt;
    minutes = timeMinutes(trimmed(field.substr(blank + 1)));
    if (minutes < 0) return std::nullopt;
    field = trimmed(field.substr(0, blank));
  }
  // December 24, 2026 and Wednesday, December 24, 2026.
  std::string plain;
  // dateParts allows just one separator between parts, so each comma becomes a blank and runs of
  // blanks become one: "December 24, 2026" turns into "December 24 2026".
  for (char c : field) {
    if (c == ',') c = ' ';
    if (c == ' ' && (plain.empty() || plain.back() == ' ')) continue;
    plain += c;
  }
  while (!plain.empty() && plain.back() == ' ') plain.pop_back();
  std::string_view rest = plain;
  if (const auto blank = rest.find(' '); blank != std::string_view::npos && isWeekday(rest.substr(0, blank))) {
    rest.remove_prefix(blank + 1);
  }
  auto date = calendarDate(rest);
  if (date) date->minutes = minutes;
  return date;
}

// 20261224 is taken as 2026, 12 and 24. numberField would read the same digits as a plain number,
// so the caller has to choose between the two readings.
bool looksLikePackedDate(std::string_view field) {
  if (field.size() != 8 || !allDigits(field)) return false;
  const int year = numberOf(field.substr(0, 4));
  return year >= 1900 && year <= 2099 && isCalendarDate(year, numberOf(field.substr(4, 2)), numberOf(field.substr(6, 2)));
}

namespace {

// One number, or a digit game's run of exactly its digits.
bool appendWordNumbers(const GameModel& game, std::string_view word, std::vector<float>& numbers) {
  // With three digits to a draw, "707" gives 7, 0 and 7, but "70" has another length and is read
  // as the number 70.
  if (game.style == GameStyle::Digits && static_cast<int>(word.size()) == drawSize(game) && word.size() > 1 &&
      word.find_first_not_of("0123456789") == std::string_view::npos) {
    for (char c : word) numbers.push_back(static_cast<float>(c - '0'));
    return true;
  }
  const auto number = numberField(word);
  if (number) numbers.push_back(*number);
  return number.has_value();
}

// 7-0-7: single digits, a dash between each.
bool isDashedDigits(std::string_view field) {
  // Digits stand at even places and dashes at odd ones, so the length must be odd; a lone digit is
  // left to the plain number reading.
  if (field.size() < 3 || field.size() % 2 == 0) return false;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (i % 2 == 0 ? !isAsciiDigit(field[i]) : field[i] != '-') return false;
  }
  return true;
}

}  // namespace

// Adds to what `numbers` already holds, and on false leaves it as it was. An empty field is
// refused.
bool appendFieldNumbers(const GameModel& game, std::string_view field, std::vector<float>& numbers) {
  // Most fields are one number of a few digits: read at once.
  if (game.style != GameStyle::Digits && !field.empty() && field.size() <= 9) {
    // Digit games never come this way, or "707" would be taken as one number.
    int value = 0;
    std::size_t i = 0;
    for (; i < field.size() && isAsciiDigit(field[i]); ++i) value = value * 10 + (field[i] - '0');
    if (i == field.size()) {
      numbers.push_back(static_cast<float>(value));
      return true;
    }
  }
  const std::size_t before = numbers.size();
  if (game.style == GameStyle::Digits && isDashedDigits(field)) {
    for (std::size_t i = 0; i < field.size(); i += 2) numbers.push_back(static_cast<float>(field[i] - '0'));
    return true;
  }
  if (field.find(' ') == std::string_view::npos) return appendWordNumbers(game, field, numbers);
  // 03 07 12 25 31 44 09 in one field.
  std::size_t at = 0;
  while (at < field.size()) {
    if (field[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(field.find(' ', at), field.size());
    if (!appendWordNumbers(game, field.substr(at, end - at), numbers)) {
      // Takes back the words already read, so "03 07 x" adds nothing.
      numbers.resize(before);
      return false;
    }
    at = end;
  }
  return true;
}

std::optional<std::vector<float>> fieldNumbers(const GameModel& game, std::string_view field) {
  std::vector<float> numbers;
  if (!appendFieldNumbers(game, field, numbers)) return std::nullopt;
  return numbers;
}

}  // namespace orvello
