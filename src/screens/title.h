#pragma once

#include "screens/program.h"

namespace orvello {

// The ORVELLO logo and its mark, in the current colours with the second
// block in secondBlockColour. Leaves yellow, the cursor hidden at row 14.
void drawTitle(ConsoleServices& console, int secondBlockColour);

// Sets the console up, shows the title and pauses; the main menu follows.
Next startUp(Program& program);

}  // namespace orvello
