/*
 * Puts a message near the foot of the screen and, as a separate step, waits for the choice between
 * giving up and trying again.
 */
#include "screens/bottom_prompt.h"

#include <string>

namespace orvello {

void showBottomMessage(ConsoleServices& console, int column, std::string_view text) {
  console.placeCursor({.row = 23, .column = 1});
  console.setColours(colours::kBlue);
  // Ends the line on row 23, so that the 78 blanks printed next fall on row 24.
  console.printText("   ", true);
  console.printText(std::string(78, ' '));
  console.placeCursor({.row = 24, .column = column, .visible = false});
  console.setColours(colours::kLightRed);
  console.beep();
  console.printText(text);
}

bool abortOrRetry(ConsoleServices& console) {
  for (;;) {
    const Key key = console.waitKey();
    if (isLetter(key, 'A')) return false;
    if (isLetter(key, 'R')) return true;
  }
}

}  // namespace orvello
