// The days of the calendar: the leap years' rule, and every day of 800
// years counted.
#include <gtest/gtest.h>

#include "games/calendar.h"

namespace orvello {
namespace {

TEST(Calendar, TheDaysOfEachMonthAndTheLeapYears) {
  struct Case {
    int year, month, day;
    bool date;
  };
  const Case cases[] = {
      {2024, 2, 29, true},  {2023, 2, 29, false}, {2000, 2, 29, true},  {1900, 2, 29, false},
      {2100, 2, 29, false}, {2400, 2, 29, true},  {2023, 2, 28, true},  {2026, 4, 30, true},
      {2026, 4, 31, false}, {2026, 12, 31, true}, {2026, 13, 1, false}, {2026, 0, 10, false},
      {2026, 1, 0, false},  {1, 1, 1, true},      {0, 1, 1, false},     {-4, 2, 29, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isCalendarDate(c.year, c.month, c.day), c.date) << c.year << "-" << c.month << "-" << c.day;
  }
}

// Every day from 1600 to 2400 walked one at a time: 146097 days in each
// 400 years, and each month ends where the next begins.
TEST(Calendar, FourHundredYearsHoldTheirDays) {
  long days = 0;
  for (int year = 1600; year < 2400; ++year) {
    for (int month = 1; month <= 12; ++month) {
      int day = 1;
      while (isCalendarDate(year, month, day)) ++day;
      ASSERT_GE(day - 1, 28) << year << "-" << month;
      ASSERT_FALSE(isCalendarDate(year, month, day + 1)) << year << "-" << month;
      days += day - 1;
    }
  }
  EXPECT_EQ(days, 2 * 146097);
}

TEST(Calendar, ADayIsWrittenWithItsZeros) {
  EXPECT_EQ(calendarDay(2015, 1, 7), 20150107);
  EXPECT_EQ(dayText(calendarDay(2015, 1, 7)), "2015-01-07");
  EXPECT_EQ(dayText(20150107), "2015-01-07");
  EXPECT_EQ(dayText(20261231), "2026-12-31");
  EXPECT_EQ(dayText(9991001), "999-10-01");
}

}  // namespace
}  // namespace orvello
