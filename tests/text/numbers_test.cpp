/*
 * Pins down how numbers become text and text becomes numbers, mostly through tables of inputs with
 * their exact expected results. One direction goes through plainNumberText, plainWholeNumberText
 * and formatFields, which differ in width, rounding and when they switch to exponent form. The
 * other goes through numericValue and numericLength, which give the value of a leading number and
 * how many characters it takes up. The tests share no changing state, so their order doesn't
 * matter.
 */
#include "text/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orvello {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct PlainCase {
  float value;
  std::string expected;
};

// The first column is a minus sign or a blank, and a zero before the point is dropped. 1e-7f stays
// in plain form because its seven rounded digits are 1.000000: without the trailing zeros, a
// single digit is left at the seventh decimal place.
TEST(PlainNumberText, WritesSignDigitsAndTrailingBlank) {
  const std::vector<PlainCase> cases = {
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {0.5f, " .5 "},
      {-0.25f, "-.25 "},
      {-1.0f, "-1 "},
      {7.0f, " 7 "},
      {12.0f, " 12 "},
      {-3.0f, "-3 "},
      {100.0f, " 100 "},
      {9999999.0f, " 9999999 "},
      {123.456f, " 123.456 "},
      {0.1f, " .1 "},  // exactly 0.100000001490116...
      {1.0f / 3.0f, " .3333333 "},
      {1e-7f, " .0000001 "},
  };
  for (const auto& c : cases) EXPECT_EQ(plainNumberText(c.value), c.expected) << c.value;
}

// What counts is where the last remaining digit falls, not just the size of the value. 0x1p-23f is
// slightly larger than 1e-7f, yet its digits 1192093 would reach the thirteenth decimal place, so
// it takes an exponent.
TEST(PlainNumberText, UsesExponentFormBeyondSevenDigits) {
  const std::vector<PlainCase> cases = {
      {12000000.0f, " 1.2E+07 "},
      {-12000000.0f, "-1.2E+07 "},
      {10000000.0f, " 1E+07 "},
      {1e-8f, " 1E-08 "},  // 9.99999994e-09: the rounding carries into a new digit
      {0x1p-23f, " 1.192093E-07 "},  // last digit's power below -7
      {12345665.0f, " 1.234567E+07 "},
      {FLT_MAX, " 3.402823E+38 "},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
  };
  for (const auto& c : cases) EXPECT_EQ(plainNumberText(c.value), c.expected) << c.value;
}

// Near 1234566 neighbouring floats are 0.125 apart, so .5 and .25 are held exactly and the ties
// here are real ones.
TEST(PlainNumberText, RoundsHalfAwayFromZeroAtTheSeventhDigit) {
  const std::vector<PlainCase> cases = {
      {1234566.5f, " 1234567 "},  // half-even would give 1234566
      {1234567.5f, " 1234568 "},
      {-1234566.5f, "-1234567 "},
      {1234566.25f, " 1234566 "},
  };
  for (const auto& c : cases) EXPECT_EQ(plainNumberText(c.value), c.expected) << c.value;
}

TEST(PlainNumberText, NonFiniteValuesStillGiveAText) {
  EXPECT_EQ(plainNumberText(kInf), " INF ");
  EXPECT_EQ(plainNumberText(-kInf), "-INF ");
  EXPECT_EQ(plainNumberText(std::numeric_limits<float>::quiet_NaN()), " NAN ");
}

// Unlike plainNumberText, which turns 12000000 into 1.2E+07, this keeps whole numbers longer than
// seven digits in full.
TEST(PlainWholeNumberText, WritesEveryDigit) {
  EXPECT_EQ(plainWholeNumberText(0), " 0 ");
  EXPECT_EQ(plainWholeNumberText(12000000), " 12000000 ");
  EXPECT_EQ(plainWholeNumberText(123456789012.0), " 123456789012 ");
  EXPECT_EQ(plainWholeNumberText(-5), "-5 ");
}

struct FormatCase {
  std::string format;
  std::vector<FormatItem> items;
  std::string expected;
};

void expectFormats(const std::vector<FormatCase>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(formatFields(c.format, c.items), c.expected) << "format \"" << c.format << "\"";
  }
}

// A minus sign takes up one of the # positions, so -5 fills "##". A leading + widens the field by
// one and puts the sign directly before the digits. Halves round away from zero: 2.5 gives 3,
// whereas wholeNumber gives 2.
TEST(FormatFields, NumberFields) {
  expectFormats({
      {"##", {5}, " 5"},
      {"##", {-5}, "-5"},
      {"##", {0}, " 0"},
      {"##", {10}, "10"},
      {"##", {2.5f}, " 3"},
      {"##", {-2.5f}, "-3"},
      {"##", {2.49f}, " 2"},
      {"###", {-0.4f}, " -0"},  // a negative value keeps its sign
      {"+##", {0}, " +0"},
      {"+##", {7}, " +7"},
      {"+##", {-7}, " -7"},
      {"+##", {12}, "+12"},
      {"### PLAYS LEFT", {7}, "  7 PLAYS LEFT"},
  });
}

// A number that doesn't fit is written whole behind a % instead of being cut, so the line grows. A
// minus sign counts towards the width: -10 needs three positions and overflows "##".
TEST(FormatFields, NumberTooWideForItsField) {
  expectFormats({
      {"##", {100}, "%100"},
      {"##", {-10}, "%-10"},
      {"+##", {100}, "%+100"},
      {"+##", {-100}, "%-100"},
      {"##", {123456}, "%123456"},           // four positions too wide
      {"##", {1234567}, "%1.234567E+06"},    // five: exponent form
      {"##", {1e30f}, "%1E+30"},
      {"##", {kInf}, "%INF"},
  });
}

TEST(FormatFields, TextFields) {
  // The two backslashes count towards the width: 22 blanks make a field of 24 columns, so the ten
  // characters of LOTTO 6/49 are followed by 14 blanks.
  const std::string labelField = "\\" + std::string(22, ' ') + "\\";
  expectFormats({
      {"!", {"XYZ"}, "X"},
      {"!", {""}, " "},
      {"\\             \\", {"ABCDEFGHIJKLMNOPQRST"}, "ABCDEFGHIJKLMNO"},
      {"\\   \\", {"AB"}, "AB   "},
      {"\\\\", {"ABC"}, "AB"},
      {"!)   " + labelField, {"A", "LOTTO 6/49"}, "A)   LOTTO 6/49" + std::string(14, ' ')},
  });
}

// The widths add up to 62: text fields of 15 and 18 with a blank between, then 28 columns from the
// first ## to the end, after two blanks. An empty text still fills its 18 columns, which keeps the
// numbers aligned.
TEST(FormatFields, GameHeaderLine) {
  const std::string header = "\\             \\ \\                \\  ##  OUT OF  ## (+## BONUS)";
  const std::string lotto = formatFields(header, {"LOTTO", "", 6, 49, 1});
  EXPECT_EQ(lotto, "LOTTO" + std::string(29, ' ') + "   6  OUT OF  49 ( +1 BONUS)");
  EXPECT_EQ(lotto.size(), 62u);
  EXPECT_EQ(formatFields(header, {"SUPERLOTTO PLUS MAX", "MONTE CARLO METHOD", 5, 39, 0}),
            "SUPERLOTTO PLUS MONTE CARLO METHOD   5  OUT OF  39 ( +0 BONUS)");
}

TEST(FormatFields, ItemsAndFieldsOutOfStep) {
  expectFormats({
      // more items than fields: the trailing literals, then the format again
      {"N#=! ", {1, "AB", 2, "CD"}, "N1=A N2=C "},
      // fewer items: literals up to the next unused field
      {"## AND ## END", {5}, " 5 AND "},
      {"HI ## X", {}, "HI "},
      // no field at all: the format once, the items ignored
      {"PLAIN + TEXT", {1, 2}, "PLAIN + TEXT"},
      {"", {1}, ""},
  });
}

// A + belongs to a field when # follows it; elsewhere it is copied as it stands.
TEST(FormatFields, CharactersThatAreNoField) {
  expectFormats({
      {"A+B ##", {3}, "A+B  3"},
      {"\\ ##", {3}, "\\  3"},  // a backslash without its closing one
      {"+", {}, "+"},
  });
}

TEST(FormatFields, MismatchedItemsWriteTheFieldsEmptyValue) {
  expectFormats({
      {"##", {"AB"}, " 0"},
      {"\\  \\", {5}, "    "},
      {"!", {5}, " "},
  });
}

struct ValueCase {
  std::string text;
  double expected;
};

// Blanks inside a number are skipped, so " 1 2 " is 12. &H reads hexadecimal, &O or a bare &
// octal: &17 is 1*8+7 = 15, and &18 stops at the 8. A sign before & gives 0, and an exponent
// without digits is ignored.
TEST(NumericValue, ReadsTheLeadingNumber) {
  const std::vector<ValueCase> cases = {
      {" 1 2 ", 12},
      {"12AB", 12},
      {"-3", -3},
      {"- 3", -3},
      {"+4", 4},
      {"ABC", 0},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {".", 0},
      {".5", 0.5},
      {"1.2.3", 1.2},
      {"\t7\r\n", 7},
      {"&H1F", 31},
      {"&hff", 255},
      {"& H 1 F", 31},
      {"&O17", 15},
      {"&o7", 7},
      {"&17", 15},
      {"&18", 1},
      {"&H", 0},
      {"&X", 0},
      {"-&H1F", 0},
      {"1.5E2", 150},
      {"1.5e2", 150},
      {"2D1", 20},
      {"2d-1", 0.2},
      {"1E", 1},
      {"1E+", 1},
      {"E5", 0},
      {"1E-400", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(numericValue(c.text), c.expected) << c.text;
}

// The signbit check is needed because EXPECT_DOUBLE_EQ takes 0 and -0 as equal.
TEST(NumericValue, NeverNegativeZero) {
  EXPECT_FALSE(std::signbit(numericValue("-")));
  EXPECT_FALSE(std::signbit(numericValue("-0")));
}

// The exponent of twenty nines exceeds a 64-bit integer, so it must saturate rather than wrap
// round to a small power.
TEST(NumericValue, ValuesBeyondSinglePrecision) {
  EXPECT_DOUBLE_EQ(numericValue("1E+39"), 1e39);
  EXPECT_GT(numericValue("1E+39"), FLT_MAX);
  EXPECT_TRUE(std::isinf(numericValue("1E400")));
  EXPECT_TRUE(std::isinf(numericValue("1E99999999999999999999")));
  EXPECT_TRUE(std::isinf(numericValue(std::string(1000, '9'))));
  EXPECT_DOUBLE_EQ(numericValue("1" + std::string(300, '0')), 1e300);
  EXPECT_TRUE(std::isinf(numericValue("&H" + std::string(1000, 'F'))));
}

// Digits and exponent have to be weighed together: 1 at the 501st decimal place times 10^501 is 1,
// though neither factor fits a double.
TEST(NumericValue, LongDigitStringsKeepTheirValue) {
  EXPECT_DOUBLE_EQ(numericValue("0." + std::string(2000, '3')), 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(numericValue("0." + std::string(500, '0') + "1E+501"), 1.0);
  EXPECT_DOUBLE_EQ(numericValue(std::string(1000, '0') + "42"), 42.0);
  EXPECT_DOUBLE_EQ(numericValue("1" + std::string(900, '0') + "E-900"), 1.0);
  // 2^53 + 1 lies halfway between two doubles: a far-off non-zero digit decides
  EXPECT_EQ(numericValue("9007199254740993"), 9007199254740992.0);
  // EXPECT_EQ matters here: EXPECT_DOUBLE_EQ allows four steps of difference and would accept
  // either neighbour.
  EXPECT_EQ(numericValue("9007199254740993." + std::string(900, '0') + "1"), 9007199254740994.0);
}

TEST(NumericValue, AnyTextIsReadWithoutFault) {
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      // Braces build the string from three characters, so a zero byte stays in the text instead of
      // ending it.
      const std::string text{static_cast<char>(first), static_cast<char>(second), '5'};
      numericValue(text);
      // ASSERT stops at the first bad pair rather than reporting up to 65536 failures.
      ASSERT_LE(numericLength(text), text.size());
    }
  }
  const std::string huge(1'000'000, '1');
  EXPECT_TRUE(std::isinf(numericValue(huge)));
  EXPECT_EQ(numericLength(huge), huge.size());
  EXPECT_EQ(numericValue(std::string(1'000'000, ' ')), 0);
}

struct LengthCase {
  std::string text;
  std::size_t expected;
};

// The length can cover more than the value uses: "1E+" counts 3 characters though its value is 1,
// and blanks after the number are included.
TEST(NumericLength, StopsWhereTheNumberEndsBlanksIncluded) {
  const std::vector<LengthCase> cases = {
      {"12AB", 2},
      {" 12  ", 5},
      {"12 AB", 3},
      {" 1 2 ", 5},
      {"1.5E2 ", 6},
      {"1E+", 3},
      {"&H1FZ", 4},
      {"ABC", 0},
      {"  ABC", 2},
      {"", 0},
      {"-", 1},
      {"-X", 1},
      {"&X", 0},
      {"12,3", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(numericLength(c.text), c.expected) << '"' << c.text << '"';
}

// Values outside int are clamped and NaN becomes 0, since converting such a float directly is
// undefined in C++.
TEST(WholeNumber, NearestWithHalvesToEven) {
  const std::vector<std::pair<float, int>> cases = {
      {2.5f, 2},   {3.5f, 4},  {-2.5f, -2}, {-0.5f, 0},         {2.4f, 2},
      {2.6f, 3},   {-2.6f, -3}, {49.0f, 49}, {1e10f, INT_MAX},  {-1e10f, INT_MIN},
      {kInf, INT_MAX}, {-kInf, INT_MIN}, {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(wholeNumber(value), expected) << value;
}

}  // namespace
}  // namespace orvello
