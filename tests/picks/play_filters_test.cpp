#include "picks/play_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvello::testing {
namespace {

// Filters written as a player gives them.
struct Filters {
  PlayFilters filters;
  Filters& sum(int from, int to) { filters.sum = InclusiveRange{from, to}; return *this; }
  Filters& odd(int from, int to) { filters.odd = InclusiveRange{from, to}; return *this; }
  Filters& consecutiveAtMost(int n) { filters.consecutiveAtMost = n; return *this; }
  Filters& include(std::vector<int> numbers) { filters.include = std::move(numbers); return *this; }
  Filters& exclude(std::vector<int> numbers) { filters.exclude = std::move(numbers); return *this; }
  operator PlayFilters() const { return filters; }  // NOLINT: stands for the filters it holds
};

// The filters read straight off one ascending play, apart from the module.
bool keptByHand(const PlayFilters& f, const std::vector<int>& play) {
  int sum = 0, odd = 0, run = 0, longest = 0;
  for (std::size_t i = 0; i < play.size(); ++i) {
    sum += play[i];
    odd += play[i] % 2;
    run = i > 0 && play[i] == play[i - 1] + 1 ? run + 1 : 1;
    longest = std::max(longest, run);
  }
  const auto holds = [&](int n) { return std::find(play.begin(), play.end(), n) != play.end(); };
  return (!f.sum || (sum >= f.sum->from && sum <= f.sum->to)) &&
         (!f.odd || (odd >= f.odd->from && odd <= f.odd->to)) &&
         (!f.consecutiveAtMost || longest <= *f.consecutiveAtMost) &&
         std::all_of(f.include.begin(), f.include.end(), holds) &&
         std::none_of(f.exclude.begin(), f.exclude.end(), holds);
}

// Every play of the shape, in order; checks passesFilters against the hand
// reading on each and returns how many pass.
std::uint64_t bruteForce(const PlayShape& shape, const PlayFilters& filters) {
  std::vector<int> play;
  for (int i = 0; i < shape.picked; ++i) play.push_back(shape.lowest + i);
  std::uint64_t kept = 0;
  while (true) {
    const bool byHand = keptByHand(filters, play);
    EXPECT_EQ(passesFilters(filters, play), byHand) << ::testing::PrintToString(play);
    kept += byHand ? 1 : 0;
    int i = shape.picked - 1;
    while (i >= 0 && play[i] == shape.highest - (shape.picked - 1 - i)) --i;
    if (i < 0) return kept;
    play[i] += 1;
    for (int j = i + 1; j < shape.picked; ++j) play[j] = play[j - 1] + 1;
  }
}

TEST(PlayFiltersTest, CountsAgreeWithEveryPlayOfSmallGames) {
  struct Case {
    const char* what;
    PlayShape shape;
    PlayFilters filters;
  };
  const PlayShape six{.lowest = 1, .highest = 22, .picked = 6};
  const PlayShape fromZero{.lowest = 0, .highest = 15, .picked = 4};
  const PlayShape one{.lowest = 1, .highest = 9, .picked = 1};
  const std::vector<Case> cases = {
      {"no filter", six, {}},
      {"a sum range", six, Filters().sum(60, 75)},
      {"one sum", six, Filters().sum(69, 69)},
      {"sums reaching past both ends", six, Filters().sum(-5, 1000)},
      {"an odd count", six, Filters().odd(3, 3)},
      {"an odd range", six, Filters().odd(0, 2)},
      {"no two consecutive", six, Filters().consecutiveAtMost(1)},
      {"runs of at most 2", six, Filters().consecutiveAtMost(2)},
      {"runs as long as the play", six, Filters().consecutiveAtMost(6)},
      {"included and excluded", six, Filters().include({7, 12}).exclude({13, 1})},
      {"included twice", six, Filters().include({7, 7})},
      {"everything at once", six,
       Filters().sum(50, 90).odd(2, 4).consecutiveAtMost(2).include({8}).exclude({9, 21})},
      {"included numbers in a run", six, Filters().consecutiveAtMost(2).include({4, 5, 6})},
      {"from 0", fromZero, Filters().sum(10, 30).odd(1, 2).consecutiveAtMost(2)},
      {"from 0, 0 included", fromZero, Filters().odd(3, 4).include({0})},
      {"a play of one number", one, Filters().sum(3, 7).odd(1, 1).consecutiveAtMost(1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(countPassingPlays(c.shape, c.filters), BigUnsigned(bruteForce(c.shape, c.filters))) << c.what;
  }
}

TEST(PlayFiltersTest, CountsOfFullSizeGamesMatchTheirFormulas) {
  const PlayShape lotto{.lowest = 1, .highest = 49, .picked = 6};
  const PlayShape five{.lowest = 1, .highest = 69, .picked = 5};
  const PlayShape keno{.lowest = 1, .highest = 80, .picked = 10};
  // Two, three or four of the 25 odd numbers, the rest of the 24 even.
  BigUnsigned twoToFourOdd;
  for (int j = 2; j <= 4; ++j) twoToFourOdd += binomial(25, j) * binomial(24, 6 - j);
  EXPECT_EQ(countPassingPlays(lotto, Filters().odd(2, 4)), twoToFourOdd);
  // No two consecutive: C(n - k + 1, k).
  EXPECT_EQ(countPassingPlays(five, Filters().consecutiveAtMost(1)), binomial(65, 5));
  EXPECT_EQ(countPassingPlays(keno, Filters().include({1, 2, 3}).exclude({80})), binomial(76, 7));
  EXPECT_EQ(countPassingPlays(keno, Filters().sum(0, 100'000)), binomial(80, 10));
  // n -> 81 - n turns a play's sum s into 810 - s and, 81 being odd, its
  // odd numbers into even ones, and keeps its runs.
  const BigUnsigned low = countPassingPlays(
      keno, Filters().sum(0, 300).odd(3, 6).consecutiveAtMost(2));
  const BigUnsigned high = countPassingPlays(
      keno, Filters().sum(510, 755).odd(4, 7).consecutiveAtMost(2));
  EXPECT_EQ(low, high);
  EXPECT_FALSE(low.isZero());
  EXPECT_LT(low, binomial(80, 10));
  // Counts past 128 bits.
  const PlayShape huge{.lowest = 1, .highest = 200, .picked = 60};
  EXPECT_EQ(countPassingPlays(huge, Filters().include({1}).exclude({2})), binomial(198, 59));
  EXPECT_EQ(countPassingPlays(huge, Filters().consecutiveAtMost(1)), binomial(141, 60));
}

TEST(PlayFiltersTest, RefusesFiltersNoPlayCanPassBeforeCounting) {
  const PlayShape lotto{.lowest = 1, .highest = 49, .picked = 6};
  struct Case {
    PlayFilters filters;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {Filters().sum(300, 400),
       "no play of 6 numbers from 1 to 49 sums to 300 to 400 (the sums run from 21 to 279)"},
      {Filters().sum(0, 20),
       "no play of 6 numbers from 1 to 49 sums to 0 to 20 (the sums run from 21 to 279)"},
      {Filters().sum(200, 100), "the sums 200 to 100 are the wrong way round"},
      {Filters().odd(7, 7), "no play of 6 numbers from 1 to 49 has 7 odd numbers (it has 0 to 6)"},
      {Filters().odd(4, 2), "the odd counts 4 to 2 are the wrong way round"},
      {Filters().consecutiveAtMost(0), "every number is a run of at least 1 consecutive number"},
      {Filters().include({7}).exclude({7}), "7 is both included and excluded"},
      {Filters().include({1, 2, 3, 4, 5, 6, 7}), "7 numbers are included, more than a play of 6 numbers from 1 to 49 holds"},
      {Filters().exclude({50}), "50 is not a number of the game (1 to 49)"},
      {Filters().include({0}), "0 is not a number of the game (1 to 49)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(filterProblem(lotto, c.filters), c.problem);
    const FilterVerdict verdict = filterVerdict(lotto, c.filters, 1);
    EXPECT_EQ(verdict.problem, c.problem);
    EXPECT_TRUE(verdict.kept.isZero());
    EXPECT_THROW(countPassingPlays(lotto, c.filters), std::invalid_argument) << c.problem;
  }
  PlayFilters most;
  for (int n = 1; n <= 44; ++n) most.exclude.push_back(n);
  EXPECT_EQ(filterProblem(lotto, most),
            "with 44 numbers excluded, 5 are left, fewer than a play of 6 numbers from 1 to 49 needs");
  // Only 2 of 1..5 are even.
  EXPECT_EQ(filterProblem({.lowest = 1, .highest = 5, .picked = 4}, Filters().odd(0, 1)),
            "no play of 4 numbers from 1 to 5 has 0 to 1 odd numbers (it has 2 to 3)");
  EXPECT_EQ(filterProblem({.lowest = 1, .highest = 49, .picked = 50}, {}),
            "a play of 50 numbers from 1 to 49 cannot be made");
}

TEST(PlayFiltersTest, VerdictNamesFiltersThatKeepTooFewPlays) {
  const PlayShape small{.lowest = 1, .highest = 5, .picked = 3};
  // 1 and 2 in every play: 3 plays.
  const PlayFilters pair = Filters().include({1, 2});
  const FilterVerdict enough = filterVerdict(small, pair, 3);
  EXPECT_EQ(enough.problem, "");
  EXPECT_EQ(enough.kept, BigUnsigned(3));
  EXPECT_EQ(enough.all, BigUnsigned(10));
  EXPECT_EQ(filterVerdict(small, pair, 4).problem, "these filters keep 3 plays, fewer than the 4 asked for");
  // Each filter can be met, but not together.
  EXPECT_EQ(filterVerdict(small, Filters().sum(12, 12).consecutiveAtMost(1), 1).problem,
            "no play of 3 numbers from 1 to 5 passes these filters");
}

// Every play of the shape that passes, ascending, in order.
std::set<std::vector<int>> passingByHand(const PlayShape& shape, const PlayFilters& filters) {
  std::set<std::vector<int>> kept;
  std::vector<int> play;
  for (int i = 0; i < shape.picked; ++i) play.push_back(shape.lowest + i);
  while (true) {
    if (keptByHand(filters, play)) kept.insert(play);
    int i = shape.picked - 1;
    while (i >= 0 && play[i] == shape.highest - (shape.picked - 1 - i)) --i;
    if (i < 0) return kept;
    play[i] += 1;
    for (int j = i + 1; j < shape.picked; ++j) play[j] = play[j - 1] + 1;
  }
}

TEST(PlayFiltersTest, DrawingEveryIndexGivesEveryPassingPlayOnce) {
  const PlayShape six{.lowest = 1, .highest = 22, .picked = 6};
  const PlayShape fromZero{.lowest = 0, .highest = 15, .picked = 4};
  const std::vector<std::pair<PlayShape, PlayFilters>> cases = {
      {{.lowest = 1, .highest = 14, .picked = 6}, {}},
      {six, Filters().sum(69, 69)},
      {six, Filters().odd(0, 2).consecutiveAtMost(1)},
      {six, Filters().sum(50, 90).odd(2, 4).consecutiveAtMost(2).include({8}).exclude({9, 21})},
      {six, Filters().consecutiveAtMost(2).include({4, 5, 6})},
      {fromZero, Filters().sum(10, 30).odd(1, 2).consecutiveAtMost(2)},
      {{.lowest = 1, .highest = 9, .picked = 1}, Filters().sum(3, 7)},
  };
  for (const auto& [shape, filters] : cases) {
    const std::set<std::vector<int>> expected = passingByHand(shape, filters);
    // Index 0 each time: the first play not drawn yet, so every play in turn.
    const auto plays = drawPassingPlays(shape, filters, expected.size(), [](std::uint64_t) { return 0; });
    EXPECT_EQ(std::set<std::vector<int>>(plays.begin(), plays.end()), expected);
    EXPECT_EQ(plays.size(), expected.size());
    // The last index each time: the same plays, the other way round.
    const auto backwards =
        drawPassingPlays(shape, filters, expected.size(), [](std::uint64_t range) { return range - 1; });
    EXPECT_TRUE(std::equal(plays.begin(), plays.end(), backwards.rbegin(), backwards.rend()));
  }
}

TEST(PlayFiltersTest, DrawingRefusesWhatKeepsTooFewPlaysOrCannotBeCounted) {
  const PlayShape lotto{.lowest = 1, .highest = 49, .picked = 6};
  const auto first = [](std::uint64_t) -> std::uint64_t { return 0; };
  EXPECT_EQ(drawPassingPlays(lotto, Filters().sum(21, 21), 1, first),
            (std::vector<std::vector<int>>{{1, 2, 3, 4, 5, 6}}));
  EXPECT_THROW(drawPassingPlays(lotto, Filters().sum(21, 21), 2, first), std::invalid_argument);
  EXPECT_THROW(drawPassingPlays(lotto, Filters().sum(300, 400), 1, first), std::invalid_argument);
  // C(200, 60) plays do not fit the drawing's 64-bit counts.
  EXPECT_THROW(drawPassingPlays({.lowest = 1, .highest = 200, .picked = 60}, {}, 1, first), std::invalid_argument);
}

}  // namespace
}  // namespace orvello::testing
