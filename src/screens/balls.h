#pragma once

#include "screens/program.h"

namespace orvello {

// The title again (second block steady), the Esc hint and the game header.
void prepareGenerationScreen(Program& program);

// The first ball's place for the game's pick count.
void resetBallPosition(Program& program);

// One ball per pick, each announced by its tone, from the ball position on.
void drawBalls(Program& program);

// The pitch of every ball of a play: it rises with the pick count.
int ballToneHz(int pickCount);

}  // namespace orvello
