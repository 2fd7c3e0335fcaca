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
    const std::vector<Step> steps = {
        {week1, "LOTTO.history: 3 draws stored" + in3, joined({kDraw20, kDraw17, kDraw13})},
        // Dated: draws of 12-24, 12-20 and 12-17, the line of 12-24 twice.
        {week2, "LOTTO.history: 1 draw stored, 2 already stored" + in4, joined({kDraw24, kDraw20, kDraw17, kDraw13})},
        {week2, "LOTTO.history: no new draws, 3 already stored; the history is unchanged\n",
         joined({kDraw24, kDraw20, kDraw17, kDraw13})},
        // An older download again: it repeats a run further down.
        {week1, "LOTTO.history: no new draws, 3 already stored; the history is unchanged\n",
         joined({kDraw24, kDraw20, kDraw17, kDraw13})},
    };
    for (const Step& step : steps) {
      const CommandResult result = runOrvello({"import", step.file});
      EXPECT_EQ(result.status, 0) << step.file << result.err;
      EXPECT_EQ(result.out, step.out) << step.file;
      EXPECT_EQ(read("LOTTO.DAT"), valuesText(step.stored)) << step.file;
    }
    const std::string d24 = dated ? "2026-12-24" : "", d20 = dated ? "2026-12-20" : "", d17 = dated ? "2026-12-17" : "",
                      d13 = dated ? "2026-12-13" : "";
    EXPECT_EQ(runOrvello({"export"}).out, d24 + ",3 7 12 25 31 44,9\n" + d20 + ",7 9 12 20 33 48,1\n" + d17 +
                                              ",2 12 18 27 40 41,30\n" + d13 + ",1 2 3 4 5 6,7\n");
    // Stats count each draw once: 12 is in three of the four draws.
    const CommandResult stats = runOrvello({"stats", "--csv"});
    EXPECT_NE(stats.out.find("\n1,12,3,"), std::string::npos) << stats.out;
  }
}

TEST_F(ImportRepeatsTest, ReplaceStoresTheFilesDrawsAndADrawBetweenStoredOnesIsLeftOutAndSaidSo) {
  write("SETUP", kLottoSetup);
  write("LOTTO.DAT", valuesText(joined({kDraw24, kDraw20, kDraw17})));
  // 12-22 falls between 12-24 and 12-20.
  write("mid.csv", "2026-12-22,1,2,3,4,5,8,9\n2026-12-20,7,9,12,20,33,48,1\n2026-12-17,2,12,18,27,40,41,30\n");
  const CommandResult between = runOrvello({"import", "mid.csv"});
  EXPECT_EQ(between.status, 0);
  EXPECT_EQ(between.out, "LOTTO.DAT: no new draws, 2 already stored, 1 draw left out that would fall between stored "
                         "ones (--replace stores the file's draws instead); the datafile is unchanged\n");
  const CommandResult replaced = runOrvello({"import", "mid.csv", "--replace"});
  EXPECT_EQ(replaced.status, 0);
  EXPECT_EQ(replaced.out, "LOTTO.DAT: 3 draws stored, 24 old values replaced\n");
  EXPECT_EQ(read("LOTTO.DAT"), valuesText(joined({{1, 2, 3, 4, 5, 8, 9, 99}, kDraw20, kDraw17})));
}

TEST_F(ImportRepeatsTest, ADatafileReadWithTheWrongShapeIsRefusedByEveryCommand) {
  write("SETUP", kLottoSetup);
  const std::string stored = valuesText(joined({kDraw24, kDraw20}));
  write("LOTTO.DAT", stored);
  write("six.csv", "1,2,3,4,5,6\n");
  const std::string why =
      "LOTTO.DAT: not a datafile of LOTTO:6/49 (the end marker 99 after every 6 numbers): value 7 is 9; it holds "
      "draws of 7 numbers, bonus numbers included (SETUP's game: --game LOTTO:6/49+1)";
  struct Case {
    std::vector<std::string> words;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"export"}, "orvello export: " + why},
      {{"stats"}, "orvello stats: " + why},
      {{"plays", "2", "--method", "hot"}, "orvello plays: " + why + ": hot plays are drawn from the stored draws"},
      {{"check", "1", "2", "3", "4", "5", "6"}, "orvello check: " + why},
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
  // Two bonus numbers: the marker is where the next draw begins.
  const CommandResult longer = runOrvello({"export", "--game", "LOTTO:6/49+2"});
  EXPECT_EQ(longer.status, 1);
  EXPECT_EQ(longer.err, "orvello export: LOTTO.DAT: not a datafile of LOTTO:6/49+2 (the end marker 99 after every 8 "
                        "numbers): value 8 is 99; it holds draws of 7 numbers, bonus numbers included (SETUP's game: "
                        "--game LOTTO:6/49+1)\n");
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
  };
  const std::string six = "SIX, 6  49  0  0 \r\n";
  const std::string four = "4-DIGIT, 4  10  1  0 \r\n";
  const std::vector<Case> cases = {
      {"cut by the cap", six, "SIX.DAT", 6, 44, {1, 2, 3, 4},
       "orvello export: the last 4 values of SIX.DAT make no whole draw and are left out\n"},
      {"the browser's save of the cut draw", six, "SIX.DAT", 6, 44, {1, 2, 3, 4, 0, 0, 0},
       "orvello export: draw 45 of SIX.DAT (1,2,3,4,0,0) is left out: 0 is not a number of SIX (1 to 49)\n"},
      {"the same after a deletion", six, "SIX.DAT", 6, 43, {1, 2, 3, 4, 0, 0, 99},
       "orvello export: draw 44 of SIX.DAT (1,2,3,4,0,0) is left out: 0 is not a number of SIX (1 to 49)\n"},
      {"a digit game cut by the cap", four, "4-DIGI.DAT", 4, 62, {1, 2},
       "orvello export: the last 2 values of 4-DIGI.DAT make no whole draw and are left out\n"},
      {"its browser's save: 0 is a digit", four, "4-DIGI.DAT", 4, 61, {1, 2, 0, 0, 99}, ""},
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
  EXPECT_EQ(result.out, "LOTTO.DAT: no draws to store, 2 bad lines skipped; the datafile is unchanged\n");
  EXPECT_FALSE(read("LOTTO.DAT").has_value());
}

}  // namespace
}  // namespace orvello::testing
