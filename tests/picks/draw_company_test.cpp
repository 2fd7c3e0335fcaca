/*
 * Compares the pair and triple counts, gaps, sums and odd counts taken from a draw history with
 * the same figures worked out separately. Small pools of 13 or 14 numbers let the tests walk
 * through every combination, while the 80-number keno pool is held to binomial totals instead. The
 * combination and sum tests use seeded random histories, the gap test draws written out by hand.
 * In each draw group 0 holds the main numbers and group 1, where there is one, the bonus.
 * Histories run newest first, so a limit on the number of draws keeps the front of the list.
 */
#include "picks/draw_company.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "picks/play_filters.h"

namespace orvello {
namespace {

// One pool of 1..highest; the bonus is a count beside the pool, not a second pool.
GameModel lotto(int drawn, int highest, int bonus = 0) {
  GameModel game;
  game.name = "TEST";
  game.pools = {{drawn, 1, highest}};
  game.bonusDrawn = bonus;
  return game;
}

// Newest first: draws of `drawn` of 1..highest, and the bonus numbers.
std::vector<Draw> historyOf(const GameModel& game, int count, unsigned seed) {
  // The expected figures are recounted from whatever history comes out, so no test depends on the
  // exact order that shuffle gives for a seed.
  std::mt19937 random(seed);
  std::vector<Draw> draws;
  const NumberPool& pool = game.pools.front();
  for (int d = 0; d < count; ++d) {
    std::vector<int> all;
    for (int n = pool.lowest; n <= pool.highest; ++n) all.push_back(n);
    std::shuffle(all.begin(), all.end(), random);
    Draw draw;
    draw.groups.emplace_back(all.begin(), all.begin() + pool.drawn);
    // The bonus numbers are taken from the shuffled list just after the main ones, so they can't
    // repeat a main number. The pool must hold at least drawn + bonusDrawn numbers.
    if (game.bonusDrawn > 0) draw.groups.emplace_back(all.begin() + pool.drawn, all.begin() + pool.drawn + game.bonusDrawn);
    draws.push_back(draw);
  }
  return draws;
}

bool holds(const std::vector<int>& numbers, int n) { return std::find(numbers.begin(), numbers.end(), n) != numbers.end(); }

TEST(DrawCompany, PairsAndTriplesAreCountedAsTheTestCountsThem) {
  const GameModel game = lotto(5, 14, 1);
  const std::vector<Draw> draws = historyOf(game, 40, 5);
  for (int size : {2, 3}) {
    // Without a limit all 40 draws count; with 12, just the newest 12.
    for (std::optional<int> last : {std::optional<int>(), std::optional<int>(12)}) {
      const ComboCounts counts = countCombos(game, 0, draws, size, last);
      const std::size_t window = last ? 12 : 40;
      EXPECT_EQ(counts.draws, static_cast<int>(window));
      // Every combination of the pool, each draw asked whether it holds it
      // (the bonus number does not count).
      std::vector<ComboCount> expected;
      std::vector<std::vector<int>> never;
      for (int a = 1; a <= 14; ++a) {
        for (int b = a + 1; b <= 14; ++b) {
          // For pairs this loop runs exactly once, with c = 15, a number outside the pool that is
          // not added to the combination.
          for (int c = size == 3 ? b + 1 : 15; c <= (size == 3 ? 14 : 15); ++c) {
            std::vector<int> combination{a, b};
            if (size == 3) combination.push_back(c);
            int count = 0;
            for (std::size_t d = 0; d < window; ++d) {
              count += std::all_of(combination.begin(), combination.end(),
                                   [&](int n) { return holds(draws[d].groups[0], n); });
            }
            if (count > 0) {
              expected.push_back({combination, count});
            } else {
              never.push_back(combination);
            }
          }
        }
      }
      // The loops build the combinations in ascending order, and a stable sort keeps that order
      // among equal counts. The comparison below therefore fixes the order of ties as well as the
      // counts.
      std::stable_sort(expected.begin(), expected.end(), [](const ComboCount& x, const ComboCount& y) { return x.count > y.count; });
      ASSERT_EQ(counts.drawn.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(counts.drawn[i].numbers, expected[i].numbers);
        EXPECT_EQ(counts.drawn[i].count, expected[i].count);
      }
      // This is the whole number of possible combinations, drawn or not: 91 pairs or 364 triples
      // of 14 numbers.
      EXPECT_EQ(counts.combinations, binomial(14, size));
      // The min keeps resize from padding a shorter list with empty combinations.
      never.resize(std::min<std::size_t>(never.size(), 4));
      EXPECT_EQ(counts.neverDrawn(game.pools.front(), 4), never);
      // By chance: C(12, 3) of the C(14, 5) draws hold a given pair, so
      // the window's draws times 5*4 / (14*13).
      const std::uint64_t numerator = size == 2 ? 5 * 4 : 5 * 4 * 3, denominator = size == 2 ? 14 * 13 : 14 * 13 * 12;
      // Cross-multiplying compares the two fractions exactly, whether or not the expected one is
      // in lowest terms. For pairs over 40 draws it is 40 * 20 / 182, about 4.4 draws a pair.
      EXPECT_EQ(counts.expectedNumerator * BigUnsigned(denominator), BigUnsigned(window * numerator) * counts.expectedDenominator);
    }
  }
  // Six numbers are more than the five main numbers of a draw.
  EXPECT_THROW(countCombos(game, 0, draws, 6), std::invalid_argument);
}

TEST(DrawCompany, GapsAreTheRunsOfDrawsWithoutTheNumber) {
  const GameModel game = lotto(2, 5, 1);
  // Newest first; 5 never comes, 4 only as the bonus number.
  const std::vector<Draw> draws{
      {std::nullopt, {{1, 2}, {4}}}, {std::nullopt, {{1, 3}, {2}}}, {std::nullopt, {{2, 3}, {1}}},
      {std::nullopt, {{2, 3}, {1}}}, {std::nullopt, {{3, 2}, {1}}}, {std::nullopt, {{2, 1}, {3}}},
  };
  // Unlike the pair counts, gaps treat a bonus number as drawn. So 4, the newest draw's bonus, has
  // a current gap of 0 and a longest of 5 from the older draws. 5 never comes up, so it has no
  // current gap, and its longest is all 6 draws.
  const std::vector<NumberGap> gaps = numberGaps(game, 0, draws);
  ASSERT_EQ(gaps.size(), 5U);
  const std::vector<std::pair<std::optional<int>, int>> expected{{0, 0}, {0, 0}, {1, 1}, {0, 5}, {std::nullopt, 6}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(gaps[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(gaps[i].current, expected[i].first) << i;
    EXPECT_EQ(gaps[i].longest, expected[i].second) << i;
  }
  // The newest two only: 3 has its current gap of 1 as its longest.
  EXPECT_EQ(numberGaps(game, 0, draws, 2)[4].longest, 2);
  EXPECT_EQ(numberGaps(game, 0, draws, 2)[2].longest, 1);
}

TEST(DrawCompany, SumsAndOddCountsBesideEveryDrawOfTheGameCountedOneByOne) {
  const GameModel game = lotto(4, 13);
  const std::vector<Draw> draws = historyOf(game, 25, 9);
  const SumsAndOdds figures = sumsAndOdds(game, draws);
  // Every draw of 4 of 1..13, by sum and odd count.
  std::vector<BigUnsigned> sums(46 - 10 + 1), odds(5);  // 1+2+3+4 to 10+11+12+13
  // Keeping a < b < c < d visits each of the 715 draws once, whatever order its numbers might come
  // in.
  for (int a = 1; a <= 13; ++a)
    for (int b = a + 1; b <= 13; ++b)
      for (int c = b + 1; c <= 13; ++c)
        for (int d = c + 1; d <= 13; ++d) {
          // Index 0 stands for the lowest sum, 10, so a sum of 25 is at index 15.
          sums[static_cast<std::size_t>(a + b + c + d - 10)] += BigUnsigned(1);
          odds[static_cast<std::size_t>(a % 2 + b % 2 + c % 2 + d % 2)] += BigUnsigned(1);
        }
  EXPECT_EQ(figures.sums.lowest, 10);
  EXPECT_EQ(figures.sums.ways, sums);
  EXPECT_EQ(figures.odds.ways, odds);
  EXPECT_EQ(figures.all, binomial(13, 4));
  // Sized like the ways, so a sum that no draw had must still appear as a zero.
  std::vector<long long> drawnSums(sums.size()), drawnOdds(5);
  for (const Draw& draw : draws) {
    int sum = 0, odd = 0;
    for (int n : draw.groups[0]) {
      sum += n;
      odd += n % 2;
    }
    ++drawnSums[static_cast<std::size_t>(sum - 10)];
    ++drawnOdds[static_cast<std::size_t>(odd)];
  }
  EXPECT_EQ(figures.sums.drawn, drawnSums);
  EXPECT_EQ(figures.odds.drawn, drawnOdds);
  EXPECT_EQ(figures.draws, 25);
  // The filters' counting agrees on a range of sums.
  PlayFilters filters;
  // Both ends count, which is why the loop below runs through 25.
  filters.sum = InclusiveRange{20, 25};
  BigUnsigned inRange;
  for (int s = 20; s <= 25; ++s) inRange += sums[static_cast<std::size_t>(s - 10)];
  EXPECT_EQ(countPassingPlays({1, 13, 4}, filters), inRange);

  GameModel digits;
  digits.style = GameStyle::Digits;
  digits.pools = {{3, 0, 9}};
  // The digit style is refused even with an empty history.
  EXPECT_THROW(sumsAndOdds(digits, {}), std::invalid_argument);
}

TEST(DrawCompany, AKenoDrawsSumsAddUpToEveryDraw) {
  GameModel keno = lotto(20, 80);
  keno.style = GameStyle::Keno;
  // The ways depend on the game alone, so no draws are needed here.
  const SumsAndOdds figures = sumsAndOdds(keno, {});
  BigUnsigned sums, odds;
  for (const BigUnsigned& ways : figures.sums.ways) sums += ways;
  for (const BigUnsigned& ways : figures.odds.ways) odds += ways;
  EXPECT_EQ(sums, binomial(80, 20));
  EXPECT_EQ(odds, binomial(80, 20));
  // The lowest sum is 1 + ... + 20 = 210 and the highest 61 + ... + 80 = 1410, with one entry for
  // each sum between them, both ends included.
  EXPECT_EQ(figures.sums.ways.size(), static_cast<std::size_t>(1410 - 210 + 1));
  // Ten odd of forty odd numbers, ten even of forty: C(40, 10)^2.
  EXPECT_EQ(figures.odds.ways[10], binomial(40, 10) * binomial(40, 10));
}

}  // namespace
}  // namespace orvello
