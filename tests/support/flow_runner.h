#pragma once

#include "screens/program.h"
#include "support/test_program.h"

namespace orvello::testing {

// Runs the screens from start on until the script runs out or the program
// ends. Returns the screen that was running when the script ran out, or
// Next::Exit.
Next runFrom(TestProgram& test, Next start);

}  // namespace orvello::testing
