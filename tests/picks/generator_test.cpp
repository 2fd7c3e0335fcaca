#include "picks/generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "screens/generate.h"
#include "picks/picks_support.h"

namespace orvello::testing {
namespace {

using namespace std::chrono_literals;

// A state whose counts come from the given datafile values.
ProgramState countedState(const GameDefinition& game, PickMethod method, const std::vector<float>& values) {
  ProgramState state;
  state.reset();
  state.game = game;
  state.method = method;
  for (std::size_t i = 0; i < values.size(); ++i) state.values[i + 1] = values[i];
  state.counts = countNumbers(state.values, static_cast<int>(values.size()), state.game);
  state.random.seed(17);
  return state;
}

// Plays worked out by hand from the rules (mt19937 seeded with the seed, its
// top 24 bits over 2^24 as r, a number floor(r * highest) + 1 drawn again
// while it repeats, the play sorted; a digit floor(r * 10), in drawing order).
const std::vector<Play> kLottoSeed11 = {
    {1, 4, 9, 10, 23, 33}, {6, 12, 21, 24, 36, 46}, {1, 5, 24, 41, 44, 47}, {6, 26, 35, 36, 42, 44}};
const std::vector<Play> kKenoElevenSeed7 = {{7, 19, 22, 25, 26, 36, 37, 44, 58, 63, 79},
                                            {2, 6, 7, 22, 34, 40, 41, 43, 55, 65, 70}};
const std::vector<Play> kThreeDigitsSeed3 = {{5, 0, 7}, {8, 2, 1}, {5, 5, 8}, {4, 8, 0}, {1, 0, 2}, {2, 0, 0}};
const std::vector<Play> kFourDigitsSeed8 = {{8, 0, 9, 2}, {8, 3, 5, 8}, {2, 4, 0, 6}, {4, 7, 4, 4}};

TEST(DrawPlay, SeededPlaysAreThoseWorkedOutByHand) {
  EXPECT_EQ(monteCarloPlays(lottoGame("LOTTO", 6, 49), 11, 4), kLottoSeed11);
  EXPECT_EQ(monteCarloPlays(lottoGame("KENO", 11, 80), 7, 2), kKenoElevenSeed7);
  EXPECT_EQ(monteCarloPlays(digitGame(3), 3, 6), kThreeDigitsSeed3);
  EXPECT_EQ(monteCarloPlays(digitGame(4), 8, 4), kFourDigitsSeed8);
}

bool distinctAscending(const Play& play) {
  return std::adjacent_find(play.begin(), play.end(), std::greater_equal<int>()) == play.end();
}

TEST(DrawPlay, MonteCarloLottoPlaysAreDistinctAscendingAndFollowTheSeed) {
  ProgramState state = countedState(lottoGame("LOTTO", 6, 49), PickMethod::MonteCarlo, {});
  state.random.seed(11);
  const std::vector<Play> plays = drawPlays(state, 200);
  for (const Play& play : plays) {
    EXPECT_TRUE(distinctAscending(play));
    EXPECT_GE(play.front(), 1);
    EXPECT_LE(play.back(), 49);
  }
  const std::vector<Play> firstFour(plays.begin(), plays.begin() + 4);
  EXPECT_EQ(firstFour, kLottoSeed11);
  EXPECT_EQ(state.run.picks, GenerationRun{}.picks) << "clearPicks leaves every slot 0";
}

TEST(DrawPlay, PickingEveryNumberGivesOneToHighest) {
  ProgramState state = countedState(lottoGame("ALL", 7, 7), PickMethod::MonteCarlo, {});
  for (const Play& play : drawPlays(state, 10)) EXPECT_EQ(play, (Play{1, 2, 3, 4, 5, 6, 7}));
}

TEST(DrawPlay, DigitPlaysKeepTheirDrawingOrderAndRepeats) {
  ProgramState state = countedState(digitGame(3), PickMethod::MonteCarlo, {});
  state.random.seed(3);
  const std::vector<Play> plays = drawPlays(state, 100);
  EXPECT_EQ(std::vector<Play>(plays.begin(), plays.begin() + 6), kThreeDigitsSeed3);
  const auto repeats = [](const Play& p) { return std::set<int>(p.begin(), p.end()).size() < p.size(); };
  EXPECT_TRUE(std::any_of(plays.begin(), plays.end(), repeats));
  EXPECT_TRUE(std::any_of(plays.begin(), plays.end(),
                          [](const Play& p) { return !std::is_sorted(p.begin(), p.end()); }));
}

TEST(DrawPlay, HotPicksFromASingleStoredDrawRepeatThatDraw) {
  ProgramState state =
      countedState(lottoGame("LOTTO", 6, 49), PickMethod::HotNumbers, {31, 3, 44, 7, 25, 12, 99});
  for (const Play& play : drawPlays(state, 20)) EXPECT_EQ(play, (Play{3, 7, 12, 25, 31, 44}));
}

TEST(DrawPlay, AnEmptyDatafileLetsEveryNumberPass) {
  for (PickMethod method : {PickMethod::HotNumbers, PickMethod::CoolButDue}) {
    ProgramState state = countedState(lottoGame("LOTTO", 6, 49), method, {});
    state.random.seed(4);
    EXPECT_EQ(drawPlays(state, 30), monteCarloPlays(state.game, 4, 30));
  }
}

// Too few numbers pass the filter: every one that passes, then the next
// counts in line, chosen at random among those tied at the last count.
TEST(DrawPlay, ThinHistoryMakesUpThePlayFromTheNextCountsInLine) {
  struct Case {
    const char* what;
    GameDefinition game;
    PickMethod method;
    std::vector<float> values;
    std::set<int> always;
    std::set<int> tied;  // each play holds the rest of its picks from these
  };
  const std::vector<Case> cases = {
      {"hot, three numbers stored", lottoGame("LOTTO", 6, 49), PickMethod::HotNumbers, {3, 7, 12, 99},
       {3, 7, 12}, {1, 2, 4, 5, 6, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                    26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46,
                    47, 48, 49}},
      // Counts 5, 5, 5, 1, 1, 1, 0...: average 1.8, so 1..3 pass and two of
      // the three numbers counted once make up the play; no 0-count number.
      {"hot, highest counts below the average", lottoGame("TEN", 5, 10), PickMethod::HotNumbers,
       {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5, 6}, {1, 2, 3}, {4, 5, 6}},
      // Counts 3, 3, 2, 2, 2: average 2.4, so 3..5 pass and one of 1 and 2
      // makes up the play.
      {"cool, lowest counts above the average", lottoGame("FIVE", 4, 5), PickMethod::CoolButDue,
       {1, 2, 3, 4, 1, 2, 3, 5, 1, 2, 4, 5}, {3, 4, 5}, {1, 2}},
      // Counts 9, 9, 1, 1, 0...: average 2; 1 and 2 pass, then 3 and 4 in
      // full, then one of the numbers never drawn.
      {"hot, a whole count group and then ties", lottoGame("SMALL", 5, 10), PickMethod::HotNumbers,
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 4}, {1, 2, 3, 4}, {5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    ProgramState state = countedState(c.game, c.method, c.values);
    std::set<int> tiedSeen;
    for (const Play& play : drawPlays(state, 60)) {
      ASSERT_TRUE(distinctAscending(play)) << c.what;
      ASSERT_EQ(play.size(), static_cast<std::size_t>(c.game.pickCount));
      for (int number : c.always) EXPECT_TRUE(std::count(play.begin(), play.end(), number)) << c.what;
      for (int number : play) {
        if (c.always.contains(number)) continue;
        EXPECT_TRUE(c.tied.contains(number)) << c.what << ": " << number;
        tiedSeen.insert(number);
      }
    }
    EXPECT_GT(tiedSeen.size(), c.game.pickCount - static_cast<float>(c.always.size())) << c.what << ": drawn at random";
  }
}

TEST(DrawPlay, HotDigitsWithAStrayTenTakeTheMostDrawnDigits) {
  // Ten values 10 lift the average (1.1) above every digit's count.
  ProgramState state =
      countedState(digitGame(3), PickMethod::HotNumbers, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 4, 6});
  for (const Play& play : drawPlays(state, 20)) {
    for (int digit : play) EXPECT_TRUE(digit == 4 || digit == 6) << digit;
  }
}

// Drawn from one seeded stream, each play of 5 of 1..12 with a sum of 25 to
// 35 comes about equally often: Pearson's statistic stays below the point
// its distribution passes once in about a billion fair runs.
TEST(DrawFilteredPlays, PlaysAreUniformOverThoseThatPass) {
  ProgramState state = countedState(lottoGame("LOTTO", 5, 12), PickMethod::MonteCarlo, {});
  PlayFilters filters;
  filters.sum = InclusiveRange{25, 35};
  const BigUnsigned kept = countPassingPlays({1, 12, 5}, filters);
  const int plays = std::stoi(kept.toString());
  ASSERT_GT(plays, 100);
  const int each = 60;
  std::map<Play, int> seen;
  for (int draw = 0; draw < plays * each; ++draw) {
    const std::vector<Play> drawn = drawFilteredPlays(state.game, filters, 1, state.random);
    ASSERT_EQ(drawn.size(), 1U);
    ASSERT_TRUE(passesFilters(filters, drawn.front()));
    seen[drawn.front()] += 1;
  }
  EXPECT_EQ(static_cast<int>(seen.size()), plays);
  double statistic = 0;
  for (const auto& [play, times] : seen) statistic += (times - each) * (times - each) / static_cast<double>(each);
  const double freedom = plays - 1;
  EXPECT_LT(statistic, freedom + 6 * std::sqrt(2 * freedom));
  // And not suspiciously even, as a sequence walked in order would be.
  EXPECT_GT(statistic, freedom - 6 * std::sqrt(2 * freedom));
}

TEST(DrawFilteredPlays, ManyPlaysAreDistinctAndARunTakesThemInTurn) {
  ProgramState state = countedState(lottoGame("LOTTO", 6, 49), PickMethod::MonteCarlo, {});
  PlayFilters filters;
  filters.sum = InclusiveRange{21, 23};  // 1 2 3 4 5 6, 1 2 3 4 5 7, 1 2 3 4 5 8 and 1 2 3 4 6 7
  const std::vector<Play> drawn = drawFilteredPlays(state.game, filters, 4, state.random);
  EXPECT_EQ(std::set<Play>(drawn.begin(), drawn.end()),
            (std::set<Play>{{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 7}, {1, 2, 3, 4, 5, 8}, {1, 2, 3, 4, 6, 7}}));
  EXPECT_THROW(drawFilteredPlays(state.game, filters, 5, state.random), std::invalid_argument);
  state.run.playsWanted = 4;
  std::vector<Play> made;
  std::size_t next = 0;
  makePlays(state, [&] { made.push_back(picksOf(state)); return true; }, [&] { setPicks(state, drawn[next++]); });
  EXPECT_EQ(made, drawn);
}

TEST(DrawFilteredPlays, IndicesBelowARangeCoverItEvenly) {
  ProgramState state = countedState(lottoGame("LOTTO", 6, 49), PickMethod::MonteCarlo, {});
  for (const std::uint64_t range : {std::uint64_t{1}, std::uint64_t{3}, std::uint64_t{1} << 24,
                                    (std::uint64_t{1} << 40) + 7, ~std::uint64_t{0}}) {
    std::uint64_t highest = 0;
    for (int i = 0; i < 2000; ++i) {
      const std::uint64_t index = randomIndexBelow(state.random, range);
      ASSERT_LT(index, range);
      highest = std::max(highest, index);
    }
    // The top of the range is reached: no bits lost on the way.
    EXPECT_GE(highest, range - 1 - range / 256) << range;
  }
}

TEST(Run, CounterShowsThePlaysLeft) {
  struct Case {
    int plays;
    int playsDone;  // keys answered before the screen is looked at
    const char* counter;
  };
  const std::vector<Case> cases = {
      {1, 0, "  0 PLAYS LEFT"}, {2, 0, "  1 PLAY  LEFT"}, {2, 1, "  0 PLAYS LEFT"},
      {5, 0, "  4 PLAYS LEFT"}, {5, 2, "  2 PLAYS LEFT"}, {5, 3, "  1 PLAY  LEFT"},
      {5, 4, "  0 PLAYS LEFT"}, {200, 0, "199 PLAYS LEFT"},
  };
  for (const Case& c : cases) {
    TestProgram t;
    prepareRun(t, lottoGame("LOTTO", 6, 49), static_cast<float>(c.plays), OutputMode::KeyboardOnly, 1);
    for (int i = 0; i < c.playsDone; ++i) pressAtNextPause(t, "N");
    EXPECT_FALSE(untilScriptEnds([&] { return runGeneration(t.program); }));
    EXPECT_EQ(t.rowText(1, 67, 80), c.counter) << c.plays << " plays, after " << c.playsDone;
    EXPECT_EQ(t.cell(1, 67).foreground, 10);
  }
}

TEST(Run, PausePromptWaitsForAnyKeyAndEscStops) {
  TestProgram t;
  prepareRun(t, lottoGame("LOTTO", 6, 49), 5, OutputMode::KeyboardOnly, 1);
  pressAtNextPause(t, "x");
  pressAtNextPause(t, keys::kUp);
  pressAtNextPause(t, keys::kEsc);
  EXPECT_EQ(runGeneration(t.program), Next::MainMenu);
  EXPECT_EQ(t.speaker.tones.size(), 3U * 6) << "three plays";
  EXPECT_EQ(t.terminal.bells, 3);
  EXPECT_EQ(t.rowText(24, 45, 69), "PRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(t.cell(24, 45).foreground, 14);
  EXPECT_EQ(t.printer.printed, "");
}

TEST(Run, AKeyAtThePauseErasesThePrompt) {
  TestProgram t;
  prepareRun(t, lottoGame("LOTTO", 6, 49), 1, OutputMode::KeyboardOnly, 1);
  t.type("x");
  EXPECT_EQ(runGeneration(t.program), Next::MainMenu);
  EXPECT_EQ(t.rowText(24, 45, 79), std::string(35, ' '));
  EXPECT_EQ(t.terminal.bells, 1);
}

TEST(Run, EscDuringAFastDumpStopsAfterTheCurrentPlay) {
  TestProgram t;
  prepareRun(t, digitGame(4), 100, OutputMode::PrinterFastDump, 1);
  t.later(200ms).type("Q").later(200ms).type(keys::kEsc);
  EXPECT_EQ(runGeneration(t.program), Next::MainMenu);
  const std::size_t tones = t.speaker.tones.size();
  EXPECT_EQ(tones % 4, 0U) << "whole plays only";
  EXPECT_GT(tones, 4U) << "the Q did not stop it";
  EXPECT_LT(tones, 100U * 4);
  EXPECT_EQ(t.printer.printed.find("GOOD LUCK"), std::string::npos);
  EXPECT_EQ(t.terminal.bells, 0) << "no pause";
}

TEST(Run, FractionalPlaysRunTheirWholePart) {
  TestProgram t;
  prepareRun(t, lottoGame("LOTTO", 6, 49), 2.5F, OutputMode::KeyboardOnly, 1);
  pressAtNextPause(t, " ");
  pressAtNextPause(t, " ");
  EXPECT_EQ(runGeneration(t.program), Next::MainMenu);
  EXPECT_EQ(t.speaker.tones.size(), 2U * 6);
  EXPECT_EQ(t.terminal.bells, 2);
}

// Seeded on the way into "OUTPUT CONTROL" from the seconds alone.
std::string listingOfRunStartedAt(TimeOfDay time) {
  TestProgram t;
  t.state().game = lottoGame("LOTTO", 6, 49);
  t.state().method = PickMethod::MonteCarlo;
  t.state().run.playsWanted = 25;
  t.clock.setTimeOfDay(time);
  t.type("B");
  EXPECT_EQ(chooseOutputMode(t.program), Next::RunGeneration);
  EXPECT_EQ(runGeneration(t.program), Next::MainMenu);
  return t.printer.printed;
}

TEST(Run, TheSameSecondGivesTheSamePlays) {
  const std::string first = listingOfRunStartedAt({12, 1, 37});
  EXPECT_EQ(listingOfRunStartedAt({18, 59, 37}), first);
  EXPECT_NE(listingOfRunStartedAt({12, 1, 38}), first);
}

}  // namespace
}  // namespace orvello::testing
