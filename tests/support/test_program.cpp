#include "support/test_program.h"

namespace orvello::testing {

TestProgram::TestProgram() : program{console, {}} {
  program.state.reset();
  console.setColours(12, 1, 1);
  console.clearScreen();
}

}  // namespace orvello::testing
