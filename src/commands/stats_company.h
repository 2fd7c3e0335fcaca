#pragma once

// The sections stats adds on request: a digit game's counts place by
// place, the pairs and triples drawn together, each number's gaps, and the
// sums and odd counts of the draws beside a fair draw's.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "commands/arguments.h"
#include "draws/history.h"
#include "games/game_model.h"

namespace orvello::commands {

// The options of the sections, in the order they are written.
extern const Option kByPlace;
extern const Option kPairs;
extern const Option kTriples;
extern const Option kGaps;
extern const Option kSums;
extern const std::array<const Option*, 5> kSections;

// Throws UsageError, with why, for a section the game cannot have: by
// place for a game other than digits, pairs, triples and sums for digits,
// triples for a game without a pool of three numbers.
void checkSection(const GameModel& game, const Option& section);

// The section's text, a blank line first.
std::string sectionText(const GameModel& game, const Option& section, const std::vector<Draw>& draws,
                        std::optional<int> last);

}  // namespace orvello::commands
