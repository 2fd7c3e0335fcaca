#pragma once

// The numbers' company in the past draws: the pairs and triples drawn
// together, each number's gaps, and the sums and odd counts of the draws,
// each beside what a fair draw gives, counted exactly.

#include <optional>
#include <vector>

#include "draws/history.h"
#include "games/game_model.h"
#include "picks/big_unsigned.h"

namespace orvello {

// The combinations of `size` numbers of one pool drawn together: a pool's
// own numbers only (a same-range game's bonus numbers aside).
struct ComboCount {
  std::vector<int> numbers;  // ascending
  int count = 0;
};
struct ComboCounts {
  int size = 2;
  int draws = 0;
  BigUnsigned combinations;        // C(pool size, size): every combination of the pool
  std::vector<ComboCount> drawn;   // every combination drawn, most first, then in number order
  // The count a combination has by chance: draws * d(d-1).. / (N(N-1)..),
  // exactly, as numerator / denominator.
  BigUnsigned expectedNumerator;
  BigUnsigned expectedDenominator;
  // The first `most` combinations, in number order, never drawn.
  std::vector<std::vector<int>> neverDrawn(const NumberPool& pool, std::size_t most) const;
};
// Throws std::invalid_argument for a size the pool does not draw.
ComboCounts countCombos(const GameModel& game, std::size_t pool, const std::vector<Draw>& newestFirst, int size,
                        std::optional<int> last = std::nullopt);

// Each number's draws since it came (its current gap; none when it did not
// come) and the longest run of draws without it, the current one included:
// every counted draw when it never came. Counted as countPools counts (a
// same-range game's bonus numbers in its pool).
struct NumberGap {
  int number = 0;
  std::optional<int> current;
  int longest = 0;
};
std::vector<NumberGap> numberGaps(const GameModel& game, std::size_t pool, const std::vector<Draw>& newestFirst,
                                  std::optional<int> last = std::nullopt);

// The first pool's draws by the sum of their numbers and by their count of
// odd numbers, and how many of the pool's C(size, drawn) draws have each:
// the counting the filters of plays use.
struct Distribution {
  std::vector<long long> drawn;  // by value, from `lowest`
  std::vector<BigUnsigned> ways;
  int lowest = 0;
};
struct SumsAndOdds {
  int draws = 0;
  BigUnsigned all;  // C(size, drawn)
  Distribution sums;
  Distribution odds;
};
// Throws std::invalid_argument for a digit game (its digits repeat) or a
// pool the filters' counting cannot take.
SumsAndOdds sumsAndOdds(const GameModel& game, const std::vector<Draw>& newestFirst,
                        std::optional<int> last = std::nullopt);

}  // namespace orvello
