#pragma once

#include "draws/draw_check.h"
#include "screens/program.h"

namespace orvello {

Next drawEntry(Program& program);

// Row 24 blanked, "NEW DATABASE" with the bell, then a pause to read it.
void showNewDatabaseNotice(ConsoleServices& console);

}  // namespace orvello
