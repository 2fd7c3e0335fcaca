#include "shell/framed_panel.h"

namespace orvello {

void drawFramedPanel(Program& program, int top, int bottom, int left, int width) {
  ConsoleServices& console = program.console;
  const ProgramState& state = program.state;

  console.placeCursor({.row = top - 1, .column = left + 2});
  console.setColours(state.shadowColour, state.shadowColour);
  console.printSpaces(width);
  for (int row = top; row <= bottom; ++row) {
    console.setColours(state.panelColour, state.panelColour);
    console.placeCursor({.row = row, .column = left});
    console.printSpaces(width);
    console.setColours(state.shadowColour, state.shadowColour);
    console.printText("  ");
  }
  // The shadow ends one row above the body's last row.
  console.setColours(state.cornerColour, state.cornerColour);
  console.placeCursor({.row = bottom, .column = left + width});
  console.printText("  ");
  console.setColours(state.panelTitleColour, state.panelColour);
}

}  // namespace orvello
