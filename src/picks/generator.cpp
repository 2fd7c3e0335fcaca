#include "picks/generator.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <utility>
#include <vector>

#include "text/numbers.h"

namespace orvello {

namespace {

// The game's limits keep it in range already; the clamp only keeps the
// counts from being indexed outside.
int highestInPlay(const GameDefinition& game) { return std::clamp(wholeNumber(game.highestNumber), 1, 99); }

// A uniform whole number 0..range-1. The product is exact in double, so
// it never reaches range.
int randomBelow(RandomSource& random, int range) {
  return static_cast<int>(std::floor(static_cast<double>(random.next()) * range));
}

// The numbers of the pool that fail the filter, grouped by count: nearest
// the average first (hot: the highest counts below it; cool: the lowest
// counts above it).
std::vector<std::vector<int>> groupsNextInLine(const PoolShape& shape, const MethodCounts& counts) {
  std::vector<int> failing;
  for (int number = shape.lowest; number < shape.lowest + shape.size; ++number) {
    if (!counts.passes(number)) failing.push_back(number);
  }
  const auto count = [&](int number) { return counts.count[static_cast<std::size_t>(number - counts.lowest)]; };
  const bool hot = counts.method == PickMethod::HotNumbers;
  std::stable_sort(failing.begin(), failing.end(), [&](int a, int b) {
    return hot ? count(a) > count(b) : count(a) < count(b);
  });
  std::vector<std::vector<int>> groups;
  for (int number : failing) {
    if (groups.empty() || count(groups.back().front()) != count(number)) groups.emplace_back();
    groups.back().push_back(number);
  }
  return groups;
}

}  // namespace

bool MethodCounts::passes(int number) const {
  const float value = count[static_cast<std::size_t>(number - lowest)];
  switch (method) {
    case PickMethod::CoolButDue: return value <= average;
    case PickMethod::HotNumbers: return value >= average;
    default: return true;
  }
}

MethodCounts methodCounts(PickMethod method, int lowest, const std::vector<int>& counts) {
  MethodCounts made;
  made.method = method;
  made.lowest = lowest;
  float sum = 0;
  for (int count : counts) {
    made.count.push_back(static_cast<float>(count));
    sum += static_cast<float>(count);
  }
  made.average = counts.empty() ? 0 : sum / static_cast<float>(counts.size());
  return made;
}

PoolShape poolOf(const GameDefinition& game) {
  const int highest = highestInPlay(game);
  if (isDigitGame(game)) return {0, highest, slotsInPlay(game), true};
  return {1, highest, slotsInPlay(game), false};
}

MethodCounts methodCounts(PickMethod method, const NumberCounts& counts) {
  MethodCounts made;
  made.method = method;
  made.lowest = 0;
  made.count.assign(counts.count.begin(), counts.count.end());
  made.average = counts.average;
  return made;
}

PickPool pickPool(const PoolShape& shape, const MethodCounts& counts) {
  PickPool pool;
  for (int number = shape.lowest; number < shape.lowest + shape.size; ++number) {
    if (counts.passes(number)) pool.passing.push_back(number);
  }
  if (shape.repeats) {
    // Digits may repeat, so one passing digit is enough. The cool filter
    // always passes the least drawn digit; the hot one can pass none when
    // the file holds the value 10, which adds to the average but is no
    // digit. Then the digits drawn most often stand in for the hot ones.
    if (pool.passing.empty()) {
      pool.widened = true;
      pool.sure = groupsNextInLine(shape, counts).front();
    }
    return pool;
  }
  if (static_cast<int>(pool.passing.size()) >= shape.picks) return pool;
  // Every number that passes, the whole count groups next in line, and
  // the rest chosen from the group that ties at the last count needed.
  pool.widened = true;
  pool.sure = pool.passing;
  int needed = shape.picks - static_cast<int>(pool.sure.size());
  for (const std::vector<int>& group : groupsNextInLine(shape, counts)) {
    if (needed == 0) break;
    if (static_cast<int>(group.size()) <= needed) {
      pool.sure.insert(pool.sure.end(), group.begin(), group.end());
      needed -= static_cast<int>(group.size());
    } else {
      pool.ties = group;
      pool.fromTies = needed;
      needed = 0;
    }
  }
  return pool;
}

std::vector<int> drawPoolPlay(const PoolShape& shape, const MethodCounts& counts, RandomSource& random) {
  PickPool pool = pickPool(shape, counts);
  std::vector<int> play;
  if (shape.repeats) {
    const std::vector<int>& allowed = pool.widened ? pool.sure : pool.passing;
    for (int pick = 0; pick < shape.picks; ++pick) {
      int candidate = 0;
      do {
        candidate = shape.lowest + randomBelow(random, shape.size);
      } while (std::find(allowed.begin(), allowed.end(), candidate) == allowed.end());
      play.push_back(candidate);
    }
    return play;
  }
  if (pool.widened) {
    play = pool.sure;
    for (int chosen = 0; chosen < pool.fromTies; ++chosen) {
      const auto at = pool.ties.begin() + randomBelow(random, static_cast<int>(pool.ties.size()));
      play.push_back(*at);
      pool.ties.erase(at);
    }
  } else {
    for (int pick = 0; pick < shape.picks; ++pick) {
      int candidate = 0;
      do {
        candidate = shape.lowest + randomBelow(random, shape.size);
      } while (std::find(play.begin(), play.end(), candidate) != play.end() || !counts.passes(candidate));
      play.push_back(candidate);
    }
  }
  std::sort(play.begin(), play.end());
  return play;
}

int slotsInPlay(const GameDefinition& game) {
  // The game's limits keep it in range already; the clamp only keeps the
  // slots from being indexed outside.
  return std::clamp(wholeNumber(game.pickCount), 1, kPickSlots);
}

std::uint64_t randomIndexBelow(RandomSource& random, std::uint64_t range) {
  const int bits = static_cast<int>(std::bit_width(range - 1));
  const std::uint64_t mask = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
  while (true) {
    // Whole 24-bit draws, as many as the bits need; a value past the
    // range is drawn again, so each below it is equally likely.
    std::uint64_t value = 0;
    for (int got = 0; got < bits; got += 24) {
      value = (value << 24) | static_cast<std::uint64_t>(random.next() * 16777216.0F);
    }
    value &= mask;
    if (value < range) return value;
  }
}

std::vector<std::vector<int>> drawFilteredPlays(const GameDefinition& game, const PlayFilters& filters, int plays,
                                                RandomSource& random) {
  const PlayShape shape{1, highestInPlay(game), slotsInPlay(game)};
  return drawPassingPlays(shape, filters, static_cast<std::uint64_t>(plays),
                          [&](std::uint64_t range) { return randomIndexBelow(random, range); });
}

}  // namespace orvello
