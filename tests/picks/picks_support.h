#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "shell/program.h"
#include "support/harness.h"

namespace orvello::testing {

inline GameDefinition lottoGame(const std::string& name, float picks, float highest, float bonus = 0) {
  return {name, picks, highest, static_cast<float>(GameKind::LottoOrKeno), bonus};
}

inline GameDefinition digitGame(int digits) {
  return {std::to_string(digits) + "-DIGIT", static_cast<float>(digits), 10,
          static_cast<float>(GameKind::DigitNumber), 0};
}

using Play = std::vector<int>;

// The generator as the design fixes it: mt19937, top 24 bits over 2^24.
class ReplicaRandom {
 public:
  explicit ReplicaRandom(std::uint32_t seed) : engine_(seed) {}
  int below(int range) {
    const double r = static_cast<double>(engine_() >> 8) / 16777216.0;
    return static_cast<int>(std::floor(r * range));
  }

 private:
  std::mt19937 engine_;
};

// Monte Carlo lotto plays: candidates 1..H by rejection of repeats, sorted.
inline std::vector<Play> replicaLottoPlays(std::uint32_t seed, int picks, int highest, int plays) {
  ReplicaRandom random(seed);
  std::vector<Play> result;
  for (int p = 0; p < plays; ++p) {
    Play play;
    while (static_cast<int>(play.size()) < picks) {
      const int candidate = random.below(highest) + 1;
      if (std::find(play.begin(), play.end(), candidate) == play.end()) play.push_back(candidate);
    }
    std::sort(play.begin(), play.end());
    result.push_back(play);
  }
  return result;
}

// Digit plays: each digit drawn on its own, kept in drawing order.
inline std::vector<Play> replicaDigitPlays(std::uint32_t seed, int digits, int plays) {
  ReplicaRandom random(seed);
  std::vector<Play> result(static_cast<std::size_t>(plays));
  for (Play& play : result) {
    for (int d = 0; d < digits; ++d) play.push_back(random.below(10));
  }
  return result;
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
inline void pressAtNextPause(TestProgram& t, const std::string& key) {
  t.later(std::chrono::seconds(1)).type(key);
}

// The play in PlayPicks slots 1..picks.
inline Play picksOf(const ProgramState& state) {
  Play play;
  for (int slot = 1; slot <= static_cast<int>(state.game.pickCount); ++slot) {
    play.push_back(static_cast<int>(state.run.picks[slot]));
  }
  return play;
}

}  // namespace orvello::testing
