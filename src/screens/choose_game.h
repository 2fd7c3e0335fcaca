#pragma once

#include "games/setup_file.h"
#include "screens/program.h"

namespace orvello {

enum class ChooseResult { Chosen, Escaped };

// The three game types; Esc only while a game is loaded.
ChooseResult chooseGame(Program& program);

// The four questions of a new lotto or keno game; saves it to SETUP.
void defineNewGame(Program& program);

}  // namespace orvello
