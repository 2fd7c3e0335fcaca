#pragma once

#include <gtest/gtest.h>

#include <string>

#include "games/console_game.h"

namespace orvello::testing {

// The games the tests play, as the choose-game screen and the new-game
// dialog would make them.
inline GameDefinition lottoGame(const std::string& name, float picks, float highest, float bonus = 0) {
  return {name, picks, highest, GameKind::LottoOrKeno, bonus};
}

// The game is the one expected, each field that differs named.
inline void expectGame(const GameDefinition& actual, const GameDefinition& expected) {
  EXPECT_EQ(actual.gameName, expected.gameName);
  EXPECT_EQ(actual.pickCount, expected.pickCount);
  EXPECT_EQ(actual.highestNumber, expected.highestNumber);
  EXPECT_EQ(actual.kind, expected.kind);
  EXPECT_EQ(actual.bonusCount, expected.bonusCount);
}

}  // namespace orvello::testing
