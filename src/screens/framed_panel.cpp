/*
 * Draws a menu in layers, each painted over the one before: shadow strip, panel body, title,
 * options and prompt. Nothing here clears the screen, so a caller that needs a blank one clears it
 * first.
 */
#include "screens/framed_panel.h"

namespace orvello {

void drawFramedPanel(Program& program, int top, int bottom, int left, int width) {
  ConsoleServices& console = program.console;
  const ProgramState& state = program.state;

  // For a panel with top 4, left 20 and width 40, this strip covers columns 22 to 61 of row 3, and
  // the body rows add shadow at columns 60 and 61 beside the panel.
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

namespace orvello {

// The Menu holds views and an initializer_list rather than copies, so the texts it refers to must
// live until this call returns.
void drawMenu(Program& program, const Menu& menu) {
  ConsoleServices& console = program.console;
  const ProgramState& state = program.state;
  drawFramedPanel(program, menu.top, menu.bottom, menu.left, menu.width);
  CursorPlacement title{.row = 5, .column = menu.titleColumn};
  if (menu.hidesCursor) title.visible = false;
  console.placeCursor(title);
  console.printText(menu.title, true);
  console.setColours(state.optionColour, state.panelColour);
  for (const MenuOption& option : menu.options) {
    console.placeCursor({.row = option.row, .column = menu.optionColumn});
    console.printText(option.text, true);
  }
  console.setColours(state.promptColour, state.panelColour);
  console.placeCursor({.row = menu.promptRow, .column = menu.promptColumn});
  console.printText(menu.prompt, menu.promptEndsLine);
  console.setColours(colours::kLightRed, colours::kBlue);
}

}  // namespace orvello
