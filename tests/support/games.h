#pragma once

#include <string>

#include "screens/program_state.h"

namespace orvello::testing {

// The games the tests play, as the choose-game screen and the new-game
// dialog would make them.
inline GameDefinition lottoGame(const std::string& name, float picks, float highest, float bonus = 0) {
  return {name, picks, highest, GameKind::LottoOrKeno, bonus};
}

inline GameDefinition digitGame(int digits) {
  return {std::to_string(digits) + "-DIGIT", static_cast<float>(digits), 10, GameKind::DigitNumber, 0};
}

}  // namespace orvello::testing
