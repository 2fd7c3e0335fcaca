#pragma once

#include "screens/program.h"

namespace orvello {

// Every program value cleared and every file closed; then the menu colours.
void resetProgramState(Program& program);

// The reset, 80 columns, then the menu.
Next mainMenu(Program& program);

// The menu without a reset; gives the screen the key chose.
Next showMainMenu(Program& program);

// Caps Lock toggled back, then the end of the program (status 0).
[[noreturn]] void exitProgram(Program& program);

}  // namespace orvello
