/*
 * Tests the browser that pages through, edits and deletes the draws in a game's datafile. A test
 * writes the file, scripts the keys, runs recordBrowser and compares the screen rows and the file
 * text with what is expected. Values stand one to a line, and the position of a value decides
 * which record it belongs to; record 1 is the newest and comes first. Changes are held in memory
 * until Esc writes them back, except that deleting the last remaining record removes the file at
 * once.
 */
#include "screens/record_browser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "screens/datafile.h"
#include "support/games.h"
#include "support/test_program.h"

namespace orvello {
namespace {

using namespace std::chrono_literals;
using testing::lottoGame;
using testing::TestProgram;
using testing::untilScriptEnds;
using testing::valueLines;

// PICK3: 3 numbers out of 49, no bonus, so records of 4 values.
void setPickThree(TestProgram& t) {
  t.state().game = lottoGame("PICK3", 3, 49);
}

// The numbers differ from record to record, so the values on screen show which record is open.
const std::string kFiveRecords =
    valueLines({11, 12, 13, 99, 21, 22, 23, 99, 31, 32, 33, 99, 41, 42, 43, 99, 45, 46, 47, 99});
// Two whole records and the first two values of a third.
const std::string kShortLast = valueLines({11, 12, 13, 99, 21, 22, 23, 99, 31, 32});

// Gives nullopt when the keys run out with the browser still open, and the next screen when the
// browser has returned by itself.
std::optional<Next> run(TestProgram& t) {
  return untilScriptEnds([&] { return recordBrowser(t.program); });
}

// The record line and the value lines as the screen shows them.
std::vector<std::string> shownRecord(const TestProgram& t, int drawSize = 3) {
  // The record number is in row 12 and position p in row 12 + p. A game with a larger draw must
  // pass its drawSize, or its lower rows go unchecked.
  std::vector<std::string> rows = {t.rowText(12, 3, 17)};
  for (int row = 13; row < 13 + drawSize; ++row) rows.push_back(t.rowText(row, 5, 12));
  return rows;
}

// Builds the rows that shownRecord should read. Numbers may have up to four digits and values up
// to three characters: the padding is an unsigned subtraction, which would wrap round for anything
// longer.
std::vector<std::string> record(int number, const std::vector<std::string>& values) {
  std::vector<std::string> rows = {"RECORD #: " + std::string(4 - std::to_string(number).size(), ' ') +
                                   " " + std::to_string(number)};
  for (std::size_t p = 1; p <= values.size(); ++p) {
    // Position 1 with the value 11 gives " 1)   11", eight characters that fill columns 5 to 12.
    rows.push_back(" " + std::to_string(p) + ")  " + std::string(3 - values[p - 1].size(), ' ') + values[p - 1]);
  }
  return rows;
}

TEST(RecordBrowser, OpensWithTheLegendTheCountAndTheLatestRecord) {
  TestProgram t;
  setPickThree(t);
  t.writeFile("PICK3.DAT", kFiveRecords);
  EXPECT_EQ(run(t), std::nullopt);
  struct Line {
    int row;
    int colour;
    std::string text;
  };
  for (const Line& line : {Line{15, 11, "PgDn = Next Record"}, Line{16, 11, "PgUp = Previous Record"},
                           Line{17, 11, "Home = First Record (Latest Entry)"},
                           Line{18, 11, "End  = Last Record (Oldest Entry)"}, Line{19, 14, " Y   = EDIT RECORD"},
                           Line{20, 14, " D   = DELETE RECORD"}, Line{21, 11, "Esc  = Exit and Save Changes"}}) {
    EXPECT_EQ(t.rowText(line.row, 40, 39 + static_cast<int>(line.text.size())), line.text);
    EXPECT_EQ(t.cell(line.row, 40).foreground, line.colour) << line.row;
    EXPECT_EQ(t.cell(line.row, 40).background, 1) << line.row;
  }
  // Twenty values in records of four make five records.
  EXPECT_EQ(t.rowText(12, 40, 62), "NUMBER OF RECORDS:  5  ");
  EXPECT_EQ(t.cell(12, 40).foreground, 12);
  EXPECT_EQ(shownRecord(t), record(1, {"11", "12", "13"}));
  EXPECT_EQ(t.cell(13, 5).foreground, 12);
  EXPECT_EQ(t.rowText(1, 75, 78), "    ");
  EXPECT_EQ(t.rowText(16, 5, 12), std::string(8, ' '));  // the end marker is not shown
}

// Paging stops at both ends: PgDn on record 5 and PgUp on record 1 stay where they are. The last
// case types lower-case letters, Enter, arrows and F1, none of which may move the browser or
// change the file.
TEST(RecordBrowser, KeysPageThroughTheRecords) {
  struct Case {
    Keystrokes keys;
    int shown;
  };
  const Key home = keys::kHome;
  const Key end = keys::kEnd;
  const Key up = keys::kPgUp;
  const Key down = keys::kPgDn;
  for (const Case& c : {Case{"", 1}, Case{end, 5}, Case{end + home, 1}, Case{down, 2}, Case{down + down + down + down, 5},
                        Case{end + down + down, 5}, Case{up, 1}, Case{end + up, 4}, Case{down + up + up, 1},
                        Case{"ydr\r" + keys::kDown + keys::kUp + keys::function(1), 1}}) {
    TestProgram t;
    setPickThree(t);
    t.writeFile("PICK3.DAT", kFiveRecords);
    t.type(c.keys);
    EXPECT_EQ(run(t), std::nullopt);
    const std::vector<std::vector<std::string>> values = {
        {"11", "12", "13"}, {"21", "22", "23"}, {"31", "32", "33"}, {"41", "42", "43"}, {"45", "46", "47"}};
    EXPECT_EQ(shownRecord(t), record(c.shown, values[c.shown - 1])) << c.shown;
    EXPECT_EQ(t.readFile("PICK3.DAT"), kFiveRecords);
  }
}

// A 6/49 record takes seven values, six numbers and the marker. 312 values make 44 whole records,
// which use 308, and a 45th with four values. Its two empty positions show 0. The file holds no 99
// at all, so records are found by position and not by looking for the marker.
TEST(RecordBrowser, AShortLastRecordShowsZeros) {
  TestProgram t;
  t.state().game = lottoGame("SIXES", 6, 49);
  std::string lines;
  for (int value = 1; value <= 312; ++value) lines += valueLines({static_cast<float>(value % 49 + 1)});
  t.writeFile("SIXES.DAT", lines);
  t.type(keys::kEnd);
  EXPECT_EQ(run(t), std::nullopt);
  EXPECT_EQ(t.rowText(12, 40, 62), "NUMBER OF RECORDS:  45 ");
  // Values 309..312 of the file: 309 % 49 + 1 = 16 on.
  EXPECT_EQ(shownRecord(t, 6), record(45, {"16", "17", "18", "19", "0", "0"}));
}

TEST(RecordBrowser, MoreThanAHundredRecordsShowTheCountReadAndBrowseAHundred) {
  TestProgram t;
  t.state().game = digitGameDefinition(3);
  std::string lines;
  // The first digit is the record number modulo 10, so it tells neighbouring records apart. Record
  // 100 starts with 0, while 101 would show 1 and 105 would show 5.
  for (int record = 1; record <= 105; ++record) lines += valueLines({static_cast<float>(record % 10), 0, 0, 99});
  t.writeFile("3-DIGI.DAT", lines);
  // End stops at record 100 although the count line says 101, so the two limits have to be kept
  // apart.
  t.type(keys::kEnd);
  EXPECT_EQ(run(t), std::nullopt);
  EXPECT_EQ(t.rowText(12, 40, 63), "NUMBER OF RECORDS:  101 ");
  EXPECT_EQ(shownRecord(t), record(100, {"0", "0", "0"}));
}

TEST(RecordBrowser, EditingAsksEachPositionBesideItsLine) {
  TestProgram t;
  setPickThree(t);
  t.writeFile("PICK3.DAT", kFiveRecords);
  // Only the first of three positions is answered, so the script ends with the second prompt open.
  t.type("Y").type("7").enter();
  EXPECT_EQ(run(t), std::nullopt);
  EXPECT_EQ(t.rowText(10, 15, 23), "NEW INPUT");
  EXPECT_EQ(t.cell(10, 15).foreground, 10);
  // The prompt starts in column 16 and the typed answer in column 18, on the same row as the value
  // being replaced.
  EXPECT_EQ(t.rowText(13, 16, 20), "? 7  ");
  EXPECT_EQ(t.cell(13, 18).foreground, 10);
  EXPECT_EQ(t.rowText(14, 16, 17), "? ");
  EXPECT_EQ(t.console.screen().row(), 14);
  EXPECT_EQ(t.console.screen().column(), 18);
}

// In a lotto game an answer outside 1 to 49, or an empty one, keeps the old value without a bell:
// 0 leaves 12 and 50 leaves 5. In a digit game 10 is refused with a bell, but an empty answer is
// stored as 0. Fractions are kept in the file and rounded on screen, so 2.5 is saved and 3 is
// shown.
TEST(RecordBrowser, EditedValuesAreCheckedForTheKindOfGame) {
  struct Case {
    GameDefinition game;
    std::vector<float> before;
    std::vector<std::string> answers;
    std::vector<float> after;
    std::vector<std::string> shown;
    int bells;
  };
  const GameDefinition lotto = lottoGame("PICK3", 3, 49);
  const GameDefinition digits = digitGameDefinition(3);
  for (const Case& c : {
           Case{lotto, {12, 5, 30}, {"0", "50", "12"}, {12, 5, 12}, {"12", "5", "12"}, 0},
           Case{lotto, {12, 5, 30}, {"49", "1", "2.5"}, {49, 1, 2.5}, {"49", "1", "3"}, 0},
           Case{lotto, {12, 5, 30}, {"", "", ""}, {12, 5, 30}, {"12", "5", "30"}, 0},
           Case{digits, {1, 2, 3}, {"10", "-1", ""}, {1, -1, 0}, {"1", "-1", "0"}, 1},
       }) {
    SCOPED_TRACE(c.answers[0]);
    TestProgram t;
    t.state().game = c.game;
    const std::string name = datafileName(c.game);
    // The second record is there to show that saving an edit leaves its neighbours unchanged.
    t.writeFile(name, valueLines({c.before[0], c.before[1], c.before[2], 99}) + valueLines({1, 2, 3, 99}));
    t.type("Y");
    for (const std::string& answer : c.answers) t.type(answer).enter();
    t.type(keys::kEsc);
    EXPECT_EQ(run(t), Next::MainMenu);
    EXPECT_EQ(t.readFile(name), valueLines({c.after[0], c.after[1], c.after[2], 99}) + valueLines({1, 2, 3, 99}));
    EXPECT_EQ(t.terminal.bells, c.bells);
    EXPECT_EQ(shownRecord(t), record(1, c.shown));
    // The heading and the prompts must be gone once the last position is answered.
    EXPECT_EQ(t.rowText(10, 15, 23), std::string(9, ' '));
    for (int row = 13; row <= 15; ++row) EXPECT_EQ(t.rowText(row, 13, 20), std::string(8, ' ')) << row;
  }
}

// An edit answer is text taken as a number, with no asking again: the
// browser's rows stay as they are. (The tail of an answer longer than the
// five blanks of the redraw stays beside its line, as the redraw leaves it.)
TEST(RecordBrowser, EditAnswersAreTheNumericValueOfTheTextTyped) {
  TestProgram t;
  setPickThree(t);
  t.writeFile("PICK3.DAT", kFiveRecords);
  std::vector<std::string> browser;
  // This step runs at its place in the script, before Y is read, so it copies the browser as it
  // looked before the edit.
  t.then([&] {
    for (int row = 1; row <= 25; ++row) browser.push_back(t.rowText(row));
  });
  t.type("Y");
  for (const char* answer : {"12abc", "1.5.5", "$5"}) t.type(answer).enter();
  t.type(keys::kEsc);
  EXPECT_EQ(run(t), Next::MainMenu);
  // "12abc" gives 12 and "1.5.5" gives 1.5. "$5" has no leading number and counts as 0, which a
  // lotto game refuses, so 13 stays. The substr call skips the text of the first record and keeps
  // the other four.
  EXPECT_EQ(t.readFile("PICK3.DAT"), valueLines({12, 1.5, 13, 99}) + kFiveRecords.substr(valueLines({11, 12, 13, 99}).size()));
  EXPECT_EQ(t.screenText().find("Redo"), std::string::npos) << t.screenText();
  EXPECT_EQ(shownRecord(t), record(1, {"12", "2", "13"}));
  for (int row = 1; row <= 25; ++row) {
    if (row >= 13 && row <= 15) {
      // Index 22 is column 23. To the left of it these rows hold the edited values and any tail of
      // a long answer, so they cannot match the earlier copy.
      EXPECT_EQ(t.rowText(row, 23, 80), browser[static_cast<std::size_t>(row - 1)].substr(22)) << row;
    } else {
      EXPECT_EQ(t.rowText(row), browser[static_cast<std::size_t>(row - 1)]) << row;
    }
  }
}

// Three empty answers change no value, yet the file is written again in whole records. Its ten
// values become twelve, and the last position of the short record is filled with 0, not 99.
TEST(RecordBrowser, AnEditRewritesAShortRecordWithZeros) {
  TestProgram t;
  setPickThree(t);
  t.writeFile("PICK3.DAT", kShortLast);
  t.type("Y").enter().enter().enter().type(keys::kEsc);
  EXPECT_EQ(run(t), Next::MainMenu);
  EXPECT_EQ(t.readFile("PICK3.DAT"), kShortLast + valueLines({0, 0}));
}

// The answer 1E39 does not fit a float and makes the edit fail. The record deleted just before it
// existed only in memory as a deletion, so the file still holds all five.
TEST(RecordBrowser, AFailureDuringAnEditLosesTheChangesWithTheMissingFileNotice) {
  TestProgram t;
  setPickThree(t);
  t.writeFile("PICK3.DAT", kFiveRecords);
  t.type("D").type("Y").type("1E39").enter();
  EXPECT_EQ(run(t), Next::MainMenu);
  EXPECT_EQ(t.rowText(24, 30, 59), "   FILE NOT FOUND             ");
  EXPECT_EQ(t.cell(24, 33).foreground, 10);
  EXPECT_EQ(t.cell(24, 33).background, 1);
  EXPECT_EQ(t.terminal.bells, 1);
  EXPECT_EQ(t.readFile("PICK3.DAT"), kFiveRecords);
}

// After a deletion the same number shows the record that followed: with record 3 gone, 41, 42, 43
// becomes record 3. Deleting the last record steps back to the new last one, here number 4.
TEST(RecordBrowser, DeletingMovesTheLaterRecordsUp) {
  struct Case {
    std::string file;
    Keystrokes keys;
    std::vector<std::string> shown;
    std::string saved;
  };
  const Key down = keys::kPgDn;
  for (const Case& c : {
           Case{kFiveRecords, down + down + "D", record(3, {"41", "42", "43"}),
                valueLines({11, 12, 13, 99, 21, 22, 23, 99, 41, 42, 43, 99, 45, 46, 47, 99})},
           Case{kFiveRecords, keys::kEnd + "D", record(4, {"41", "42", "43"}),
                valueLines({11, 12, 13, 99, 21, 22, 23, 99, 31, 32, 33, 99, 41, 42, 43, 99})},
           // Every record left ends in 99: the short one's draw moves up.
           Case{kShortLast, "D", record(1, {"21", "22", "23"}), valueLines({21, 22, 23, 99, 31, 32, 0, 99})},
       }) {
    TestProgram t;
    setPickThree(t);
    t.writeFile("PICK3.DAT", c.file);
    t.type(c.keys).type(keys::kEsc);
    EXPECT_EQ(run(t), Next::MainMenu);
    EXPECT_EQ(shownRecord(t), c.shown);
    EXPECT_EQ(t.readFile("PICK3.DAT"), c.saved);
    EXPECT_EQ(t.rowText(1, 75, 78), "    ");
  }
}

TEST(RecordBrowser, DeletingTheOnlyRecordDeletesTheDatafile) {
  TestProgram t;
  setPickThree(t);
  t.writeFile("PICK3.DAT", kFiveRecords);
  // Four deletions leave one record and the fifth removes the file. The browser then returns
  // without Esc and without a bell.
  t.type("DDDD").type("D");
  EXPECT_EQ(run(t), Next::MainMenu);
  EXPECT_FALSE(t.readFile("PICK3.DAT").has_value());
  EXPECT_EQ(t.terminal.bells, 0);

  // The second run finds no file and has no keys left, so the notice has to end by itself.
  EXPECT_EQ(run(t), Next::MainMenu);
  EXPECT_EQ(t.rowText(24, 30, 59), "   FILE NOT FOUND             ");
  EXPECT_EQ(t.terminal.bells, 1);
}

// The file mixes line endings and blanks and ends in a short record, so any rewrite would alter
// it. An exit without changes must therefore skip saving altogether.
TEST(RecordBrowser, EscWithoutChangesLeavesTheFileByteForByte) {
  TestProgram t;
  setPickThree(t);
  const std::string odd = "11\r\n 12 \n  13  \r\n99\r\n 21 \r\n22";
  t.writeFile("PICK3.DAT", odd);
  t.type(keys::kEnd + keys::kHome + keys::kPgDn).type(keys::kEsc);
  EXPECT_EQ(run(t), Next::MainMenu);
  EXPECT_EQ(t.readFile("PICK3.DAT"), odd);
  EXPECT_EQ(t.rowText(12, 40, 62), "NUMBER OF RECORDS:  2  ");
}

TEST(RecordBrowser, AMissingOrEmptyDatafileShowsTheNotice) {
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty);
    TestProgram t;
    setPickThree(t);
    if (empty) t.writeFile("PICK3.DAT", "");
    const auto before = t.clock.now();
    EXPECT_EQ(run(t), Next::MainMenu);
    EXPECT_EQ(t.rowText(24, 30, 59), "   FILE NOT FOUND             ");
    EXPECT_EQ(t.terminal.bells, 1);
    // The notice has to stay for at least a second and a half on the program's clock before the
    // menu returns.
    EXPECT_GE(t.clock.now() - before, 1500ms);
    // Only an empty file got as far as the legend.
    EXPECT_EQ(t.rowText(15, 40, 57) == "PgDn = Next Record", empty);
  }
}

}  // namespace
}  // namespace orvello
