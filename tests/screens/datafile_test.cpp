/*
 * Exercises the operations on a game's datafile: its name, the two ways of reading it into a flat
 * list of values, the table of records, saving with retry, and deletion. Openers such as
 * openAllValues and openRecords come before their readers, and a reader closes the file on channel
 * 1 whether it succeeds or throws. Values live in slots and records counted from 1. The tests
 * write files with valueLines or countingLines, whose rising values show where each one landed.
 */
#include "screens/datafile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "files/failure.h"
#include "support/games.h"
#include "support/test_program.h"

namespace orvello {
namespace {

using namespace std::chrono_literals;
using testing::lottoGame;
using testing::TestProgram;
using testing::untilScriptEnds;
using testing::valueLines;

void setLotto(TestProgram& t, int picks, int bonus = 0, std::string name = "LOTTO") {
  t.state().game = lottoGame(name, static_cast<float>(picks), 49, static_cast<float>(bonus));
}

// The datafile bytes of the values first, first + 1, ... (count of them).
std::string countingLines(int count, int first = 1) {
  std::string lines;
  // Since each value equals its position, a slot's content tells which line of the file it came
  // from.
  for (int value = first; value < first + count; ++value) lines += valueLines({static_cast<float>(value)});
  return lines;
}

// Channel 1 is free again: the operation closed its file.
bool channelClosed(TestProgram& t) {
  try {
    // Opening on a channel still in use throws, so success proves the channel is free. The probe
    // is closed again below so that the test can go on using channel 1.
    t.console.openFile("PROBE", FileMode::Writing, 1);
  } catch (const Failure&) {
    return false;
  }
  t.console.closeAllFiles();
  return true;
}

TEST(DatafileName, FirstSixCharactersOfTheNameAsStored) {
  EXPECT_EQ(datafileName({.gameName = "3-DIGIT"}), "3-DIGI.DAT");
  EXPECT_EQ(datafileName({.gameName = "PICK6"}), "PICK6.DAT");
  // The sixth character is the blank, and it is kept, as is the lower case.
  EXPECT_EQ(datafileName({.gameName = "Lotto 649"}), "Lotto .DAT");
}

TEST(SaveValues, WritesOnePlainNumberLinePerValue) {
  TestProgram t;
  setLotto(t, 6);
  t.state().values[1] = 3;
  t.state().values[2] = 14;
  t.state().values[3] = 99;
  t.state().values[4] = 5;  // beyond the count: not written
  EXPECT_EQ(saveValues(t.program, 3), Next::MainMenu);
  // Each line is a blank, the digits, a blank and a line end: 5 + 6 + 6 = 17 bytes. A negative
  // value has its minus sign in place of the first blank.
  EXPECT_EQ(t.readFile("LOTTO.DAT"),
            std::string("\x20\x33\x20\r\n\x20\x31\x34\x20\r\n\x20\x39\x39\x20\r\n", 17));
  // The WAIT marker stays until the main menu clears the screen.
  EXPECT_EQ(t.rowText(1, 75, 78), "WAIT");
  EXPECT_EQ(t.cell(1, 75).foreground, 0);
  EXPECT_TRUE(t.cell(1, 75).blink);
  EXPECT_EQ(t.cell(1, 75).background, 4);
  EXPECT_TRUE(channelClosed(t));
}

TEST(SaveValues, ReplacesAnExistingFileWhateverItsCase) {
  TestProgram t;
  setLotto(t, 6);
  // Twenty lines shrink to one, so nothing of the longer old file may remain after the new value.
  t.writeFile("lotto.dat", countingLines(20));
  t.state().values[1] = -2.5F;
  saveValues(t.program, 1);
  EXPECT_EQ(t.readFile("lotto.dat"), "-2.5 \r\n");
  EXPECT_FALSE(t.readFile("LOTTO.DAT").has_value());
}

TEST(LoadForAppend, NoDatafileIsNotAnEmptyOne) {
  TestProgram t;
  setLotto(t, 6);
  // No file gives an empty result and an empty file gives 0, so a caller can tell a new database
  // from one without values.
  EXPECT_EQ(loadForAppend(t.program), std::nullopt);
  t.writeFile("LOTTO.DAT", "");
  EXPECT_EQ(loadForAppend(t.program), 0);
  EXPECT_EQ(t.rowText(1, 75, 78), "WAIT");
  EXPECT_TRUE(channelClosed(t));
}

TEST(LoadForAppend, LeavesRoomForOneRecordAndReadsAtMostTheRest) {
  struct Case {
    int picks;
    int bonus;
    int inFile;
    int read;
  };
  for (const Case& c : {Case{6, 1, 330, 325}, Case{6, 1, 20, 20}, Case{3, 0, 333, 329}}) {
    SCOPED_TRACE(c.inFile);
    TestProgram t;
    setLotto(t, c.picks, c.bonus);
    t.writeFile("LOTTO.DAT", countingLines(c.inFile, 1));
    EXPECT_EQ(loadForAppend(t.program), c.read);
    // Slots 1 to offset stay free for the record about to be entered, and the file's values
    // follow. With 6 picks and 1 bonus number offset is 8, which leaves 333 - 8 = 325 slots; with
    // 3 picks it is 4, which leaves 329.
    const int offset = c.picks + c.bonus + 1;
    const HistoryValues& values = t.state().values;
    for (int slot = 0; slot <= offset; ++slot) EXPECT_EQ(values[slot], 0) << slot;
    EXPECT_EQ(values[offset + 1], 1);
    EXPECT_EQ(values[offset + c.read], c.read);
    if (offset + c.read < kValueSlots) {
      EXPECT_EQ(values[offset + c.read + 1], 0);
    }
  }
}

TEST(LoadForAppend, AReadFailureAfterTheOpenIsReportedAndTheFileClosed) {
  TestProgram t;
  setLotto(t, 6);
  // Two good values come before one too large for single precision, so the failure strikes in the
  // middle of reading.
  t.writeFile("LOTTO.DAT", valueLines({1, 2}) + " 1E+39 \r\n");
  try {
    loadForAppend(t.program);
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Overflow");
  }
  EXPECT_TRUE(channelClosed(t));
}

TEST(LoadForAppend, ADatafileThatIsThereButCannotBeOpenedIsNotANewOne) {
  TestProgram t;
  setLotto(t, 6);
  // A directory of that name exists but cannot be opened as a file. An empty result here would
  // pass it off as a database not yet created.
  std::filesystem::create_directory(t.directory.path() / "LOTTO.DAT");
  EXPECT_THROW(loadForAppend(t.program), Failure);
}

TEST(ReadAllValues, ReadsAtMost333ValuesIntoSlotsFromOne) {
  TestProgram t;
  setLotto(t, 6);
  t.writeFile("LOTTO.DAT", countingLines(340));
  ASSERT_TRUE(openAllValues(t.program));
  EXPECT_EQ(readAllValues(t.program), 333);
  // Slot 0 is never filled; the first value goes to slot 1 and the last to 333, leaving seven
  // lines of the file unread.
  EXPECT_EQ(t.state().values[0], 0);
  EXPECT_EQ(t.state().values[1], 1);
  EXPECT_EQ(t.state().values[333], 333);
  EXPECT_TRUE(channelClosed(t));

  t.writeFile("LOTTO.DAT", "");
  ASSERT_TRUE(openAllValues(t.program));
  EXPECT_EQ(readAllValues(t.program), 0);
  std::filesystem::remove(t.directory.path() / "LOTTO.DAT");
  EXPECT_FALSE(openAllValues(t.program));
}

TEST(ReadRecords, CountsTheRecordReadingStoppedIn) {
  struct Case {
    int picks;
    int inFile;
    int read;
    int browsable;
  };
  // Without bonus numbers a record takes picks + 1 values. At 6 picks, 312 values are 44 * 7 + 4,
  // and the four left over count as a record. At 3 picks, 440 values would make 110 records, but
  // reading stops at 101.
  for (const Case& c : {
           Case{6, 312, 45, 45},   // 44 whole records and 4 values of a 45th
           Case{6, 14, 2, 2},      // ends on a record boundary
           Case{3, 400, 100, 99},  // 100 whole records do not fit 333 slots
           Case{3, 404, 101, 100}, // 101 whole records
           Case{3, 440, 101, 100}, // more than 101: the rest is not read
           Case{2, 303, 101, 100}, // short records fit the slots, not the table
       }) {
    SCOPED_TRACE(c.inFile);
    TestProgram t;
    setLotto(t, c.picks);
    t.writeFile("LOTTO.DAT", countingLines(c.inFile));
    ASSERT_TRUE(openRecords(t.program));
    const int read = readRecords(t.program);
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(recordCountLimit(t.program, read), c.browsable);
    // Unlike after loadForAppend, the WAIT marker is gone once the records are read.
    EXPECT_EQ(t.rowText(1, 75, 78), "    ");
    EXPECT_TRUE(channelClosed(t));
  }
}

TEST(ReadRecords, AShortLastRecordKeepsZerosWhereItEnds) {
  TestProgram t;
  setLotto(t, 6);
  t.writeFile("LOTTO.DAT", countingLines(312));
  ASSERT_TRUE(openRecords(t.program));
  ASSERT_EQ(readRecords(t.program), 45);
  const auto& record = t.state().records.value;
  EXPECT_EQ(record[1][1], 1);
  EXPECT_EQ(record[1][7], 7);
  // 44 whole records take 308 values, so value 312 is the fourth of record 45 and positions 5 to 7
  // keep their zeros.
  EXPECT_EQ(record[45][4], 312);
  EXPECT_EQ(record[45][5], 0);
  EXPECT_EQ(record[45][7], 0);
}

TEST(ReadRecords, AFileWithoutAnyValueFailsTheFirstRead) {
  TestProgram t;
  setLotto(t, 6);
  t.writeFile("LOTTO.DAT", "");
  ASSERT_TRUE(openRecords(t.program));
  // Here an empty file is a failure, while readAllValues returns 0 for one.
  EXPECT_THROW(readRecords(t.program), Failure);
  EXPECT_TRUE(channelClosed(t));
}

TEST(SaveRecords, WritesEveryPositionOfEachRecordAsTheTableHoldsIt) {
  TestProgram t;
  setLotto(t, 2);
  HistoryRecords& records = t.state().records;
  // Position 0 is unused and is not written; two picks and the closing 99 fill positions 1 to 3.
  records.value[1] = {0, 4, 8, 99};
  records.value[2] = {0, 5, 0, 0};  // short when read
  records.value[3] = {0, 6, 7, 99};  // beyond the count
  records.count = 2;
  EXPECT_EQ(saveRecords(t.program), Next::MainMenu);
  EXPECT_EQ(t.readFile("LOTTO.DAT"), valueLines({4, 8, 99, 5, 0, 0}));
  EXPECT_EQ(t.rowText(1, 75, 78), "    ");
}

// A datafile of 7 values, about to be replaced by slots 1..6.
class SaveFailure : public ::testing::Test {
 protected:
  SaveFailure() {
    setLotto(t, 2);
    t.writeFile("LOTTO.DAT", old);
    // The new values differ from the old ones, so the file's bytes tell which save took effect.
    for (int slot = 1; slot <= 6; ++slot) t.state().values[slot] = static_cast<float>(slot);
  }
  // Looks at the prompt after the save has returned, as it stays on the display. Its 40 characters
  // fill columns 22 to 61 and the rest of row 24 up to column 78 is blank.
  void expectPrompt() {
    EXPECT_EQ(t.rowText(23, 1, 3), "   ");
    EXPECT_EQ(t.rowText(24, 1, 21), std::string(21, ' '));
    EXPECT_EQ(t.rowText(24, 22, 61), "DISK DRIVE NOT READY.   A=ABORT  R=RETRY");
    EXPECT_EQ(t.rowText(24, 62, 78), std::string(17, ' '));
    EXPECT_EQ(t.cell(24, 22).foreground, 12);
    EXPECT_EQ(t.cell(24, 1).foreground, 1);
    EXPECT_FALSE(t.console.screen().cursorShape().visible);
  }
  FileFaults& faults() { return t.console.files().faults(); }
  TestProgram t;
  const std::string old = valueLines({1, 2, 99, 3, 4, 99, 5});
};

TEST_F(SaveFailure, AbortLeavesTheOldFileWhole) {
  // Each way a save can fail, one after the other.
  for (int* fault : {&faults().createTemporary, &faults().write, &faults().flush, &faults().rename}) {
    *fault = 1;
    // Only the capital "A" ends the prompt. The lower-case "r" must not start a retry, which would
    // succeed and replace the old file.
    t.type("a").type("r").type("x").type("A");
    EXPECT_EQ(untilScriptEnds([&] { return saveValues(t.program, 6); }), Next::MainMenu);
    expectPrompt();
    EXPECT_EQ(t.readFile("LOTTO.DAT"), old);
    EXPECT_TRUE(t.terminal.scriptEmpty());
  }
  EXPECT_EQ(t.terminal.bells, 4);
  // The datafile is the directory's only entry, so no temporary file is left by any of the four
  // failed saves.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.directory.path()), {}), 1);
}

TEST_F(SaveFailure, RetryWritesTheWholeFileAgain) {
  // The third write fails, with part of the values already written. The complete file below shows
  // that the retry starts again from slot 1.
  faults().write = 3;
  t.type("R");
  EXPECT_EQ(untilScriptEnds([&] { return saveValues(t.program, 6); }), Next::MainMenu);
  EXPECT_EQ(t.readFile("LOTTO.DAT"), valueLines({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(t.terminal.bells, 1);
}

TEST_F(SaveFailure, ThePromptComesBackOnEachFailedRetry) {
  HistoryRecords& records = t.state().records;
  records.value[1] = {0, 7, 8, 99};
  records.count = 1;
  faults().write = 1;  // the first try
  faults().flush = 1;  // the retry, which gets as far as its close
  // The first "R" runs into the flush fault and the second one saves, which makes two prompts and
  // two bells.
  t.type("R").type("R");
  EXPECT_EQ(untilScriptEnds([&] { return saveRecords(t.program); }), Next::MainMenu);
  EXPECT_EQ(t.terminal.bells, 2);
  EXPECT_EQ(t.readFile("LOTTO.DAT"), valueLines({7, 8, 99}));
}

TEST(DeleteDatafile, DeletesTheFileOrShowsTheMissingFileNotice) {
  TestProgram t;
  setLotto(t, 6);
  t.writeFile("Lotto.dat", valueLines({1}));
  t.writeFile("OTHER.DAT", valueLines({1}));
  EXPECT_EQ(deleteDatafile(t.program), Next::MainMenu);
  EXPECT_FALSE(t.readFile("Lotto.dat").has_value());
  EXPECT_TRUE(t.readFile("OTHER.DAT").has_value());
  EXPECT_EQ(t.terminal.bells, 0);

  // Colours set by the caller show that the notice is written in the current ones.
  t.console.setColours(10, 1);
  const auto before = t.clock.now();
  EXPECT_EQ(deleteDatafile(t.program), Next::MainMenu);
  EXPECT_EQ(t.rowText(24, 30, 59), "   FILE NOT FOUND             ");
  EXPECT_EQ(t.rowText(24, 60, 80), std::string(21, ' '));
  EXPECT_EQ(t.cell(24, 33).foreground, 10);
  EXPECT_EQ(t.cell(24, 33).background, 1);
  EXPECT_EQ(t.terminal.bells, 1);
  // The notice stays up for at least a second and a half on the test's clock and needs no key to
  // go on.
  EXPECT_GE(t.clock.now() - before, 1500ms);
}

}  // namespace
}  // namespace orvello
