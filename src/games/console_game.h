#pragma once

// The game as SETUP records it: the record the screens play and the
// console's files are laid out for.

#include <string>

#include "text/numbers.h"

namespace orvello {

// SETUP holds the kind as its number.
enum class GameKind { LottoOrKeno = 0, DigitNumber = 1 };

// Numbers are single precision as stored in SETUP.
struct GameDefinition {
  std::string gameName;
  float pickCount = 0;
  float highestNumber = 0;
  GameKind kind = GameKind::LottoOrKeno;
  float bonusCount = 0;
  bool loaded() const { return gameName.size() > 2; }
  // pickCount + bonusCount as a whole number
  int drawSize() const { return wholeNumber(pickCount + bonusCount); }
};

inline bool isDigitGame(const GameDefinition& game) { return game.kind == GameKind::DigitNumber; }

}  // namespace orvello
