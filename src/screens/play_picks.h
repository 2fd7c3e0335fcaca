#pragma once

// The screens' plays, each drawn into PlayPicks by the one generator.

#include <functional>
#include <vector>

#include "screens/program_state.h"

namespace orvello {

// Fills PlayPicks slots 1..pickCount for one play: digits in the order
// drawn, lotto and keno numbers distinct and ascending.
void drawPlay(ProgramState& state);

// Slots 1..pickCount back to 0.
void clearPicks(ProgramState& state);

// How many plays a run makes: the whole part of the answer.
int playsToMake(const GenerationRun& run);

// The run's plays one after the other: for each play number, the play
// drawn into PlayPicks, handed to `made`, then cleared. Stops at a play for
// which `made` gives false, and gives whether every play was made.
bool makePlays(ProgramState& state, const std::function<bool()>& made);

// The same with each play drawn into PlayPicks by `draw`.
bool makePlays(ProgramState& state, const std::function<bool()>& made, const std::function<void()>& draw);

// Puts an ascending play into PlayPicks slots 1..
void setPicks(ProgramState& state, const std::vector<int>& play);

}  // namespace orvello
