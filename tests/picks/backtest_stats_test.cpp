#include "picks/backtest_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvello::testing {
namespace {

const TicketPool kLotto{.lowest = 1, .highest = 49, .drawn = 6, .picked = 6};

TEST(BacktestStatsTest, RandomPlaysMatchAsTheHypergeometricFormulasSay) {
  struct Case {
    const char* what;
    std::vector<TicketPool> pools;
    std::string mean;      // sum over pools of picked * drawn / size
    std::string variance;  // sum of picked p (1 - p) (size - picked) / (size - 1), p = drawn / size
  };
  const std::vector<Case> cases = {
      {"6/49", {kLotto}, "36/49", "5547/9604"},  // 6 * 6 * 43 * 43 / (49 * 49 * 48)
      {"keno, 10 spots", {{.lowest = 1, .highest = 80, .drawn = 20, .picked = 10}}, "5/2", "525/316"},
      {"5/69 + 1/26",
       {{.lowest = 1, .highest = 69, .drawn = 5, .picked = 5}, {.lowest = 1, .highest = 26, .drawn = 1, .picked = 1}},
       "719/1794", "19329025/54713412"},
      {"every number drawn", {{.lowest = 1, .highest = 3, .drawn = 3, .picked = 2}}, "2", "0"},
  };
  for (const Case& c : cases) {
    const RandomMatches random = randomMatches(c.pools);
    EXPECT_EQ(random.mean.text(), c.mean) << c.what;
    EXPECT_EQ(random.variance.text(), c.variance) << c.what;
    EXPECT_EQ(std::accumulate(random.ways.begin(), random.ways.end(), BigUnsigned()), random.total) << c.what;
  }
  const RandomMatches lotto = randomMatches({kLotto});
  ASSERT_EQ(lotto.ways.size(), 7U);
  EXPECT_EQ(lotto.ways[3], BigUnsigned(246'820));
}

TEST(BacktestStatsTest, FairMomentsAreThoseOverEveryDraw) {
  // Every draw of 3 of 1..7 beside 1 of 1..3, each as likely.
  const std::vector<TicketPool> pools = {{.lowest = 1, .highest = 7, .drawn = 3, .picked = 3},
                                       {.lowest = 1, .highest = 3, .drawn = 1, .picked = 1}};
  const std::vector<PooledPlay> plays = {{{1, 2, 3}, {1}}, {{2, 3, 4}, {1}}, {{5, 6, 7}, {3}}, {{1, 2, 3}, {2}}};
  std::vector<double> totals;
  for (int a = 1; a <= 7; ++a) {
    for (int b = a + 1; b <= 7; ++b) {
      for (int c = b + 1; c <= 7; ++c) {
        for (int extra = 1; extra <= 3; ++extra) {
          double matches = 0;
          for (const PooledPlay& play : plays) {
            for (int n : play[0]) matches += n == a || n == b || n == c ? 1 : 0;
            matches += play[1][0] == extra ? 1 : 0;
          }
          totals.push_back(matches);
        }
      }
    }
  }
  const double draws = static_cast<double>(totals.size());
  const double mean = std::accumulate(totals.begin(), totals.end(), 0.0) / draws;
  double second = 0, third = 0;
  for (double t : totals) {
    second += (t - mean) * (t - mean) / draws;
    third += (t - mean) * (t - mean) * (t - mean) / draws;
  }
  const FairMoments moments = fairMoments(pools, plays);
  EXPECT_NEAR(moments.mean, mean, 1e-12);
  EXPECT_NEAR(moments.variance, second, 1e-12);
  EXPECT_NEAR(moments.thirdCumulant, third, 1e-12);
  EXPECT_GT(std::abs(third), 0.01);
  // One play alone: the mean and variance of one random play's matches.
  const FairMoments one = fairMoments({kLotto}, {{{1, 2, 3, 4, 5, 6}}});
  EXPECT_NEAR(one.mean, 36.0 / 49.0, 1e-12);
  EXPECT_NEAR(one.variance, 5547.0 / 9604.0, 1e-12);
  EXPECT_THROW(fairMoments({kLotto}, {{{1, 2, 3, 4, 5, 50}}}), std::invalid_argument);
  EXPECT_THROW(fairMoments({kLotto}, {{{1, 2, 3, 4, 5, 5}}}), std::invalid_argument);
}

TEST(BacktestStatsTest, HolmStepsDownUntilAPValueIsTooLarge) {
  // 0.005 <= 0.05/4 and 0.01 <= 0.05/3 are rejected; 0.03 > 0.05/2 stops.
  EXPECT_EQ(holmRejections({0.01, 0.04, 0.03, 0.005}, 0.05), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(holmRejections({0.2, 0.001}, 0.01), (std::vector<bool>{false, true}));
  EXPECT_EQ(holmRejections({0.011, 0.02}, 0.01), (std::vector<bool>{false, false}));
}

TEST(BacktestStatsTest, StudentTQuantilesAreThoseOfThePublishedTables) {
  const struct {
    double p;
    int degrees;
    double t;
  } cases[] = {{0.975, 1, 12.706}, {0.975, 2, 4.303}, {0.975, 5, 2.571}, {0.975, 10, 2.228},
               {0.975, 30, 2.042}, {0.975, 100, 1.984}, {0.995, 20, 2.845}, {0.025, 10, -2.228}};
  for (const auto& c : cases) EXPECT_NEAR(studentTQuantile(c.p, c.degrees), c.t, 0.0006) << c.degrees;
}

TEST(BacktestStatsTest, ReportsWorkedOutByHand) {
  // Two of 1..4: 1 draw gives 2 matches, 4 give 1, 1 gives 0; the mean is 1.
  const RandomMatches random = randomMatches({{.lowest = 1, .highest = 4, .drawn = 2, .picked = 2}});
  const FairMoments fair{.mean = 2, .variance = 0.5, .thirdCumulant = 0.25};
  const MethodSample sample{.name = "hot", .matches = {{2, 2}, {1, 1}, {2, 0}}, .fair = {fair, fair, fair}};
  const auto reports = backtestReports(random, {sample}, 0.05);
  ASSERT_EQ(reports.size(), 1U);
  const MethodReport& report = reports[0];
  EXPECT_EQ(report.name, "hot");
  EXPECT_EQ(report.distribution, (std::vector<std::uint64_t>{1, 2, 3}));
  EXPECT_EQ(report.plays, 6U);
  // Draw means 2, 1, 1: mean 4/3, their standard deviation 1/sqrt(3), so a
  // standard error of 1/3 and t(0.975, 2) = 4.303.
  EXPECT_DOUBLE_EQ(report.mean, 4.0 / 3.0);
  EXPECT_NEAR(report.low, 4.0 / 3.0 - 4.3027 / 3, 1e-4);
  EXPECT_NEAR(report.high, 4.0 / 3.0 + 4.3027 / 3, 1e-4);
  // 8 matches where 6 were expected, with a variance of 1.5: the tail
  // above 7.5, 1.2247 standard deviations, of 0.11033, and 0.00642 more for
  // a skew of 0.75 / 1.5^1.5.
  EXPECT_NEAR(report.z, 2 / std::sqrt(1.5), 1e-12);
  EXPECT_NEAR(report.pValue, 0.11675, 1e-5);
  EXPECT_FALSE(report.betterThanRandom);
  EXPECT_EQ(report.draws, 3U);
  // Found nine times in ten at 5%: a shift of 1.6449 + 1.2816 standard
  // deviations of the total, sqrt(1.5), over 6 plays of mean 1.
  EXPECT_NEAR(report.detectableShare, (1.644854 + 1.281552) * std::sqrt(1.5) / 6, 1e-5);

  EXPECT_THROW(backtestReports(random, {{.name = "one draw", .matches = {{1}}, .fair = {fair}}}),
               std::invalid_argument);
  EXPECT_THROW(backtestReports(random, {{.name = "3 of 2", .matches = {{1}, {3}}, .fair = {fair, fair}}}),
               std::invalid_argument);
  EXPECT_THROW(backtestReports(random, {{.name = "no plays", .matches = {{1}, {}}, .fair = {fair, fair}}}),
               std::invalid_argument);
  EXPECT_THROW(backtestReports(random, {{.name = "moments", .matches = {{1}, {1}}, .fair = {fair}}}),
               std::invalid_argument);
}

TEST(BacktestStatsTest, NormalQuantilesAsTabled) {
  for (const auto& [p, z] : std::vector<std::pair<double, double>>{
           {0.5, 0}, {0.9, 1.281552}, {0.95, 1.644854}, {0.995, 2.575829}, {0.025, -1.959964}}) {
    EXPECT_NEAR(normalQuantile(p), z, 1e-6) << p;
  }
  EXPECT_THROW(normalQuantile(1), std::invalid_argument);
}

// The control is reported as the others are but is never a claim, however
// well it does; the claims are the others', corrected for their number.
TEST(BacktestStatsTest, TheControlIsNoClaimAndTheEffectsShrinkWithMoreDraws) {
  const RandomMatches random = randomMatches({{.lowest = 1, .highest = 4, .drawn = 2, .picked = 2}});
  const FairMoments fair{.mean = 2, .variance = 0.5, .thirdCumulant = 0};
  const auto sample = [&](std::size_t draws, int matches, bool control) {
    return MethodSample{.name = control ? "random" : "hot",
                        .matches = std::vector<std::vector<int>>(draws, {matches, matches}),
                        .fair = std::vector<FairMoments>(draws, fair),
                        .control = control};
  };
  const auto reports = backtestReports(random, {sample(40, 2, true), sample(40, 2, false), sample(160, 1, false)});
  ASSERT_EQ(reports.size(), 3U);
  EXPECT_TRUE(reports[0].control);
  EXPECT_LT(reports[0].pValue, 1e-6);
  EXPECT_FALSE(reports[0].betterThanRandom);
  EXPECT_EQ(reports[0].detectableShare, 0);
  EXPECT_TRUE(reports[1].betterThanRandom);
  EXPECT_FALSE(reports[2].betterThanRandom);
  // Two claims at 1%: the first step at 0.5%.
  const double shifts = normalQuantile(0.995) + normalQuantile(0.9);
  EXPECT_NEAR(reports[1].detectableShare, shifts * std::sqrt(40 * 0.5) / 80, 1e-9);
  // Four times the draws, half the effect.
  EXPECT_NEAR(reports[2].detectableShare, reports[1].detectableShare / 2, 1e-9);
  EXPECT_EQ(reports[2].draws, 160U);
}

// A backtest of 6/49 as the command runs one: for each of the last draws,
// random plays and plays of 6 of the 12 hottest or coolest numbers of the
// draws before it.
class SimulatedBacktest {
 public:
  // weight[n]: how much more often than the others n comes up.
  SimulatedBacktest(unsigned seed, std::vector<double> weight) : rng_(seed), weight_(std::move(weight)) {}

  std::vector<MethodReport> run(int earlierDraws, int testedDraws, int plays) {
    std::vector<std::vector<int>> history;
    for (int d = 0; d < earlierDraws; ++d) history.push_back(draw());
    std::vector<MethodSample> samples = {{.name = "random", .matches = {}, .fair = {}, .control = true},
                                         {.name = "hot", .matches = {}, .fair = {}},
                                         {.name = "cool", .matches = {}, .fair = {}}};
    for (int d = 0; d < testedDraws; ++d) {
      const std::vector<int> byCount = numbersByCount(history);
      const std::vector<int> all(byCount.begin(), byCount.end());
      const std::vector<int> hot(byCount.end() - 12, byCount.end());
      const std::vector<int> cool(byCount.begin(), byCount.begin() + 12);
      const std::vector<int> winning = draw();
      const std::vector<int>* from[] = {&all, &hot, &cool};
      for (std::size_t m = 0; m < samples.size(); ++m) {
        std::vector<PooledPlay> made;
        std::vector<int> matches;
        for (int p = 0; p < plays; ++p) {
          const std::vector<int> play = playFrom(*from[m]);
          made.push_back({play});
          matches.push_back(static_cast<int>(std::count_if(play.begin(), play.end(), [&](int n) {
            return std::find(winning.begin(), winning.end(), n) != winning.end();
          })));
        }
        samples[m].matches.push_back(matches);
        samples[m].fair.push_back(fairMoments({kLotto}, made));
      }
      history.push_back(winning);
    }
    return backtestReports(randomMatches({kLotto}), samples);
  }

 private:
  // The standard library's distributions differ from one library to
  // another; these give the same draws everywhere.
  double unit() { return static_cast<double>(rng_()) / 4294967296.0; }

  std::vector<int> draw() {
    std::vector<double> weight = weight_;
    std::vector<int> numbers;
    for (int i = 0; i < kLotto.drawn; ++i) {
      double at = unit() * std::accumulate(weight.begin(), weight.end(), 0.0);
      std::size_t n = 0;
      while (n + 1 < weight.size() && (weight[n] == 0 || at >= weight[n])) at -= weight[n++];
      weight[n] = 0;
      numbers.push_back(static_cast<int>(n) + 1);
    }
    return numbers;
  }

  // 1..49 from the least drawn to the most, ties in number order.
  static std::vector<int> numbersByCount(const std::vector<std::vector<int>>& history) {
    std::vector<int> count(50, 0);
    for (const auto& d : history) {
      for (int n : d) count[static_cast<std::size_t>(n)] += 1;
    }
    std::vector<int> numbers(49);
    std::iota(numbers.begin(), numbers.end(), 1);
    std::stable_sort(numbers.begin(), numbers.end(), [&](int a, int b) { return count[a] < count[b]; });
    return numbers;
  }

  std::vector<int> playFrom(std::vector<int> pool) {
    for (int i = 0; i < kLotto.picked; ++i) {
      const auto j = i + static_cast<int>(unit() * static_cast<double>(pool.size() - i));
      std::swap(pool[i], pool[j]);
    }
    return {pool.begin(), pool.begin() + kLotto.picked};
  }

  std::mt19937 rng_;
  std::vector<double> weight_;
};

// Random is the control: only hot and cool can be called better.
TEST(BacktestStatsTest, OnFairHistoriesNoMethodIsCalledBetterAlmostAlways) {
  int misled = 0;
  for (unsigned seed = 1; seed <= 100; ++seed) {
    const auto reports = SimulatedBacktest(seed, std::vector<double>(49, 1)).run(20, 50, 10);
    misled += std::any_of(reports.begin(), reports.end(), [](const MethodReport& r) { return r.betterThanRandom; });
  }
  EXPECT_LE(misled, 5);
}

TEST(BacktestStatsTest, OnAHistoryRiggedForSomeNumbersHotIsCalledBetter) {
  // 1 to 8 come up three times as often as the others.
  std::vector<double> weight(49, 1);
  std::fill(weight.begin(), weight.begin() + 8, 3);
  for (unsigned seed = 1; seed <= 10; ++seed) {
    const auto reports = SimulatedBacktest(seed, weight).run(20, 50, 10);
    EXPECT_EQ(reports[1].name, "hot");
    EXPECT_TRUE(reports[1].betterThanRandom) << "seed " << seed << ", z " << reports[1].z;
    EXPECT_GT(reports[1].low, randomMatches({kLotto}).mean.value()) << "seed " << seed;
    EXPECT_FALSE(reports[2].betterThanRandom) << "seed " << seed;
  }
}

}  // namespace
}  // namespace orvello::testing
