#pragma once

#include "screens/program.h"

namespace orvello {

// Lists the datafiles, shows the current directory and changes it until
// the user answers "N"; then the main menu without a reset.
Next directoryScreen(Program& program);

}  // namespace orvello
