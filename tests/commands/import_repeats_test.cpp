// No draw stored twice, a datafile of another shape refused, and what
// export writes read back by import, on the datafiles the screens make.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

std::string valuesText(const std::vector<float>& values) {
  std::string text;
  for (float value : values) text += valueLines({value});
  return text;
}

const std::vector<float> kDraw24{3, 7, 12, 25, 31, 44, 9, 99};
const std::vector<float> kDraw20{7, 9, 12, 20, 33, 48, 1, 99};
const std::vector<float> kDraw17{2, 12, 18, 27, 40, 41, 30, 99};
const std::vector<float> kDraw13{1, 2, 3, 4, 5, 6, 7, 99};

std::vector<float> joined(std::initializer_list<std::vector<float>> draws) {
  std::vector<float> values;
  for (const std::vector<float>& draw : draws) values.insert(values.end(), draw.begin(), draw.end());
  return values;
}

using ImportRepeatsTest = CommandTest;

TEST_F(ImportRepeatsTest, AnOverlappingDownloadOrTheSameFileAgainStoresEachDrawOnce) {
  for (const char* name : {"latest_week1.csv", "latest_week2.csv"}) {
    std::filesystem::copy_file(std::filesystem::path(ORVELLO_RESULTS_FILES) / name, name);
  }
  // The same downloads without their dates (and without the line week 2
  // repeats), which only where they overlap can tell.
  write("undated_week1.csv", "7,9,12,20,33,48,1\n2,12,18,27,40,41,30\n1,2,3,4,5,6,7\n");
  write("undated_week2.csv", "3,7,12,25,31,44,9\n7,9,12,20,33,48,1\n2,12,18,27,40,41,30\n");
  // A longer download: every draw stored, one newer and one older beside.
  write("latest_month.csv", "2026-12-27,1,2,3,4,5,6,8\n2026-12-24,3,7,12,25,31,44,9\n2026-12-20,7,9,12,20,33,48,1\n"
                            "2026-12-17,2,12,18,27,40,41,30\n2026-12-13,1,2,3,4,5,6,7\n2026-12-10,11,12,13,14,15,16,17\n");
  write("undated_month.csv", "1,2,3,4,5,6,8\n3,7,12,25,31,44,9\n7,9,12,20,33,48,1\n2,12,18,27,40,41,30\n"
                             "1,2,3,4,5,6,7\n11,12,13,14,15,16,17\n");
  struct Step {
    std::string file;
    std::string out;
    std::vector<float> stored;
  };
  const std::string in3 = ", 3 draws in all; LOTTO.DAT holds the newest 3 for the screens\n";
  const std::string in4 = ", 4 draws in all; LOTTO.DAT holds the newest 4 for the screens\n";
  const std::filesystem::path files = std::filesystem::current_path();
  for (const bool dated : {true, false}) {
    SCOPED_TRACE(dated ? "dated" : "undated");
    TemporaryDirectory fresh;
    write("SETUP", kLottoSetup);
    const std::string week1 = dated ? "latest_week1.csv" : "undated_week1.csv";
    const std::string week2 = dated ? "latest_week2.csv" : "undated_week2.csv";
    std::filesystem::copy_file(files / week1, week1);
    std::filesystem::copy_file(files / week2, week2);
    const std::string month = dated ? "latest_month.csv" : "undated_month.csv";
    std::filesystem::copy_file(files / month, month);
    const std::vector<Step> steps = {
        {week1, "LOTTO.history: 3 draws stored" + in3, joined({kDraw20, kDraw17, kDraw13})},
        // Dated: draws of 12-24, 12-20 and 12-17, the line of 12-24 twice.
        {week2, "LOTTO.history: 1 draw stored, 2 already stored" + in4, joined({kDraw24, kDraw20, kDraw17, kDraw13})},
        {week2, "LOTTO.history: no new draws, 3 already stored; the history is unchanged\n",
         joined({kDraw24, kDraw20, kDraw17, kDraw13})},
        // An older download again: it repeats a run further down.
        {week1, "LOTTO.history: no new draws, 3 already stored; the history is unchanged\n",
         joined({kDraw24, kDraw20, kDraw17, kDraw13})},
        {month, "LOTTO.history: 2 draws stored, 4 already stored, 6 draws in all; LOTTO.DAT holds the newest 6 for the "
                "screens\n",
         joined({{1, 2, 3, 4, 5, 6, 8, 99}, kDraw24, kDraw20, kDraw17, kDraw13, {11, 12, 13, 14, 15, 16, 17, 99}})},
    };
    for (const Step& step : steps) {
      const CommandResult result = runOrvello({"import", step.file});
      EXPECT_EQ(result.status, 0) << step.file << result.err;
      EXPECT_EQ(result.out, step.out) << step.file;
      EXPECT_EQ(read("LOTTO.DAT"), valuesText(step.stored)) << step.file;
    }
    const std::string d27 = dated ? "2026-12-27" : "", d24 = dated ? "2026-12-24" : "",
                      d20 = dated ? "2026-12-20" : "", d17 = dated ? "2026-12-17" : "", d13 = dated ? "2026-12-13" : "",
                      d10 = dated ? "2026-12-10" : "";
    EXPECT_EQ(runOrvello({"export"}).out, d27 + ",1 2 3 4 5 6,8\n" + d24 + ",3 7 12 25 31 44,9\n" + d20 +
                                              ",7 9 12 20 33 48,1\n" + d17 + ",2 12 18 27 40 41,30\n" + d13 +
                                              ",1 2 3 4 5 6,7\n" + d10 + ",11 12 13 14 15 16,17\n");
    // Stats count each draw once: 12 is in four of the six draws.
    const CommandResult stats = runOrvello({"stats", "--csv"});
    EXPECT_NE(stats.out.find("\n1,12,4,"), std::string::npos) << stats.out;
  }
}

// A datafile made before the game had a history holds its draws undated: a
// dated download that repeats them gives them its dates, stores each draw
// once, and puts its other draws in by date. --replace stores the file's
// draws alone.
TEST_F(ImportRepeatsTest, ADatedDownloadDatesTheDatafilesDrawsAndReplaceStoresTheFilesDraws) {
  write("SETUP", kLottoSetup);
  write("LOTTO.DAT", valuesText(joined({kDraw24, kDraw20, kDraw17})));
  // 12-22, a draw the datafile does not hold, falls after 12-20; the
  // datafile's newest, of no date the file gives, stays the newest.
  write("mid.csv", "2026-12-22,1,2,3,4,5,8,9\n2026-12-20,7,9,12,20,33,48,1\n2026-12-17,2,12,18,27,40,41,30\n");
  const CommandResult between = runOrvello({"import", "mid.csv"});
  EXPECT_EQ(between.status, 0) << between.err;
  EXPECT_EQ(between.err, "");
  EXPECT_EQ(between.out, "LOTTO.history: 1 draw stored, 2 already stored, 4 draws in all; LOTTO.DAT holds the newest 4 "
                         "for the screens\n");
  EXPECT_EQ(runOrvello({"export"}).out, ",3 7 12 25 31 44,9\n2026-12-22,1 2 3 4 5 8,9\n2026-12-20,7 9 12 20 33 48,1\n"
                                        "2026-12-17,2 12 18 27 40 41,30\n");
  EXPECT_EQ(read("LOTTO.DAT"), valuesText(joined({kDraw24, {1, 2, 3, 4, 5, 8, 9, 99}, kDraw20, kDraw17})));
  // A later download dates the newest too.
  write("later.csv", "2026-12-27,1,2,3,4,5,6,7\n2026-12-24,3,7,12,25,31,44,9\n2026-12-22,1,2,3,4,5,8,9\n");
  const CommandResult later = runOrvello({"import", "later.csv"});
  EXPECT_EQ(later.out, "LOTTO.history: 1 draw stored, 2 already stored, 5 draws in all; LOTTO.DAT holds the newest 5 "
                       "for the screens\n");
  EXPECT_EQ(runOrvello({"export"}).out, "2026-12-27,1 2 3 4 5 6,7\n2026-12-24,3 7 12 25 31 44,9\n"
                                        "2026-12-22,1 2 3 4 5 8,9\n2026-12-20,7 9 12 20 33 48,1\n"
                                        "2026-12-17,2 12 18 27 40 41,30\n");

  const CommandResult replaced = runOrvello({"import", "mid.csv", "--replace"});
  EXPECT_EQ(replaced.status, 0);
  EXPECT_EQ(replaced.out, "LOTTO.history: 3 draws stored, 5 old draws replaced, 3 draws in all; LOTTO.DAT holds the "
                          "newest 3 for the screens\n");
  EXPECT_EQ(read("LOTTO.DAT"), valuesText(joined({{1, 2, 3, 4, 5, 8, 9, 99}, kDraw20, kDraw17})));
}

// The whole window a datafile keeps, typed on the screens, then a year of
// dated draws that holds it: every draw once.
TEST_F(ImportRepeatsTest, AYearOfDatedDrawsHoldingTheScreensDrawsStoresEachOnce) {
  write("SETUP", kLottoSetup);
  std::vector<std::string> lines;
  for (int d = 0; d < 104; ++d) {
    char date[16];
    std::snprintf(date, sizeof date, "2026-%02d-%02d", 12 - d / 9, 28 - d % 9 * 3);
    std::string line = date;
    for (int i = 0; i < 7; ++i) line += "," + std::to_string((d * 7 + i * 6) % 49 + 1);
    lines.push_back(line);
  }
  // The screens hold draws 10 to 48 of the year, newest first.
  std::vector<float> window;
  for (int d = 10; d < 49; ++d) {
    for (int i = 0; i < 7; ++i) window.push_back(static_cast<float>((d * 7 + i * 6) % 49 + 1));
    window.push_back(99);
  }
  write("LOTTO.DAT", valuesText(window));
  std::string year;
  for (const std::string& line : lines) year += line + "\n";
  write("year.csv", year);
  const CommandResult result = runOrvello({"import", "year.csv"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "LOTTO.history: 65 draws stored, 39 already stored, 104 draws in all; LOTTO.DAT holds the "
                        "newest 39 for the screens\n");
  const std::vector<std::string> exported = linesOf(runOrvello({"export", "--csv"}).out);
  ASSERT_EQ(exported.size(), 105U);
  for (std::size_t d = 0; d < lines.size(); ++d) EXPECT_EQ(exported[d + 1], lines[d]) << d;
  EXPECT_EQ(runOrvello({"import", "year.csv"}).out,
            "LOTTO.history: no new draws, 104 already stored; the history is unchanged\n");
}

TEST_F(ImportRepeatsTest, ADatafileReadWithTheWrongShapeIsRefusedByEveryCommand) {
  write("SETUP", kLottoSetup);
  const std::string stored = valuesText(joined({kDraw24, kDraw20}));
  write("LOTTO.DAT", stored);
  write("six.csv", "1,2,3,4,5,6\n");
  const std::string why =
      "LOTTO.DAT: not a datafile of LOTTO:6/49 (the end marker 99 after every 6 numbers): value 7 is 9; it holds "
      "draws of 7 numbers, bonus numbers included";
  struct Case {
    std::vector<std::string> words;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"export"}, "orvello export: " + why},
      {{"stats"}, "orvello stats: " + why},
      {{"plays", "2", "--method", "hot"}, "orvello plays: " + why + ": hot plays are drawn from the stored draws"},
      {{"backtest"}, "orvello backtest: " + why},
      {{"import", "six.csv"}, "orvello import: " + why + "; nothing was changed"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = c.words;
    words.insert(words.end(), {"--game", "LOTTO:6/49"});
    const CommandResult result = runOrvello(words, "1 2 3 4 5 6\n");
    EXPECT_EQ(result.status, 1) << c.words[0];
    EXPECT_EQ(result.out, "") << c.words[0];
    EXPECT_EQ(result.err, c.err + "\n") << c.words[0];
  }
  // Nothing was taken in: the game had no history, and has none.
  EXPECT_EQ(entries(), (std::vector<std::string>{"LOTTO.DAT", "SETUP", "six.csv"}));
  // Two bonus numbers: the marker is where the next draw begins.
  const CommandResult longer = runOrvello({"export", "--game", "LOTTO:6/49+2"});
  EXPECT_EQ(longer.status, 1);
  EXPECT_EQ(longer.err, "orvello export: LOTTO.DAT: not a datafile of LOTTO:6/49+2 (the end marker 99 after every 8 "
                        "numbers): value 8 is 99; it holds draws of 7 numbers, bonus numbers included\n");
  EXPECT_EQ(read("LOTTO.DAT"), stored);
}

// Every shape of datafile the screens leave: the draw entry's cut at 312
// values, the browser's save of that cut draw filled with 0 (its end
// marker 0 too), and the same after a deletion moved the draws up (the
// fill now before a marker).
TEST_F(ImportRepeatsTest, WhatExportWritesOfEveryDatafileTheScreensMakeImportReadsBack) {
  struct Case {
    std::string what;
    std::string setup;
    std::string datafile;
    int picks;
    int wholeDraws;
    std::vector<float> tail;
    std::string leftOut;  // export's note on standard error
    std::size_t exported;  // the draws export writes
  };
  const std::string six = "SIX, 6  49  0  0 \r\n";
  const std::string four = "4-DIGIT, 4  10  1  0 \r\n";
  // A record cut short by the cap is no draw and is passed over; a record
  // that is no draw is named as the screens left it.
  const std::vector<Case> cases = {
      {"cut by the cap", six, "SIX.DAT", 6, 44, {1, 2, 3, 4}, "", 44},
      {"the browser's save of the cut draw", six, "SIX.DAT", 6, 44, {1, 2, 3, 4, 0, 0, 0},
       "orvello: record 45 of SIX.DAT (1,2,3,4,0,0) is left out: the record was cut short\n", 44},
      {"the same after a deletion", six, "SIX.DAT", 6, 43, {1, 2, 3, 4, 0, 0, 99},
       "orvello: record 44 of SIX.DAT (1,2,3,4,0,0) is left out: 0 is not a number of the numbers (1 to 49)\n", 43},
      {"a digit game cut by the cap", four, "4-DIGI.DAT", 4, 62, {1, 2}, "", 62},
      {"its browser's save: 0 is a digit", four, "4-DIGI.DAT", 4, 61, {1, 2, 0, 0, 99}, "", 62},
  };
  for (const Case& c : cases) {
    std::vector<float> values;
    for (int draw = 0; draw < c.wholeDraws; ++draw) {
      for (int i = 0; i < c.picks; ++i) {
        values.push_back(c.picks == 4 ? static_cast<float>((draw + i * 3) % 10) : static_cast<float>(draw % 40 + i + 1));
      }
      values.push_back(99);
    }
    values.insert(values.end(), c.tail.begin(), c.tail.end());
    std::string first;
    {
      TemporaryDirectory screens;
      write("SETUP", c.setup);
      write(c.datafile, valuesText(values));
      const CommandResult exported = runOrvello({"export"});
      EXPECT_EQ(exported.status, 0) << c.what;
      EXPECT_EQ(exported.err, c.leftOut) << c.what;
      EXPECT_EQ(linesOf(exported.out).size(), c.exported) << c.what;
      first = exported.out;
    }
    TemporaryDirectory empty;
    write("SETUP", c.setup);
    const CommandResult imported = runOrvello({"import", "-"}, first);
    EXPECT_EQ(imported.status, 0) << c.what << ": " << imported.err;
    EXPECT_EQ(imported.err, "") << c.what;
    const CommandResult again = runOrvello({"export"});
    EXPECT_EQ(again.out, first) << c.what;
    EXPECT_EQ(again.err, "") << c.what;
  }
}

TEST_F(ImportRepeatsTest, SkipBadThatStoresNothingIsAFailure) {
  write("SETUP", kLottoSetup);
  write("bad.csv", "1,2,3\n4,5,6\n");
  const CommandResult result = runOrvello({"import", "--skip-bad", "bad.csv"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.ends_with("orvello import: bad.csv: 2 lines, none a draw of LOTTO; nothing stored\n"))
      << result.err;
  EXPECT_EQ(entries(), (std::vector<std::string>{"SETUP", "bad.csv"}));
}

}  // namespace
}  // namespace orvello::testing
