#include "picks/pool_counts.h"

#include <algorithm>

namespace orvello {

double PoolCount::average() const {
  return counts.empty() ? 0 : static_cast<double>(total) / static_cast<double>(counts.size());
}

std::vector<int> PoolCount::hot() const {
  std::vector<int> numbers;
  const auto size = static_cast<long long>(counts.size());
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] * size >= total) numbers.push_back(lowest + static_cast<int>(i));
  }
  return numbers;
}

std::vector<int> PoolCount::cool() const {
  std::vector<int> numbers;
  const auto size = static_cast<long long>(counts.size());
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] * size <= total) numbers.push_back(lowest + static_cast<int>(i));
  }
  return numbers;
}

namespace {

PoolCount emptyCount(const NumberPool& pool) {
  PoolCount count;
  count.lowest = pool.lowest;
  count.highest = pool.highest;
  count.counts.assign(static_cast<std::size_t>(pool.size()), 0);
  count.since.assign(static_cast<std::size_t>(pool.size()), std::nullopt);
  return count;
}

std::size_t windowOf(const std::vector<Draw>& newestFirst, std::optional<int> last) {
  return last ? std::min(newestFirst.size(), static_cast<std::size_t>(std::max(*last, 0))) : newestFirst.size();
}

void countIn(PoolCount& pool, int number, std::size_t draw) {
  if (number < pool.lowest || number > pool.highest) return;
  const auto at = static_cast<std::size_t>(number - pool.lowest);
  ++pool.counts[at];
  ++pool.total;
  if (!pool.since[at]) pool.since[at] = static_cast<int>(draw);
}

}  // namespace

std::vector<PoolCount> countPlaces(const GameModel& game, const std::vector<Draw>& newestFirst,
                                   std::optional<int> last) {
  const NumberPool& pool = game.pools.front();
  std::vector<PoolCount> places(static_cast<std::size_t>(pool.drawn), emptyCount(pool));
  const std::size_t window = windowOf(newestFirst, last);
  for (std::size_t d = 0; d < window; ++d) {
    const std::vector<int>& digits = newestFirst[d].groups.front();
    for (std::size_t place = 0; place < digits.size() && place < places.size(); ++place) {
      countIn(places[place], digits[place], d);
    }
  }
  for (PoolCount& place : places) place.draws = static_cast<int>(window);
  return places;
}

std::vector<PoolCount> countPools(const GameModel& game, const std::vector<Draw>& newestFirst,
                                  std::optional<int> last) {
  std::vector<PoolCount> pools;
  for (const NumberPool& pool : game.pools) pools.push_back(emptyCount(pool));
  const std::size_t window = windowOf(newestFirst, last);
  for (std::size_t d = 0; d < window; ++d) {
    const Draw& draw = newestFirst[d];
    for (std::size_t g = 0; g < draw.groups.size(); ++g) {
      // The groups past the pools are the bonus numbers, of the main pool.
      PoolCount& pool = pools[g < pools.size() ? g : 0];
      for (int number : draw.groups[g]) countIn(pool, number, d);
    }
  }
  for (PoolCount& pool : pools) pool.draws = static_cast<int>(window);
  return pools;
}

}  // namespace orvello
