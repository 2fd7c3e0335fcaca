#pragma once

#include "console/console.h"
#include "screens/program_state.h"

namespace orvello {

struct Program {
  ConsoleServices& console;
  ProgramState state;
};

// The screens that hand control on; the run loop runs them one after the
// other, so no screen calls another and the stack stays flat.
enum class Next {
  MainMenu,          // reset, then the menu
  ShowMainMenu,      // the menu without a reset
  GenerateNumbers,   // confirm the game, then the plays question
  ChooseMethod,
  OutputControl,
  RunGeneration,
  Databases,
  DrawEntry,
  RecordBrowser,
  Directory,
  Exit,
};

}  // namespace orvello
