#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picks/generator.h"
#include "screens/play_picks.h"
#include "screens/program.h"
#include "support/games.h"
#include "support/test_program.h"

namespace orvello::testing {

using Play = std::vector<int>;

// The play in PlayPicks slots 1..picks.
inline Play picksOf(const ProgramState& state) {
  Play play;
  for (int slot = 1; slot <= static_cast<int>(state.game.pickCount); ++slot) {
    play.push_back(static_cast<int>(state.run.picks[slot]));
  }
  return play;
}

// The plays drawPlay makes from the state, one after the other as a run
// makes them.
inline std::vector<Play> drawPlays(ProgramState& state, int plays) {
  std::vector<Play> result;
  for (int p = 0; p < plays; ++p) {
    drawPlay(state);
    result.push_back(picksOf(state));
    clearPicks(state);
  }
  return result;
}

// The Monte Carlo plays of a run of the game seeded with seed: the plays
// the generator's own test holds against plays worked out by hand.
inline std::vector<Play> monteCarloPlays(const GameDefinition& game, std::uint32_t seed, int plays) {
  ProgramState state;
  state.reset();
  state.game = game;
  state.method = PickMethod::MonteCarlo;
  state.random.seed(seed);
  return drawPlays(state, plays);
}

// Sets up a Monte Carlo run of the game, ready for runGeneration.
inline void prepareRun(TestProgram& t, const GameDefinition& game, float plays, OutputMode mode,
                       std::uint32_t seed) {
  ProgramState& state = t.state();
  state.game = game;
  state.method = PickMethod::MonteCarlo;
  state.methodLabel = "MONTE CARLO METHOD";
  state.outputMode = mode;
  state.run.playsWanted = plays;
  state.random.seed(seed);
}

// A key for the next "PRESS ANY KEY TO CONTINUE": typed a second after the
// key before, so that the Esc check after each play does not take it first.
inline void pressAtNextPause(TestProgram& t, const Keystrokes& key) {
  t.later(std::chrono::seconds(1)).type(key);
}

}  // namespace orvello::testing
