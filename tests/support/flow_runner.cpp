#include "support/flow_runner.h"

#include "files/failure.h"
#include "screens/flow.h"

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
