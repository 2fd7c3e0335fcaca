/*
 * Plays scripted keys into the choice of a game and into the questions that define a new lotto
 * game, then checks the screen, the game in the program's state and the bytes of SETUP. Keys are
 * queued before a screen runs, and untilScriptEnds gives an empty result when the screen still
 * wants a key after the last one. Tests use that to stop a dialog at a chosen question and look at
 * it. A dialog that runs to its end has saved the game, while one stopped halfway has left SETUP
 * alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "screens/choose_game.h"
#include "screens/current_game.h"
#include "support/games.h"
#include "support/test_program.h"
#include "support/setups.h"

namespace orvello {
namespace {

using testing::kLottoSetup;
using testing::lottoGame;
using testing::TestProgram;
using testing::untilScriptEnds;

// Each message has its own place on row 18, and the blanks at both ends belong to it. This one is
// 35 characters long and fills columns 22 to 56.
constexpr char kTryAgain[] = " OOOPS!  Let's Try That One Again! ";
constexpr char kTooMany[] = " MAXIMUM OF 11 NUMBERS PLEASE ";
constexpr char kInvalidName[] = " INVALID NAME! ";

// Only queues the keys, so it has to be called before the dialog runs. An empty answer is a bare
// Enter.
void typeAnswers(TestProgram& t, const std::vector<std::string>& answers) {
  for (const std::string& answer : answers) t.type(answer).enter();
}

// Runs the dialog; false when it was still asking.
bool runDialog(TestProgram& t) {
  // defineNewGame's own outcome is not looked at. The lambda returns true only so that a finished
  // dialog differs from the empty result of a script that ran out.
  return untilScriptEnds([&] {
           defineNewGame(t.program);
           return true;
         }).has_value();
}

// Counts directories as well as files in the working directory, so a caller has to create its own
// before taking the first count.
std::size_t filesHere() {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("."),
                                                std::filesystem::directory_iterator()));
}

TEST(ChooseGame, ThePanelAndItsThreeEntries) {
  TestProgram t;
  EXPECT_FALSE(untilScriptEnds([&] { return chooseGame(t.program); }).has_value());

  EXPECT_EQ(t.rowText(5, 34, 44), "CHOOSE GAME");
  EXPECT_EQ(t.cell(5, 34).foreground, 14);
  EXPECT_EQ(t.cell(5, 34).background, 4);
  const char* entries[] = {"A)   LOTTO OR KENO GAME      ", "B)   3-DIGIT NUMBER GAME     ",
                           "C)   4-DIGIT NUMBER GAME     "};
  for (int k = 1; k <= 3; ++k) {
    const int row = 5 + 2 * k;
    // The 29 characters of an entry stand between one blank on the left and two on the right,
    // which makes the 32 columns from 24 to 55. The loop below checks the colours of the entry's
    // own columns only.
    EXPECT_EQ(t.rowText(row, 24, 55), std::string(" ") + entries[k - 1] + "  ");
    for (int column = 25; column <= 53; ++column) {
      EXPECT_EQ(t.cell(row, column).foreground, 15);
      EXPECT_EQ(t.cell(row, column).background, 4);
    }
  }
  EXPECT_EQ(t.rowText(16, 19, 61), " CHOOSE A GAME.... Press ESCape to Go Back ");
  EXPECT_EQ(t.cell(16, 19).foreground, 10);
  EXPECT_EQ(t.cell(16, 19).background, 4);
  EXPECT_EQ(t.cell(12, 24).background, 4);  // the panel's body
  EXPECT_EQ(t.cell(13, 24).background, 1);
  EXPECT_EQ(t.console.screen().foreground(), 12);
  EXPECT_EQ(t.console.screen().background(), 1);
}

// A game counts as loaded once its name has three characters: with "AB" Esc is ignored and the
// choice goes on waiting, with "ABC" it leaves.
TEST(ChooseGame, EscOnlyWhileAGameIsLoaded) {
  struct Case {
    std::string name;
    bool escapes;
  };
  for (const Case& c : {Case{"", false}, Case{"AB", false}, Case{"ABC", true}}) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    t.state().game = lottoGame(c.name, 6, 49);
    // The lower-case letters come first to show that they choose nothing, as "b" or "c" would
    // otherwise end the choice before Esc is read.
    t.type("abc").type(keys::kEsc);
    const auto result = untilScriptEnds([&] { return chooseGame(t.program); });
    if (c.escapes) {
      EXPECT_EQ(result, ChooseResult::Escaped);
    } else {
      EXPECT_FALSE(result.has_value());
    }
    EXPECT_EQ(t.state().game.gameName, c.name);
    // An empty optional means there is no such file: neither way out of this test writes SETUP.
    EXPECT_FALSE(t.readFile("SETUP"));
  }
}

TEST(ChooseGame, DigitGamesAreSavedWithoutAQuestion) {
  struct Case {
    std::string key;
    GameDefinition game;
    std::string setup;
  };
  const Case cases[] = {
      {"B", digitGameDefinition(3), "3-DIGIT, 3  10  1  0 \r\n"},
      {"C", digitGameDefinition(4), "4-DIGIT, 4  10  1  0 \r\n"},
  };
  for (const Case& c : cases) {
    TestProgram t;
    // A lotto game with a bonus number comes first, so that each field checked below has to be
    // replaced, the bonus count included.
    t.state().game = lottoGame("LOTTO", 6, 49, 1);
    t.type(c.key);
    EXPECT_EQ(untilScriptEnds([&] { return chooseGame(t.program); }), ChooseResult::Chosen);
    EXPECT_TRUE(t.terminal.scriptEmpty());
    EXPECT_EQ(t.state().game.gameName, c.game.gameName);
    EXPECT_EQ(t.state().game.pickCount, c.game.pickCount);
    EXPECT_EQ(t.state().game.highestNumber, 10);
    EXPECT_EQ(t.state().game.kind, GameKind::DigitNumber);
    EXPECT_EQ(t.state().game.bonusCount, 0);
    EXPECT_EQ(t.readFile("SETUP"), c.setup);
  }
}

TEST(NewGame, AcceptedAnswersAreSavedAsALottoGame) {
  struct Case {
    std::vector<std::string> answers;
    std::string setup;
  };
  // SETUP holds the name, a comma, then picks, highest number, kind and bonus count. The cases sit
  // on the limits: 6 picks and 5 bonus numbers make exactly 11, and 99 is the largest highest
  // number. Blanks around a name are dropped, but the one inside "CASH 5" stays.
  const Case cases[] = {
      {{"LOTTO", "6", "49", "1"}, "LOTTO, 6  49  0  1 \r\n"},
      {{"KENO", "11", "11", ""}, "KENO, 11  11  0  0 \r\n"},  // picks 11, highest = picks, no bonus
      {{"BIG", "6", "99", "5"}, "BIG, 6  99  0  5 \r\n"},
      {{"  CASH 5  ", " 5 ", "3 9", "0"}, "CASH 5, 5  39  0  0 \r\n"},  // blanks ignored in numbers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup);
    TestProgram t;
    t.state().game = digitGameDefinition(3);
    t.type("A");
    typeAnswers(t, c.answers);
    EXPECT_EQ(untilScriptEnds([&] { return chooseGame(t.program); }), ChooseResult::Chosen);
    EXPECT_EQ(t.readFile("SETUP"), c.setup);
    EXPECT_EQ(t.state().game.kind, GameKind::LottoOrKeno);
    EXPECT_EQ(t.terminal.bells, 0);
    // Both colours are 1 when the dialog ends, so text written next stays invisible until a screen
    // sets its own colours.
    EXPECT_EQ(t.console.screen().foreground(), 1);
    EXPECT_EQ(t.console.screen().background(), 1);
  }
}

TEST(NewGame, TheNameTestLeavesAnEmptyNewFileAndAnExistingFileAlone) {
  TestProgram t;
  const std::string history = testing::valueLines({3, 14, 99});
  t.writeFile("LOTTO.DAT", history);
  // Answers for two runs in one queue: the first runDialog takes four of them and the second goes
  // on with "KENO".
  typeAnswers(t, {"LOTTO.DAT", "6", "49", "0", "KENO", "6", "49", "0"});
  EXPECT_TRUE(runDialog(t));
  EXPECT_EQ(t.readFile("LOTTO.DAT"), history);
  EXPECT_TRUE(runDialog(t));
  // Trying out a new name leaves an empty file of that name behind.
  EXPECT_EQ(t.readFile("KENO"), "");
  EXPECT_EQ(t.state().game.gameName, "KENO");
}

TEST(NewGame, QuestionsStandInTheirRowsAndColours) {
  TestProgram t;
  t.writeFile("SETUP", "X");
  // With only the name answered, the dialog stops at its second question, where the first answer,
  // the new question and its help can all be seen together.
  typeAnswers(t, {"LOTTO"});
  EXPECT_FALSE(runDialog(t));  // waiting for the picks

  EXPECT_EQ(t.rowText(5, 10, 46), " ENTER THE NAME FOR THIS GAME ? LOTTO");
  EXPECT_EQ(t.cell(5, 10).foreground, 14);
  EXPECT_EQ(t.cell(5, 10).background, 4);
  EXPECT_EQ(t.cell(5, 40).foreground, 4);  // "?" and the answer on light grey
  EXPECT_EQ(t.cell(5, 40).background, 7);
  EXPECT_EQ(t.cell(5, 46).background, 7);
  EXPECT_EQ(t.rowText(8, 10, 41), " HOW MANY NUMBERS DO YOU PICK ? ");
  EXPECT_EQ(t.cell(8, 10).background, 4);
  // The picks' help has replaced the name's: row 20 is empty panel now.
  EXPECT_EQ(t.rowText(20, 5, 74), std::string(70, ' '));
  EXPECT_EQ(t.cell(20, 6).background, 4);
  EXPECT_EQ(t.rowText(23, 6, 53), "Number here.  The maximum amount permitted = 11.");
  EXPECT_EQ(t.cell(23, 6).foreground, 14);
  EXPECT_EQ(t.cell(23, 6).background, 4);
  EXPECT_EQ(t.cell(18, 1).background, 1);  // the message row, cleared
  EXPECT_EQ(t.readFile("SETUP"), "X");     // nothing saved before the end
}

// One refused answer and the dialog around it. Typing before and refused must stop at the repeated
// question; going on with retry and after must end in the same saved game for every case.
struct Refusal {
  const char* what;
  std::vector<std::string> before;  // answers accepted before
  std::string refused;
  std::string retry;                // the answer that then passes
  std::vector<std::string> after;
  int promptRow;
  std::string message;
  int column;
};

TEST(NewGame, RefusedNumbersGetTheirMessageAndAreAskedAgain) {
  // More than 11 gets kTooMany, tested before wholeness, so 11.5 gets it too. For the bonus count
  // the sum decides: 6 picks and 6 bonus numbers are 12. The other refusals here get kTryAgain,
  // and so does 1E+39, which is too large for single precision.
  const std::vector<Refusal> cases = {
      {"12 picks", {"LOTTO"}, "12", "6", {"49", "1"}, 8, kTooMany, 25},
      {"11.5 picks", {"LOTTO"}, "11.5", "6", {"49", "1"}, 8, kTooMany, 25},
      {"0 picks", {"LOTTO"}, "0", "6", {"49", "1"}, 8, kTryAgain, 22},
      {"no picks", {"LOTTO"}, "", "6", {"49", "1"}, 8, kTryAgain, 22},
      {"letters", {"LOTTO"}, "SIX", "6", {"49", "1"}, 8, kTryAgain, 22},
      {"negative picks", {"LOTTO"}, "-3", "6", {"49", "1"}, 8, kTryAgain, 22},
      {"fraction of picks", {"LOTTO"}, "2.5", "6", {"49", "1"}, 8, kTryAgain, 22},
      {"picks beyond range", {"LOTTO"}, "1E+39", "6", {"49", "1"}, 8, kTryAgain, 22},
      {"highest below picks", {"LOTTO", "6"}, "5", "49", {"1"}, 11, kTryAgain, 22},
      {"highest 100", {"LOTTO", "6"}, "100", "49", {"1"}, 11, kTryAgain, 22},
      {"fraction of highest", {"LOTTO", "6"}, "49.5", "49", {"1"}, 11, kTryAgain, 22},
      {"highest beyond range", {"LOTTO", "6"}, "1E+39", "49", {"1"}, 11, kTryAgain, 22},
      {"bonus over the sum", {"LOTTO", "6", "49"}, "6", "1", {}, 14, kTooMany, 25},
      {"negative bonus", {"LOTTO", "6", "49"}, "-1", "1", {}, 14, kTryAgain, 22},
      {"fraction of bonus", {"LOTTO", "6", "49"}, "0.5", "1", {}, 14, kTryAgain, 22},
      {"bonus beyond range", {"LOTTO", "6", "49"}, "1E+39", "1", {}, 14, kTryAgain, 22},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    {
      TestProgram t;
      typeAnswers(t, c.before);
      typeAnswers(t, {c.refused});
      EXPECT_FALSE(runDialog(t));

      EXPECT_EQ(t.terminal.bells, 1);
      const int end = c.column + static_cast<int>(c.message.size()) - 1;
      EXPECT_EQ(t.rowText(18, c.column, end), c.message);
      EXPECT_EQ(t.rowText(18, 1, c.column - 1), std::string(static_cast<std::size_t>(c.column - 1), ' '));
      EXPECT_EQ(t.cell(18, c.column).foreground, 4);
      EXPECT_EQ(t.cell(18, c.column).background, 7);
      EXPECT_EQ(t.cell(18, 1).background, 1);
      // Asked again: the prompt now stands on the message's light grey.
      EXPECT_EQ(t.cell(c.promptRow, 10).foreground, 14);
      EXPECT_EQ(t.cell(c.promptRow, 10).background, 7);
      // The cursor back on the question's row shows that the dialog waits there and has not moved
      // on to the next question.
      EXPECT_EQ(t.console.screen().row(), c.promptRow);
    }
    {
      TestProgram t;
      typeAnswers(t, c.before);
      typeAnswers(t, {c.refused, c.retry});
      typeAnswers(t, c.after);
      EXPECT_TRUE(runDialog(t));
      EXPECT_EQ(t.readFile("SETUP"), kLottoSetup);
    }
  }
}

// Every number of a draw is a different one, bonus numbers too: a game
// whose draw takes more numbers than it has could never have one typed in.
TEST(NewGame, ADrawMustFitInTheGamesNumbers) {
  TestProgram t;
  // Two picks and two bonus numbers stay below 11 but need four different numbers out of three, so
  // the bonus count is refused. One bonus number makes three out of three, which passes.
  typeAnswers(t, {"TRIO", "2", "3", "2"});
  EXPECT_FALSE(runDialog(t));
  EXPECT_EQ(t.rowText(18, 22, 56), kTryAgain);
  EXPECT_EQ(t.console.screen().row(), 14);
  // The second run starts over at the name, so it needs the full set of answers, with the refused
  // one among them.
  typeAnswers(t, {"TRIO", "2", "3", "2", "1"});
  EXPECT_TRUE(runDialog(t));
  EXPECT_EQ(t.readFile("SETUP"), "TRIO, 2  3  0  1 \r\n");
}

TEST(NewGame, RefusedNamesAreAskedAgain) {
  struct Case {
    const char* what;
    std::string typed;
  };
  const Case cases[] = {
      {"empty", ""},
      {"only blanks", "   "},
      {"comma", "\"A,B\""},
      {"double quote", "A\"B"},
      {"slash", "A/B"},
      {"backslash", "A\\B"},
      {"a directory", "GAMES"},
      {"parent", ".."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      TestProgram t;
      std::filesystem::create_directory("GAMES");
      // Taken after GAMES exists, so that a file left behind by a refused name would raise the
      // count.
      const std::size_t before = filesHere();
      typeAnswers(t, {c.typed});
      EXPECT_FALSE(runDialog(t));

      EXPECT_EQ(t.terminal.bells, 1);
      EXPECT_EQ(t.rowText(18, 32, 46), kInvalidName);
      EXPECT_EQ(t.cell(18, 32).foreground, 4);
      EXPECT_EQ(t.cell(18, 32).background, 7);
      EXPECT_EQ(t.console.screen().row(), 5);  // the name asked again
      EXPECT_EQ(filesHere(), before);
    }
    {
      TestProgram t;
      std::filesystem::create_directory("GAMES");
      typeAnswers(t, {c.typed, "LOTTO", "6", "49", "1"});
      EXPECT_TRUE(runDialog(t));
      EXPECT_EQ(t.readFile("SETUP"), kLottoSetup);
      EXPECT_EQ(t.rowText(18, 32, 46), std::string(15, ' '));  // cleared by the next question
    }
  }
}

}  // namespace
}  // namespace orvello
