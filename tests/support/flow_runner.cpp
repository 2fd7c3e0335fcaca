#include "support/flow_runner.h"

#include "console/failure.h"
#include "flow.h"

namespace orvello::testing {

Next runFrom(TestProgram& test, Next start) {
  Next next = start;
  try {
    for (;;) next = runScreen(next, test.program);
  } catch (const ScriptExhausted&) {
    return next;
  } catch (const ProgramEnd&) {
    return Next::Exit;
  }
}

}  // namespace orvello::testing
