#include "flow.h"

#include "console/failure.h"
#include "shell/main_menu.h"
#include "shell/title.h"

namespace orvello {

Next runScreen(Next next, Program& program) {
  switch (next) {
    case Next::MainMenu: return mainMenu(program);
    case Next::ShowMainMenu: return showMainMenu(program);
    case Next::Exit: exitProgram(program);
    default: return Next::ShowMainMenu;
  }
  return Next::MainMenu;
}

int runProgram(Program& program) {
  ConsoleServices& console = program.console;
  try {
    Next next = startUp(program);
    for (;;) next = runScreen(next, program);
  } catch (const ProgramEnd& end) {
    return end.status;
  } catch (const Failure& failure) {
    // No screen took it: show its text, as the program's last words.
    console.printText(failure.what(), true);
    console.flush();
    return 1;
  }
}

}  // namespace orvello
