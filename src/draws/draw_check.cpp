/*
 * Judges one typed number by the game's range first, then, outside digit games, against those
 * already taken, so an out-of-range number never counts as repeated.
 */
#include "draws/draw_check.h"

#include <algorithm>

namespace orvello {

DrawValueCheck checkDrawValue(const GameDefinition& game, std::span<const float> taken, float value) {
  if (isDigitGame(game)) {
    return value > 9 ? DrawValueCheck::OutOfRange : DrawValueCheck::Accepted;
  }
  if (value < 1 || value > game.highestNumber) return DrawValueCheck::OutOfRange;
  if (std::find(taken.begin(), taken.end(), value) != taken.end()) return DrawValueCheck::Repeated;
  return DrawValueCheck::Accepted;
}

}  // namespace orvello
