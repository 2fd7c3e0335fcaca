#include "picks/counts.h"

#include "text/numbers.h"

namespace orvello {

NumberCounts countNumbers(const HistoryValues& values, int valueCount, const GameDefinition& game) {
  NumberCounts counts;
  const int highest = wholeNumber(game.highestNumber);
  for (int slot = 1; slot <= valueCount && slot <= kValueSlots; ++slot) {
    const int value = wholeNumber(values[slot]);
    if (value >= 0 && value < static_cast<int>(counts.count.size())) counts.count[value] += 1;
  }
  const bool digits = isDigitGame(game);
  float sum = 0;
  for (int value = digits ? 0 : 1; value <= highest && value <= 99; ++value) {
    sum += counts.count[value];
  }
  counts.average = highest > 0 ? sum / static_cast<float>(highest) : 0;
  return counts;
}

}  // namespace orvello
