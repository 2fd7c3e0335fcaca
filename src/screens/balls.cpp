/*
 * Draws the picks of a run as a staircase of asterisk balls leading down and to the right, each
 * with its number in the middle. The position is shared through the run's state: resetBallPosition
 * sets it from the pick count, and drawBalls moves it on after each ball and leaves it past the
 * last one. A drawing that is to start at the first place therefore needs a reset before it.
 */
#include "screens/balls.h"

#include <array>

#include "screens/current_game.h"
#include "picks/generator.h"
#include "screens/title.h"

namespace orvello {

namespace {

constexpr float kBallToneTicks = 0.4F;
constexpr int kSpreadPickCount = 6;  // up to this many, the balls stand apart

struct BallPlace {
  int row;
  int column;
};

// The first ball for 1..6 picks; more picks overlap from (10, 24).
constexpr std::array<BallPlace, kSpreadPickCount> kFirstSpreadBall = {
    {{10, 60}, {9, 56}, {8, 52}, {7, 48}, {6, 44}, {5, 40}}};
// With 11 balls the last one starts at row 20, column 74 and ends at row 22, column 79, still
// within 80 columns.
constexpr BallPlace kFirstOverlappingBall = {10, 24};

int pickCountOf(const ProgramState& state) { return slotsInPlay(state.game); }

}  // namespace

// In hertz: 3 picks sound at 560, 6 at 740.
int ballToneHz(int pickCount) { return 60 * pickCount + 380; }

void prepareGenerationScreen(Program& program) {
  ConsoleServices& console = program.console;
  console.setWidth(80);
  console.setColours(colours::kLightCyan);
  drawTitle(console, colours::kLightRed);
  console.setColours(colours::kCyan);
  console.placeCursor({.row = 25, .column = 48, .visible = false});
  console.printText("Press ESCape to End");
  // The header prints on the cursor's row, so the cursor has to come back up from the hint on row
  // 25.
  console.placeCursor({.row = 1, .column = 1});
  showGameHeader(program);
  console.setColours(colours::kLightRed);
}

void resetBallPosition(Program& program) {
  GenerationRun& run = program.state.run;
  const int pickCount = pickCountOf(program.state);
  // Needs a pick count of at least 1, as the table starts at index 0: 1 pick reads entry 0, 6
  // picks read entry 5.
  const BallPlace first = pickCount > kSpreadPickCount
                              ? kFirstOverlappingBall
                              : kFirstSpreadBall[pickCount - 1];
  run.ballRow = static_cast<float>(first.row);
  run.ballColumn = static_cast<float>(first.column);
}

void drawBalls(Program& program) {
  ConsoleServices& console = program.console;
  GenerationRun& run = program.state.run;
  const int pickCount = pickCountOf(program.state);
  for (int slot = 1; slot <= pickCount; ++slot) {
    const int row = wholeNumber(run.ballRow);
    const int column = wholeNumber(run.ballColumn);
    console.playTone(ballToneHz(pickCount), kBallToneTicks);
    console.setColours(colours::kLightRed);
    console.placeCursor({.row = row, .column = column});
    console.printText(" **** ", true);
    console.placeCursor({.row = row + 1, .column = column});
    console.printText("*    *", true);
    console.placeCursor({.row = row + 2, .column = column});
    console.printText(" **** ", true);
    console.setColours(colours::kWhite);
    // The number goes over the blank middle of the ball, so it must be printed after the
    // asterisks.
    console.placeCursor({.row = row + 1, .column = column + 1});
    console.printNumber(run.picks[slot], true);
    console.setColours(colours::kLightRed);
    // A ball is 6 columns wide and 3 rows high. Steps of 5 and 1 make neighbours overlap, the
    // later ball on top; steps of 7 and 3 keep them apart.
    if (pickCount > kSpreadPickCount) {
      run.ballColumn += 5;
      run.ballRow += 1;
    } else {
      run.ballColumn += 7;
      run.ballRow += 3;
    }
  }
}

}  // namespace orvello
