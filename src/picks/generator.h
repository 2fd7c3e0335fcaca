#pragma once

#include "shell/program.h"

namespace orvello {

// The method filter: whether candidate may be picked under the run's
// method (a count equal to the average passes both ways).
bool passesMethodFilter(const ProgramState& state, int candidate);

// Fills PlayPicks slots 1..pickCount for one play: digits in the order
// drawn, lotto and keno numbers distinct and ascending.
void drawPlay(ProgramState& state);

// Slots 1..pickCount back to 0.
void clearPicks(ProgramState& state);

inline constexpr int kPickSlots = 12;

// The PlayPicks slots a play of the game fills: its pick count.
int slotsInPlay(const GameDefinition& game);

// How many plays a run makes: the whole part of the answer.
int playsToMake(const GenerationRun& run);

}  // namespace orvello
