// A game whose numbers changed over the years: defined once with the dates
// of its changes, a download across them imported whole, each draw checked
// under the numbers of its date, and the counts of the current numbers'
// draws by default.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

// The latest numbers come first, and each "since" holds until the day of the entry before it. The
// last entry has no date, so it takes every earlier draw. The same text serves as a whole line of
// GAMES.TXT and, without the ten characters of "POWERBALL ", as the definition given to game add.
const std::string kPowerball =
    "POWERBALL 5/69+1/26 since 2015-10-07, 5/59+1/35 since 2012-01-15, 5/59+1/39 since 2009-01-07, 5/55+1/42";

class NumbersOverTimeTest : public CommandTest {};

// The text and the counts expected of it are filled in by the same loop, so what the tests expect
// follows any change to the generated draws.
struct Download {
  std::string text;
  int current = 0;  // draws since 2015-10-07
  int all = 0;
  // Indexed by the number itself, 1 to 69; index 0 stays unused.
  std::vector<int> currentCounts = std::vector<int>(70, 0);  // of the first pool, each number's
};

// Twenty years of draws twice a week, newest first, each of the numbers of
// its day, the highest of them among them: none of the older draws fits the
// numbers of today.
Download powerballDownload() {
  using namespace std::chrono;
  Download download;
  download.text = "Draw Date,Winning Numbers,Multiplier\n";
  const sys_days first = year{2006} / January / 4, last = year{2026} / December / 23;
  // Day 0 of the system clock was a Thursday, so a remainder of 0 means a Thursday and steps back
  // 4 days to a Sunday; other days step back 3, Sunday to Thursday. Two steps make a week and no
  // date comes twice. The Sunday 2012-01-15 is itself a first day, so the draws include one on the
  // very edge of a period.
  for (sys_days day = last; day >= first; day -= days{day.time_since_epoch().count() % 7 == 0 ? 4 : 3}) {
    const year_month_day date{day};
    // The date as one number in calendar order, 2015-10-07 as 20151007, to compare with the first
    // days below.
    const int key = static_cast<int>(date.year()) * 10000 + static_cast<int>(static_cast<unsigned>(date.month())) * 100 +
                    static_cast<int>(static_cast<unsigned>(date.day()));
    // Only the second pool changed on 2012-01-15, from 39 to 35, so that date appears below but
    // not here. The limits repeat those of kPowerball and must change with it.
    const int highest = key >= 20151007 ? 69 : key >= 20090107 ? 59 : 55;
    const int second = key >= 20151007 ? 26 : key >= 20120115 ? 35 : key >= 20090107 ? 39 : 42;
    const int n = download.all++;
    // The ranges do not meet, so the five are distinct and ascending: 1 to 11, 12 to 24, 25 to 41,
    // then 42 to highest - 2, then highest. With 59 the fourth is 42 + n % 16, at most 57.
    std::vector<int> balls = {1 + n % 11, 12 + n % 13, 25 + n % 17, 42 + n % (highest - 43), highest};
    // Every third draw takes the top of its second pool. Before 2015-10-07 that is 35, 39 or 42,
    // which a pool of 1 to 26 cannot hold.
    const int bonus = n % 3 == 0 ? second : 1 + n % second;
    char line[96];
    std::snprintf(line, sizeof line, "%02u/%02u/%d,%02d %02d %02d %02d %02d %02d,2\n",
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                  balls[0], balls[1], balls[2], balls[3], balls[4], bonus);
    download.text += line;
    if (key >= 20151007) {
      ++download.current;
      for (int ball : balls) ++download.currentCounts[static_cast<std::size_t>(ball)];
    }
  }
  return download;
}

TEST_F(NumbersOverTimeTest, ATwentyYearDownloadAcrossItsChangesImportsWholeAndStatsCountsTheCurrentNumbers) {
  ASSERT_EQ(runOrvello({"game", "add", "POWERBALL", kPowerball.substr(10)}).status, 0);
  EXPECT_NE(read("GAMES.TXT")->find(kPowerball + "\n"), std::string::npos);
  const Download download = powerballDownload();
  write("powerball.csv", download.text);
  const CommandResult imported = runOrvello({"import", "--game", "POWERBALL", "powerball.csv"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "POWERBALL.history: " + std::to_string(download.all) + " draws stored, " +
                              std::to_string(download.all) + " draws in all\n");
  // Importing the same file again succeeds, and the total in the stats message below shows that no
  // draw was stored twice.
  EXPECT_EQ(runOrvello({"import", "--game", "POWERBALL", "powerball.csv"}).status, 0);

  const CommandResult stats = runOrvello({"stats", "--game", "POWERBALL", "--csv"});
  ASSERT_EQ(stats.status, 0) << stats.err;
  // The note on which draws were counted goes to the error stream, which leaves the CSV on the
  // output to its rows alone.
  EXPECT_EQ(stats.err, "POWERBALL.history: " + std::to_string(download.current) + " of " +
                           std::to_string(download.all) +
                           " draws counted, those of the numbers since 2015-10-07, 5/69+1/26 (--numbers-of DAY "
                           "counts the draws of earlier numbers)\n");
  const std::vector<std::string> lines = linesOf(stats.out);
  // One heading, then a row for each number of both pools. With the heading at index 0, number n
  // of the first pool is at index n.
  ASSERT_EQ(lines.size(), 1u + 69 + 26);
  for (int n = 1; n <= 69; ++n) {
    const std::string line = lines[static_cast<std::size_t>(n)];
    // The comma at the end makes the whole count match: without it an expected 12 would also
    // accept 120.
    const std::string start = "1," + std::to_string(n) + "," + std::to_string(download.currentCounts[static_cast<std::size_t>(n)]) + ",";
    EXPECT_TRUE(line.starts_with(start)) << line << " for " << start;
  }
  // An earlier period, by a day of it.
  const CommandResult earlier = runOrvello({"stats", "--game", "POWERBALL", "--numbers-of", "2013-06-01"});
  EXPECT_EQ(earlier.status, 0) << earlier.err;
  EXPECT_TRUE(earlier.out.starts_with("POWERBALL: 5 of 1 to 59 and 1 of 1 to 35\n")) << earlier.out;
  EXPECT_NE(earlier.err.find("those of the numbers since 2012-01-15 and before 2015-10-07, 5/59+1/35\n"),
            std::string::npos)
      << earlier.err;
  // Before its first change: the game's first numbers.
  EXPECT_TRUE(runOrvello({"stats", "--game", "POWERBALL", "--numbers-of", "2001-01-01"})
                  .out.starts_with("POWERBALL: 5 of 1 to 55 and 1 of 1 to 42\n"));
  // February has no 30th, so the day is refused as a mistake in the arguments, with status 2,
  // where bad lines in a file give 1.
  EXPECT_EQ(runOrvello({"stats", "--game", "POWERBALL", "--numbers-of", "2001-02-30"}).status, 2);
  EXPECT_EQ(runOrvello({"backtest", "--game", "POWERBALL", "--last", "5", "--seed", "1"}).status, 0);
  // The odds of a day's numbers: Powerball's jackpot of 2013, and of today.
  EXPECT_TRUE(runOrvello({"odds", "--game", "POWERBALL", "--numbers-of", "2013-06-01"})
                  .out.starts_with("POWERBALL 5/59+1/35: 175,223,510 possible draws\n"));
  // Without --numbers-of the current numbers are used: C(69, 5) * 26 = 292,201,338, against C(59,
  // 5) * 35 = 175,223,510 above.
  EXPECT_TRUE(runOrvello({"odds", "--game", "POWERBALL"}).out.starts_with("POWERBALL 5/69+1/26: 292,201,338 possible draws\n"));
  // A draw of 2013 checked under its numbers: its Powerball 30 is one of that day's.
  const CommandResult checked =
      runOrvello({"check", "--game", "POWERBALL", "--numbers-of", "2013-06-01", "1", "2", "3", "4", "59", "+", "30"},
                 "1 2 3 4 59 + 30\n");
  EXPECT_EQ(checked.status, 0) << checked.err;
  EXPECT_EQ(checked.out, "1 2 3 4 59 + 30: 5+1 (1 2 3 4 59 + 30)\n1 play: 1 with 5+1\n");
  // The play read from the input, with 59 and 3, fits today's numbers; the 30 in the arguments is
  // what exceeds 26.
  EXPECT_EQ(runOrvello({"check", "--game", "POWERBALL", "1", "2", "3", "4", "59", "+", "30"}, "1 2 3 4 59 + 3\n").status, 2);

  // Under today's numbers alone, the older draws are refused by their date.
  TemporaryDirectory today;
  write("powerball.csv", download.text);
  const CommandResult refused = runOrvello({"import", "--game", "PBTODAY:5/69+1/26", "powerball.csv"});
  EXPECT_EQ(refused.status, 1);
  // The draws since 2015-10-07 do fit, yet one bad line keeps the whole file from being stored.
  EXPECT_FALSE(read("PBTODAY.history").has_value());
}

TEST_F(NumbersOverTimeTest, ADrawThatFitsNoneOfThePeriodsIsNamedWithItsDateAndPeriod) {
  write("GAMES.TXT", kPowerball + "\n");
  write("results.csv",
        "Draw Date,Winning Numbers\n"
        "10/10/2015,01 02 03 04 69 26\n"
        "09/30/2015,01 02 03 04 69 35\n"
        "2010-01-01,01 02 03 04 55 40\n"
        "2005-06-01,01 02 03 04 05 06\n");
  const CommandResult result = runOrvello({"import", "--game", "POWERBALL", "--columns", "2", "results.csv"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "results.csv:3: 69 is not a number of the first pool (1 to 59) (POWERBALL's numbers since 2012-01-15 and "
            "before 2015-10-07, 5/59+1/35)\n"
            "results.csv:4: 40 is not a number of the second pool (1 to 39) (POWERBALL's numbers since 2009-01-07 and "
            "before 2012-01-15, 5/59+1/39)\n"
            "orvello import: 2 bad lines in results.csv, nothing stored (--skip-bad stores the good ones)\n");
}

TEST_F(NumbersOverTimeTest, ADefinitionWithChangesRoundTripsAndItsMistakesAreNamed) {
  // Here the definition comes as separate words, each comma still on its date, where the first
  // test gives it as one argument. The listing must show it joined again.
  ASSERT_EQ(runOrvello({"game", "add", "EUROMILLIONS", "5/50+2/12", "since", "2016-09-27,", "5/50+2/11", "since",
                        "2011-05-10,", "5/50+2/9"})
                .status,
            0);
  const CommandResult list = runOrvello({"game", "list"});
  EXPECT_NE(list.out.find("EUROMILLIONS 5/50+2/12 since 2016-09-27, 5/50+2/11 since 2011-05-10, 5/50+2/9"),
            std::string::npos)
      << list.out;
  struct Case {
    std::string definition;
    std::string why;
  };
  // Each definition breaks one rule. In the second, 2011 follows 2010, so the later day is not
  // first; in the third, the middle numbers lack a day.
  const std::vector<Case> cases = {
      {"6/49, 6/44", "numbers that changed say since when"},
      {"6/49 since 2010-01-01, 6/44 since 2011-01-01", "the numbers are given the latest first"},
      {"6/49 since 2010-01-01, 6/44, 6/40", "only the earliest numbers may be without their first day"},
      {"6/49 since 2010-01-01, 5/44", "earlier numbers draw as many of each pool as the current ones, not 5/44"},
      {"6/49 since 2010-02-30, 6/44", "since takes the first day of the numbers, as since 2015-10-07"},
      {"6/49 since 2010-01-01", "since goes with the earlier numbers after a comma"},
  };
  for (const Case& c : cases) {
    const CommandResult added = runOrvello({"game", "add", "CHANGED", c.definition});
    EXPECT_EQ(added.status, 2) << c.definition;
    EXPECT_NE(added.err.find(c.why), std::string::npos) << c.definition << ": " << added.err;
  }
  // A draw before the first numbers' first day fits none of them.
  ASSERT_EQ(runOrvello({"game", "add", "EARLY", "6/49 since 2010-01-01, 6/44 since 2005-01-01"}).status, 0);
  // Both of EARLY's periods are dated, so nothing covers the days before 2005-01-01, unlike
  // POWERBALL's undated last entry.
  write("early.csv", "2004-12-29,1,2,3,4,5,6\n");
  const CommandResult early = runOrvello({"import", "--game", "EARLY", "early.csv"});
  EXPECT_EQ(early.status, 1);
  EXPECT_NE(early.err.find("early.csv:1: 2004-12-29 is before EARLY's first numbers, since 2005-01-01"),
            std::string::npos)
      << early.err;
  // The replay line of plays names the game to the same game.
  const CommandResult plays = runOrvello({"plays", "1", "--game", "EUROMILLIONS", "--seed", "7"});
  ASSERT_EQ(plays.status, 0) << plays.err;
  // The definition contains spaces, so the printed argument is quoted to stay one word in a shell.
  EXPECT_NE(plays.out.find("--game 'EUROMILLIONS:5/50+2/12 since 2016-09-27, 5/50+2/11 since 2011-05-10, 5/50+2/9'"),
            std::string::npos)
      << plays.out;
}

}  // namespace
}  // namespace orvello::testing
