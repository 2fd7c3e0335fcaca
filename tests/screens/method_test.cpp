
/*
 * Tests how the values of a game's datafile are counted, how those counts filter numbers for a
 * pick method, and how the method screen ties the two together. The first tests put values
 * straight into a ProgramState and call countNumbers and methodCounts; the later ones write
 * LOTTO.DAT, type keys and run chooseMethod. Counting has to come before filtering, because the
 * filter compares a number's count with the average held in state.counts.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "screens/generate.h"
#include "picks/generator.h"
#include "picks/picks_support.h"

namespace orvello::testing {
namespace {

// Values go in from index 1, which is where countNumbers starts reading. The state keeps no note
// of how many were stored, so the caller passes that number to countNumbers itself.
ProgramState stateWithValues(const GameDefinition& game, const std::vector<float>& values) {
  ProgramState state;
  state.reset();
  state.game = game;
  for (std::size_t i = 0; i < values.size(); ++i) state.values[i + 1] = values[i];
  return state;
}

// The average is the count of drawn values divided by the size of the game's range. Two 6/49 draws
// hold 14 values, two of them the marker 99, which leaves 12 over 49. Digits run from 0 to 9, so
// six of them give 6 over 10.
TEST(CountNumbers, CountsEveryValueAndAveragesOverTheGamesRange) {
  struct Case {
    const char* what;
    GameDefinition game;
    std::vector<float> values;
    std::map<int, float> counts;  // every other count is 0
    // Markers are left out of this sum unless 99 is itself a number of the game: the BIG case has
    // 5, 99, 99 and expects 3 over 99.
    float average;
  };
  const std::vector<Case> cases = {
      {"two 6/49 draws", lottoGame("LOTTO", 6, 49),
       {3, 7, 12, 25, 31, 44, 99, 7, 9, 12, 20, 33, 48, 99},
       {{3, 1}, {7, 2}, {9, 1}, {12, 2}, {20, 1}, {25, 1}, {31, 1}, {33, 1}, {44, 1}, {48, 1}, {99, 2}},
       12.0F / 49.0F},
      {"3-digit draws", digitGame(3), {1, 2, 3, 99, 1, 1, 5, 99}, {{1, 3}, {2, 1}, {3, 1}, {5, 1}, {99, 2}}, 0.6F},
      {"markers count in a game up to 99", lottoGame("BIG", 2, 99), {5, 99, 99}, {{5, 1}, {99, 2}}, 3.0F / 99.0F},
      // Nearest whole number, a half to even; what lies outside 0..99 is left out.
      {"values rounded or left out", digitGame(3), {2.5F, 3.5F, -0.4F, -1, 150, 99.5F, 1E30F},
       {{2, 1}, {4, 1}, {0, 1}}, 0.3F},
  };
  for (const Case& c : cases) {
    ProgramState state = stateWithValues(c.game, c.values);
    state.counts = countNumbers(state.values, static_cast<int>(c.values.size()), state.game);
    // Goes through the whole range of counters, so a value counted under the wrong number fails as
    // well as a missing one.
    for (int value = 0; value <= 99; ++value) {
      const auto expected = c.counts.find(value);
      EXPECT_EQ(state.counts.count[value], expected == c.counts.end() ? 0 : expected->second)
          << c.what << ", value " << value;
    }
    // The floats are compared exactly. This works because 6 divided by 10 in single precision
    // gives the same float as the literal 0.6F.
    EXPECT_EQ(state.counts.average, c.average) << c.what;
  }
}

// Leaves the method set in the state. The counts must be filled in beforehand, or the filter has
// nothing to compare with.
std::set<int> passing(ProgramState& state, PickMethod method, int first, int last) {
  state.method = method;
  std::set<int> numbers;
  for (int n = first; n <= last; ++n) {
    if (methodCounts(state.method, state.counts).passes(n)) numbers.insert(n);
  }
  return numbers;
}

// With an average of 12/49, about 0.24, a single appearance lies above it and none lies below. Hot
// is therefore the set of drawn numbers, and cool is the rest.
TEST(MethodFilter, HotTakesTheDrawnNumbersAndCoolTheOthers) {
  ProgramState lotto =
      stateWithValues(lottoGame("LOTTO", 6, 49), {3, 7, 12, 25, 31, 44, 99, 7, 9, 12, 20, 33, 48, 99});
  lotto.counts = countNumbers(lotto.values, 14, lotto.game);
  const std::set<int> drawn = {3, 7, 9, 12, 20, 25, 31, 33, 44, 48};
  EXPECT_EQ(passing(lotto, PickMethod::HotNumbers, 1, 49), drawn);
  const std::set<int> cool = passing(lotto, PickMethod::CoolButDue, 1, 49);
  // The size of 39 and the absence of the ten drawn numbers together prove that cool is the exact
  // complement within 1 to 49.
  EXPECT_EQ(cool.size(), 39U);
  for (int n : drawn) EXPECT_FALSE(cool.contains(n)) << n;
  // Monte Carlo lets the full range through even though the counts are filled.
  EXPECT_EQ(passing(lotto, PickMethod::MonteCarlo, 1, 49).size(), 49U);

  ProgramState digits = stateWithValues(digitGame(3), {1, 2, 3, 99, 1, 1, 5, 99});
  digits.counts = countNumbers(digits.values, 8, digits.game);
  EXPECT_EQ(passing(digits, PickMethod::HotNumbers, 0, 9), (std::set<int>{1, 2, 3, 5}));
  EXPECT_EQ(passing(digits, PickMethod::CoolButDue, 0, 9), (std::set<int>{0, 4, 6, 7, 8, 9}));
}

// Two values in a range of two give an average of 1, and each number has a count of 1. Both
// comparisons must include equality; a strict one would leave its method with no number to pick.
TEST(MethodFilter, ACountEqualToTheAveragePassesBothWays) {
  ProgramState state = stateWithValues(lottoGame("TWO", 1, 2), {1, 2});
  state.counts = countNumbers(state.values, 2, state.game);
  EXPECT_EQ(passing(state, PickMethod::HotNumbers, 1, 2), (std::set<int>{1, 2}));
  EXPECT_EQ(passing(state, PickMethod::CoolButDue, 1, 2), (std::set<int>{1, 2}));
}

TEST(MethodScreen, OffersTheThreeMethods) {
  TestProgram t;
  t.state().game = lottoGame("LOTTO", 6, 49);
  t.writeFile("LOTTO.DAT", valueLines({1, 2, 3, 4, 5, 6, 99}));
  // No key is typed, so the script runs out while the menu waits and the result is empty. The
  // datafile is needed here, since without one the menu is passed over.
  EXPECT_FALSE(untilScriptEnds([&] { return chooseMethod(t.program); }));

  struct Text {
    int row;
    int column;
    std::string text;
    int foreground;
  };
  for (const Text& line : std::vector<Text>{
           {5, 26, "HOW DO YOU LIKE YOUR NUMBERS?", 14},
           {8, 6, "(A)  SCRAMBLED - We use Monte Carlo's random best.", 15},
           {11, 6, "(B)  SUNNY SIDE UP - These hot numbers are sure to be to your liking.", 15},
           {14, 6, "(C)  HARD BOILED - Real cool but due to give pleasure.", 15},
           {17, 6, "(R)  Return to Main Menu", 15},
           {20, 5, "   CHOOSE ONE OPTION...." + std::string(47, ' '), 10}}) {
    const int last = line.column + static_cast<int>(line.text.size()) - 1;
    EXPECT_EQ(t.rowText(line.row, line.column, last), line.text) << t.screenText();
    // Three columns in gets past the leading blanks of the prompt row and lands on its first
    // letter.
    EXPECT_EQ(t.cell(line.row, line.column + 3).foreground, line.foreground) << line.row;
    EXPECT_EQ(t.cell(line.row, line.column + 3).background, 4) << line.row;
  }
  // The prompt is 24 characters plus 47 blanks from column 5, so the panel colour must stop at
  // column 75.
  EXPECT_EQ(t.cell(20, 75).background, 4);
  EXPECT_EQ(t.cell(20, 76).background, 1);
  EXPECT_EQ(t.console.screen().foreground(), 12);
  EXPECT_EQ(t.console.screen().background(), 1);
}

TEST(MethodScreen, KeysChooseTheMethod) {
  struct Case {
    const char* key;
    Next next;
    PickMethod method;
    const char* label;
    bool counted;
  };
  const std::vector<Case> cases = {
      {"A", Next::OutputControl, PickMethod::MonteCarlo, "MONTE CARLO METHOD", false},
      {"B", Next::OutputControl, PickMethod::HotNumbers, "HOT NUMBER PICKS", true},
      {"C", Next::OutputControl, PickMethod::CoolButDue, "COOL BUT DUE PICKS", true},
      {"R", Next::MainMenu, PickMethod::None, "", false},
  };
  for (const Case& c : cases) {
    TestProgram t;
    t.state().game = lottoGame("LOTTO", 6, 49);
    t.writeFile("LOTTO.DAT", valueLines({3, 7, 12, 25, 31, 44, 99}));
    // If the lower-case a were taken, the screen would end with Monte Carlo before c.key was read,
    // and the cases B, C and R would fail.
    t.type("abcrX\r").type(c.key);  // lower case is no answer
    EXPECT_EQ(untilScriptEnds([&] { return chooseMethod(t.program); }), c.next) << c.key;
    EXPECT_EQ(t.state().method, c.method) << c.key;
    EXPECT_EQ(t.state().methodLabel, c.label) << c.key;
    EXPECT_EQ(t.state().counts.count[7], c.counted ? 1 : 0) << c.key;
    // Six drawn numbers over 49, the marker left out. For A and R no counting takes place, so the
    // average stays 0.
    EXPECT_EQ(t.state().counts.average, c.counted ? 6.0F / 49.0F : 0) << c.key;
    EXPECT_EQ(t.rowText(1, 75, 78), "    ") << "no WAIT left, " << c.key;
  }
}

// The newest draws stand at the head of the file. The 333 ones use up the limit, so the three twos
// behind them must not be counted.
TEST(MethodScreen, CountsOnlyTheNewest333Values) {
  std::string file;
  for (int i = 0; i < 333; ++i) file += valueLines({1});
  file += valueLines({2, 2, 2});
  TestProgram t;
  t.state().game = lottoGame("LOTTO", 6, 49);
  t.writeFile("LOTTO.DAT", file);
  t.type("B");
  EXPECT_EQ(chooseMethod(t.program), Next::OutputControl);
  EXPECT_EQ(t.state().counts.count[1], 333);
  EXPECT_EQ(t.state().counts.count[2], 0);
}

// Without a datafile no key is needed to get through. In the other case 1E+39 is too large for a
// float, and Monte Carlo replaces the typed choice C. The average stays 0, so nothing from the
// values before the bad one is kept.
TEST(MethodScreen, AnUnreadableDatafileMeansMonteCarlo) {
  struct Case {
    const char* what;
    std::optional<std::string> file;
    const char* keys;
  };
  const std::vector<Case> cases = {
      {"no datafile", std::nullopt, ""},
      {"a value beyond single precision", valueLines({3, 7}) + " 1E+39 \r\n", "C"},
  };
  for (const Case& c : cases) {
    TestProgram t;
    t.state().game = lottoGame("LOTTO", 6, 49);
    if (c.file) t.writeFile("LOTTO.DAT", *c.file);
    t.type(c.keys);
    EXPECT_EQ(untilScriptEnds([&] { return chooseMethod(t.program); }), Next::OutputControl) << c.what;
    EXPECT_EQ(t.state().method, PickMethod::MonteCarlo) << c.what;
    EXPECT_EQ(t.state().methodLabel, "MONTE CARLO METHOD") << c.what;
    EXPECT_EQ(t.state().counts.average, 0) << c.what;
  }
}

}  // namespace
}  // namespace orvello::testing
