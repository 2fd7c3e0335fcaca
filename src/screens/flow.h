#pragma once

#include "screens/program.h"

namespace orvello {

// Runs one screen and gives the one that follows it.
Next runScreen(Next next, Program& program);

// The whole program: start-up, then screen after screen until the way out.
// Returns the exit status; a failure that no screen took is shown first.
int runProgram(Program& program);

}  // namespace orvello
