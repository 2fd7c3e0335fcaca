#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "commands/command.h"
#include "commands/commands_support.h"
#include "console/failure.h"
#include "datafiles/draw_store.h"

namespace orvello::testing {
namespace {

// Three draws of a 6/49 game with a bonus number, newest first.
const std::string kNewest = "3,7,12,25,31,44,9";
const std::string kMiddle = "7,9,12,20,33,48,1";
const std::string kOldest = "2,12,18,27,40,41,30";
const std::string kThreeDraws = valueLines({3, 7, 12, 25, 31, 44, 9, 99, 7, 9, 12, 20, 33, 48, 1, 99,
                                            2, 12, 18, 27, 40, 41, 30, 99});

std::string valueText(const std::vector<float>& values) {
  std::string text;
  for (float value : values) text += valueLines({value});
  return text;
}

// What a line with stray columns is told.
const std::string kColumnsHint = " (--columns says which columns hold the numbers)";

using ImportTest = CommandTest;

TEST_F(ImportTest, ReadsTheFormsResultsFilesComeIn) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> options;
  };
  const std::vector<Case> cases = {
      {"commas, a header and ISO dates",
       "Draw date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus\n2024-01-06," + kNewest + "\n2024-01-03," +
           kMiddle + "\n2023-12-30," + kOldest + "\n",
       {}},
      {"semicolons, oldest first", "2;12;18;27;40;41;30\n7;9;12;20;33;48;1\n3;7;12;25;31;44;9\n",
       {"--oldest-first"}},
      {"tabs and named months: the dates give the order, not the flag",
       "30-Dec-2023\t2\t12\t18\t27\t40\t41\t30\n06-Jan-2024\t3\t7\t12\t25\t31\t44\t9\n"
       "3-Jan-2024\t7\t9\t12\t20\t33\t48\t1\n",
       {"--newest-first"}},
      {"blanks, CR LF, a comment and empty lines",
       "# from the operator\r\n 3  7 12 25 31 44   9\r\n\r\n7 9 12 20 33 48 1\r\n  \r\n2 12 18 27 40 41 30\r\n",
       {}},
      {"dates day first, as a day above 12 shows; the date field last",
       kOldest + ",30/12/2023\n" + kNewest + ",06/01/2024\n" + kMiddle + ",03/01/2024\n", {}},
      {"dates with points, oldest first", "30.12.2023 2 12 18 27 40 41 30\n03.01.2024 7 9 12 20 33 48 1\n"
       "06.01.2024 3 7 12 25 31 44 9\n", {}},
  };
  for (const Case& c : cases) {
    write("SETUP", kLottoSetup);
    std::filesystem::remove("LOTTO.DAT");
    write("results.txt", c.file);
    std::vector<std::string> arguments{"import", "results.txt"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CommandResult result = runOrvello(arguments);
    EXPECT_EQ(result.status, 0) << c.what << ": " << result.err;
    EXPECT_EQ(result.err, "") << c.what;
    EXPECT_EQ(result.out, "LOTTO.DAT: 3 draws stored, 0 old values pushed out\n") << c.what;
    EXPECT_EQ(read("LOTTO.DAT"), kThreeDraws) << c.what;
  }
}

TEST_F(ImportTest, EachKindOfBadLineIsNamedAndNothingIsStored) {
  struct Case {
    std::string setup;
    std::string line;  // the second line of the file, after a good one
    std::string why;
  };
  const std::string good = kMiddle;
  const std::vector<Case> cases = {
      {kLottoSetup, "3,7,12,25,31,44", "6 numbers where a draw of LOTTO has 7 (6 and 1 bonus number)"},
      {kLottoSetup, "3,7,12,25,31,44,9,10", "8 numbers where a draw of LOTTO has 7 (6 and 1 bonus number)" + kColumnsHint},
      {kLottoSetup, "3,7,12,25,31,50,9", "50 is not a number of LOTTO (1 to 49)"},
      {kLottoSetup, "0,7,12,25,31,44,9", "0 is not a number of LOTTO (1 to 49)"},
      {kLottoSetup, "3,7,12,25,31,44,12", "12 comes twice in the draw"},
      {kLottoSetup, "3,7,1x,25,31,44,9", "\"1x\" is neither a number nor a date" + kColumnsHint},
      {kLottoSetup, "3 7 12 25 31 44 9 12:30", "\"12:30\" is neither a number nor a date" + kColumnsHint},
      {kLottoSetup, "3,7,\x1b[2J,25,31,44,9", "\"\\x1B[2J\" is neither a number nor a date" + kColumnsHint},
      {kThreeDigitSetup, "1,10,2", "10 is not a digit (0 to 9)"},
      {kThreeDigitSetup, "1234", "1 number where a draw of 3-DIGIT has 3"},
      {kThreeDigitSetup, "1,2", "2 numbers where a draw of 3-DIGIT has 3"},
  };
  for (const Case& c : cases) {
    write("SETUP", c.setup);
    write("LOTTO.DAT", kThreeDraws);
    std::filesystem::remove("3-DIGI.DAT");
    const std::string first = c.setup == kLottoSetup ? good : "707";
    write("results.csv", first + "\n" + c.line + "\n");
    const CommandResult result = runOrvello({"import", "results.csv"});
    EXPECT_EQ(result.status, 1) << c.line;
    EXPECT_EQ(linesOf(result.err),
              (std::vector<std::string>{"results.csv:2: " + c.why,
                                        "orvello import: 1 bad line in results.csv, nothing stored (--skip-bad "
                                        "stores the good ones)"}))
        << c.line;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(read("LOTTO.DAT"), kThreeDraws);
    EXPECT_FALSE(read("3-DIGI.DAT").has_value());
  }
}

TEST_F(ImportTest, DatesMustBeEverywhereOrNowhereAndOfTheCalendar) {
  write("SETUP", kLottoSetup);
  write("results.csv",
        "2024-01-06," + kNewest + "\n" + kMiddle + "\n2024-01-01,2024-01-02," + kOldest + "\n2023-02-29," +
            kOldest + "\n31/04/2023," + kOldest + "\n");
  const CommandResult result = runOrvello({"import", "results.csv"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(linesOf(result.err),
            (std::vector<std::string>{"results.csv:2: no date, where line 1 has one", "results.csv:3: two dates",
                                      "results.csv:4: \"2023-02-29\" is not a date of the calendar",
                                      "results.csv:5: not a date of the calendar, read day first",
                                      "orvello import: 4 bad lines in results.csv, nothing stored (--skip-bad "
                                      "stores the good ones)"}));
  EXPECT_FALSE(read("LOTTO.DAT").has_value());

  // 01/06 and 06/01 can be read either way: the user says which.
  write("results.csv", "01/06/2024," + kNewest + "\n06/01/2024," + kMiddle + "\n");
  const CommandResult unsure = runOrvello({"import", "results.csv"});
  EXPECT_EQ(unsure.status, 1);
  EXPECT_EQ(unsure.err,
            "orvello import: results.csv: dates such as 01/06/2024 may be day or month first: give --day-first or "
            "--month-first\n");
  // Month first: 6 January, then 1 June, the newest.
  ASSERT_EQ(runOrvello({"import", "results.csv", "--month-first"}).status, 0);
  EXPECT_EQ(read("LOTTO.DAT"), valueLines({7, 9, 12, 20, 33, 48, 1, 99, 3, 7, 12, 25, 31, 44, 9, 99}));
  std::filesystem::remove("LOTTO.DAT");
  ASSERT_EQ(runOrvello({"import", "results.csv", "--day-first"}).status, 0);
  EXPECT_EQ(read("LOTTO.DAT"), valueLines({3, 7, 12, 25, 31, 44, 9, 99, 7, 9, 12, 20, 33, 48, 1, 99}));
}

TEST_F(ImportTest, SkipBadStoresTheGoodLinesAndCountsTheRest) {
  write("SETUP", kLottoSetup);
  write("results.csv", kNewest + "\n1,2,3\n" + kMiddle + "\n1,1,2,3,4,5,6\n" + kOldest + "\n");
  const CommandResult result = runOrvello({"import", "--skip-bad", "results.csv"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(linesOf(result.err), (std::vector<std::string>{"results.csv:2: 3 numbers where a draw of LOTTO has 7 "
                                                           "(6 and 1 bonus number)",
                                                           "results.csv:4: 1 comes twice in the draw"}));
  EXPECT_EQ(result.out, "LOTTO.DAT: 3 draws stored, 0 old values pushed out, 2 bad lines skipped\n");
  EXPECT_EQ(read("LOTTO.DAT"), kThreeDraws);
}

TEST_F(ImportTest, NewDrawsGoInFrontWithinTheValueCap) {
  // 39 stored draws of 8 values: the 312 the draw entry keeps.
  write("SETUP", kLottoSetup);
  std::vector<float> stored;
  for (int draw = 0; draw < 39; ++draw) {
    for (int i = 1; i <= 7; ++i) stored.push_back(static_cast<float>(draw % 7 * 7 + i));
    stored.push_back(99);
  }
  write("LOTTO.DAT", valueText(stored));
  write("new.csv", kNewest + "\n" + kMiddle + "\n");
  const CommandResult result = runOrvello({"import", "new.csv"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "LOTTO.DAT: 2 draws stored, 16 old values pushed out\n");
  std::vector<float> expected{3, 7, 12, 25, 31, 44, 9, 99, 7, 9, 12, 20, 33, 48, 1, 99};
  expected.insert(expected.end(), stored.begin(), stored.end() - 16);
  EXPECT_EQ(read("LOTTO.DAT"), valueText(expected));
}

TEST_F(ImportTest, TenThousandLinesKeepTheNewestValuesTheLastDrawCutShort) {
  // A 6-number game without bonus numbers: 312 values are 44 draws and 4
  // numbers of a 45th, as the draw entry leaves them.
  write("SETUP", "SIX, 6  49  0  0 \r\n");
  std::string file = "date,n1,n2,n3,n4,n5,n6\n";
  std::vector<float> newestFirst;
  for (int line = 0; line < 10000; ++line) {
    std::vector<int> draw;
    for (int i = 0; i < 6; ++i) draw.push_back((line * 5 + i * 8) % 49 + 1);
    std::sort(draw.begin(), draw.end());
    // Dates falling line by line: the file lists the newest draw first.
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2024 - line / 300, 12 - line / 25 % 12, 28 - line % 25);
    file += date;
    for (int number : draw) {
      file += "," + std::to_string(number);
      newestFirst.push_back(static_cast<float>(number));
    }
    file += "\n";
    newestFirst.push_back(99);
  }
  newestFirst.resize(312);
  write("big.csv", file);
  const CommandResult result = runOrvello({"import", "big.csv"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "SIX.DAT: 44 draws stored, 0 old values pushed out; the oldest 9956 new draws did not fit "
                        "the 312 values a datafile keeps (one of them kept in part)\n");
  EXPECT_EQ(read("SIX.DAT"), valueText(newestFirst));
}

TEST_F(ImportTest, AFileThatCannotBeOpenedIsNamed) {
  write("SETUP", kLottoSetup);
  const CommandResult import = runOrvello({"import", "missing.csv"});
  EXPECT_EQ(import.status, 1);
  EXPECT_EQ(import.err, "orvello import: missing.csv: cannot be opened (No such file or directory)\n");
  const CommandResult check = runOrvello({"check", "--plays", "missing.txt", "3", "7", "12", "25", "31", "44", "9"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.err, "orvello check: missing.txt: cannot be opened (No such file or directory)\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"SETUP"});
}

TEST_F(ImportTest, ADatafileThatCannotBeReadIsLeftAlone) {
  write("SETUP", kLottoSetup);
  std::filesystem::create_directory("LOTTO.DAT");
  write("results.csv", kNewest + "\n");
  const CommandResult result = runOrvello({"import", "results.csv"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "orvello import: LOTTO.DAT: cannot be read (Path/File access error); nothing was changed\n");
  EXPECT_TRUE(std::filesystem::is_directory("LOTTO.DAT"));
  EXPECT_EQ(entries(), (std::vector<std::string>{"LOTTO.DAT", "SETUP", "results.csv"}));
}

// The screens' draw entry and browser hold the same lock while they change
// the datafile: an import meanwhile would be lost at their save.
TEST_F(ImportTest, ADatafileAnotherInstanceIsChangingIsLeftAlone) {
  write("SETUP", kLottoSetup);
  write("LOTTO.DAT", kThreeDraws);
  write("results.csv", "1,2,3,4,5,6,7\n");  // a draw not stored yet
  {
    FileChannels screens;
    const ChangeLock held = screens.lockForChange("LOTTO.DAT");
    ASSERT_TRUE(held.held());
    const CommandResult refused = runOrvello({"import", "results.csv"});
    EXPECT_EQ(refused.status, 1);
    // The holder as the kernel's lock table names it: this test's process.
    EXPECT_EQ(refused.err, "orvello import: LOTTO.DAT: in use elsewhere (held by process " +
                               std::to_string(::getpid()) + " (commands_tests) of user " +
                               (::getpwuid(::geteuid()) != nullptr ? std::string(::getpwuid(::geteuid())->pw_name)
                                                                   : std::to_string(::geteuid())) +
                               "); nothing was changed\n");
    EXPECT_EQ(read("LOTTO.DAT"), kThreeDraws);
  }
  EXPECT_EQ(runOrvello({"import", "results.csv"}).status, 0);
  EXPECT_NE(read("LOTTO.DAT"), kThreeDraws);
}

TEST_F(ImportTest, AFailedSaveKeepsTheOldFilesWhole) {
  write("LOTTO.DAT", kThreeDraws);
  const GameModel game = parseGameOption("LOTTO:6/49+1");
  // Each point where either save can fail: the history's first, then the
  // datafile's through the screens' channel.
  for (int point = 0; point < 8; ++point) {
    FileChannels files;
    GameDrawsChange change(files, game);
    ASSERT_EQ(change.draws().size(), 3U);
    FileFaults history;
    FileFaults& datafile = files.faults();
    FileFaults& faults = point < 4 ? history : datafile;
    const int step = point % 4;
    (step == 0 ? faults.createTemporary : step == 1 ? faults.write : step == 2 ? faults.flush : faults.rename) = 1;
    std::vector<Draw> draws{*drawOfNumbers(game, std::nullopt, {1, 2, 3, 4, 5, 6, 7})};
    draws.insert(draws.end(), change.draws().begin(), change.draws().end());
    EXPECT_THROW(change.save(draws, history), Failure) << point;
    EXPECT_EQ(read("LOTTO.DAT"), kThreeDraws) << point;
    // A history saved before the datafile failed holds the change whole:
    // the next reading writes the datafile from it.
    FileChannels reading;
    const std::vector<Draw> after = readGameDraws(reading, game).draws;
    EXPECT_EQ(after.size(), point < 4 ? 3U : 4U) << point;
    if (point < 4) {
      EXPECT_EQ(entries(), (std::vector<std::string>{"LOTTO.DAT", "LOTTO.history"})) << point;
    }
    EXPECT_EQ(readHistory(game), after) << point;
    std::filesystem::remove("LOTTO.history");
    write("LOTTO.DAT", kThreeDraws);
  }
}

using ExportTest = CommandTest;

TEST_F(ExportTest, WritesTheDrawsNewestFirstWithACsvHeaderOnRequest) {
  write("SETUP", kLottoSetup);
  write("LOTTO.DAT", kThreeDraws);
  const CommandResult plain = runOrvello({"export"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.out, kNewest + "\n" + kMiddle + "\n" + kOldest + "\n");
  EXPECT_EQ(runOrvello({"export", "--csv"}).out,
            "number1,number2,number3,number4,number5,number6,bonus1\n" + plain.out);
  write("3-DIGI.DAT", valueLines({1, 2, 3, 99, 0, 0, 7, 99}));
  EXPECT_EQ(runOrvello({"export", "--game", "3-digit", "--csv"}).out, "digit1,digit2,digit3\n1,2,3\n0,0,7\n");
}

TEST_F(ExportTest, AnEmptyDatafileGivesNoDrawsAndAMissingOneIsAnError) {
  write("SETUP", kLottoSetup);
  const CommandResult missing = runOrvello({"export"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "orvello export: LOTTO.DAT: no such datafile\n");
  write("LOTTO.DAT", "");
  const CommandResult empty = runOrvello({"export", "--csv"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "number1,number2,number3,number4,number5,number6,bonus1\n");
}

TEST_F(ExportTest, ADrawCutShortByTheCapIsLeftOutAndSaidSo) {
  write("SETUP", "PICK3, 3  30  0  0 \r\n");
  write("PICK3.DAT", valueLines({4, 5, 6, 99, 1, 2}));
  const CommandResult result = runOrvello({"export"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "4,5,6\n");
  EXPECT_EQ(result.err, "orvello export: the last 2 values of PICK3.DAT make no whole draw and are left out\n");
}

// Export, import into an empty directory, export again: the same bytes.
TEST_F(ExportTest, RoundTripsThroughAnEmptyDirectory) {
  struct Case {
    std::string setup;
    std::string datafile;
    std::string values;
    bool csv;
  };
  std::string manyDigits;
  for (int i = 0; i < 70; ++i) manyDigits += valueLines({static_cast<float>(i % 10), static_cast<float>(i * 7 % 10), 0, 99});
  const std::vector<Case> cases = {
      {kLottoSetup, "LOTTO.DAT", kThreeDraws, false},
      {kLottoSetup, "LOTTO.DAT", kThreeDraws, true},
      {kThreeDigitSetup, "3-DIGI.DAT", manyDigits, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> exportWords{"export"};
    if (c.csv) exportWords.push_back("--csv");
    std::string first;
    {
      TemporaryDirectory source;
      write("SETUP", c.setup);
      write(c.datafile, c.values);
      first = runOrvello(exportWords).out;
    }
    TemporaryDirectory empty;
    write("SETUP", c.setup);
    const CommandResult imported = runOrvello({"import", "-"}, first);
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(read(c.datafile), c.values);
    EXPECT_EQ(runOrvello(exportWords).out, first);
  }
}

}  // namespace
}  // namespace orvello::testing
