#pragma once

// The counts behind the hot and the cool numbers of a command-line game,
// each pool apart, over the newest draws of its history. The console's
// games keep their own counting (method.h); the rule is the same: a
// number is hot when its count is at the average or above, cool when at
// the average or below, the average being every count of the pool over
// the numbers it holds. A same-range game's bonus numbers count in its
// pool, as the console counts them.

#include <optional>
#include <vector>

#include "draws/history.h"
#include "games/game_model.h"

namespace orvello {

struct PoolCount {
  int lowest = 1;
  int highest = 0;
  std::vector<int> counts;                // of lowest..highest
  std::vector<std::optional<int>> since;  // draws since it came: 0 in the newest; none when it did not
  long long total = 0;                    // every count added up
  int draws = 0;                          // the draws counted

  int count(int number) const { return counts[static_cast<std::size_t>(number - lowest)]; }
  std::optional<int> drawsSince(int number) const { return since[static_cast<std::size_t>(number - lowest)]; }
  double average() const;
  // In number order; compared exactly, without the average's rounding.
  std::vector<int> hot() const;
  std::vector<int> cool() const;
};

// One count a pool, main pool first, over the newest `last` draws (all of
// them when none is given, or fewer are stored).
std::vector<PoolCount> countPools(const GameModel& game, const std::vector<Draw>& newestFirst,
                                  std::optional<int> last = std::nullopt);

// A digit game's counts place by place, the first place first: each
// PoolCount the digits drawn in that place alone.
std::vector<PoolCount> countPlaces(const GameModel& game, const std::vector<Draw>& newestFirst,
                                   std::optional<int> last = std::nullopt);

}  // namespace orvello
