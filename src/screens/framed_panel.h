#pragma once

#include <initializer_list>
#include <string_view>

#include "screens/program.h"

namespace orvello {

// The red panel with its black shadow behind every menu: rows top..bottom,
// columns left..left + width - 1. Leaves the colours at the panel title
// colour on the panel colour, the cursor right of the shadow on row bottom.
void drawFramedPanel(Program& program, int top, int bottom, int left, int width);

struct MenuOption {
  int row;
  std::string_view text;
};

// A menu screen's panel, its title on row 5, its option lines and its
// prompt strip, in the menu colours.
struct Menu {
  int top, bottom, left, width;
  int titleColumn;
  std::string_view title;
  bool hidesCursor = false;
  int optionColumn;
  std::initializer_list<MenuOption> options;
  int promptRow, promptColumn;
  std::string_view prompt;
  bool promptEndsLine = true;
};

// Draws the menu over the screen as it stands; leaves 12 on 1.
void drawMenu(Program& program, const Menu& menu);

}  // namespace orvello
