#include "picks/generator.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <utility>
#include <vector>

#include "console/numbers.h"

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

// The numbers first..last that fail the filter, grouped by count: nearest
// the average first (hot: the highest counts below it; cool: the lowest
// counts above it).
std::vector<std::vector<int>> groupsNextInLine(const ProgramState& state, int first, int last) {
  std::vector<int> failing;
  for (int number = first; number <= last; ++number) {
    if (!passesMethodFilter(state, number)) failing.push_back(number);
  }
  const auto& count = state.counts.count;
  const bool hot = state.method == PickMethod::HotNumbers;
  std::stable_sort(failing.begin(), failing.end(), [&](int a, int b) {
    return hot ? count[a] > count[b] : count[a] < count[b];
  });
  std::vector<std::vector<int>> groups;
  for (int number : failing) {
    if (groups.empty() || count[groups.back().front()] != count[number]) groups.emplace_back();
    groups.back().push_back(number);
  }
  return groups;
}

std::vector<int> passingNumbers(const ProgramState& state, int first, int last) {
  std::vector<int> passing;
  for (int number = first; number <= last; ++number) {
    if (passesMethodFilter(state, number)) passing.push_back(number);
  }
  return passing;
}

// Repeated passes exchanging a slot with a strictly smaller right neighbour.
void sortPicks(GenerationRun& run, int pickCount) {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int slot = 1; slot < pickCount; ++slot) {
      if (run.picks[slot + 1] < run.picks[slot]) {
        std::swap(run.picks[slot], run.picks[slot + 1]);
        swapped = true;
      }
    }
  }
}

void drawDigits(ProgramState& state, const PickPool& pool, int pickCount, int highest) {
  const std::vector<int>& allowed = pool.widened ? pool.sure : pool.passing;
  for (int slot = 1; slot <= pickCount; ++slot) {
    int candidate = 0;
    do {
      candidate = randomBelow(state.random, highest);
    } while (std::find(allowed.begin(), allowed.end(), candidate) == allowed.end());
    state.run.picks[slot] = static_cast<float>(candidate);
  }
}

bool alreadyPicked(const GenerationRun& run, int pickCount, int candidate) {
  for (int slot = 1; slot <= pickCount; ++slot) {
    if (run.picks[slot] == static_cast<float>(candidate)) return true;
  }
  return false;
}

void drawLottoNumbers(ProgramState& state, PickPool pool, int pickCount, int highest) {
  GenerationRun& run = state.run;
  if (pool.widened) {
    int slot = 1;
    for (int number : pool.sure) run.picks[slot++] = static_cast<float>(number);
    for (int chosen = 0; chosen < pool.fromTies; ++chosen) {
      const auto at = pool.ties.begin() + randomBelow(state.random, static_cast<int>(pool.ties.size()));
      run.picks[slot++] = static_cast<float>(*at);
      pool.ties.erase(at);
    }
  } else {
    for (int slot = 1; slot <= pickCount; ++slot) {
      int candidate = 0;
      do {
        candidate = randomBelow(state.random, highest) + 1;
      } while (alreadyPicked(run, pickCount, candidate) || !passesMethodFilter(state, candidate));
      run.picks[slot] = static_cast<float>(candidate);
    }
  }
  sortPicks(run, pickCount);
}

}  // namespace

bool passesMethodFilter(const ProgramState& state, int candidate) {
  const float count = state.counts.count[candidate];
  switch (state.method) {
    case PickMethod::CoolButDue: return count <= state.counts.average;
    case PickMethod::HotNumbers: return count >= state.counts.average;
    default: return true;
  }
}

PickPool pickPool(const ProgramState& state) {
  const int pickCount = slotsInPlay(state.game);
  const int highest = highestInPlay(state.game);
  PickPool pool;
  if (isDigitGame(state.game)) {
    // Digits may repeat, so one passing digit is enough. The cool filter
    // always passes the least drawn digit; the hot one can pass none when
    // the file holds the value 10, which adds to the average but is no
    // digit. Then the digits drawn most often stand in for the hot ones.
    pool.passing = passingNumbers(state, 0, highest - 1);
    if (pool.passing.empty()) {
      pool.widened = true;
      pool.sure = groupsNextInLine(state, 0, highest - 1).front();
    }
    return pool;
  }
  pool.passing = passingNumbers(state, 1, highest);
  if (static_cast<int>(pool.passing.size()) >= pickCount) return pool;
  // Every number that passes, the whole count groups next in line, and
  // the rest chosen from the group that ties at the last count needed.
  pool.widened = true;
  pool.sure = pool.passing;
  int needed = pickCount - static_cast<int>(pool.sure.size());
  for (const std::vector<int>& group : groupsNextInLine(state, 1, highest)) {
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

void drawPlay(ProgramState& state) {
  const int pickCount = slotsInPlay(state.game);
  const int highest = highestInPlay(state.game);
  PickPool pool = pickPool(state);
  if (isDigitGame(state.game)) {
    drawDigits(state, pool, pickCount, highest);
  } else {
    drawLottoNumbers(state, std::move(pool), pickCount, highest);
  }
}

void clearPicks(ProgramState& state) {
  const int pickCount = slotsInPlay(state.game);
  for (int slot = 1; slot <= pickCount; ++slot) state.run.picks[slot] = 0;
}

int slotsInPlay(const GameDefinition& game) {
  // The game's limits keep it in range already; the clamp only keeps the
  // slots from being indexed outside.
  return std::clamp(wholeNumber(game.pickCount), 1, kPickSlots);
}

int playsToMake(const GenerationRun& run) { return static_cast<int>(std::floor(run.playsWanted)); }

bool makePlays(ProgramState& state, const std::function<bool()>& made) {
  return makePlays(state, made, [&] { drawPlay(state); });
}

bool makePlays(ProgramState& state, const std::function<bool()>& made, const std::function<void()>& draw) {
  GenerationRun& run = state.run;
  const int plays = playsToMake(run);
  for (run.playNumber = 1; run.playNumber <= static_cast<float>(plays); run.playNumber += 1) {
    draw();
    if (!made()) return false;
    clearPicks(state);
  }
  return true;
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

std::vector<std::vector<int>> drawFilteredPlays(ProgramState& state, const PlayFilters& filters, int plays) {
  const PlayShape shape{1, highestInPlay(state.game), slotsInPlay(state.game)};
  return drawPassingPlays(shape, filters, static_cast<std::uint64_t>(plays),
                          [&](std::uint64_t range) { return randomIndexBelow(state.random, range); });
}

void setPicks(ProgramState& state, const std::vector<int>& play) {
  for (std::size_t i = 0; i < play.size() && i < kPickSlots; ++i) state.run.picks[i + 1] = static_cast<float>(play[i]);
}

}  // namespace orvello
