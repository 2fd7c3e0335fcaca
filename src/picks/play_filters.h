#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "picks/big_unsigned.h"

namespace orvello {

// A play: `picked` distinct numbers of lowest..highest (0 to 10,000).
struct PlayShape {
  int lowest = 1;
  int highest = 0;
  int picked = 0;
};

// Both ends kept.
struct InclusiveRange {
  int from = 0;
  int to = 0;
};

// What a play must be to be kept; an absent filter keeps every play.
struct PlayFilters {
  std::optional<InclusiveRange> sum;      // of the play's numbers
  std::optional<InclusiveRange> odd;      // how many of them are odd
  std::optional<int> consecutiveAtMost;   // the longest run of consecutive numbers
  std::vector<int> include;               // in every play
  std::vector<int> exclude;               // in none
};

// Whether one play passes; its numbers in any order.
bool passesFilters(const PlayFilters& filters, const std::vector<int>& play);

// How many of the C(size, picked) plays pass, exactly. Throws
// std::invalid_argument where filterProblem finds a problem.
BigUnsigned countPassingPlays(const PlayShape& shape, const PlayFilters& filters);

// How many of the C(size, picked) plays have each sum, from the smallest
// a play can have to the largest, and each count of odd numbers, from 0 to
// `picked`: the same exact counting. Throws std::invalid_argument for a
// shape that cannot be counted.
std::vector<BigUnsigned> playsBySum(const PlayShape& shape);
std::vector<BigUnsigned> playsByOddCount(const PlayShape& shape);

// The first reason the filters cannot be used for this play shape, as a
// sentence for the player, or "" when they can: a range turned round, a
// number outside the game, a number both included and excluded, more
// numbers included than a play holds, too few left after the excluded, an
// odd count beyond the play, sums no play can reach, a run shorter than 1.
std::string filterProblem(const PlayShape& shape, const PlayFilters& filters);

// What a run of `playsWanted` distinct plays can make of the filters:
// `problem` is "" when it can go on, else the sentence that stops it
// (filterProblem's, no play passing, or fewer plays kept than wanted).
struct FilterVerdict {
  std::string problem;
  BigUnsigned kept;  // the plays that pass
  BigUnsigned all;   // every play, C(size, picked); both 0 when filterProblem found one
};
FilterVerdict filterVerdict(const PlayShape& shape, const PlayFilters& filters,
                            std::uint64_t playsWanted);

// `plays` distinct plays that pass the filters, in the order drawn, each
// uniform among the passing plays not drawn before it: an index below the
// exact count, from `below` (a uniform whole number below its argument),
// turned into its play through the counting table. Each play ascending.
// Throws std::invalid_argument where filterProblem finds a problem, where
// fewer plays pass than asked, or where the game's plays pass 2^64.
std::vector<std::vector<int>> drawPassingPlays(const PlayShape& shape, const PlayFilters& filters,
                                               std::uint64_t plays,
                                               const std::function<std::uint64_t(std::uint64_t)>& below);

}  // namespace orvello
