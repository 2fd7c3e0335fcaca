/*
 * Checks the odds, prize lookup and average return of the prizes module against figures the tests
 * work out for themselves. Small games are enumerated draw by draw and large ones counted with
 * binomial coefficients. A game starts as text, goes through the games parser in withPrizes, and
 * operatorOdds then turns it into groups of labelled lines whose ways are compared label by label.
 * Counts are kept in 128-bit integers and turned into BigUnsigned by big, so comparisons of ways
 * are exact.
 */
#include "picks/prizes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

#include "games/games_file.h"
#include "picks/odds.h"

namespace orvello {
namespace {

// Builds the text of a one-game list and parses it. The game's name is whatever stands before the
// first space of line, repeated in front of each further line: "BONUS 5/14+1" gives a second line
// starting "BONUS prizes:". The multiplier line is written only when one is passed, and front()
// needs the parser to have found a game.
GameModel withPrizes(const std::string& line, const std::string& prizes, const std::string& multiplier = "") {
  std::string text = line + "\n" + line.substr(0, line.find(' ')) + " prizes: " + prizes + "\n";
  if (!multiplier.empty()) text += line.substr(0, line.find(' ')) + " multiplier: " + multiplier + "\n";
  return GamesList::parse(text).games().front().game;
}

using Wide = unsigned __int128;
// Binomial coefficient, 0 when k is outside 0..n so that impossible matches drop out of a product.
// The division leaves no remainder because after step i the result is itself C(n-k+i, i):
// choose(5, 2) goes 1 * 4 / 1 = 4, then 4 * 5 / 2 = 10. Multiplying before dividing is what keeps
// this true.
Wide choose(int n, int k) {
  if (k < 0 || k > n) return 0;
  Wide result = 1;
  for (int i = 1; i <= k; ++i) result = result * static_cast<Wide>(n - k + i) / static_cast<Wide>(i);
  return result;
}
// Joins the two 64-bit halves as high * 2^64 + low. 2^64 does not fit the 64-bit constructor
// argument, so it is made as UINT64_MAX + 1 in BigUnsigned arithmetic.
BigUnsigned big(Wide value) {
  return BigUnsigned(static_cast<std::uint64_t>(value >> 64)) * (BigUnsigned(UINT64_MAX) + BigUnsigned(1)) +
         BigUnsigned(static_cast<std::uint64_t>(value));
}

// Every subset of `size` of lowest..highest, handed to visit.
template <class Visit>
void eachDraw(int lowest, int highest, int size, Visit visit) {
  // Starts at the smallest draw and goes on in lexicographic order. The range must hold at least
  // size numbers, or the first draw would already run past highest.
  std::vector<int> draw(static_cast<std::size_t>(size));
  std::iota(draw.begin(), draw.end(), lowest);
  for (;;) {
    visit(draw);
    // Looks from the right for a place that can still grow, each place having to leave room for
    // the larger numbers after it. In 1..5 with size 2, {1, 5} has its last place full, so the
    // first becomes 2 and the rest follow on: {2, 3}. When no place can grow, the last draw has
    // been visited.
    int i = size - 1;
    while (i >= 0 && draw[static_cast<std::size_t>(i)] == highest - (size - 1 - i)) --i;
    if (i < 0) return;
    ++draw[static_cast<std::size_t>(i)];
    for (int j = i + 1; j < size; ++j) draw[static_cast<std::size_t>(j)] = draw[static_cast<std::size_t>(j - 1)] + 1;
  }
}

// Adds one for each number of a found in b. The order of either list does not matter, but a number
// repeated in a would count each time.
int common(const std::vector<int>& a, const std::vector<int>& b) {
  int count = 0;
  for (int n : a) count += std::find(b.begin(), b.end(), n) != b.end();
  return count;
}

// A label occurring twice would keep only the later line's ways.
std::map<std::string, BigUnsigned> waysByLabel(const OperatorGroup& group) {
  std::map<std::string, BigUnsigned> ways;
  for (const OperatorLine& line : group.lines) ways[line.label] = line.ways;
  return ways;
}

// A small two-pool game, every draw tried against one ticket: each line's
// ways and its prize as the test finds them.
TEST(Prizes, ATwoPoolGamesLinesAreEveryDrawCountedByTheTest) {
  const GameModel game = withPrizes("SMALL 4/15+2/5", "4+2 jackpot, 4+1 500, 4+0 50, 3+2 20, 3+1 5, 2+2 3, 0+2 1.50");
  // One fixed ticket is enough: with all draws tried, any other choice of numbers would give the
  // same counts.
  const std::vector<int> first{1, 2, 3, 4}, second{1, 2};
  std::map<std::string, Wide> counted;
  Wide total = 0;
  eachDraw(1, 15, 4, [&](const std::vector<int>& a) {
    eachDraw(1, 5, 2, [&](const std::vector<int>& b) {
      // The label is spelled as the module spells it, main matches first, so that the maps can be
      // compared by key.
      ++counted[std::to_string(common(first, a)) + "+" + std::to_string(common(second, b))];
      ++total;
    });
  });
  const std::vector<OperatorGroup> groups = operatorOdds(game);
  ASSERT_EQ(groups.size(), 1U);
  EXPECT_EQ(groups[0].total, big(total));
  const auto ways = waysByLabel(groups[0]);
  // Equal sizes, with every counted label found below, mean the two sets of labels are the same.
  // That takes in the combinations that win nothing: 5 main counts times 3 second-pool counts make
  // 15 labels.
  EXPECT_EQ(ways.size(), counted.size());
  Wide prizeWays = 0;
  for (const auto& [label, count] : counted) {
    ASSERT_TRUE(ways.contains(label)) << label;
    EXPECT_EQ(ways.at(label), big(count)) << label;
  }
  for (const OperatorLine& line : groups[0].lines) {
    // The labels from the prizes text above. A line outside them must still be listed, but with a
    // null prize.
    const bool pays = line.label == "4+2" || line.label == "4+1" || line.label == "4+0" || line.label == "3+2" ||
                      line.label == "3+1" || line.label == "2+2" || line.label == "0+2";
    EXPECT_EQ(line.prize != nullptr, pays) << line.label;
    if (pays) prizeWays += counted[line.label];
  }
  EXPECT_EQ(groups[0].prizeWays, big(prizeWays));
  // The average return at a jackpot of 10,000, the test's own sum in cents.
  const Wide cents = counted["4+2"] * 1000000 + counted["4+1"] * 50000 + counted["4+0"] * 5000 + counted["3+2"] * 2000 +
                     counted["3+1"] * 500 + counted["2+2"] * 300 + counted["0+2"] * 150;
  const AverageReturn average = averageReturn(game, groups[0], 1000000, 1, std::nullopt);
  // Two fractions compared by cross-multiplying, so it does not matter whether the module reduces
  // its own.
  EXPECT_EQ(average.numerator * big(total), big(cents) * average.denominator);
  EXPECT_EQ(average.leftOut, (std::vector<std::string>{"a jackpot shared with other winners", "taxes"}));
  // Split two ways, less 25%: the jackpot halved, every prize three quarters.
  const AverageReturn split = averageReturn(game, groups[0], 1000000, 2, 2500);
  // The jackpot's part is taken out and put back at half, then everything is tripled. The matching
  // division by 4 is on the other side of the check, as total * 4, so no cent is rounded.
  const Wide splitCents = (cents - counted["4+2"] * 1000000 + counted["4+2"] * 500000) * 3;
  EXPECT_EQ(split.numerator * big(total * 4), big(splitCents) * split.denominator);
  // With winners and tax both given, neither is reported as left out any more.
  EXPECT_TRUE(split.leftOut.empty());
}

// A small one-pool game with a bonus number that counts for 4+bonus only,
// every draw and bonus number tried.
TEST(Prizes, TheBonusCountsOnlyWithTheMatchTheTableNames) {
  const GameModel game = withPrizes("BONUS 5/14+1", "5 jackpot, 4+bonus 1000, 4 100, 3 10, 2 share 2, 1 share");
  const std::vector<int> ticket{1, 2, 3, 4, 5};
  std::map<std::string, Wide> counted;
  Wide total = 0;
  eachDraw(1, 14, 5, [&](const std::vector<int>& draw) {
    for (int bonus = 1; bonus <= 14; ++bonus) {
      // The bonus comes from the 9 numbers not drawn, so the total is C(14,5) * 9 = 18018
      // outcomes.
      if (std::find(draw.begin(), draw.end(), bonus) != draw.end()) continue;
      const int k = common(ticket, draw);
      const bool hasBonus = std::find(ticket.begin(), ticket.end(), bonus) != ticket.end();
      // A bonus hit beside any other match count falls under the plain label, since the table
      // names the bonus only with 4.
      ++counted[std::to_string(k) + (k == 4 && hasBonus ? "+bonus" : "")];
      ++total;
    }
  });
  const std::vector<OperatorGroup> groups = operatorOdds(game);
  EXPECT_EQ(groups[0].total, big(total));
  const auto ways = waysByLabel(groups[0]);
  ASSERT_EQ(ways.size(), counted.size());
  for (const auto& [label, count] : counted) EXPECT_EQ(ways.at(label), big(count)) << label;
  EXPECT_EQ(prizeOf(game, {4}, true, 0)->label, "4+bonus");
  EXPECT_EQ(prizeOf(game, {4}, false, 0)->label, "4");
  EXPECT_EQ(prizeOf(game, {3}, true, 0)->label, "3");  // the bonus does not count with 3
  EXPECT_EQ(prizeOf(game, {0}, true, 0), nullptr);
  const AverageReturn average = averageReturn(game, groups[0], 5000000, 1, std::nullopt);
  // The share of 1 has no amount: left out; the share of 2 counts as stated.
  const Wide cents = counted["5"] * 5000000 + counted["4+bonus"] * 100000 + counted["4"] * 10000 + counted["3"] * 1000 +
                     counted["2"] * 200;
  EXPECT_EQ(average.numerator * big(total), big(cents) * average.denominator);
  EXPECT_NE(std::find(average.leftOut.begin(), average.leftOut.end(), "the shares without an amount"), average.leftOut.end());
}

// The published games: each line's ways by the operator's own formula,
// computed here, and the figures players know.
TEST(Prizes, PowerballEuroMillionsAndUkLottoAsTheirOperatorsCountThem) {
  struct Case {
    std::string line, prizes;
    std::string anyPrize;
  };
  const std::vector<Case> cases{
      {"POWERBALL 5/69+1/26", "5+1 jackpot, 5+0 1000000, 4+1 50000, 4+0 100, 3+1 100, 3+0 7, 2+1 7, 1+1 4, 0+1 4", "1 in 24.87"},
      {"EUROMILLIONS 5/50+2/12",
       "5+2 jackpot, 5+1 share, 5+0 share, 4+2 share, 4+1 share, 3+2 share, 4+0 share, 2+2 share, 3+1 share, 3+0 share, "
       "1+2 share, 2+1 share, 2+0 share",
       "1 in 12.97"},
      {"UKLOTTO 6/59+1", "6 jackpot, 5+bonus 1000000, 5 1750, 4 140, 3 30, 2 2", "1 in 9.23"},
  };
  for (const Case& c : cases) {
    const GameModel game = withPrizes(c.line, c.prizes);
    const std::vector<OperatorGroup> groups = operatorOdds(game);
    ASSERT_EQ(groups.size(), 1U);
    const OperatorGroup& group = groups[0];
    Wide prizeWays = 0, sum = 0;
    for (const OperatorLine& line : group.lines) {
      Wide ways = 0;
      if (game.pools.size() == 2) {
        const NumberPool &a = game.pools[0], &b = game.pools[1];
        // Reads the digits of a label such as "4+1" at places 0 and 2, which works only while both
        // match counts are single digits.
        const int i = line.label[0] - '0', j = line.label[2] - '0';
        // Matched numbers come from those drawn, the others from those not drawn, in each pool.
        // Powerball's 4+1 is C(5,4) * C(64,1) * C(1,1) * C(25,0) = 320.
        ways = choose(a.drawn, i) * choose(a.size() - a.drawn, a.drawn - i) * choose(b.drawn, j) *
               choose(b.size() - b.drawn, b.drawn - j);
      } else {
        // 6 of 59, the bonus of the 53 left: a ticket of k drawn numbers
        // holds the bonus in 6 - k of the 53.
        const int k = line.label[0] - '0';
        const Wide main = choose(6, k) * choose(53, 6 - k);
        // For 5 matches one ticket number is left among the 53, so 1 bonus ball makes 5+bonus and
        // 52 leave a plain 5. Other counts have no bonus line, so they take all 53.
        ways = line.label.ends_with("+bonus") ? main * static_cast<Wide>(6 - k)
               : k == 5                       ? main * static_cast<Wide>(53 - (6 - k))
                                              : main * 53;
      }
      EXPECT_EQ(line.ways, big(ways)) << c.line << " " << line.label;
      sum += ways;
      if (line.prize) prizeWays += ways;
    }
    // The lines must split up the whole set of outcomes: a missing or overlapping line would make
    // the sum differ from the total.
    EXPECT_EQ(group.total, big(sum));
    EXPECT_EQ(group.prizeWays, big(prizeWays));
    EXPECT_EQ(oneInText(group.total, group.prizeWays), c.anyPrize) << c.line;
  }
  // UK Lotto's match 4 counts the bonus in: 1 in 2,179.85, which its
  // operator gives as 1 in 2,180.
  const GameModel uk = withPrizes(cases[2].line, cases[2].prizes);
  const OperatorGroup ukGroup = operatorOdds(uk).front();
  const auto four = std::find_if(ukGroup.lines.begin(), ukGroup.lines.end(), [](const OperatorLine& l) { return l.label == "4"; });
  ASSERT_NE(four, ukGroup.lines.end());
  EXPECT_EQ(oneInText(ukGroup.total, four->ways), "1 in 2,179.85");
  EXPECT_EQ(decimalRatio(ukGroup.total, four->ways, 0), "2,180");
}

TEST(Prizes, KenoLinesAreOfEachTicketSizeAndDigitBetsOfTheirKind) {
  const GameModel keno = withPrizes("KENO 20/80 spots 1-10", "10 of 10 jackpot, 9 of 10 5000, 1 of 1 2");
  const std::vector<OperatorGroup> groups = operatorOdds(keno);
  ASSERT_EQ(groups.size(), 10U);
  EXPECT_EQ(groups[0].spots, 1);
  // Groups run by ticket size from 1 spot. With that spot drawn, the other 19 numbers come from
  // the remaining 79.
  EXPECT_EQ(groups[0].prizeWays, binomial(79, 19));  // the one spot drawn
  // The table has nothing for tickets of 5 spots, yet their group exists, with zero winning ways.
  EXPECT_TRUE(groups[4].prizeWays.isZero());
  EXPECT_EQ(prizeOf(keno, {9}, false, 10)->amount.cents, 500000);
  // The same 9 matches on a ticket of 9 spots pay nothing, because a prize belongs to its ticket
  // size too.
  EXPECT_EQ(prizeOf(keno, {9}, false, 9), nullptr);

  const GameModel digits = withPrizes("3-DIGIT 3/0-9 digits", "straight 500, 6-way box 80, 3-way box 160, front pair 50");
  const std::vector<int> ticket{1, 2, 3};
  // Three different digits can be ordered in 6 ways, so the box is 6-way and the 3-way line must
  // not pay.
  const auto prizes = digitPrizes(digits, digitBets(ticket, {1, 2, 3}), ticket);
  ASSERT_EQ(prizes.size(), 3U);
  EXPECT_EQ(prizes[0]->bet, "straight");
  EXPECT_EQ(prizes[1]->bet, "6-way box");
  EXPECT_EQ(prizes[2]->bet, "front pair");  // no back pair on the table
  // 1, 1, 2 has only 3 orders, which makes it a 3-way box. Drawn as 2, 1, 1 it misses the straight
  // and the front pair, leaving the box at 160, or 16000 cents.
  EXPECT_EQ(digitPrizes(digits, digitBets({1, 1, 2}, {2, 1, 1}), {1, 1, 2}).front()->amount.cents, 16000);
  EXPECT_THROW(operatorOdds(digits), std::invalid_argument);
}

}  // namespace
}  // namespace orvello
