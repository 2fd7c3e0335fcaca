#pragma once

#include <span>

#include "games/console_game.h"

namespace orvello {

enum class DrawValueCheck { Accepted, OutOfRange, Repeated };

// Whether the draw entry takes a value typed for a draw of the game, given
// the values of that draw it has taken already (picks and bonus numbers
// alike). A digit game takes anything up to 9; a lotto or keno game
// numbers 1..highestNumber, each once a draw.
DrawValueCheck checkDrawValue(const GameDefinition& game, std::span<const float> taken, float value);

}  // namespace orvello
