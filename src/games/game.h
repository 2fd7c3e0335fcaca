#pragma once

#include "shell/program.h"

namespace orvello {

// Whether the game keeps the limits the rest of the program relies on: a
// digit game is exactly 3-DIGIT or 4-DIGIT, a lotto or keno game picks 1 to
// 11 numbers (bonus numbers included) from at most 99.
bool isPlayableGame(const GameDefinition& game);

// Fills the game from SETUP; throws Failure when it is missing, cut short
// or holds a game the rest of the program cannot work with.
void loadCurrentGame(Program& program);

// Writes SETUP from the current game; a failure is passed over silently.
void saveCurrentGame(Program& program);

// The game's header on the cursor's row and the rule on row 2.
void showGameHeader(Program& program);

// Makes sure a game is loaded, shows it and offers another one. Returns
// when the game is settled; the caller goes on (plays question, or the
// databases menu when returnToCaller).
void confirmCurrentGame(Program& program, bool returnToCaller);

}  // namespace orvello
