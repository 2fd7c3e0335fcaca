#pragma once

#include "games/setup_file.h"
#include "screens/program.h"

namespace orvello {

// Fills the game from SETUP (readSetup); throws Failure when it is missing,
// cut short or holds a game the rest of the program cannot work with.
void loadCurrentGame(Program& program);

// Writes SETUP from the current game; a failure is passed over silently.
void saveCurrentGame(Program& program);

// The game's header on the cursor's row and the rule on row 2.
void showGameHeader(Program& program);

// Makes sure a game is loaded, shows it and offers another one. Returns
// when the game is settled; the caller goes on (the plays question, or the
// databases menu, which draws over this screen).
void confirmCurrentGame(Program& program);

}  // namespace orvello
