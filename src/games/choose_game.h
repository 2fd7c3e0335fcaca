#pragma once

#include <string_view>

#include "shell/program.h"

namespace orvello {

enum class ChooseResult { Chosen, Escaped };

// Names that would not read back whole from SETUP (comma, double quote) or
// whose datafile would land outside the current directory.
bool hasRefusedCharacter(std::string_view name);

// The three game types; Esc only while a game is loaded.
ChooseResult chooseGame(Program& program);

// The four questions of a new lotto or keno game; saves it to SETUP.
void defineNewGame(Program& program);

}  // namespace orvello
