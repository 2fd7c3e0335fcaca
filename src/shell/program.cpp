#include "shell/program.h"

#include "console/numbers.h"

namespace orvello {

int GameDefinition::drawSize() const { return wholeNumber(pickCount + bonusCount); }

bool printsListing(OutputMode mode) {
  return mode == OutputMode::PrinterFastDump || mode == OutputMode::PrinterManual;
}

bool pausesAfterPlay(OutputMode mode) {
  return mode == OutputMode::KeyboardOnly || mode == OutputMode::PrinterManual;
}

void ProgramState::reset() {
  *this = ProgramState{};
  shadowColour = 0;
  panelColour = 4;
  cornerColour = 1;
  panelTitleColour = 14;
  optionColour = 15;
  promptColour = 10;
}

}  // namespace orvello
