#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

using OddsTest = CommandTest;
using Count = unsigned __int128;  // every count below fits: C(80, 20) is below 2^62

// C(n, k) by hand, exact: each partial product is itself a binomial.
Count choose(int n, int k) {
  if (k < 0 || k > n) return 0;
  Count result = 1;
  for (int i = 1; i <= k; ++i) result = result * static_cast<Count>(n - k + i) / static_cast<Count>(i);
  return result;
}

std::string digitsOf(Count value) {
  std::string text;
  do {
    text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return text;
}

// N of "1 in N": whole, or to two decimals rounded half up.
std::string oneIn(Count total, Count ways) {
  if (total % ways == 0) return digitsOf(total / ways);
  const Count hundredths = (200 * total + ways) / (2 * ways);
  std::string cents = digitsOf(hundredths % 100);
  if (cents.size() < 2) cents.insert(cents.begin(), '0');
  return digitsOf(hundredths / 100) + "." + cents;
}

struct Line {
  std::string label;
  Count ways = 0;
  std::string oneIn;
};

std::vector<Line> csvLines(const CommandResult& result) {
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::vector<std::string> rows = linesOf(result.out);
  EXPECT_FALSE(rows.empty());
  if (rows.empty()) return {};
  EXPECT_EQ(rows.front(), "line,ways,one_in");
  std::vector<Line> lines;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const auto first = rows[i].find(',');
    const auto second = rows[i].find(',', first + 1);
    Line line{rows[i].substr(0, first), 0, rows[i].substr(second + 1)};
    for (char c : rows[i].substr(first + 1, second - first - 1)) line.ways = line.ways * 10 + static_cast<Count>(c - '0');
    lines.push_back(line);
  }
  return lines;
}

// The lines as they are to come: label, ways, of the total.
void expectLines(const std::vector<Line>& lines, const std::vector<std::pair<std::string, Count>>& expected,
                 Count total) {
  ASSERT_EQ(lines.size(), expected.size());
  Count sum = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].label, expected[i].first);
    EXPECT_EQ(digitsOf(lines[i].ways), digitsOf(expected[i].second)) << expected[i].first;
    EXPECT_EQ(lines[i].oneIn, oneIn(total, expected[i].second)) << expected[i].first;
    sum += lines[i].ways;
  }
  EXPECT_EQ(digitsOf(sum), digitsOf(total));
}

// One pool of D numbers of N: k matched in C(D, k) C(N - D, D - k) draws.
std::vector<std::pair<std::string, Count>> onePool(int d, int n) {
  std::vector<std::pair<std::string, Count>> lines;
  for (int k = d; k >= 0; --k) lines.emplace_back(std::to_string(k), choose(d, k) * choose(n - d, d - k));
  return lines;
}

TEST_F(OddsTest, OnePoolSixOfFortyNine) {
  const std::vector<Line> lines = csvLines(runOrvello({"odds", "--game", "PLAIN:6/49", "--csv"}));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().label, "6");
  EXPECT_EQ(lines.front().oneIn, "13983816");
  expectLines(lines, onePool(6, 49), choose(49, 6));
  EXPECT_EQ(digitsOf(choose(49, 6)), "13983816");
}

TEST_F(OddsTest, TwoPoolsFiveOfSixtyNineAndOneOfTwentySix) {
  const std::vector<Line> lines = csvLines(runOrvello({"odds", "--game", "POWERBALL:5/69+1/26", "--csv"}));
  const Count total = choose(69, 5) * 26;
  EXPECT_EQ(digitsOf(total), "292201338");
  std::vector<std::pair<std::string, Count>> expected;
  for (int k = 5; k >= 0; --k) {
    const Count main = choose(5, k) * choose(64, 5 - k);
    expected.emplace_back(std::to_string(k) + "+1", main);
    expected.emplace_back(std::to_string(k) + "+0", main * 25);
  }
  expectLines(lines, expected, total);
  ASSERT_EQ(lines.size(), 12U);
  EXPECT_EQ(lines[0].oneIn, "292201338");
  // 0+1: none of the 5 among the 64 others, the one of 26 matched.
  EXPECT_EQ(lines[10].label, "0+1");
  EXPECT_EQ(digitsOf(lines[10].ways), "7624512");
  EXPECT_EQ(lines[10].oneIn, "38.32");
}

TEST_F(OddsTest, KenoEachTicketSizeOfTwentyOfEighty) {
  const std::vector<Line> lines = csvLines(runOrvello({"odds", "--game", "KENO:20/80 spots 1-10", "--csv"}));
  const Count total = choose(80, 20);
  std::vector<std::pair<std::string, Count>> expected;
  std::size_t at = 0;
  for (int spots = 1; spots <= 10; ++spots) {
    expected.clear();
    for (int k = spots; k >= 0; --k) {
      expected.emplace_back(std::to_string(k) + " of " + std::to_string(spots),
                            choose(spots, k) * choose(80 - spots, 20 - k));
    }
    ASSERT_LE(at + expected.size(), lines.size());
    expectLines(std::vector<Line>(lines.begin() + static_cast<long>(at),
                                  lines.begin() + static_cast<long>(at + expected.size())),
                expected, total);
    at += expected.size();
  }
  EXPECT_EQ(at, lines.size());
  // 10 of 10: the 10 spots among the 20 drawn, C(70, 10) draws.
  EXPECT_EQ(lines[at - 11].label, "10 of 10");
  EXPECT_EQ(lines[at - 11].oneIn, "8911711.18");
}

// SETUP's game: 6 of 49 and a bonus number drawn of the 43 left. A ticket
// matching k has 6 - k numbers among those 43, one of which the bonus may be.
TEST_F(OddsTest, TheConsolesBonusNumberFromTheSameRange) {
  write("SETUP", kLottoSetup);
  const std::vector<Line> lines = csvLines(runOrvello({"odds", "--csv"}));
  std::vector<std::pair<std::string, Count>> expected;
  for (int k = 6; k >= 0; --k) {
    const Count main = choose(6, k) * choose(43, 6 - k);
    if (k < 6) expected.emplace_back(std::to_string(k) + "+bonus", main * static_cast<Count>(6 - k));
    expected.emplace_back(std::to_string(k), main * static_cast<Count>(43 - (6 - k)));
  }
  expectLines(lines, expected, choose(49, 6) * 43);
  ASSERT_GE(lines.size(), 3U);
  // The jackpot: the six, whichever bonus number of the 43 follows.
  EXPECT_EQ(lines[0].label, "6");
  EXPECT_EQ(lines[0].oneIn, "13983816");
  EXPECT_EQ(lines[1].label, "5+bonus");
  EXPECT_EQ(digitsOf(lines[1].ways), "258");
}

// Every draw of a small game with two bonus numbers, tried against the
// ticket 1 2 3: the lines are the counts of what each draw matched.
TEST_F(OddsTest, TwoBonusNumbersAgainstEveryDrawOfASmallGame) {
  std::map<std::pair<int, int>, Count> matched;  // main matches, bonus matches
  Count total = 0;
  const auto onTicket = [](int n) { return n <= 3 ? 1 : 0; };
  for (int a = 1; a <= 9; ++a) {
    for (int b = a + 1; b <= 9; ++b) {
      for (int c = b + 1; c <= 9; ++c) {
        for (int x = 1; x <= 9; ++x) {
          for (int y = x + 1; y <= 9; ++y) {
            if (x == a || x == b || x == c || y == a || y == b || y == c) continue;
            ++matched[{onTicket(a) + onTicket(b) + onTicket(c), onTicket(x) + onTicket(y)}];
            ++total;
          }
        }
      }
    }
  }
  std::vector<std::pair<std::string, Count>> expected;
  for (auto it = matched.rbegin(); it != matched.rend(); ++it) {
    const auto [k, j] = it->first;
    std::string label = std::to_string(k);
    if (j > 0) label.append("+").append(std::to_string(j)).append(" bonus");
    expected.emplace_back(label, it->second);
  }
  expectLines(csvLines(runOrvello({"odds", "--game", "SMALL:3/9+2", "--csv"})), expected, total);
  EXPECT_EQ(digitsOf(total), "1260");  // C(9, 3) C(6, 2)
}

TEST_F(OddsTest, DigitsInPlaceAndBoxTickets) {
  const std::vector<Line> lines = csvLines(runOrvello({"odds", "--game", "3-DIGIT", "--csv"}));
  ASSERT_EQ(lines.size(), 7U);
  // k digits in place: which k, and each other digit one of the 9 others.
  expectLines(std::vector<Line>(lines.begin(), lines.begin() + 4),
              {{"3 in place (straight)", 1}, {"2 in place", 3 * 9}, {"1 in place", 3 * 81}, {"0 in place", 729}}, 1000);
  EXPECT_EQ(lines[0].oneIn, "1000");
  // A box ticket wins on each order of its digits.
  const std::vector<std::pair<std::string, std::string>> boxes = {
      {"box abc", "166.67"}, {"box aab", "333.33"}, {"box aaa", "1000"}};
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(lines[4 + i].label, boxes[i].first);
    EXPECT_EQ(lines[4 + i].oneIn, boxes[i].second);
  }
  EXPECT_EQ(digitsOf(lines[4].ways + lines[5].ways + lines[6].ways), "10");
}

TEST_F(OddsTest, TheTableNamesTheGameAndAlignsItsColumns) {
  write("GAMES.TXT", "EUROMILLIONS 5/50+2/12\n");
  const CommandResult table = runOrvello({"odds", "--game", "EUROMILLIONS"});
  EXPECT_EQ(table.status, 0);
  const std::vector<std::string> rows = linesOf(table.out);
  ASSERT_EQ(rows.size(), 2U + 18U + 1U);
  EXPECT_EQ(rows[0], "EUROMILLIONS 5/50+2/12: 139,838,160 possible draws");
  EXPECT_EQ(rows.back(), "prizes: unknown (GAMES.TXT gives no prizes line for EUROMILLIONS)");
  EXPECT_EQ(rows[1].substr(0, 4), "line");
  EXPECT_EQ(rows[2], "5+2            1  1 in  139,838,160");
  EXPECT_EQ(rows[4], "5+0           45  1 in 3,107,514.67");
  for (std::size_t i = 2; i + 1 < rows.size(); ++i) EXPECT_EQ(rows[i].size(), rows[2].size()) << rows[i];
  // The game as one word, or given whole, is the same game.
  EXPECT_EQ(runOrvello({"odds", "EUROMILLIONS"}).out, table.out);
  EXPECT_EQ(runOrvello({"odds", "--game", "EUROMILLIONS:5/50+2/12"}).out, table.out);
}

TEST_F(OddsTest, AGameItCannotFindIsOneLine) {
  write("SETUP", kLottoSetup);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"odds", "--game", "NOSUCH"}, {"odds", "--game", "X:6/100"},
        {"odds", "ONE", "--game", "TWO"}}) {
    const CommandResult result = runOrvello(arguments);
    EXPECT_NE(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(linesOf(result.err).size(), 1U) << result.err;
    EXPECT_TRUE(result.err.starts_with("orvello odds: ")) << result.err;
  }
}

}  // namespace
}  // namespace orvello::testing
