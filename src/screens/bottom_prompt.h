#pragma once

#include <string_view>

#include "console/console.h"

namespace orvello {

// A message on row 24 over whatever screen stands: columns 1..3 of row 23
// and 1..78 of row 24 blanked, then the text at the column in light red,
// the cursor hidden, with the bell.
void showBottomMessage(ConsoleServices& console, int column, std::string_view text);

// Waits for "A" (false: abort) or "R" (true: retry); other keys are ignored.
bool abortOrRetry(ConsoleServices& console);

}  // namespace orvello
