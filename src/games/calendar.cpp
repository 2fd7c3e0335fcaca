/*
 * Checks dates and packs them into one int, whose numeric order is then date order.
 */
#include "games/calendar.h"

namespace orvello {

bool isCalendarDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes kDays, which lets February 29 through; the lines below
  // narrow that to leap years: 2000 yes, 1900 no.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month != 2 || day <= 28 || leap;
}

int calendarDay(int year, int month, int day) { return year * 10000 + month * 100 + day; }

std::string dayText(int day) {
  std::string text = std::to_string(day / 10000);
  text.append(day / 100 % 100 < 10 ? "-0" : "-").append(std::to_string(day / 100 % 100));
  text.append(day % 100 < 10 ? "-0" : "-").append(std::to_string(day % 100));
  return text;
}

}  // namespace orvello
