#pragma once

// The screens on the test console: the suites of the screens, and those
// of the layers below that drive a screen too, link it.

#include "screens/program.h"
#include "support/harness.h"

namespace orvello::testing {

// A whole program on the test console.
class TestProgram : public TestConsole {
 public:
  TestProgram();
  ProgramState& state() { return program.state; }
  Program program;
};

}  // namespace orvello::testing
