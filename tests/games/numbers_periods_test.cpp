// A game whose numbers changed: its definition read and written back, and
// the numbers of each day.
#include <gtest/gtest.h>

#include "games/game_model.h"

namespace orvello {
namespace {

TEST(NumbersPeriods, ADefinitionWithChangesIsWrittenAsItIsReadAndGivesEachDaysNumbers) {
  const GameModel game =
      parseGameLine("MEGA MILLIONS 5/70+1/24 since 2025-04-08, 5/70+1/25 since 2017-10-31, 5/75+1/15 since 2013-10-22");
  EXPECT_EQ(game.name, "MEGA MILLIONS");
  EXPECT_EQ(game.pools, (std::vector<NumberPool>{{5, 1, 70}, {1, 1, 24}}));
  // Dates are whole numbers written year, month, day, so comparing them as integers puts them in
  // order.
  EXPECT_EQ(game.since, 20250408);
  ASSERT_EQ(game.earlier.size(), 2u);
  // The earlier periods run from newest to oldest: index 0 starts in 2017, index 1 in 2013.
  EXPECT_EQ(game.earlier[1], (NumbersPeriod{20131022, {{5, 1, 75}, {1, 1, 15}}}));
  EXPECT_EQ(formatGameLine(game),
            "MEGA MILLIONS 5/70+1/24 since 2025-04-08, 5/70+1/25 since 2017-10-31, 5/75+1/15 since 2013-10-22");
  EXPECT_EQ(parseGameOption(formatGameOption(game)), game);

  struct Case {
    int day;
    std::optional<std::string> numbers;
    int since;
    int until;
  };
  // A period includes its since day and excludes its until day: 20250408 has the current numbers,
  // while 20250407 still has 5/70+1/25, whose until is 20250408. An until of 0 means that nothing
  // has followed. Before the first since there are no numbers, and the zeros in that row are not
  // compared.
  const std::vector<Case> cases = {
      {20260101, "5/70+1/24", 20250408, 0},        {20250408, "5/70+1/24", 20250408, 0},
      {20250407, "5/70+1/25", 20171031, 20250408}, {20171031, "5/70+1/25", 20171031, 20250408},
      {20171030, "5/75+1/15", 20131022, 20171031}, {20131021, std::nullopt, 0, 0},
      {0, "5/70+1/24", 20250408, 0},  // no date: the current numbers
  };
  for (const Case& c : cases) {
    const auto numbers = numbersOnDay(game, c.day);
    ASSERT_EQ(numbers.has_value(), c.numbers.has_value()) << c.day;
    if (!numbers) continue;
    EXPECT_EQ(formatDefinition(numbers->game), *c.numbers) << c.day;
    // The game handed back carries the one period asked for, without the history of the others.
    EXPECT_TRUE(numbers->game.earlier.empty()) << c.day;
    EXPECT_EQ(numbers->since, c.since) << c.day;
    EXPECT_EQ(numbers->until, c.until) << c.day;
  }
  EXPECT_EQ(dayText(20150107), "2015-01-07");
}

}  // namespace
}  // namespace orvello
