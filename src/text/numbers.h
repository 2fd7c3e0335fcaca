#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <optional>
#include <variant>

namespace orvello {

// One item of a formatted line: a text or a number.
struct FormatItem {
  std::variant<std::string, float> value;
  FormatItem(const char* text) : value(std::string(text)) {}
  FormatItem(std::string_view text) : value(std::string(text)) {}
  FormatItem(std::string text) : value(std::move(text)) {}
  FormatItem(float number) : value(number) {}
  FormatItem(double number) : value(static_cast<float>(number)) {}
  FormatItem(int number) : value(static_cast<float>(number)) {}
};

// The plain number text: sign blank or "-", up to seven significant digits
// (exponent form beyond), one trailing blank. 7 -> " 7 ", -3 -> "-3 ".
std::string plainNumberText(float value);

// A whole number with all its digits between a sign blank and a trailing
// blank, without the seven-digit rounding (the free-space line).
std::string plainWholeNumberText(double value);

// The items written through a format text with "!", "\  \", "#" and "+#"
// fields; the format starts again while items remain.
std::string formatFields(std::string_view format, std::span<const FormatItem> items);
inline std::string formatFields(std::string_view format, std::initializer_list<FormatItem> items) {
  return formatFields(format, std::span<const FormatItem>(items.begin(), items.size()));
}

// The number at the start of a text: blanks anywhere ignored, sign, point,
// E/D exponent, &H and &O; 0 when there are no digits. Double so that a
// caller can tell a value beyond single precision.
double numericValue(std::string_view text);

// Where numericValue stopped reading, after blanks: lets the line input
// tell "12" from "12AB" (only blanks may follow a number).
std::size_t numericLength(std::string_view text);

// A value taken to the nearest whole number for use as a row, column, count
// or index: a half goes to the even neighbour.
int wholeNumber(float value);

// A stored value as text: its plain number text without the blanks.
std::string valueText(float value);

// A whole number in first..last, or nothing.
std::optional<long long> wholeNumberIn(std::string_view text, long long first, long long last);

// "1 draw", "2 draws".
std::string counted(long long count, std::string_view one, std::string_view many);

}  // namespace orvello
