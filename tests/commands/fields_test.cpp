// The fields of a results file line: CSV quoting, numbers inside a field,
// the date forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command.h"
#include "results/fields.h"
#include "support/games.h"

namespace orvello::commands {
namespace {

TEST(RecordFieldsTest, SplitsAsCsvQuotesThem) {
  struct Case {
    std::string line;
    std::vector<std::string> fields;
  };
  const std::vector<Case> cases = {
      {"a, b ,c", {"a", "b", "c"}},
      {"\"2026-12-24\",\"3\",\"7\"", {"2026-12-24", "3", "7"}},
      {"\"JZK 1234, WQP 7788\",3012", {"JZK 1234, WQP 7788", "3012"}},
      {"\"\"\"5x\"\" promo\",2", {"\"5x\" promo", "2"}},
      {"1,,3,", {"1", "", "3", ""}},
      {"  3  7   12 ", {"3", "7", "12"}},
      {"\"Dec 24, 2026\" 3 7", {"Dec 24, 2026", "3", "7"}},
      {"3;7\t12", {"3", "7", "12"}},
  };
  std::vector<std::string> fields;
  for (const Case& c : cases) {
    EXPECT_TRUE(recordFields(c.line, fields)) << c.line;
    EXPECT_EQ(fields, c.fields) << c.line;
  }
  EXPECT_FALSE(recordFields("3,\"7,12", fields));
}

TEST(FieldNumbersTest, BlanksPartNumbersAndADigitGameTakesDashes) {
  const GameModel lotto = parseGameOption("LOTTO:6/49+1");
  const GameModel digits = *consoleDigitGame("3-DIGIT");
  EXPECT_EQ(fieldNumbers(lotto, "03 07 12 25 31 44 09"), (std::vector<float>{3, 7, 12, 25, 31, 44, 9}));
  EXPECT_EQ(fieldNumbers(digits, "7 0 7"), (std::vector<float>{7, 0, 7}));
  EXPECT_EQ(fieldNumbers(digits, "7-0-7"), (std::vector<float>{7, 0, 7}));
  EXPECT_EQ(fieldNumbers(digits, "707"), (std::vector<float>{7, 0, 7}));
  EXPECT_EQ(fieldNumbers(lotto, "7-0-7"), std::nullopt);
  EXPECT_EQ(fieldNumbers(lotto, "3 7 x"), std::nullopt);
  EXPECT_EQ(fieldNumbers(digits, "17-0-7"), std::nullopt);
}

TEST(DateFieldTest, ReadsTheFormsPortalsAndOperatorsWrite) {
  struct Case {
    std::string field;
    int year, month, day, minutes;
  };
  const std::vector<Case> cases = {
      {"2026-12-24", 2026, 12, 24, -1},
      {"2026-12-24T00:00:00.000", 2026, 12, 24, 0},
      {"2026-12-24T20:15:00Z", 2026, 12, 24, 20 * 60 + 15},
      {"2026-12-24T20:15:00+01:00", 2026, 12, 24, 20 * 60 + 15},
      {"2026-12-24 20:00", 2026, 12, 24, 20 * 60},
      {"24.12.2026", 2026, 12, 24, -1},
      {"24-Dec-2026", 2026, 12, 24, -1},
      {"24 December 2026", 2026, 12, 24, -1},
      {"Dec 24 2026", 2026, 12, 24, -1},
      {"December 24, 2026", 2026, 12, 24, -1},
      {"Wednesday, December 24, 2026", 2026, 12, 24, -1},
      {"Wed Dec 24 2026 8:30 PM", 2026, 12, 24, 20 * 60 + 30},
      {"Dec 24 2026 12:05 AM", 2026, 12, 24, 5},
  };
  for (const Case& c : cases) {
    const auto date = dateField(c.field);
    ASSERT_TRUE(date.has_value()) << c.field;
    EXPECT_EQ(date->year, c.year) << c.field;
    EXPECT_EQ(date->month, c.month) << c.field;
    EXPECT_EQ(date->day, c.day) << c.field;
    EXPECT_EQ(date->minutes, c.minutes) << c.field;
    EXPECT_FALSE(date->ambiguous || date->twoDigitYear) << c.field;
  }
  const auto either = dateField("06/01/2026 8:00 PM");
  ASSERT_TRUE(either.has_value());
  EXPECT_TRUE(either->ambiguous);
  EXPECT_EQ(either->first, 6);
  EXPECT_EQ(either->second, 1);
  EXPECT_EQ(either->minutes, 20 * 60);
  for (const char* shortYear : {"24/12/26", "24.12.26", "24-Dec-26", "Dec 24, 26"}) {
    const auto date = dateField(shortYear);
    ASSERT_TRUE(date.has_value()) << shortYear;
    EXPECT_TRUE(date->twoDigitYear) << shortYear;
  }
  for (const char* none : {"12:30", "2026-12-24T25:00", "2026-12-24 13:00 PM", "Funday, Dec 24 2026", "2026 12 24",
                           "Decimal 24 2026", "24 Dec", "20261224"}) {
    EXPECT_FALSE(dateField(none).has_value()) << none;
  }
  EXPECT_TRUE(looksLikePackedDate("20261224"));
  EXPECT_FALSE(looksLikePackedDate("20261324"));
  EXPECT_FALSE(looksLikePackedDate("12345678"));
}

}  // namespace
}  // namespace orvello::commands
