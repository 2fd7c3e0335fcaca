/*
 * Answers what an output mode implies and puts the program state back to its starting values.
 */
#include "screens/program.h"

namespace orvello {

bool printsListing(OutputMode mode) {
  return mode == OutputMode::PrinterFastDump || mode == OutputMode::PrinterManual;
}

bool pausesAfterPlay(OutputMode mode) {
  return mode == OutputMode::KeyboardOnly || mode == OutputMode::PrinterManual;
}

void ProgramState::reset() {
  *this = ProgramState{};
  // The fresh state has every colour at 0, so these must follow the assignment.
  shadowColour = colours::kBlack;
  panelColour = colours::kRed;
  cornerColour = colours::kBlue;
  panelTitleColour = colours::kYellow;
  optionColour = colours::kWhite;
  promptColour = colours::kLightGreen;
}

}  // namespace orvello
