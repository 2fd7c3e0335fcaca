#pragma once

// Days of the Gregorian calendar, as the games' periods and the draws'
// dates name them.

#include <string>

namespace orvello {

// Whether year (from 1), month and day make a day of the calendar:
// February 29 in a leap year only.
bool isCalendarDate(int year, int month, int day);

// A day as the games' periods keep it: 20151007 for 2015-10-07.
int calendarDay(int year, int month, int day);
// "2015-10-07" for 20151007.
std::string dayText(int day);

}  // namespace orvello
