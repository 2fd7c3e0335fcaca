#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "commands/commands_support.h"
#include "support/locales.h"

namespace orvello::testing {
namespace {

using StatsTest = CommandTest;

// The counts of a 3-digit game whose datafile holds the draws 1 2 3 and
// 1 1 5: the digits 1, 2, 3 and 5 reach the average of 0.6.
TEST_F(StatsTest, CountsAsTheMethodScreenCounts) {
  write("SETUP", kThreeDigitSetup);
  write("3-DIGI.DAT", valueLines({1, 2, 3, 99, 1, 1, 5, 99}));
  const CommandResult csv = runOrvello({"stats", "--csv"});
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(csv.out,
            "pool,number,count,draws_since,hot,cool\n"
            "1,0,0,,0,1\n1,1,3,0,1,0\n1,2,1,0,1,0\n1,3,1,0,1,0\n1,4,0,,0,1\n"
            "1,5,1,1,1,0\n1,6,0,,0,1\n1,7,0,,0,1\n1,8,0,,0,1\n1,9,0,,0,1\n");
  const std::vector<std::string> table = linesOf(runOrvello({"stats"}, "", {{"LC_ALL", "C"}}).out);
  ASSERT_GE(table.size(), 8U);
  EXPECT_EQ(table[0], "3-DIGIT: 3 digits a draw");
  EXPECT_EQ(table[1], "3-DIGIT.history: 2 draws, all counted");
  EXPECT_EQ(table[2], "");
  EXPECT_EQ(table[3], "digits (3 of 0 to 9): average count 0.60");
  EXPECT_EQ(table[4], "hot (count at the average or above): 1 2 3 5");
  EXPECT_EQ(table[5], "cool but due (count at the average or below): 0 4 6 7 8 9");
  EXPECT_EQ(table[6], "number  count  since");
  EXPECT_EQ(table[7], "     0      0      -  cool");
  // --last counts the newest draws only: 1 2 3.
  const std::vector<std::string> newest = linesOf(runOrvello({"stats", "--last", "1"}, "", {{"LC_ALL", "C"}}).out);
  ASSERT_GE(newest.size(), 5U);
  EXPECT_EQ(newest[1], "3-DIGIT.history: 2 draws, the newest 1 counted");
  EXPECT_EQ(newest[3], "digits (3 of 0 to 9): average count 0.30");
  EXPECT_EQ(newest[4], "hot (count at the average or above): 1 2 3");
}

// Bonus numbers count as the method screen counts them; the draws since a
// number came up count whole draws, the newest being 0.
TEST_F(StatsTest, BonusNumbersCountAndTheDrawsSinceAreWholeDraws) {
  // 3 from 6 and a bonus number: the draws 1 2 3 +4, 2 3 5 +6, 2 4 5 +1.
  write("SETUP", "SIX, 3  6  0  1 \r\n");
  write("SIX.DAT", valueLines({1, 2, 3, 4, 99, 2, 3, 5, 6, 99, 2, 4, 5, 1, 99}));
  EXPECT_EQ(runOrvello({"stats", "--csv"}).out,
            "pool,number,count,draws_since,hot,cool\n1,1,2,0,1,1\n1,2,3,0,1,0\n1,3,2,0,1,1\n1,4,2,0,1,1\n"
            "1,5,2,1,1,1\n1,6,1,1,0,1\n");
  const std::vector<std::string> table = linesOf(runOrvello({"stats"}, "", {{"LC_ALL", "C"}}).out);
  ASSERT_GE(table.size(), 4U);
  EXPECT_EQ(table[0], "SIX: 3 of 1 to 6 and 1 bonus number");
  EXPECT_EQ(table[1], "SIX.history: 3 draws, all counted, bonus numbers in the pool they are drawn from");
  EXPECT_EQ(table[3], "numbers (3 of 1 to 6): average count 2.00");
}

TEST_F(StatsTest, AThinHistoryWidensTheMethodsNumbersAsTheGeneratorDoes) {
  // Counts 3, 3, 3, then 1 for 4..9: only three numbers reach the average
  // of 1.5 where a play takes five; every hot play holds them and two of
  // the numbers counted once.
  write("SETUP", "TEN, 5  10  0  0 \r\n");
  write("TEN.DAT", valueLines({1, 2, 3, 4, 5, 99, 1, 2, 3, 6, 7, 99, 1, 2, 3, 8, 9, 99}));
  const CommandResult result = runOrvello({"stats"}, "", {{"LC_ALL", "C"}});
  EXPECT_EQ(result.status, 0);
  const std::vector<std::string> lines = linesOf(result.out);
  ASSERT_GE(lines.size(), 8U);
  EXPECT_EQ(lines[3], "numbers (5 of 1 to 10): average count 1.50");
  EXPECT_EQ(lines[4], "hot (count at the average or above): 1 2 3");
  EXPECT_EQ(lines[5], "  (a thin history: 3 pass the average where a play takes 5; every play holds 1 2 3, and 2 "
                      "chosen at random of 4 5 6 7 8 9)");
  EXPECT_EQ(lines[6], "cool but due (count at the average or below): 4 5 6 7 8 9 10");
  EXPECT_EQ(runOrvello({"stats", "--csv"}).out,
            "pool,number,count,draws_since,hot,cool\n1,1,3,0,1,0\n1,2,3,0,1,0\n1,3,3,0,1,0\n1,4,1,0,1,1\n"
            "1,5,1,0,1,1\n1,6,1,1,1,1\n1,7,1,1,1,1\n1,8,1,2,1,1\n1,9,1,2,1,1\n1,10,0,,0,1\n");

  // The plays themselves: the three sure numbers and two of the others.
  const std::vector<std::string> plays = linesOf(runOrvello({"plays", "40", "--method", "hot", "--seed", "3"}).out);
  ASSERT_EQ(plays.size(), 41U);
  std::set<std::string> seen;
  for (std::size_t i = 1; i < plays.size(); ++i) {
    EXPECT_TRUE(plays[i].starts_with("1 2 3 ")) << plays[i];
    EXPECT_EQ(plays[i].find("10"), std::string::npos) << plays[i];
    seen.insert(plays[i]);
  }
  EXPECT_GT(seen.size(), 5U);
}

// Where every number has the average count, each passes both ways; a game
// with no draws at all has none to count, and says so.
TEST_F(StatsTest, EvenCountsLetEveryNumberPassBothWaysAndNoDrawsIsAnError) {
  write("SETUP", "FIVE, 2  5  0  0 \r\n");
  write("FIVE.DAT", valueLines({1, 2, 99, 3, 4, 99, 5, 1, 99, 2, 3, 99, 4, 5, 99}));
  const CommandResult result = runOrvello({"stats", "--csv"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "pool,number,count,draws_since,hot,cool\n1,1,2,0,1,1\n1,2,2,0,1,1\n1,3,2,1,1,1\n1,4,2,1,1,1\n"
            "1,5,2,2,1,1\n");
  const std::vector<std::string> table = linesOf(runOrvello({"stats"}, "", {{"LC_ALL", "C"}}).out);
  ASSERT_GE(table.size(), 8U);
  EXPECT_EQ(table[1], "FIVE.history: 5 draws, all counted");
  EXPECT_EQ(table[7], "     1      2      0  both  ########################################");

  write("FIVE.DAT", "");
  std::filesystem::remove("FIVE.history");
  const CommandResult none = runOrvello({"stats", "--csv"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "orvello stats: FIVE.history: no draws stored (orvello import adds them)\n");
  EXPECT_EQ(none.out, "");
}

TEST_F(StatsTest, NoStoredDrawsIsAnError) {
  write("SETUP", kLottoSetup);
  const CommandResult result = runOrvello({"stats"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "orvello stats: LOTTO.history: no draws stored (orvello import adds them)\n");
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(entries(), std::vector<std::string>{"SETUP"});
}

// The bars: block characters where the user's locale has them, # in any
// other (one that cannot be set counts as "C"). The blocks are seven
// eighths of a cell high, so that the bars of adjacent rows stay apart.
TEST_F(StatsTest, TheBarsFollowTheLocale) {
  write("SETUP", kThreeDigitSetup);
  write("3-DIGI.DAT", valueLines({1, 2, 3, 99, 1, 1, 5, 99}));
  // The digit 1 drawn three times has the whole bar of 40 cells; 2 drawn
  // once a third of it, 13 and a third cells, 13 in either form.
  std::string whole;
  for (int i = 0; i < 40; ++i) whole += "\u2587";
  std::string third;
  for (int i = 0; i < 13; ++i) third += "\u2587";
  const std::vector<std::string> blockBars = {whole, third};
  const std::vector<std::string> plainBars = {std::string(40, '#'), std::string(13, '#')};
  struct Case {
    std::map<std::string, std::string> environment;
    const std::vector<std::string>& bars;
  };
  std::vector<Case> cases = {
      {{{"LC_ALL", "C.UTF-8"}}, blockBars},
      {{{"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", "C.UTF-8"}}, blockBars},
      {{{"LC_ALL", "C"}}, plainBars},
      {{{"LC_ALL", ""}, {"LC_CTYPE", ""}, {"LANG", ""}}, plainBars},
      {{{"LC_ALL", "xx_NOWHERE.UTF-8"}}, plainBars},
  };
  for (const Case& c : cases) {
    const std::string locale = c.environment.begin()->second;
    const std::vector<std::string> table = linesOf(runOrvello({"stats"}, "", c.environment).out);
    ASSERT_EQ(table.size(), 17U) << locale;
    EXPECT_EQ(table[8], "     1      3      0  hot   " + c.bars[0]) << locale;
    EXPECT_EQ(table[9], "     2      1      0  hot   " + c.bars[1]) << locale;
    if (&c.bars != &plainBars) continue;
    for (const std::string& line : table) {
      for (char ch : line) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << locale << ": " << line;
    }
  }
}

// Latin-1 has no block characters.
TEST_F(StatsTest, ALatin1LocaleGetsThePlainBars) {
  const std::optional<std::string> latin1 = latin1Locale();
  if (!latin1) GTEST_SKIP() << kNoLatin1Locale;
  write("SETUP", kThreeDigitSetup);
  write("3-DIGI.DAT", valueLines({1, 2, 3, 99, 1, 1, 5, 99}));
  const std::vector<std::string> table = linesOf(runOrvello({"stats"}, "", {{"LC_ALL", *latin1}}).out);
  ASSERT_EQ(table.size(), 17U) << *latin1;
  EXPECT_EQ(table[8], "     1      3      0  hot   " + std::string(40, '#')) << *latin1;
}

// The command line's own games draw their bars by the same rule.
TEST_F(StatsTest, ACommandLineGamesBarsFollowTheLocaleToo) {
  write("GAMES.TXT", "TWOPOOL 2/5+1/3\n");
  write("TWOPOOL.history", "# TWOPOOL 2/5+1/3\n2026-12-23,1 2,3\n2026-12-19,1 4,3\n");
  const std::string blocks = runOrvello({"stats", "--game", "TWOPOOL"}, "", {{"LC_ALL", "C.UTF-8"}}).out;
  const std::string plain = runOrvello({"stats", "--game", "TWOPOOL"}, "", {{"LC_ALL", "C"}}).out;
  std::string whole;
  for (int i = 0; i < 40; ++i) whole += "\u2587";
  // 1 came up in both draws, 3 of the second pool too: whole bars.
  EXPECT_NE(blocks.find("     1      2      0  hot   " + whole + "\n"), std::string::npos) << blocks;
  EXPECT_NE(plain.find("     1      2      0  hot   " + std::string(40, '#') + "\n"), std::string::npos) << plain;
  EXPECT_NE(plain.find("     3      2      0  hot   " + std::string(40, '#') + "\n"), std::string::npos) << plain;
  EXPECT_TRUE(std::all_of(plain.begin(), plain.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; }));
}

}  // namespace
}  // namespace orvello::testing
