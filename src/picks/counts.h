#pragma once

#include <array>

#include "draws/datafile_values.h"
#include "games/console_game.h"

namespace orvello {

enum class PickMethod { None = 0, MonteCarlo = 1, CoolButDue = 2, HotNumbers = 3 };

struct NumberCounts {
  std::array<float, 100> count{};
  float average = 0;
};

// Counts every value 0..99 among HistoryValues slots 1..valueCount and the
// average count over the game's number range. A value that is not 0..99
// once taken to the nearest whole number has no count and is left out.
NumberCounts countNumbers(const HistoryValues& values, int valueCount, const GameDefinition& game);

}  // namespace orvello
