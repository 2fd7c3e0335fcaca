#pragma once

#include "screens/program.h"

namespace orvello {

// Main menu "A": confirms the game, then asks the number of plays.
Next generateNumbers(Program& program);
// "HOW DO YOU LIKE YOUR NUMBERS?", or Monte Carlo without a datafile.
Next chooseMethod(Program& program);
// "OUTPUT CONTROL", seeding the generator on the way in.
Next chooseOutputMode(Program& program);
// The plays, on the screen and on the printer.
Next runGeneration(Program& program);

}  // namespace orvello
