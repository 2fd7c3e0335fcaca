#include "picks/draw_company.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "picks/play_filters.h"

namespace orvello {

namespace {

std::size_t windowOf(const std::vector<Draw>& newestFirst, std::optional<int> last) {
  return last ? std::min(newestFirst.size(), static_cast<std::size_t>(std::max(*last, 0))) : newestFirst.size();
}

// Every combination of `size` of the sorted numbers, in order, handed to
// `visit` until it gives false.
template <class Visit>
void eachCombination(const std::vector<int>& numbers, int size, Visit visit) {
  const auto n = static_cast<int>(numbers.size());
  if (size > n) return;
  std::vector<int> at(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) at[static_cast<std::size_t>(i)] = i;
  std::vector<int> combination(static_cast<std::size_t>(size));
  for (;;) {
    for (int i = 0; i < size; ++i) combination[static_cast<std::size_t>(i)] = numbers[static_cast<std::size_t>(at[static_cast<std::size_t>(i)])];
    if (!visit(combination)) return;
    int i = size - 1;
    while (i >= 0 && at[static_cast<std::size_t>(i)] == n - size + i) --i;
    if (i < 0) return;
    ++at[static_cast<std::size_t>(i)];
    for (int j = i + 1; j < size; ++j) at[static_cast<std::size_t>(j)] = at[static_cast<std::size_t>(j - 1)] + 1;
  }
}

// The groups of a draw that count in the pool: its own, and for the main
// pool a same-range game's bonus numbers.
bool countsIn(std::size_t group, std::size_t pool, std::size_t pools) {
  return group == pool || (pool == 0 && group >= pools);
}

}  // namespace

ComboCounts countCombos(const GameModel& game, std::size_t pool, const std::vector<Draw>& newestFirst, int size,
                        std::optional<int> last) {
  const NumberPool& numbers = game.pools.at(pool);
  if (size < 2 || size > numbers.drawn) {
    throw std::invalid_argument("a draw of " + std::to_string(numbers.drawn) + " numbers has no " +
                                std::to_string(size) + " of them together");
  }
  ComboCounts counts;
  counts.size = size;
  const std::size_t window = windowOf(newestFirst, last);
  counts.draws = static_cast<int>(window);
  counts.combinations = binomial(numbers.size(), size);
  std::map<std::vector<int>, int> seen;
  for (std::size_t d = 0; d < window; ++d) {
    std::vector<int> drawn = newestFirst[d].groups.at(pool);
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    eachCombination(drawn, size, [&](const std::vector<int>& combination) {
      ++seen[combination];
      return true;
    });
  }
  for (const auto& [combination, count] : seen) counts.drawn.push_back({combination, count});
  std::stable_sort(counts.drawn.begin(), counts.drawn.end(),
                   [](const ComboCount& a, const ComboCount& b) { return a.count > b.count; });
  counts.expectedNumerator = BigUnsigned(static_cast<std::uint64_t>(window));
  counts.expectedDenominator = BigUnsigned(1);
  for (int i = 0; i < size; ++i) {
    counts.expectedNumerator *= BigUnsigned(static_cast<std::uint64_t>(numbers.drawn - i));
    counts.expectedDenominator *= BigUnsigned(static_cast<std::uint64_t>(numbers.size() - i));
  }
  return counts;
}

std::vector<std::vector<int>> ComboCounts::neverDrawn(const NumberPool& pool, std::size_t most) const {
  std::vector<std::vector<int>> drawnSorted;
  for (const ComboCount& combo : drawn) drawnSorted.push_back(combo.numbers);
  std::sort(drawnSorted.begin(), drawnSorted.end());
  std::vector<int> all;
  for (int n = pool.lowest; n <= pool.highest; ++n) all.push_back(n);
  std::vector<std::vector<int>> never;
  // Stops at `most`, so a pool of many combinations costs no more than the
  // ones drawn and the few wanted.
  if (most == 0) return never;
  eachCombination(all, size, [&](const std::vector<int>& combination) {
    if (!std::binary_search(drawnSorted.begin(), drawnSorted.end(), combination)) never.push_back(combination);
    return never.size() < most;
  });
  return never;
}

std::vector<NumberGap> numberGaps(const GameModel& game, std::size_t pool, const std::vector<Draw>& newestFirst,
                                  std::optional<int> last) {
  const NumberPool& numbers = game.pools.at(pool);
  const std::size_t window = windowOf(newestFirst, last);
  std::vector<NumberGap> gaps;
  std::vector<int> run(static_cast<std::size_t>(numbers.size()), 0);  // draws without it, going back
  for (int n = numbers.lowest; n <= numbers.highest; ++n) gaps.push_back({n, std::nullopt, 0});
  for (std::size_t d = 0; d < window; ++d) {
    std::vector<bool> came(gaps.size(), false);
    const Draw& draw = newestFirst[d];
    for (std::size_t g = 0; g < draw.groups.size(); ++g) {
      if (!countsIn(g, pool, game.pools.size())) continue;
      for (int n : draw.groups[g]) {
        if (n >= numbers.lowest && n <= numbers.highest) came[static_cast<std::size_t>(n - numbers.lowest)] = true;
      }
    }
    for (std::size_t i = 0; i < gaps.size(); ++i) {
      if (!came[i]) {
        ++run[i];
        continue;
      }
      if (!gaps[i].current) gaps[i].current = run[i];
      gaps[i].longest = std::max(gaps[i].longest, run[i]);
      run[i] = 0;
    }
  }
  for (std::size_t i = 0; i < gaps.size(); ++i) gaps[i].longest = std::max(gaps[i].longest, run[i]);
  return gaps;
}

SumsAndOdds sumsAndOdds(const GameModel& game, const std::vector<Draw>& newestFirst, std::optional<int> last) {
  if (game.style == GameStyle::Digits) {
    throw std::invalid_argument("a digit game's digits repeat and count in place");
  }
  const NumberPool& pool = game.pools.front();
  const PlayShape shape{pool.lowest, pool.highest, pool.drawn};
  SumsAndOdds result;
  result.all = binomial(pool.size(), pool.drawn);
  result.sums.ways = playsBySum(shape);
  result.odds.ways = playsByOddCount(shape);
  const long smallest = static_cast<long>(pool.drawn) * pool.lowest + static_cast<long>(pool.drawn) * (pool.drawn - 1) / 2;
  result.sums.lowest = static_cast<int>(smallest);
  result.sums.drawn.assign(result.sums.ways.size(), 0);
  result.odds.drawn.assign(result.odds.ways.size(), 0);
  const std::size_t window = windowOf(newestFirst, last);
  result.draws = static_cast<int>(window);
  for (std::size_t d = 0; d < window; ++d) {
    const std::vector<int>& numbers = newestFirst[d].groups.front();
    long sum = 0;
    int odd = 0;
    for (int n : numbers) {
      sum += n;
      odd += n % 2 != 0;
    }
    const long at = sum - smallest;
    if (at >= 0 && at < static_cast<long>(result.sums.drawn.size())) ++result.sums.drawn[static_cast<std::size_t>(at)];
    if (odd < static_cast<int>(result.odds.drawn.size())) ++result.odds.drawn[static_cast<std::size_t>(odd)];
  }
  return result;
}

}  // namespace orvello
