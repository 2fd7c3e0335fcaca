/*
 * Makes the plays of a run, keeping the current one in state.run.picks from slot 1 on. makePlays()
 * draws each play, hands it to the callback and clears the slots; if the callback stops the run,
 * the picks and the play number stay as they were.
 */
#include "screens/play_picks.h"

#include <cmath>

#include "picks/generator.h"

namespace orvello {

void drawPlay(ProgramState& state) {
  const std::vector<int> play = drawPoolPlay(poolOf(state.game), methodCounts(state.method, state.counts), state.random);
  setPicks(state, play);
}

void clearPicks(ProgramState& state) {
  const int pickCount = slotsInPlay(state.game);
  for (int slot = 1; slot <= pickCount; ++slot) state.run.picks[slot] = 0;
}

// An answer of 3.7 makes 3 plays.
int playsToMake(const GenerationRun& run) { return static_cast<int>(std::floor(run.playsWanted)); }

bool makePlays(ProgramState& state, const std::function<bool()>& made) {
  return makePlays(state, made, [&] { drawPlay(state); });
}

bool makePlays(ProgramState& state, const std::function<bool()>& made, const std::function<void()>& draw) {
  GenerationRun& run = state.run;
  const int plays = playsToMake(run);
  // Counts in the state itself so that the callback can read the number; after a full run it
  // stands one past the last play.
  for (run.playNumber = 1; run.playNumber <= static_cast<float>(plays); run.playNumber += 1) {
    draw();
    if (!made()) return false;
    clearPicks(state);
  }
  return true;
}

void setPicks(ProgramState& state, const std::vector<int>& play) {
  for (std::size_t i = 0; i < play.size() && i < kPickSlots; ++i) state.run.picks[i + 1] = static_cast<float>(play[i]);
}

}  // namespace orvello
