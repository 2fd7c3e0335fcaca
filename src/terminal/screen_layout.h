#pragma once

#include "terminal/screen_writer.h"
#include "terminal/terminal_cells.h"
#include "console/screen.h"

namespace orvello {

// How the terminal shows the screen's cells.
struct TerminalLook {
  ColourDepth depth = ColourDepth::Sixteen;
  bool fullWidthForms = true;
};

// Lays the screen out over the whole picture, at the picture's size: the
// 80x25 screen in the middle with the border colour around it, a cell of
// the 40-column screen over two columns; the cursor where the screen has it,
// shown when the screen shows it or showCursor asks. On a terminal smaller
// than the screen the picture is instead the notice that asks for a larger
// one, without a cursor.
void layOut(const Screen& screen, bool showCursor, const TerminalLook& look, TerminalPicture& picture);

}  // namespace orvello
