/*
 * Runs the generation screen in a scripted TestProgram and compares what it leaves on the
 * 80-column display, cell by cell, along with the recorded tones. prepareRun has to come first, as
 * it sets the game, the number of plays and the output mode that the screen works from. The
 * expected numbers come from picksOf or monteCarloPlays, the expected places from the table in
 * staircaseFor.
 */
#include "screens/balls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/numbers.h"
#include "screens/generate.h"
#include "picks/picks_support.h"

namespace orvello::testing {
namespace {

TEST(GenerationScreen, RedrawsTheTitleSteadyWithTheHintAndHeader) {
  TestProgram t;
  prepareRun(t, lottoGame("LOTTO", 6, 49), 1, OutputMode::KeyboardOnly, 1);
  prepareGenerationScreen(t.program);

  EXPECT_EQ(t.console.screen().width(), 80);
  EXPECT_EQ(t.rowText(25, 48, 66), "Press ESCape to End");
  EXPECT_EQ(t.cell(25, 48).foreground, 3);
  EXPECT_EQ(t.rowText(1, 1, 5), "LOTTO");
  EXPECT_EQ(t.rowText(1, 17, 34), "MONTE CARLO METHOD");
  EXPECT_EQ(t.cell(1, 1).foreground, 14);
  EXPECT_EQ(t.console.screenCharAt(2, 80), 205);
  EXPECT_EQ(t.rowText(13, 30, 31), "TM");
  // Without these counts the colour checks would also pass on a screen with no title at all. Rows
  // 3 to 11 hold the block in colour 11, rows 12 to 18 the one in colour 12.
  int firstBlock = 0;
  int secondBlock = 0;
  for (int row = 3; row <= 18; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (t.console.screenCharAt(row, column) != 'O') continue;
      const Cell& cell = t.cell(row, column);
      EXPECT_FALSE(cell.blink) << row << "," << column;
      EXPECT_EQ(cell.background, 1);
      EXPECT_EQ(cell.foreground, row <= 11 ? 11 : 12) << row << "," << column;
      ++(row <= 11 ? firstBlock : secondBlock);
    }
  }
  EXPECT_GT(firstBlock, 0);
  EXPECT_GT(secondBlock, 0);
  EXPECT_FALSE(t.console.screen().cursorShape().visible);
  EXPECT_EQ(t.console.screen().foreground(), 12);
}

// The first ball of each pick count and the step to the next, as laid out
// for the display.
struct Staircase {
  int row;
  int column;
  int rowStep;
  int columnStep;
};

// picks must be at least 1, since picks - 1 indexes the table. Six picks start at row 5, column 40
// and end with a ball at 20, 75, whose right edge is column 80. Eleven picks take the tighter step
// and end at 20, 74.
Staircase staircaseFor(int picks) {
  const std::vector<Staircase> spread = {{10, 60, 3, 7}, {9, 56, 3, 7}, {8, 52, 3, 7},
                                         {7, 48, 3, 7},  {6, 44, 3, 7}, {5, 40, 3, 7}};
  return picks <= 6 ? spread[static_cast<std::size_t>(picks - 1)] : Staircase{10, 24, 1, 5};
}

TEST(Balls, StandInTheirStaircaseWithTheirTones) {
  std::vector<GameDefinition> games;
  for (int picks = 1; picks <= 11; ++picks) games.push_back(lottoGame("KENO", static_cast<float>(picks), 99));
  games.push_back(digitGame(3));
  games.push_back(digitGame(4));

  for (const GameDefinition& game : games) {
    const int picks = static_cast<int>(game.pickCount);
    SCOPED_TRACE(game.gameName + " " + std::to_string(picks));
    TestProgram t;
    prepareRun(t, game, 1, OutputMode::KeyboardOnly, static_cast<std::uint32_t>(picks));
    // No key is scripted, so an empty result means the run is waiting for one with its balls
    // already drawn.
    ASSERT_FALSE(untilScriptEnds([&] { return runGeneration(t.program); }));  // at the pause

    const Play play = picksOf(t.state());
    const Staircase stairs = staircaseFor(picks);
    for (int i = 0; i < picks; ++i) {
      const int row = stairs.row + i * stairs.rowStep;
      const int column = stairs.column + i * stairs.columnStep;
      // A later ball may cover an earlier one's right column, never its
      // top line or its number.
      EXPECT_EQ(t.rowText(row, column, column + 5), " **** ") << "ball " << i + 1;
      EXPECT_EQ(t.rowText(row + 1, column, column), "*");
      std::string number = plainNumberText(static_cast<float>(play[static_cast<std::size_t>(i)]));
      number.resize(4, ' ');
      EXPECT_EQ(t.rowText(row + 1, column + 1, column + 4), number) << "ball " << i + 1;
      EXPECT_EQ(t.cell(row, column + 1).foreground, 12);
      EXPECT_EQ(t.cell(row + 1, column + 2).foreground, 15);
      EXPECT_EQ(t.cell(row + 1, column + 2).background, 1);
      // From seven picks on, the next ball starts at row + 1, column + 5, right on this ball's
      // edge, so the right edge and the bottom line can be compared only on the last ball.
      if (i == picks - 1) {
        EXPECT_EQ(t.rowText(row + 1, column + 5, column + 5), "*");
        EXPECT_EQ(t.rowText(row + 2, column, column + 5), " **** ");
      }
    }
    // The pitch by the number of picks.
    const int toneHz[] = {0, 440, 500, 560, 620, 680, 740, 800, 860, 920, 980, 1040};
    // One tone per ball, all of the pitch set by the pick count: 380 + 60 * picks, so three picks
    // give 560. Entry 0 only fills the unused index.
    ASSERT_EQ(t.speaker.tones.size(), static_cast<std::size_t>(picks));
    for (const Tone& tone : t.speaker.tones) {
      EXPECT_EQ(tone.frequencyHz, toneHz[picks]);
      EXPECT_EQ(tone.length.count(), 21978) << "0.4 of a 1/18.2 s tick";
    }
    // Nothing scrolled.
    EXPECT_EQ(t.rowText(25, 48, 66), "Press ESCape to End");
    EXPECT_EQ(t.console.screenCharAt(2, 1), 205);
  }
}

TEST(Balls, TonePitchRisesWithThePickCount) {
  EXPECT_EQ(ballToneHz(1), 440);
  EXPECT_EQ(ballToneHz(3), 560);
  EXPECT_EQ(ballToneHz(4), 620);
  EXPECT_EQ(ballToneHz(6), 740);
  EXPECT_EQ(ballToneHz(11), 1040);
}

TEST(Balls, EachPlayIsDrawnOverThePlayBefore) {
  TestProgram t;
  prepareRun(t, lottoGame("LOTTO", 6, 49), 3, OutputMode::PrinterFastDump, 12);
  EXPECT_EQ(runGeneration(t.program), Next::MainMenu);
  // Worked out from the same 12 and the same three plays as the run, so the last entry is the play
  // left on the display.
  const Play last = monteCarloPlays(lottoGame("LOTTO", 6, 49), 12, 3).back();
  for (int i = 0; i < 6; ++i) {
    std::string number = plainNumberText(static_cast<float>(last[static_cast<std::size_t>(i)]));
    number.resize(4, ' ');
    EXPECT_EQ(t.rowText(6 + 3 * i, 41 + 7 * i, 44 + 7 * i), number);
  }
  EXPECT_EQ(t.rowText(1, 67, 80), "  0 PLAYS LEFT");
}

}  // namespace
}  // namespace orvello::testing
