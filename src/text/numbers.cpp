#include "text/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <system_error>

#include "text/ascii.h"

namespace orvello {

namespace {

// A non-zero magnitude as its significant digits (no trailing zeros) and the
// power of ten of the first digit.
struct Decimal {
  std::string digits;
  int leadExponent = 0;
};

// The magnitude rounded to `count` significant digits, a half away from zero,
// from its exact binary value. Enough digits are asked for that a float's
// expansion is exact, so nothing is rounded twice.
Decimal roundedDecimal(double magnitude, int count) {
  std::array<char, 192> buffer{};
  constexpr int kExactDigits = 120;
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::scientific, kExactDigits);
  (void)error;  // the buffer is large enough for any double
  std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  const std::size_t exponentAt = text.find('e');

  std::string all;
  for (char c : text.substr(0, exponentAt)) {
    if (c != '.') all += c;
  }
  int exponent = 0;
  std::string_view exponentText = text.substr(exponentAt + 1);
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

  std::string kept = all.substr(0, static_cast<std::size_t>(count));
  if (all.size() > kept.size() && all[kept.size()] >= '5') {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    } else {
      ++kept[i - 1];
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  return {kept, exponent};
}

// "1.2E+07": the first digit, the others after a point, a signed exponent
// of at least two digits.
std::string exponentForm(const Decimal& number) {
  std::string text(1, number.digits.front());
  if (number.digits.size() > 1) {
    text += '.';
    text.append(number.digits, 1);
  }
  text += number.leadExponent < 0 ? "E-" : "E+";
  const std::string power = std::to_string(std::abs(number.leadExponent));
  if (power.size() < 2) text += '0';
  return text + power;
}

// The magnitude part of the plain number text, without sign or blanks.
std::string plainMagnitude(double magnitude) {
  if (std::isnan(magnitude)) return "NAN";
  if (std::isinf(magnitude)) return "INF";
  if (magnitude == 0) return "0";
  const Decimal number = roundedDecimal(magnitude, 7);
  const int count = static_cast<int>(number.digits.size());
  const int lastExponent = number.leadExponent - (count - 1);
  const int integerDigits = number.leadExponent + 1;  // N + E
  if (lastExponent < -7 || lastExponent > 7 || integerDigits > 7) return exponentForm(number);
  if (lastExponent >= 0) return number.digits + std::string(static_cast<std::size_t>(lastExponent), '0');
  if (integerDigits <= 0) {
    std::string text = ".";
    text.append(static_cast<std::size_t>(-integerDigits), '0');
    text += number.digits;
    return text;
  }
  const auto split = static_cast<std::size_t>(integerDigits);
  return number.digits.substr(0, split) + "." + number.digits.substr(split);
}

// All digits of a whole, finite, non-negative double.
std::string wholeDigits(double magnitude) {
  std::array<char, 400> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::fixed, 0);
  (void)error;  // 309 digits at most
  return std::string(buffer.data(), end);
}

// The plain number text: a blank or "-", the magnitude, one trailing blank.
std::string signedText(bool negative, std::string_view magnitude) {
  std::string text(1, negative ? '-' : ' ');
  text.append(magnitude);
  text += ' ';
  return text;
}

// ---- Formatted fields ----

struct Field {
  enum class Kind { FirstChar, Text, Number } kind;
  std::size_t start;  // index of the field's first character in the format
  std::size_t width;  // characters it takes in the format and, unless overflowing, in the output
  bool showsSign = false;  // "+##"
};

std::optional<Field> fieldAt(std::string_view format, std::size_t at) {
  const char c = format[at];
  if (c == '!') return Field{Field::Kind::FirstChar, at, 1};
  if (c == '\\') {
    std::size_t close = at + 1;
    while (close < format.size() && format[close] == ' ') ++close;
    if (close < format.size() && format[close] == '\\') {
      return Field{Field::Kind::Text, at, close - at + 1};
    }
    return std::nullopt;
  }
  const bool plus = c == '+';
  std::size_t run = plus ? at + 1 : at;
  while (run < format.size() && format[run] == '#') ++run;
  const std::size_t hashes = run - (plus ? at + 1 : at);
  if (hashes == 0) return std::nullopt;
  return Field{Field::Kind::Number, at, run - at, plus};
}

// The first field at or after `from`, or none before the end of the format.
std::optional<Field> nextField(std::string_view format, std::size_t from) {
  for (std::size_t at = from; at < format.size(); ++at) {
    if (auto field = fieldAt(format, at)) return field;
  }
  return std::nullopt;
}

std::string textInField(const std::string& text, const Field& field) {
  if (field.kind == Field::Kind::FirstChar) return text.empty() ? " " : text.substr(0, 1);
  std::string cut = text.substr(0, field.width);
  cut.resize(field.width, ' ');
  return cut;
}

std::string numberInField(float value, const Field& field) {
  const double rounded = std::round(static_cast<double>(value));
  const bool negative = value < 0;
  std::string sign = negative ? "-" : (field.showsSign ? "+" : "");
  if (!std::isfinite(rounded)) return "%" + sign + plainMagnitude(std::fabs(rounded));
  const std::string digits = wholeDigits(std::fabs(rounded));
  const std::size_t needed = sign.size() + digits.size();
  if (needed <= field.width) return std::string(field.width - needed, ' ') + sign + digits;
  if (needed - field.width > 4) {
    return "%" + sign + exponentForm(roundedDecimal(std::fabs(rounded), 7));
  }
  return "%" + sign + digits;
}

// A mismatched item (a text in a number field or a number in a text field)
// is written as the field's empty value: 0 or blanks.
std::string itemInField(const FormatItem& item, const Field& field) {
  if (field.kind == Field::Kind::Number) {
    const float* number = std::get_if<float>(&item.value);
    return numberInField(number ? *number : 0.0f, field);
  }
  const std::string* text = std::get_if<std::string>(&item.value);
  return textInField(text ? *text : std::string(), field);
}

// ---- Reading a number from text ----

bool isIgnoredSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int digitValue(char c, int base) {
  int value = 99;
  if (isAsciiDigit(c)) value = c - '0';
  else if (asciiUpper(c) >= 'A' && asciiUpper(c) <= 'F') value = asciiUpper(c) - 'A' + 10;
  return value < base ? value : -1;
}

// Reads the number at the start of a text, skipping blanks wherever they
// stand. One pass; each character is looked at a bounded number of times.
class NumberReader {
 public:
  explicit NumberReader(std::string_view text) : text_(text) {}

  double read() {
    if (peek() == '&') return readBased();
    double sign = 1;
    if (peek() == '+' || peek() == '-') {
      if (peek() == '-') sign = -1;
      take();
    }
    const double magnitude = readDecimal();
    return magnitude == 0 ? 0.0 : sign * magnitude;
  }

  // Where reading stopped, the blanks before that place included.
  std::size_t stoppedAt() {
    peek();
    return at_;
  }

 private:
  // Significant digits kept exactly; beyond them only whether one is
  // non-zero matters, which is enough for a correctly rounded double.
  static constexpr std::size_t kKeptDigits = 800;
  static constexpr long long kExponentLimit = 100000;  // far beyond any double

  char peek() {
    while (at_ < text_.size() && isIgnoredSpace(text_[at_])) ++at_;
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  void take() { ++at_; }

  double readBased() {
    int base = 0;
    const std::size_t ampersand = at_;
    take();
    if (asciiUpper(peek()) == 'H') {
      base = 16;
      take();
    } else if (asciiUpper(peek()) == 'O') {
      base = 8;
      take();
    } else if (digitValue(peek(), 10) >= 0) {
      base = 8;
    } else {
      at_ = ampersand;  // a lone "&" starts no number
      return 0;
    }
    double value = 0;
    for (int digit; (digit = digitValue(peek(), base)) >= 0; take()) value = value * base + digit;
    return value;
  }

  double readDecimal() {
    std::string digits;  // significant digits, leading zeros dropped
    long long pointShift = 0;  // power of ten to apply to the integer `digits`
    bool sawDigit = false;
    bool sawPoint = false;
    bool droppedNonZero = false;
    for (char c = peek();; c = peek()) {
      if (isAsciiDigit(c)) {
        sawDigit = true;
        if (digits.empty() && c == '0') {
          if (sawPoint) --pointShift;
        } else if (digits.size() < kKeptDigits) {
          digits += c;
          if (sawPoint) --pointShift;
        } else {
          droppedNonZero = droppedNonZero || c != '0';
          if (!sawPoint) ++pointShift;
        }
      } else if (c == '.' && !sawPoint) {
        sawPoint = true;
      } else {
        break;
      }
      take();
    }
    long long exponent = 0;
    if (sawDigit && (asciiUpper(peek()) == 'E' || asciiUpper(peek()) == 'D')) exponent = readExponent();
    if (digits.empty()) return 0;
    if (droppedNonZero) {
      digits += '1';
      --pointShift;
    }
    return scaled(digits, exponent + pointShift);
  }

  long long readExponent() {
    take();
    long long sign = 1;
    if (peek() == '+' || peek() == '-') {
      if (peek() == '-') sign = -1;
      take();
    }
    long long exponent = 0;
    for (char c = peek(); isAsciiDigit(c); c = peek()) {
      exponent = std::min(exponent * 10 + (c - '0'), kExponentLimit);
      take();
    }
    return sign * exponent;
  }

  // digits times ten to the power `exponent`, correctly rounded; beyond the
  // range of a double, infinity or 0.
  static double scaled(const std::string& digits, long long exponent) {
    const std::string text = digits + "e" + std::to_string(exponent);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
      const long long leadExponent = exponent + static_cast<long long>(digits.size()) - 1;
      return leadExponent > 0 ? HUGE_VAL : 0.0;
    }
    return value;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::string plainNumberText(float value) {
  const auto magnitude = static_cast<double>(value);
  return signedText(value < 0, plainMagnitude(std::fabs(magnitude)));
}

std::string plainWholeNumberText(double value) {
  if (!std::isfinite(value)) return signedText(value < 0, plainMagnitude(std::fabs(value)));
  const double whole = std::nearbyint(value);
  return signedText(whole < 0, wholeDigits(std::fabs(whole)));
}

std::string formatFields(std::string_view format, std::span<const FormatItem> items) {
  std::string out;
  std::size_t place = 0;
  auto writeLiteralsTo = [&](std::size_t end) {
    out.append(format.substr(place, end - place));
    place = end;
  };

  if (!nextField(format, 0)) return std::string(format);  // nothing to put the items in
  for (const FormatItem& item : items) {
    std::optional<Field> field = nextField(format, place);
    if (!field) {
      writeLiteralsTo(format.size());
      place = 0;
      field = nextField(format, 0);
    }
    writeLiteralsTo(field->start);
    out += itemInField(item, *field);
    place = field->start + field->width;
  }
  const std::optional<Field> after = nextField(format, place);
  writeLiteralsTo(after ? after->start : format.size());
  return out;
}

double numericValue(std::string_view text) { return NumberReader(text).read(); }

std::size_t numericLength(std::string_view text) {
  NumberReader reader(text);
  reader.read();
  return reader.stoppedAt();
}

int wholeNumber(float value) {
  if (std::isnan(value)) return 0;
  const double whole = std::nearbyint(static_cast<double>(value));
  if (whole >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (whole <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(whole);
}

std::string valueText(float value) {
  // Whole numbers as plain number text writes them, without its rounding.
  if (value == std::trunc(value) && std::fabs(value) < 1e6f) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long>(value)).ptr;
    return std::string(digits, end);
  }
  std::string text = plainNumberText(value);
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  return first == std::string::npos ? text : text.substr(first, last - first + 1);
}

std::optional<long long> wholeNumberIn(std::string_view text, long long first, long long last) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < first || value > last) return std::nullopt;
  return value;
}

std::string counted(long long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace orvello
