/*
 * Covers the current game from its SETUP file to its header line: saving and loading, the question
 * whether to keep it, and the two header layouts. confirmCurrentGame ties these together. It loads
 * SETUP, goes straight to the choice of a game when the contents cannot be used, and otherwise
 * shows the header and asks. The tests queue keys, run it until it returns or runs out of keys,
 * and compare the screen, the state and the file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "files/failure.h"
#include "screens/current_game.h"
#include "support/games.h"
#include "support/test_program.h"
#include "support/setups.h"

namespace orvello {
namespace {

using testing::expectGame;
using testing::kLottoSetup;
using testing::lottoGame;
using testing::TestProgram;
using testing::untilScriptEnds;

// Runs confirmCurrentGame; false when it was still waiting for a key.
bool confirm(TestProgram& t) {
  return untilScriptEnds([&] {
           confirmCurrentGame(t.program);
           return true;
         }).has_value();
}

// Recognises the choice of a game by its title, so tests can tell which screen is waiting without
// a look inside the program.
bool choosingGame(const TestProgram& t) { return t.rowText(5, 34, 44) == "CHOOSE GAME"; }

// The 28 characters, outer blanks included, fill columns 26 to 53 of row 17.
const std::string kQuestion = " Select Another Game? (Y/N) ";

TEST(Setup, WrittenGamesReadBackToTheSameValues) {
  struct Case {
    GameDefinition game;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {lottoGame("LOTTO", 6, 49, 1),
       "LOTTO, 6  49  0  1 \r\n"},
      {digitGameDefinition(3),
       "3-DIGIT, 3  10  1  0 \r\n"},
      {digitGameDefinition(4),
       "4-DIGIT, 4  10  1  0 \r\n"},
      {lottoGame("MEGA MILLIONS", 5, 70, 1),
       "MEGA MILLIONS, 5  70  0  1 \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game.gameName);
    TestProgram t;
    t.state().game = c.game;
    saveCurrentGame(t.program);
    EXPECT_EQ(t.readFile("SETUP"), c.bytes);

    // Cleared in between, so that the values compared below can only come from the file.
    t.state().game = {};
    loadCurrentGame(t.program);
    expectGame(t.state().game, c.game);
  }
}

TEST(Setup, AFileCutShortKeepsTheFieldsReadAndIsClosed) {
  TestProgram t;
  // The file ends after the picks. Fields are stored as they are read, so the name and the 7 are
  // new while the highest number 2 and the bonus count 3 remain from the old game.
  t.writeFile("SETUP", "AB, 7\r\n");
  t.state().game = lottoGame("OLD", 1, 2, 3);
  EXPECT_THROW(loadCurrentGame(t.program), Failure);
  expectGame(t.state().game,
             lottoGame("AB", 7, 2, 3));
  // Opening another file on channel 1 would throw if the failed load had left its own file open
  // there.
  EXPECT_NO_THROW(t.console.openFile("OTHER", FileMode::Appending, 1));
}

TEST(Setup, AFailedSaveIsPassedOverAndKeepsTheOldFile) {
  // Pointers to the members of FileFaults let one body run for each step that can fail. Setting
  // one to 1 makes the next operation of that sort fail.
  for (auto fault : {&FileFaults::createTemporary, &FileFaults::write, &FileFaults::rename}) {
    TestProgram t;
    t.writeFile("SETUP", kLottoSetup);
    t.console.files().faults().*fault = 1;
    t.state().game = digitGameDefinition(3);
    EXPECT_NO_THROW(saveCurrentGame(t.program));
    EXPECT_EQ(t.readFile("SETUP"), kLottoSetup);
    // The failure is not reported, so the chosen game stays in use for this run although SETUP
    // still holds the earlier one.
    EXPECT_EQ(t.state().game.gameName, "3-DIGIT");
    EXPECT_NO_THROW(t.console.openFile("OTHER", FileMode::Appending, 1));
  }
}

// Every SETUP the program cannot work with leads straight to the choice of
// a game, with nothing of it left to escape back to.
TEST(ConfirmCurrentGame, WithoutAUsableSetupChoosesAGameAndIgnoresEsc) {
  // A usable game has 1 to 11 picks and a highest number from the picks up to 99. Picks and bonus
  // numbers together may exceed neither 11 nor the highest number: 6 and 6 make 12, and 2 and 2
  // make four numbers out of three.
  const std::vector<std::optional<std::string>> setups = {
      std::nullopt,                      // missing
      "",                                // empty
      "LOTTO\r\n",                       // cut short after the name
      "LOTTO, 6\r\n",                    // cut short before the highest number
      "LOTTO, 6  49  2\r\n",             // cut short, and no such kind
      "LOTTO, 6  49  2  1 \r\n",         // no such kind
      "LOTTO, 0  49  0  0 \r\n",         // no picks
      "LOTTO, 12  49  0  0 \r\n",        // too many picks
      "LOTTO, 6  5  0  0 \r\n",          // highest below the picks
      "LOTTO, 6  100  0  0 \r\n",        // highest above 99
      "LOTTO, 6  49  0 -1 \r\n",         // negative bonus
      "LOTTO, 6  49  0  6 \r\n",         // picks and bonus above 11
      "LOTTO, 2  3  0  2 \r\n",          // a draw of more numbers than the game has
      "LOTTO, 5.5  49  0  0 \r\n",       // not whole
      "LOTTO, 6  49.5  0  0 \r\n",       // not whole
      "LOTTO, 6  49  0  .5 \r\n",        // not whole
      "LOTTO, 1E+39  49  0  0 \r\n",     // beyond single precision
      "3-DIGIT, 4  10  1  0 \r\n",       // digit games are exactly two
      "3-DIGIT, 3  9  1  0 \r\n",
      "4-DIGIT, 4  10  1  1 \r\n",
      "5-DIGIT, 5  10  1  0 \r\n",
  };
  for (const auto& setup : setups) {
    SCOPED_TRACE(setup.value_or("(missing)"));
    TestProgram t;
    if (setup) t.writeFile("SETUP", *setup);
    t.type(keys::kEsc);
    EXPECT_FALSE(confirm(t));
    EXPECT_TRUE(choosingGame(t)) << t.screenText();
    // The rejected values are wiped from the state. With an empty name the choice ignores Esc,
    // which is why confirm is still waiting.
    EXPECT_EQ(t.state().game.gameName, "");
    // Both sides are optionals, so a missing SETUP has to stay missing and a bad one has to keep
    // its bytes.
    EXPECT_EQ(t.readFile("SETUP"), setup);
  }
}

// A SETUP cut short whose fields so far make a game that can be played
// (the others keep the values of the reset): the choice of a game comes
// first, and Esc goes back to that game's header and the question.
TEST(ConfirmCurrentGame, ACutShortSetupHoldingAPlayableGameCanBeEscapedTo) {
  // The last: its bonus count, beyond single precision, is not read.
  for (const std::string setup : {"LOTTO, 6  49\r\n", "LOTTO, 6  49  0\r\n", "LOTTO, 6  49  0  1E+39 \r\n"}) {
    SCOPED_TRACE(setup);
    TestProgram t;
    t.writeFile("SETUP", setup);
    // The check runs when the script reaches it, after the choice has appeared and before Esc
    // leaves it. "N" then answers the question about the game that was escaped to.
    t.then([&] { EXPECT_TRUE(choosingGame(t)) << t.screenText(); }).type(keys::kEsc).type("N");
    EXPECT_TRUE(confirm(t));
    EXPECT_EQ(t.rowText(1, 1, 62), "LOTTO" + std::string(31, ' ') + " 6  OUT OF  49 ( +0 BONUS)");
    EXPECT_EQ(t.rowText(17, 26, 53), kQuestion);
    expectGame(t.state().game, lottoGame("LOTTO", 6, 49));
    EXPECT_EQ(t.readFile("SETUP"), setup);
  }
}

TEST(ConfirmCurrentGame, AFirstChoiceIsSavedAndShownWithoutAQuestion) {
  TestProgram t;
  t.type("B");
  EXPECT_TRUE(confirm(t));
  EXPECT_EQ(t.readFile("SETUP"), "3-DIGIT, 3  10  1  0 \r\n");
  EXPECT_EQ(t.rowText(1, 33, 39), "3-DIGIT");
  // A blank row 17 shows that the game just chosen is accepted without the question.
  EXPECT_EQ(t.rowText(17), std::string(80, ' '));
}

TEST(ConfirmCurrentGame, EnterAndNKeepTheGame) {
  for (const Keystrokes& key : {Keystrokes(keys::kEnter), Keystrokes("N")}) {
    TestProgram t;
    t.writeFile("SETUP", kLottoSetup);
    t.type(key);
    EXPECT_TRUE(confirm(t));
    EXPECT_TRUE(t.terminal.scriptEmpty());
    EXPECT_EQ(t.state().game.gameName, "LOTTO");
    EXPECT_EQ(t.rowText(1, 1, 5), "LOTTO");
    EXPECT_EQ(t.rowText(17, 26, 53), kQuestion);
    EXPECT_EQ(t.cell(17, 26).foreground, 15);
    EXPECT_EQ(t.cell(17, 26).background, 4);
    EXPECT_EQ(t.console.screen().foreground(), 12);
    EXPECT_EQ(t.console.screen().background(), 1);
    EXPECT_EQ(t.readFile("SETUP"), kLottoSetup);
  }
}

TEST(ConfirmCurrentGame, LowerCaseAndOtherKeysAreIgnored) {
  TestProgram t;
  t.writeFile("SETUP", kLottoSetup);
  // "n", "y", Home and "X" must all be passed over. If "n" counted, confirm would return with
  // LOTTO; instead "Y" opens the choice and "C" takes the last entry.
  t.type("ny").type(keys::kHome).type("X").type("Y").type("C");
  EXPECT_TRUE(confirm(t));
  EXPECT_EQ(t.state().game.gameName, "4-DIGIT");
  EXPECT_EQ(t.readFile("SETUP"), "4-DIGIT, 4  10  1  0 \r\n");
  EXPECT_EQ(t.rowText(1, 33, 39), "4-DIGIT");
  EXPECT_EQ(t.rowText(17), std::string(80, ' '));
}

TEST(ConfirmCurrentGame, EscFromTheChoiceAsksAgainAboutTheSameGame) {
  TestProgram t;
  t.writeFile("SETUP", kLottoSetup);
  // Esc returns to the question rather than ending it, so "N" is still needed to finish.
  t.type("Y").type(keys::kEsc).type("N");
  EXPECT_TRUE(confirm(t));
  EXPECT_FALSE(choosingGame(t));
  EXPECT_EQ(t.rowText(1, 1, 5), "LOTTO");
  EXPECT_EQ(t.rowText(17, 26, 53), kQuestion);
}

TEST(ConfirmCurrentGame, AShortNameIsReadEachTimeAndCannotBeEscapedTo) {
  TestProgram t;
  t.writeFile("SETUP", "AB, 6  49  0  1 \r\n");
  // Esc is the last key and the choice is still up afterwards: a name of two characters is too
  // short to go back to, even though its SETUP is complete.
  t.type("Y").type(keys::kEsc);
  EXPECT_FALSE(confirm(t));
  EXPECT_TRUE(choosingGame(t));
  EXPECT_EQ(t.state().game.gameName, "AB");
}

TEST(GameHeader, BothLayoutsCellForCell) {
  // A stretch of the header row, with both columns counted from 1 and included.
  struct Part {
    int left;
    int right;
    std::string text;
  };
  struct Case {
    const char* what;
    GameDefinition game;
    std::string methodLabel;
    std::vector<Part> row;
  };
  // A lotto header gives the name 15 columns and puts the label at 17, picks at 37, highest number
  // at 49 and bonus count at 53. A digit header has the label at 8 and the name at 33, 23 columns
  // wide. With a kind that is neither, row 1 stays blank but the line on row 2 is still drawn.
  const std::vector<Case> cases = {
      {"lotto, name cut to 15",
       lottoGame("POWERBALL JACKPOT 2", 5, 69, 1),
       "HOT NUMBER PICKS",
       {{1, 15, "POWERBALL JACKP"}, {16, 16, " "}, {17, 34, "HOT NUMBER PICKS  "}, {35, 36, "  "},
        {37, 38, " 5"}, {39, 48, "  OUT OF  "}, {49, 50, "69"}, {51, 52, " ("}, {53, 55, " +1"},
        {56, 62, " BONUS)"}, {63, 80, std::string(18, ' ')}}},
      {"lotto, no label, no bonus",
       lottoGame("LOTTO", 11, 80),
       "",
       {{1, 36, "LOTTO" + std::string(31, ' ')}, {37, 38, "11"}, {49, 50, "80"}, {53, 55, " +0"},
        {56, 62, " BONUS)"}}},
      {"digit",
       digitGameDefinition(3),
       "MONTE CARLO METHOD",
       {{1, 7, std::string(7, ' ')}, {8, 25, "MONTE CARLO METHOD"}, {26, 32, std::string(7, ' ')},
        {33, 55, "3-DIGIT" + std::string(16, ' ')}, {56, 80, std::string(25, ' ')}}},
      {"digit, name cut to 23",
       {.gameName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ", .pickCount = 3, .highestNumber = 10, .kind = GameKind::DigitNumber},
       "HOT NUMBER PICKS",
       {{8, 25, "HOT NUMBER PICKS  "}, {33, 55, "ABCDEFGHIJKLMNOPQRSTUVW"}, {56, 80, std::string(25, ' ')}}},
      {"no such kind", {.gameName = "LOTTO", .pickCount = 6, .highestNumber = 49, .kind = static_cast<GameKind>(2)}, "",
       {{1, 80, std::string(80, ' ')}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    t.state().game = c.game;
    t.state().methodLabel = c.methodLabel;
    showGameHeader(t.program);
    for (const Part& part : c.row) {
      EXPECT_EQ(t.rowText(1, part.left, part.right), part.text) << part.left;
    }
    // The last column the header writes for each kind. Only cells up to it are sure to carry the
    // header's colours.
    const int written = c.game.kind == GameKind::LottoOrKeno ? 62 : c.game.kind == GameKind::DigitNumber ? 55 : 0;
    for (int column = 1; column <= written; ++column) {
      EXPECT_EQ(t.cell(1, column).foreground, 14) << column;
      EXPECT_EQ(t.cell(1, column).background, 1) << column;
    }
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(t.cell(2, column).code, 205) << column;
      EXPECT_EQ(t.cell(2, column).foreground, 14) << column;
      EXPECT_EQ(t.cell(2, column).background, 1) << column;
    }
    EXPECT_EQ(t.rowText(3), std::string(80, ' '));  // nothing scrolled or spilled
  }
}

}  // namespace
}  // namespace orvello
