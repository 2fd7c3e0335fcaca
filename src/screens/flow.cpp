/*
 * Runs the program as a loop in which each screen returns the Next value of its successor and
 * runScreen() turns that value into a call. The loop has no end condition: control leaves it
 * through an exception, either ProgramEnd with the exit status or a Failure that no screen caught.
 */
#include "screens/flow.h"

#include "files/failure.h"
#include "screens/databases_menu.h"
#include "screens/draw_entry.h"
#include "screens/record_browser.h"
#include "screens/generate.h"
#include "screens/directory_screen.h"
#include "screens/main_menu.h"
#include "screens/title.h"

namespace orvello {

Next runScreen(Next next, Program& program) {
  switch (next) {
    case Next::MainMenu: return mainMenu(program);
    case Next::ShowMainMenu: return showMainMenu(program);
    case Next::GenerateNumbers: return generateNumbers(program);
    case Next::ChooseMethod: return chooseMethod(program);
    case Next::OutputControl: return chooseOutputMode(program);
    case Next::RunGeneration: return runGeneration(program);
    case Next::Databases: return databasesMenu(program);
    case Next::DrawEntry: return drawEntry(program);
    case Next::RecordBrowser: return recordBrowser(program);
    case Next::Directory: return directoryScreen(program);
    // exitProgram() is declared noreturn, so this case cannot fall through to the return below the
    // switch.
    case Next::Exit: exitProgram(program);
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
