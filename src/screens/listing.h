#pragma once

#include "screens/program.h"

namespace orvello {

// The printed selections listing (listing_text) sent to the printer, a
// line at a time. Each operation gives false when the printer failed and
// the user chose to abandon the run ("A" at the printer prompt); "R" sends
// the failed line again.

// The page heading: "LOTTO SELECTIONS" and the game name, centred.
[[nodiscard]] bool printListingHeader(Program& program);

// The current play's line, with a new heading before plays 21, 41, ...
// and a form feed after every 20th play that has plays after it.
[[nodiscard]] bool printPlayRow(Program& program);

// The closing line of a completed run.
[[nodiscard]] bool printClosingLines(Program& program);

}  // namespace orvello
