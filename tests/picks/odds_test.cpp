#include "picks/odds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvello::testing {
namespace {

struct Line {
  std::string label;
  std::string ways;
  std::string oneIn;
};

struct GameCase {
  const char* what;
  std::vector<TicketPool> pools;
  std::string total;
  std::vector<Line> lines;  // the game's lines in order, or its first ones
};

// Worked out by hand: a line's ways are C(picked, k) C(size - picked, drawn - k)
// for each pool, multiplied; the probabilities are the operators' published
// ones.
const std::vector<GameCase>& gameCases() {
  static const std::vector<GameCase> cases = {
      {"6/49",
       {{.lowest = 1, .highest = 49, .drawn = 6, .picked = 6}},
       "13983816",
       {{"6", "1", "1 in 13,983,816"},
        {"5", "258", "1 in 54,200.84"},             // 6 * 43
        {"4", "13545", "1 in 1,032.40"},            // 15 * 903
        {"3", "246820", "1 in 56.66"},              // 20 * 12341
        {"2", "1851150", "1 in 7.55"},              // 15 * 123410
        {"1", "5775588", "1 in 2.42"},              // 6 * 962598
        {"0", "6096454", "1 in 2.29"}}},            // C(43, 6)
      {"5/69 + 1/26",
       {{.lowest = 1, .highest = 69, .drawn = 5, .picked = 5}, {.lowest = 1, .highest = 26, .drawn = 1, .picked = 1}},
       "292201338",                                 // C(69, 5) * 26 = 11238513 * 26
       {{"5+1", "1", "1 in 292,201,338"},
        {"5+0", "25", "1 in 11,688,053.52"},
        {"4+1", "320", "1 in 913,129.18"},          // 5 * 64
        {"4+0", "8000", "1 in 36,525.17"},          // 320 * 25
        {"3+1", "20160", "1 in 14,494.11"},         // 10 * 2016
        {"3+0", "504000", "1 in 579.76"},
        {"2+1", "416640", "1 in 701.33"},           // 10 * 41664
        {"2+0", "10416000", "1 in 28.05"},
        {"1+1", "3176880", "1 in 91.98"},           // 5 * 635376
        {"1+0", "79422000", "1 in 3.68"},
        {"0+1", "7624512", "1 in 38.32"},           // C(64, 5)
        {"0+0", "190612800", "1 in 1.53"}}},
      {"keno, 10 spots of 20 drawn from 80",
       {{.lowest = 1, .highest = 80, .drawn = 20, .picked = 10}},
       "3535316142212174320",                       // C(80, 20)
       {{"10 of 10", "396704524216", "1 in 8,911,711.18"},  // C(70, 10)
        {"9 of 10", "21638428593600", "1 in 163,381.37"},   // 10 * C(70, 11)
        {"8 of 10", "478750232633400", "1 in 7,384.47"},
        {"7 of 10", "5695900203638400", "1 in 620.68"},
        {"6 of 10", "40583288950923600", "1 in 87.11"},
        {"5 of 10", "181813134500137728", "1 in 19.44"}}},
      // Without a ticket's worth of numbers outside it, 0 cannot be matched.
      {"3 of 1..5",
       {{.lowest = 1, .highest = 5, .drawn = 3, .picked = 3}},
       "10",
       {{"3", "1", "1 in 10"}, {"2", "6", "1 in 1.67"}, {"1", "3", "1 in 3.33"}}},
      // Digits from 0: one draw of one digit, a ticket of two.
      {"2 of 0..9, one drawn",
       {{.lowest = 0, .highest = 9, .drawn = 1, .picked = 2}},
       "10",
       {{"1 of 2", "2", "1 in 5"}, {"0 of 2", "8", "1 in 1.25"}}},
  };
  return cases;
}

TEST(GameOddsTest, LinesMatchTheCountsWorkedOutByHand) {
  for (const GameCase& c : gameCases()) {
    const GameOdds odds = gameOdds(c.pools);
    EXPECT_EQ(odds.total.toString(), c.total) << c.what;
    ASSERT_GE(odds.lines.size(), c.lines.size()) << c.what;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const PrizeLine& line = odds.lines[i];
      EXPECT_EQ(line.label, c.lines[i].label) << c.what << ", line " << i;
      EXPECT_EQ(line.ways.toString(), c.lines[i].ways) << c.what << ", line " << line.label;
      EXPECT_EQ(oneInText(odds.total, line.ways), c.lines[i].oneIn) << c.what << ", line " << line.label;
    }
  }
}

TEST(GameOddsTest, EveryDrawFallsOnExactlyOneLine) {
  std::vector<std::vector<TicketPool>> games;
  for (const GameCase& c : gameCases()) games.push_back(c.pools);
  games.push_back({{.lowest = 1, .highest = 80, .drawn = 20, .picked = 1}});
  games.push_back({{.lowest = 1, .highest = 50, .drawn = 5, .picked = 5}, {.lowest = 1, .highest = 12, .drawn = 2, .picked = 2}});
  // Far past 64 bits: two keno draws at once.
  games.push_back({{.lowest = 1, .highest = 80, .drawn = 20, .picked = 10}, {.lowest = 1, .highest = 80, .drawn = 20, .picked = 10}});
  for (const auto& pools : games) {
    const GameOdds odds = gameOdds(pools);
    BigUnsigned sum;
    // A pool matches from what the draw must take of the ticket to all it can.
    std::size_t lines = 1;
    for (const TicketPool& pool : pools) {
      const int size = pool.highest - pool.lowest + 1;
      const int fewest = std::max(0, pool.drawn - (size - pool.picked));
      lines *= static_cast<std::size_t>(std::min(pool.picked, pool.drawn) - fewest + 1);
    }
    for (const PrizeLine& line : odds.lines) {
      EXPECT_FALSE(line.ways.isZero()) << line.label;
      sum += line.ways;
    }
    EXPECT_EQ(sum, odds.total) << odds.lines.front().label;
    EXPECT_EQ(odds.lines.size(), lines) << odds.lines.front().label;
  }
  const GameOdds twoKeno = gameOdds(games.back());
  EXPECT_EQ(twoKeno.total, binomial(80, 20) * binomial(80, 20));
  EXPECT_EQ(twoKeno.lines.front().label, "10+10");
  EXPECT_EQ(twoKeno.lines.back().label, "0+0");
}

TEST(GameOddsTest, RefusesPoolsThatDoNotFit) {
  const std::vector<std::vector<TicketPool>> bad = {
      {},
      {{.lowest = 1, .highest = 0, .drawn = 1, .picked = 1}},
      {{.lowest = 1, .highest = 49, .drawn = 50, .picked = 6}},
      {{.lowest = 1, .highest = 49, .drawn = 0, .picked = 6}},
      {{.lowest = 1, .highest = 49, .drawn = 6, .picked = 0}},
      {{.lowest = 1, .highest = 49, .drawn = 6, .picked = 6}, {.lowest = 1, .highest = 26, .drawn = 1, .picked = 27}},
      {{.lowest = 0, .highest = 2'000'000'000, .drawn = 6, .picked = 6}},
  };
  for (const auto& pools : bad) EXPECT_THROW(gameOdds(pools), std::invalid_argument) << pools.size();
  EXPECT_THROW(oneInText(BigUnsigned(10), BigUnsigned()), std::domain_error);
}

}  // namespace
}  // namespace orvello::testing
