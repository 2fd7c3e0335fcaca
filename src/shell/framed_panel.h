#pragma once

#include "shell/program.h"

namespace orvello {

// The red panel with its black shadow behind every menu: rows top..bottom,
// columns left..left + width - 1. Leaves the colours at the panel title
// colour on the panel colour, the cursor right of the shadow on row bottom.
void drawFramedPanel(Program& program, int top, int bottom, int left, int width);

}  // namespace orvello
