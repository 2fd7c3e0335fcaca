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
  shadowColour = colours::kBlack;
  panelColour = colours::kRed;
  cornerColour = colours::kBlue;
  panelTitleColour = colours::kYellow;
  optionColour = colours::kWhite;
  promptColour = colours::kLightGreen;
}

}  // namespace orvello
