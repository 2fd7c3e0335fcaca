#pragma once

#include "screens/program.h"

namespace orvello {

// " How Many Plays Do You Fancy ", asked until the answer is 1..200; the
// answer is kept as typed in playsWanted.
void askPlays(Program& program);

}  // namespace orvello
