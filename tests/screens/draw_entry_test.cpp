/*
 * Plays whole sessions of entering winning numbers and compares the screen, the bells, the test
 * clock and the bytes of the datafile. A test sets the game first, then an existing datafile if it
 * needs one, then queues answers and keys, and run() works through them until the screen returns
 * or the script is used up. Accepted values fill a draw, Y accepts it, and N at the second
 * question leads to the save, which puts new draws with a closing 99 in front of the old contents.
 * Bell counts show how many notices, refusals and questions occurred.
 */
#include "screens/draw_entry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/games.h"
#include "support/test_program.h"

namespace orvello {
namespace {

using namespace std::chrono_literals;
using testing::lottoGame;
using testing::TestProgram;
using testing::untilScriptEnds;
using testing::valueLines;

// LOTTO: 6 picks and 1 bonus number out of 49, so 7 values a draw.
void setLotto(TestProgram& t) {
  t.state().game = lottoGame("LOTTO", 6, 49, 1);
}

void setThreeDigit(TestProgram& t) {
  t.state().game = digitGameDefinition(3);
}

void answer(TestProgram& t, const std::vector<std::string>& answers) {
  for (const std::string& text : answers) t.type(text).enter();
}

std::string countingLines(int count) {
  std::string lines;
  for (int value = 1; value <= count; ++value) lines += valueLines({static_cast<float>(value)});
  return lines;
}

std::optional<Next> run(TestProgram& t) {
  return untilScriptEnds([&] { return drawEntry(t.program); });
}

TEST(NewDatabaseNotice, BlanksTheBottomAndShowsTheNoticeWithTheBell) {
  TestProgram t;
  t.console.placeCursor({.row = 23, .column = 1});
  t.console.printText(std::string(80, 'x'));
  t.console.placeCursor({.row = 24, .column = 1});
  t.console.printText(std::string(79, 'x'));
  const auto before = t.clock.now();
  showNewDatabaseNotice(t.console);
  // The rows were filled with x beforehand, so the first x left marks where the blanking stops:
  // after column 3 here and after column 78 on row 24, where 33 + 12 + 33 characters are expected.
  EXPECT_EQ(t.rowText(23, 1, 4), "   x");
  EXPECT_EQ(t.rowText(24, 1, 79), std::string(33, ' ') + "NEW DATABASE" + std::string(33, ' ') + "x");
  EXPECT_EQ(t.cell(24, 34).foreground, 12);
  EXPECT_EQ(t.cell(24, 34).background, 1);
  EXPECT_EQ(t.cell(24, 1).foreground, 1);
  EXPECT_FALSE(t.console.screen().cursorShape().visible);
  EXPECT_EQ(t.terminal.bells, 1);
  EXPECT_GE(t.clock.now() - before, 1000ms);
}

TEST(DrawEntry, ANewGameGetsItsFirstDrawAsOneRecord) {
  TestProgram t;
  setLotto(t);
  answer(t, {"12", "3", "45", "7", "22", "30", "1"});
  // The keys y, n and x are passed over at the first question until Y accepts the draw; at the
  // second, y is passed over and N ends the entry.
  t.type("ynxY").type("yN");
  EXPECT_EQ(run(t), Next::MainMenu);
  EXPECT_EQ(t.readFile("LOTTO.DAT"), valueLines({12, 3, 45, 7, 22, 30, 1, 99}));
  EXPECT_EQ(t.terminal.bells, 3);  // the notice, the two questions
  EXPECT_GE(t.clock.now(), 1000ms);

  EXPECT_EQ(t.rowText(4, 33, 47), "DATABASE UPDATE");
  EXPECT_EQ(t.cell(4, 33).foreground, 14);
  EXPECT_EQ(t.cell(4, 33).background, 1);
  // Four columns apart, from column 26 for seven values.
  EXPECT_EQ(t.rowText(23, 26, 53), " 12  3   45  7   22  30  1  ");
  EXPECT_EQ(t.cell(23, 27).foreground, 14);
  EXPECT_EQ(t.rowText(24, 30, 49), "INPUT ANOTHER? (Y/N)");
  EXPECT_EQ(t.cell(24, 30).foreground, 13);
  EXPECT_EQ(t.rowText(1, 75, 78), "WAIT");
}

TEST(DrawEntry, AsksForEachValueOnTheEntryScreen) {
  TestProgram t;
  setLotto(t);
  answer(t, {"12"});
  EXPECT_EQ(run(t), std::nullopt);
  EXPECT_EQ(t.rowText(15, 23, 58), "INPUT ONE GAMES WINNING NUMBERS...? ");
  EXPECT_EQ(t.cell(15, 23).foreground, 15);
  EXPECT_EQ(t.cell(15, 23).background, 4);
  EXPECT_EQ(t.rowText(16, 17, 61), "ONE AT A TIME (PRESS ENTER AFTER EACH NUMBER)");
  EXPECT_EQ(t.cell(16, 17).foreground, 14);
  EXPECT_EQ(t.rowText(23, 26, 29), " 12 ");
  // The prompt ends at column 58, so the cursor waits right behind it for the second value.
  EXPECT_EQ(t.console.screen().row(), 15);
  EXPECT_EQ(t.console.screen().column(), 59);
}

TEST(DrawEntry, RefusedAnswersShowOoopsAndAskTheSamePositionAgain) {
  struct Case {
    std::vector<std::string> accepted;
    std::string refused;
    int column;  // of the refused value, cleared
  };
  // With six values accepted the refused one stands in the seventh position, at column 26 + 6 * 4
  // = 50. The bonus number may not repeat a pick either.
  const std::vector<std::string> six = {"5", "6", "7", "8", "9", "10"};
  // The range is 1 to 49, so 0 and 50 fall just outside it. An empty answer counts as 0, the
  // second 5 is a duplicate, and 1E39 is more than a float can hold.
  for (const Case& c : {Case{{"5"}, "0", 30}, Case{{"5"}, "50", 30}, Case{{"5"}, "", 30}, Case{{"5"}, "5", 30},
                        Case{{"5"}, "1E39", 30}, Case{six, "10", 50}}) {
    SCOPED_TRACE(c.refused);
    TestProgram t;
    setLotto(t);
    answer(t, c.accepted);
    answer(t, {c.refused});
    EXPECT_EQ(run(t), std::nullopt);
    EXPECT_EQ(t.rowText(18, 23, 55), "OOOPS!  Let's Try This One Again!");
    EXPECT_EQ(t.cell(18, 23).foreground, 11);
    EXPECT_EQ(t.cell(18, 23).background, 1);
    EXPECT_EQ(t.terminal.bells, 2);  // the notice, then the OOOPS
    EXPECT_EQ(t.rowText(23, c.column, c.column + 3), "    ");
    EXPECT_EQ(t.console.screen().row(), 15);
    EXPECT_EQ(t.console.screen().column(), 59);
  }
}

TEST(DrawEntry, OnlyAcceptedValuesTakeAPosition) {
  TestProgram t;
  setLotto(t);
  // Refused are 0, 50, the empty answer, the second 5 and the second 49, which gives the five
  // OOOPS bells below. A fraction such as 2.5 is accepted.
  answer(t, {"5", "0", "50", "", "5", "49", "1", "2.5", "3", "49", "4", "6"});
  t.type("YN");
  EXPECT_EQ(run(t), Next::MainMenu);
  EXPECT_EQ(t.readFile("LOTTO.DAT"), valueLines({5, 49, 1, 2.5, 3, 4, 6, 99}));
  EXPECT_EQ(t.terminal.bells, 1 + 5 + 2);
  // The OOOPS of an earlier refusal has to be gone once a later value is accepted.
  EXPECT_EQ(t.rowText(18, 23, 61), std::string(39, ' '));
}

// An answer is text taken as a number: letters after it, a second point
// or a sign it cannot begin with are no reason to ask again, and nothing
// is written outside the screen's own rows.
TEST(DrawEntry, AnswersAreTheNumericValueOfTheTextTyped) {
  TestProgram t;
  setLotto(t);
  std::vector<std::string> entryScreen;
  // Takes the picture when the script reaches this step, before the first answer is typed, for
  // comparison after the run.
  t.then([&] {
    for (int row = 1; row <= 25; ++row) entryScreen.push_back(t.rowText(row));
  });
  // "$5" and the empty answer count as 0 and are refused. "1/7" stops at the slash and gives 1,
  // "7-1" gives 7, and the blank in "4 0" is skipped, which gives 40.
  answer(t, {"12abc", "1.5.5", "$5", "", "1/7", "4 0", "7-1", "33", "9"});
  t.type("YN");
  EXPECT_EQ(run(t), Next::MainMenu);
  EXPECT_EQ(t.readFile("LOTTO.DAT"), valueLines({12, 1.5, 1, 40, 7, 33, 9, 99}));
  EXPECT_EQ(t.terminal.bells, 1 + 2 + 2);  // the notice, two OOOPS, the two questions
  EXPECT_EQ(t.screenText().find("Redo"), std::string::npos) << t.screenText();
  EXPECT_EQ(t.rowText(1, 1, 74), entryScreen[0].substr(0, 74));  // the save's WAIT beside it
  for (int row : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 19, 20, 21, 22, 25}) {
    EXPECT_EQ(t.rowText(row), entryScreen[static_cast<std::size_t>(row - 1)]) << row;
  }
  EXPECT_EQ(t.rowText(15, 1, 58), std::string(22, ' ') + "INPUT ONE GAMES WINNING NUMBERS...? ");
  EXPECT_EQ(t.rowText(23, 26, 53), " 12  1.5 1   40  7   33  9  ");
}

TEST(DrawEntry, DigitDrawsAreSavedNewestFirstInFrontOfTheOldOnes) {
  TestProgram t;
  setThreeDigit(t);
  t.writeFile("3-DIGI.DAT", valueLines({1, 2, 3, 99}));
  // A digit game takes 0 to 9, so 10 is refused, while a repeated 9 is fine and the empty answer
  // is stored as 0.
  answer(t, {"10", "9", "9", ""});
  t.type("YY");
  // A negative number is not refused here: -1 ends up in the file.
  answer(t, {"-1", "9", "9"});
  t.type(keys::kEsc).type("Y");  // Esc accepts once a draw has been
  answer(t, {"4", "5", "6"});
  t.type("YN");
  EXPECT_EQ(run(t), Next::MainMenu);
  // The draw entered last comes first, and the previous file follows unchanged behind the three
  // new records.
  EXPECT_EQ(t.readFile("3-DIGI.DAT"), valueLines({4, 5, 6, 99, -1, 9, 9, 99, 9, 9, 0, 99, 1, 2, 3, 99}));
  // Three draws ring for two questions each; the refused 10 adds one.
  EXPECT_EQ(t.terminal.bells, 1 + 6);  // one OOOPS, no notice
  // Three values from column 34.
  EXPECT_EQ(t.rowText(23, 34, 45), " 4   5   6  ");
}

TEST(DrawEntry, NoAtTheQuestionBlanksTheDrawAndAsksForItAgain) {
  const std::vector<std::string> draw = {"12", "3", "45", "7", "22", "30", "1"};
  {
    TestProgram t;
    setLotto(t);
    answer(t, draw);
    t.type("N");
    EXPECT_EQ(run(t), std::nullopt);
    EXPECT_EQ(t.rowText(23, 1, 70), std::string(70, ' '));
    EXPECT_EQ(t.rowText(24, 1, 70), std::string(70, ' '));
    EXPECT_EQ(t.rowText(15, 23, 58), "INPUT ONE GAMES WINNING NUMBERS...? ");
  }
  TestProgram t;
  setLotto(t);
  answer(t, draw);
  t.type("N");
  answer(t, draw);
  t.type("YN");
  EXPECT_EQ(run(t), Next::MainMenu);
  EXPECT_EQ(t.readFile("LOTTO.DAT"), valueLines({12, 3, 45, 7, 22, 30, 1, 99}));
  // The notice, the first question twice and the second question once. Were the rejected numbers
  // still remembered, the repeated draw would ring for duplicates too.
  EXPECT_EQ(t.terminal.bells, 4);  // no OOOPS for the same numbers again
}

TEST(DrawEntry, EscBeforeAnyAcceptedDrawLeavesTheFileAsItWas) {
  TestProgram t;
  setLotto(t);
  // 330 lines are more than a save keeps, so even a save without a new draw would show as a
  // shortened file.
  const std::string old = countingLines(330);
  t.writeFile("LOTTO.DAT", old);
  answer(t, {"12", "3", "45", "7", "22", "30", "1"});
  // Before a draw has been accepted Esc drops the one on screen, unlike in the digit test above,
  // where it accepts the second draw.
  t.type(keys::kEsc);
  EXPECT_EQ(run(t), Next::MainMenu);
  EXPECT_EQ(t.readFile("LOTTO.DAT"), old);
}

TEST(DrawEntry, TheCapPushesTheOldestValuesOut) {
  for (int inFile : {312, 330}) {
    SCOPED_TRACE(inFile);
    TestProgram t;
    setLotto(t);
    t.writeFile("LOTTO.DAT", countingLines(inFile));
    answer(t, {"12", "3", "45", "7", "22", "30", "1"});
    t.type("YN");
    EXPECT_EQ(run(t), Next::MainMenu);
    // The new draw takes 8 lines with its 99, and 8 + 304 makes 312. A file of 312 lines thus
    // loses its last 8 and one of 330 its last 26.
    EXPECT_EQ(t.readFile("LOTTO.DAT"), valueLines({12, 3, 45, 7, 22, 30, 1, 99}) + countingLines(304));
  }
}

TEST(DrawEntry, AnEmptyDatafileIsNoNewDatabase) {
  TestProgram t;
  setThreeDigit(t);
  // The lower-case name must be found and written back under the same name, not joined by an
  // upper-case file.
  t.writeFile("3-digi.dat", "");
  answer(t, {"1", "2", "3"});
  t.type("YN");
  EXPECT_EQ(run(t), Next::MainMenu);
  EXPECT_EQ(t.readFile("3-digi.dat"), valueLines({1, 2, 3, 99}));
  EXPECT_EQ(t.terminal.bells, 2);  // the two questions only
}

TEST(DrawEntry, ADatafileThatCannotBeReadIsNeverReplaced) {
  for (bool directory : {false, true}) {
    SCOPED_TRACE(directory);
    TestProgram t;
    setLotto(t);
    // The value that overflows a float stands between readable ones, so a file read only in part
    // must not be taken as good and saved over.
    const std::string old = valueLines({1, 2}) + " 1E+39 \r\n" + valueLines({4});
    if (directory) {
      std::filesystem::create_directory(t.directory.path() / "LOTTO.DAT");
    } else {
      t.writeFile("LOTTO.DAT", old);
    }
    answer(t, {"12"});
    const auto before = t.clock.now();
    EXPECT_EQ(run(t), Next::MainMenu);
    EXPECT_EQ(t.rowText(24, 30, 59), "   FILE CANNOT BE READ        ");
    EXPECT_EQ(t.terminal.bells, 1);
    EXPECT_GE(t.clock.now() - before, 1500ms);
    EXPECT_NE(t.rowText(4, 33, 47), "DATABASE UPDATE");
    // The 12 is still unread: the screen gives up before it asks for a value.
    EXPECT_FALSE(t.terminal.scriptEmpty());
    if (!directory) {
      EXPECT_EQ(t.readFile("LOTTO.DAT"), old);
    }
  }
}

TEST(DrawEntry, AnAbandonedSaveKeepsTheOldFile) {
  TestProgram t;
  setThreeDigit(t);
  const std::string old = valueLines({1, 2, 3, 99});
  t.writeFile("3-DIGI.DAT", old);
  answer(t, {"4", "5", "6"});
  // A comes after N because the disk is written once the second question is answered; the prompt
  // about the drive then takes it.
  t.type("YN").type("A");
  t.console.files().faults().write = 2;
  EXPECT_EQ(run(t), Next::MainMenu);
  EXPECT_EQ(t.rowText(24, 22, 61), "DISK DRIVE NOT READY.   A=ABORT  R=RETRY");
  // The old contents must survive a save that fails part way.
  EXPECT_EQ(t.readFile("3-DIGI.DAT"), old);
}

}  // namespace
}  // namespace orvello
