#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "commands/command.h"
#include "commands/commands_support.h"
#include "files/failure.h"
#include "screens/draw_entry.h"
#include "support/test_program.h"
#include "draws/draw_store.h"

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
    bool dated = true;
  };
  const std::vector<Case> cases = {
      {"commas, a header and ISO dates",
       "Draw date,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus\n2024-01-06," + kNewest + "\n2024-01-03," +
           kMiddle + "\n2023-12-30," + kOldest + "\n",
       {}},
      {"semicolons, oldest first", "2;12;18;27;40;41;30\n7;9;12;20;33;48;1\n3;7;12;25;31;44;9\n",
       {"--oldest-first"}, false},
      {"tabs and named months: the dates give the order, not the flag",
       "30-Dec-2023\t2\t12\t18\t27\t40\t41\t30\n06-Jan-2024\t3\t7\t12\t25\t31\t44\t9\n"
       "3-Jan-2024\t7\t9\t12\t20\t33\t48\t1\n",
       {"--newest-first"}},
      {"blanks, CR LF, a comment and empty lines",
       "# from the operator\r\n 3  7 12 25 31 44   9\r\n\r\n7 9 12 20 33 48 1\r\n  \r\n2 12 18 27 40 41 30\r\n",
       {}, false},
      {"dates day first, as a day above 12 shows; the date field last",
       kOldest + ",30/12/2023\n" + kNewest + ",06/01/2024\n" + kMiddle + ",03/01/2024\n", {}},
      {"dates with points, oldest first", "30.12.2023 2 12 18 27 40 41 30\n03.01.2024 7 9 12 20 33 48 1\n"
       "06.01.2024 3 7 12 25 31 44 9\n", {}},
  };
  for (const Case& c : cases) {
    TemporaryDirectory fresh;
    write("SETUP", kLottoSetup);
    write("results.txt", c.file);
    std::vector<std::string> arguments{"import", "results.txt"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CommandResult result = runOrvello(arguments);
    EXPECT_EQ(result.status, 0) << c.what << ": " << result.err;
    // Nothing is said but, where a header names them, the columns taken.
    EXPECT_TRUE(result.err.empty() || (result.err.starts_with("results.txt: columns named by the header: ") &&
                                       std::count(result.err.begin(), result.err.end(), '\n') == 1))
        << c.what << ": " << result.err;
    EXPECT_EQ(result.out, "LOTTO.history: 3 draws stored, 3 draws in all; LOTTO.DAT holds the newest 3 for the screens\n")
        << c.what;
    EXPECT_EQ(read("LOTTO.DAT"), kThreeDraws) << c.what;
    // The history keeps the dates the file gives.
    const std::string dates[] = {c.dated ? "2024-01-06" : "", c.dated ? "2024-01-03" : "", c.dated ? "2023-12-30" : ""};
    EXPECT_EQ(runOrvello({"export"}).out, dates[0] + ",3 7 12 25 31 44,9\n" + dates[1] + ",7 9 12 20 33 48,1\n" +
                                              dates[2] + ",2 12 18 27 40 41,30\n")
        << c.what;
  }
}

// An import that finds nothing new still puts the two files in step, as any
// reading does: a datafile removed by hand is written anew, a draw typed on
// the screens taken into the list.
TEST_F(ImportTest, ImportingNothingNewPutsTheFilesInStep) {
  write("SETUP", kLottoSetup);
  write("results.csv", kNewest + "\n" + kMiddle + "\n" + kOldest + "\n");
  ASSERT_EQ(runOrvello({"import", "results.csv"}).status, 0);
  std::filesystem::remove("LOTTO.DAT");
  const CommandResult removed = runOrvello({"import", "results.csv"});
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_EQ(removed.out, "LOTTO.history: no new draws, 3 already stored\n");
  EXPECT_EQ(read("LOTTO.DAT"), kThreeDraws);
  // In step, nothing is written.
  EXPECT_EQ(runOrvello({"import", "results.csv"}).out,
            "LOTTO.history: no new draws, 3 already stored; the history is unchanged\n");
  // A draw in front, as the screens' draw entry saves it.
  write("LOTTO.DAT", valueLines({1, 2, 3, 4, 5, 6, 7, 99}) + kThreeDraws);
  const CommandResult typed = runOrvello({"import", "results.csv"});
  EXPECT_EQ(typed.out, "LOTTO.history: no new draws, 3 already stored\n");
  EXPECT_EQ(runOrvello({"export"}).out, ",1 2 3 4 5 6,7\n,3 7 12 25 31 44,9\n,7 9 12 20 33 48,1\n,2 12 18 27 40 41,30\n");
  EXPECT_EQ(read("LOTTO.DAT"), valueLines({1, 2, 3, 4, 5, 6, 7, 99}) + kThreeDraws);
}

// A datafile removed by hand is no deletion of the game's draws: where the
// screens then start it anew with a draw typed, the list keeps every draw
// behind it.
TEST(ImportAndTheScreens, ADrawTypedIntoADatafileRemovedByHandGoesInFront) {
  TestProgram t;
  t.writeFile("SETUP", kLottoSetup);
  // 60 draws, each as the file gives it and as export writes it.
  std::string file, history;
  for (int d = 0; d < 60; ++d) {
    for (int i = 0; i < 7; ++i) {
      const std::string number = std::to_string((d * 7 + i * 5) % 49 + 1);
      file += (i ? "," : "") + number;
      history += (i == 0 || i == 6 ? "," : " ") + number;
    }
    file += "\n";
    history += "\n";
  }
  t.writeFile("results.csv", file);
  ASSERT_EQ(runOrvello({"import", "results.csv"}).status, 0);
  std::filesystem::remove("LOTTO.DAT");
  t.state().game = lottoGame("LOTTO", 6, 49, 1);
  for (const char* value : {"12", "3", "45", "7", "22", "30", "1"}) t.type(value).enter();
  t.type("YN");
  ASSERT_EQ(untilScriptEnds([&] { return drawEntry(t.program); }), Next::MainMenu);
  EXPECT_EQ(t.readFile("LOTTO.DAT"), valueLines({12, 3, 45, 7, 22, 30, 1, 99}));
  EXPECT_EQ(runOrvello({"export"}).out, ",12 3 45 7 22 30,1\n" + history);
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
      {kLottoSetup, "3,7,12,25,31,50,9", "50 is not a number of the numbers (1 to 49)"},
      {kLottoSetup, "0,7,12,25,31,44,9", "0 is not a number of the numbers (1 to 49)"},
      {kLottoSetup, "3,7,12,25,31,25,9", "25 comes twice in the numbers"},
      {kLottoSetup, "3,7,12,25,31,44,12",
       "12 is a bonus number and one of the numbers too: LOTTO draws its bonus numbers from the numbers left"},
      {kLottoSetup, "3,7,1x,25,31,44,9", "\"1x\" is neither a number nor a date" + kColumnsHint},
      {kLottoSetup, "3 7 12 25 31 44 9 12:30", "\"12:30\" is neither a number nor a date" + kColumnsHint},
      {kLottoSetup, "3,7,\x1b[2J,25,31,44,9", "\"\\x1B[2J\" is neither a number nor a date" + kColumnsHint},
      {kThreeDigitSetup, "1,10,2", "10 is not a number of the digits (0 to 9)"},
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
    // The hint that --columns says where the numbers are comes once, after
    // the lines it is about.
    const bool hinted = c.why.ends_with(kColumnsHint);
    std::vector<std::string> said{"results.csv:2: " + c.why.substr(0, c.why.size() - (hinted ? kColumnsHint.size() : 0))};
    if (hinted) said.push_back("results.csv: --columns says which columns hold the numbers");
    said.push_back("orvello import: 1 bad line in results.csv, nothing stored (--skip-bad stores the good ones)");
    EXPECT_EQ(linesOf(result.err), said) << c.line;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(read("LOTTO.DAT"), kThreeDraws);
    EXPECT_EQ(entries(), (std::vector<std::string>{"LOTTO.DAT", "SETUP", "results.csv"})) << c.line;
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
  EXPECT_EQ(entries(), (std::vector<std::string>{"SETUP", "results.csv"}));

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
  EXPECT_EQ(runOrvello({"export"}).out, "2024-06-01,7 9 12 20 33 48,1\n2024-01-06,3 7 12 25 31 44,9\n");
  // Read day first, the file contradicts both stored dates: each is named,
  // and nothing is stored beside them.
  const CommandResult contradicting = runOrvello({"import", "results.csv", "--day-first"});
  EXPECT_EQ(contradicting.status, 1);
  EXPECT_EQ(linesOf(contradicting.err),
            (std::vector<std::string>{"orvello import: 2024-06-01: the file's draws of that date differ from the stored "
                                      "ones, which are kept (--replace stores the file's draws instead)",
                                      "orvello import: 2024-01-06: the file's draws of that date differ from the stored "
                                      "ones, which are kept (--replace stores the file's draws instead)"}));
  EXPECT_EQ(read("LOTTO.DAT"), valueLines({7, 9, 12, 20, 33, 48, 1, 99, 3, 7, 12, 25, 31, 44, 9, 99}));
  ASSERT_EQ(runOrvello({"import", "results.csv", "--day-first", "--replace"}).status, 0);
  EXPECT_EQ(read("LOTTO.DAT"), valueLines({3, 7, 12, 25, 31, 44, 9, 99, 7, 9, 12, 20, 33, 48, 1, 99}));
  EXPECT_EQ(runOrvello({"export"}).out, "2024-06-01,3 7 12 25 31 44,9\n2024-01-06,7 9 12 20 33 48,1\n");
}

TEST_F(ImportTest, SkipBadStoresTheGoodLinesAndCountsTheRest) {
  write("SETUP", kLottoSetup);
  write("results.csv", kNewest + "\n1,2,3\n" + kMiddle + "\n1,1,2,3,4,5,6\n" + kOldest + "\n");
  const CommandResult result = runOrvello({"import", "--skip-bad", "results.csv"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(linesOf(result.err), (std::vector<std::string>{"results.csv:2: 3 numbers where a draw of LOTTO has 7 "
                                                           "(6 and 1 bonus number)",
                                                           "results.csv:4: 1 comes twice in the numbers"}));
  EXPECT_EQ(result.out, "LOTTO.history: 3 draws stored, 2 bad lines skipped, 3 draws in all; LOTTO.DAT holds the "
                        "newest 3 for the screens\n");
  EXPECT_EQ(read("LOTTO.DAT"), kThreeDraws);
}

// The history keeps every draw; the datafile, the screens' window on it,
// the newest whole draws within the 312 values the draw entry keeps.
TEST_F(ImportTest, NewDrawsGoInFrontAndTheDatafileHoldsTheNewestThatFit) {
  // 39 stored draws of 8 values, a datafile made before the history: the
  // 312 the draw entry keeps.
  write("SETUP", kLottoSetup);
  std::vector<float> stored;
  std::string storedExport;
  for (int draw = 0; draw < 39; ++draw) {
    std::string line = ",";
    for (int i = 1; i <= 7; ++i) {
      const int number = draw % 7 * 7 + i;
      stored.push_back(static_cast<float>(number));
      line += (i == 1 ? "" : i == 7 ? "," : " ") + std::to_string(number);
    }
    stored.push_back(99);
    storedExport += line + "\n";
  }
  write("LOTTO.DAT", valueText(stored));
  write("new.csv", kNewest + "\n" + kMiddle + "\n");
  const CommandResult result = runOrvello({"import", "new.csv"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "LOTTO.history: 2 draws stored, 41 draws in all; LOTTO.DAT holds the newest 39 for the screens\n");
  std::vector<float> expected{3, 7, 12, 25, 31, 44, 9, 99, 7, 9, 12, 20, 33, 48, 1, 99};
  expected.insert(expected.end(), stored.begin(), stored.end() - 16);
  EXPECT_EQ(read("LOTTO.DAT"), valueText(expected));
  // The two draws the datafile no longer holds are in the list still.
  EXPECT_EQ(runOrvello({"export"}).out, ",3 7 12 25 31 44,9\n,7 9 12 20 33 48,1\n" + storedExport);
}

TEST_F(ImportTest, TenThousandLinesAreAllKeptAndTheDatafileHoldsTheNewestWholeDraws) {
  // A 6-number game without bonus numbers: 312 values hold 44 whole draws
  // with their end markers.
  write("SETUP", "SIX, 6  49  0  0 \r\n");
  std::string file = "date,n1,n2,n3,n4,n5,n6\n";
  std::string history;
  std::vector<float> newestFirst;
  for (int line = 0; line < 10000; ++line) {
    std::vector<int> draw;
    for (int i = 0; i < 6; ++i) draw.push_back((line * 5 + i * 8) % 49 + 1);
    std::sort(draw.begin(), draw.end());
    // Dates falling line by line: the file lists the newest draw first.
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2024 - line / 300, 12 - line / 25 % 12, 28 - line % 25);
    file += date;
    history += date;
    for (std::size_t i = 0; i < draw.size(); ++i) {
      file += "," + std::to_string(draw[i]);
      history += (i == 0 ? "," : " ") + std::to_string(draw[i]);
      if (line < 44) newestFirst.push_back(static_cast<float>(draw[i]));
    }
    file += "\n";
    history += "\n";
    if (line < 44) newestFirst.push_back(99);
  }
  ASSERT_EQ(newestFirst.size(), 308U);
  write("big.csv", file);
  const CommandResult result = runOrvello({"import", "big.csv"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "SIX.history: 10000 draws stored, 10000 draws in all; SIX.DAT holds the newest 44 for the screens\n");
  EXPECT_EQ(read("SIX.DAT"), valueText(newestFirst));
  EXPECT_EQ(runOrvello({"export"}).out, history);
  // The history's own lines, after its comments.
  const auto kept = read("SIX.history");
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->ends_with("\n" + history)) << kept->substr(0, 200);
  // Every stored draw counts: the same file again stores nothing twice.
  const CommandResult again = runOrvello({"import", "big.csv"});
  EXPECT_EQ(again.out, "SIX.history: no new draws, 10000 already stored; the history is unchanged\n");
  const std::vector<std::string> stats = linesOf(runOrvello({"stats", "--last", "10000"}).out);
  ASSERT_GE(stats.size(), 2U);
  EXPECT_EQ(stats[1], "SIX.history: 10000 draws, all counted");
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
    // The lock of the datafile guards the game's whole list.
    EXPECT_EQ(refused.err, "orvello import: LOTTO.history: in use elsewhere (held by process " +
                               std::to_string(::getpid()) + " (commands_tests) of user " +
                               (::getpwuid(::geteuid()) != nullptr ? std::string(::getpwuid(::geteuid())->pw_name)
                                                                   : std::to_string(::geteuid())) +
                               "); nothing was changed\n");
    EXPECT_EQ(read("LOTTO.DAT"), kThreeDraws);
    EXPECT_EQ(entries(), (std::vector<std::string>{"LOTTO.DAT", "SETUP", "results.csv"}));
  }
  EXPECT_EQ(runOrvello({"import", "results.csv"}).status, 0);
  EXPECT_EQ(read("LOTTO.DAT"), valueLines({1, 2, 3, 4, 5, 6, 7, 99}) + kThreeDraws);
}

TEST_F(ImportTest, AFailedSaveKeepsTheOldFilesWhole) {
  write("LOTTO.DAT", kThreeDraws);
  const GameModel game = parseGameOption("LOTTO:6/49+1");
  const std::string fourDraws = valueLines({1, 2, 3, 4, 5, 6, 7, 99}) + kThreeDraws;
  // Each point where either save can fail: the history's first (saved
  // whole or not at all), then the datafile's through the screens' channel.
  struct Point {
    bool history;
    int FileFaults::*fault;
  };
  const std::vector<Point> points = {
      {true, &FileFaults::createTemporary}, {true, &FileFaults::flush},  {true, &FileFaults::rename},
      {false, &FileFaults::createTemporary}, {false, &FileFaults::write}, {false, &FileFaults::flush},
      {false, &FileFaults::rename},
  };
  for (std::size_t point = 0; point < points.size(); ++point) {
    {
      FileChannels files;
      GameDrawsChange change(files, game);
      ASSERT_EQ(change.draws().size(), 3U);
      FileFaults history;
      FileFaults& faults = points[point].history ? history : files.faults();
      faults.*points[point].fault = 1;
      std::vector<Draw> draws{*drawOfNumbers(game, std::nullopt, {1, 2, 3, 4, 5, 6, 7})};
      draws.insert(draws.end(), change.draws().begin(), change.draws().end());
      try {
        change.save(draws, history);
        ADD_FAILURE() << point << ": the save went through";
      } catch (const DatafileFailure& failure) {
        // The datafile's failure names it: the history holds the change.
        EXPECT_FALSE(points[point].history) << point;
        EXPECT_EQ(failure.file(), "LOTTO.DAT") << point;
      } catch (const Failure&) {
        EXPECT_TRUE(points[point].history) << point;
      }
      EXPECT_EQ(read("LOTTO.DAT"), kThreeDraws) << point;
      const std::vector<std::string> left =
          points[point].history ? std::vector<std::string>{"LOTTO.DAT"} : std::vector<std::string>{"LOTTO.DAT", "LOTTO.history"};
      EXPECT_EQ(entries(), left) << point;
    }
    // The next reading puts the two in step: a datafile made before the
    // history is its start; a history saved before the datafile failed
    // holds the change whole, and the datafile is written from it.
    FileChannels reading;
    const std::vector<Draw> after = readGameDraws(reading, game).draws;
    EXPECT_EQ(after.size(), points[point].history ? 3U : 4U) << point;
    EXPECT_EQ(readHistory(game), after) << point;
    EXPECT_EQ(read("LOTTO.DAT"), points[point].history ? kThreeDraws : fourDraws) << point;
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
  EXPECT_EQ(plain.out, ",3 7 12 25 31 44,9\n,7 9 12 20 33 48,1\n,2 12 18 27 40 41,30\n");
  EXPECT_EQ(runOrvello({"export", "--csv"}).out,
            "date,number1,number2,number3,number4,number5,number6,bonus1\n,3,7,12,25,31,44,9\n,7,9,12,20,33,48,1\n"
            ",2,12,18,27,40,41,30\n");
  write("3-DIGI.DAT", valueLines({1, 2, 3, 99, 0, 0, 7, 99}));
  EXPECT_EQ(runOrvello({"export", "--game", "3-digit", "--csv"}).out, "date,digit1,digit2,digit3\n,1,2,3\n,0,0,7\n");
  // Dates where the history has them; two pools a column each.
  write("results.csv", "2026-12-24,3,7,12,25,31,4,9\n2026-12-20,1,2,3,4,5,11,12\n");
  ASSERT_EQ(runOrvello({"import", "results.csv", "--game", "EURO:5/50+2/12"}).status, 0);
  EXPECT_EQ(runOrvello({"export", "--game", "EURO:5/50+2/12"}).out,
            "2026-12-24,3 7 12 25 31,4 9\n2026-12-20,1 2 3 4 5,11 12\n");
  EXPECT_EQ(runOrvello({"export", "--game", "EURO:5/50+2/12", "--csv"}).out,
            "date,first1,first2,first3,first4,first5,second1,second2\n2026-12-24,3,7,12,25,31,4,9\n"
            "2026-12-20,1,2,3,4,5,11,12\n");
}

// A game with no draws says so and fails, whether its datafile is missing
// or empty.
TEST_F(ExportTest, NoStoredDrawsIsAnError) {
  write("SETUP", kLottoSetup);
  for (const bool emptyDatafile : {false, true}) {
    if (emptyDatafile) write("LOTTO.DAT", "");
    for (const std::string flag : {"--game=LOTTO", "--csv"}) {
      const CommandResult result = runOrvello({"export", flag});
      EXPECT_EQ(result.status, 1) << emptyDatafile;
      EXPECT_EQ(result.err, "orvello export: LOTTO.history: no draws stored (orvello import adds them)\n");
      EXPECT_EQ(result.out, "");
    }
  }
}

// The screens' cap can leave the last draw of a datafile cut short: what it
// lost is no draw, and the whole draws are read.
TEST_F(ExportTest, ADrawCutShortByTheScreensCapIsNoDraw) {
  write("SETUP", kPickThree);
  write("PICK3.DAT", valueLines({4, 5, 6, 99, 1, 2}));
  const CommandResult result = runOrvello({"export"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, ",4 5 6\n");
  EXPECT_EQ(result.err, "");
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
