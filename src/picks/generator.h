#pragma once

#include <cstdint>
#include <vector>

#include "games/console_game.h"
#include "picks/counts.h"
#include "picks/play_filters.h"
#include "picks/random_source.h"

namespace orvello {

// One pool a play draws from: `picks` of lowest..lowest + size - 1, which
// may repeat (digits) or not.
struct PoolShape {
  int lowest = 1;
  int size = 0;
  int picks = 0;
  bool repeats = false;
};

// The counts behind a method: each number's count (from lowest on) and
// the average it is held against. A count equal to the average passes both
// ways.
struct MethodCounts {
  PickMethod method = PickMethod::MonteCarlo;
  int lowest = 1;
  std::vector<float> count;
  float average = 0;
  bool passes(int number) const;
};

// The counts of the draws, each number of the pool counted where it was
// drawn, the average over the pool's size.
MethodCounts methodCounts(PickMethod method, int lowest, const std::vector<int>& counts);

// The screens' counts: every value 0..99 of the datafile, the average as
// the method screen worked it out.
MethodCounts methodCounts(PickMethod method, const NumberCounts& counts);

// The one pool of a game the screens play.
PoolShape poolOf(const GameDefinition& game);

// The numbers of a pool that the method lets a play draw from. When fewer
// pass the filter than one play needs (a thin history), they are widened:
// a lotto or keno play then holds every number of `sure` and `fromTies`
// numbers chosen at random from `ties`; a digit play draws each of its
// digits from `sure`.
struct MethodNumbers {
  std::vector<int> passing;  // the numbers that pass the method filter
  bool widened = false;
  std::vector<int> sure;
  std::vector<int> ties;
  int fromTies = 0;
};
MethodNumbers methodNumbers(const PoolShape& shape, const MethodCounts& counts);

// One play of the pool: digits in the order drawn, other numbers distinct
// and ascending. The screens, the commands and the backtest draw with it.
std::vector<int> drawPoolPlay(const PoolShape& shape, const MethodCounts& counts, RandomSource& random);

inline constexpr int kPickSlots = 12;
// The most plays one run makes.
inline constexpr int kMostPlays = 200;

// The PlayPicks slots a play of the game fills: its pick count.
int slotsInPlay(const GameDefinition& game);

// A uniform whole number below `range` (at least 1) from the random
// source, 24 bits a draw.
std::uint64_t randomIndexBelow(RandomSource& random, std::uint64_t range);

// `plays` distinct lotto or keno plays of the game that pass the filters,
// drawn exactly from the random source: each uniform among the passing
// plays not drawn before. The method's numbers belong in the filters
// already. std::invalid_argument as drawPassingPlays.
std::vector<std::vector<int>> drawFilteredPlays(const GameDefinition& game, const PlayFilters& filters, int plays,
                                                RandomSource& random);

}  // namespace orvello
