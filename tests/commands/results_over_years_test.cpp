// Results files as players download them: the columns found by the header
// with no option but the game, dates in any layout, and the imports that
// find no draw, or a second pool given as bonus numbers, refused with one
// line that says why, storing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

class ResultsOverYearsTest : public CommandTest {
 protected:
  void copyFixture(const std::string& name) const {
    std::filesystem::copy_file(std::filesystem::path(ORVELLO_RESULTS_FILES) / name, name);
  }
};

TEST_F(ResultsOverYearsTest, EachHeaderedShapeImportsWithTheGameAloneAndAgainStoresNothing) {
  struct Case {
    std::string file;
    std::string game;
    std::string found;  // what standard error says was taken
    std::string stored;  // export's lines, newest first
  };
  const std::vector<Case> cases = {
      {"uk_lotto.csv", "LOTTO",
       "Ball 1 to Bonus Ball (the numbers); DrawDate (the date); DrawNumber (the draw number)",
       "2026-12-24 draw 3012,3 7 12 25 31 44,9\n2026-12-20 draw 3011,7 9 12 20 33 48,1\n"
       "2026-12-17 draw 3010,2 12 18 27 40 41,30\n"},
      // The multiplier drawn with each draw kept, value by value.
      {"powerball_by_column.csv", "POWERBALL:5/69+1/26",
       "White Ball 1 to Powerball (the numbers); Draw Date (the date); Power Play (the multiplier)",
       "2026-12-23 x3,5 17 28 44 63,11\n2026-12-20 x2,1 8 23 41 69,25\n2026-12-16 x10,9 10 22 30 51,9\n"},
      // A multiplier column's value that is none: the draw kept without one, said.
      {"powerball_quoted.csv", "LOTTO",
       "Winning Numbers (the numbers); Draw Date (the date); Multiplier (the multiplier)\n"
       "powerball_quoted.csv:4: \"\"5x\" promo\" in column 3 is not a multiplier (3, 3x or x3); the draw is kept "
       "without one",
       "2026-12-24 x2,3 7 12 25 31 44,9\n2026-12-20 x3,7 9 12 20 33 48,1\n2026-12-17,2 12 18 27 40 41,30\n"},
      {"mega_open_data.csv", "MEGA:5/70+1/25",
       "Winning Numbers, Mega Ball (the numbers); Draw Date (the date); Multiplier (the multiplier)",
       "2026-12-23 x3,5 17 28 44 63,11\n2026-12-19 x2,1 8 23 41 70,25\n"},
      {"euromillions.csv", "EUROMILLIONS:5/50+2/12",
       "Ball 1 to Lucky Star 2 (the numbers); DrawDate (the date); DrawNumber (the draw number)",
       "2026-12-25 draw 1990,3 11 25 37 48,2 12\n2026-12-22 draw 1989,7 14 19 33 50,5 9\n"},
      {"thunderball.csv", "THUNDERBALL:5/39+1/14",
       "Ball 1 to Thunderball (the numbers); DrawDate (the date); DrawNumber (the draw number)",
       "2026-12-24 draw 3900,4 12 19 28 39,7\n2026-12-23 draw 3899,1 2 3 4 5,14\n"},
      // One operator's layout for all its games: the date in three columns.
      {"month_day_year.csv", "TEXAS TWO:5/35+1/25", "Num1 to Extra (the numbers); Year, Month, Day (the date)",
       "2026-12-24,3 11 18 27 35,4\n2026-12-21,1 2 9 30 31,22\n"},
      // Two draws of one date ordered by their draw numbers, not the file's order.
      {"keno_by_column.csv", "KENO:20/80 spots 1-10",
       "n1 to n20 (the numbers); Draw Date (the date); Draw Number (the draw number)",
       "2026-12-24 draw 2003,1 3 5 7 9 11 13 15 17 19 21 23 25 27 29 31 33 35 37 39\n"
       "2026-12-24 draw 2002,2 4 6 8 10 12 14 16 18 20 22 24 26 28 30 32 34 36 38 40\n"
       "2026-12-23 draw 2001,41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60\n"},
      // Oldest first; the evening draw after the midday draw of its date,
      // though the file lists it before.
      {"pick3_by_column.csv", "3-DIGIT", "Num1 to Num3 (the numbers); Draw Date (the date); Draw Time (the draw's time)",
       "2026-12-24 19:00,7 0 7\n2026-12-24 12:00,1 2 3\n2026-12-23 19:00,0 0 9\n2026-12-23 12:00,4 5 6\n"},
      {"australian_powerball.csv", "OZ POWERBALL:7/35+1/20",
       "Winning Number 1 to Powerball Number (the numbers); Draw date (the date); Draw number (the draw number)",
       "2026-12-24 draw 1490,3 9 14 20 27 31 35,7\n2026-12-17 draw 1489,1 2 11 19 24 30 33,20\n"},
      {"keno_one_field.csv", "KENO:20/80 spots 1-10",
       "Winning Numbers (the numbers); Draw Date (the date); Draw Number (the draw number)",
       "2026-12-24 draw 5002,2 4 6 8 10 12 14 16 18 20 22 24 26 28 30 32 34 36 38 40\n"
       "2026-12-24 draw 5001,41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60\n"},
      {"pick3_dashes_header.csv", "3-DIGIT",
       "Winning Numbers (the numbers); Draw Date (the date); Draw Time (the draw's time)",
       "2026-12-24 19:00,9 1 3\n2026-12-24 12:00,0 0 7\n"},
      // 09/30/2015 settles that the file's dates are month first.
      {"day_month_from_dates.csv", "LOTTO", "Winning Numbers (the numbers); Draw Date (the date)",
       "2015-10-10,3 7 12 25 31 44,9\n2015-10-07,7 9 12 20 33 48,1\n2015-09-30,2 12 18 27 40 41,30\n"},
  };
  for (const Case& c : cases) {
    TemporaryDirectory each;
    write("SETUP", kLottoSetup);
    copyFixture(c.file);
    const CommandResult first = runOrvello({"import", "--game", c.game, c.file});
    EXPECT_EQ(first.status, 0) << c.file << ": " << first.err;
    EXPECT_EQ(first.err, c.file + ": columns named by the header: " + c.found + "\n") << c.file;
    const CommandResult stored = runOrvello({"export", "--game", c.game});
    EXPECT_EQ(stored.out, c.stored) << c.file << ": " << stored.err;
    const CommandResult again = runOrvello({"import", "--game", c.game, c.file});
    EXPECT_EQ(again.status, 0) << c.file;
    EXPECT_NE(again.out.find("no new draws"), std::string::npos) << c.file << ": " << again.out;
    EXPECT_EQ(runOrvello({"export", "--game", c.game}).out, c.stored) << c.file;
  }
}

TEST_F(ResultsOverYearsTest, TheMultiplierIsReadBackFromExportAndCompletesTheStoredDraws) {
  const std::string game = "POWERBALL:5/69+1/26";
  const std::string stored =
      "2026-12-23 x3,5 17 28 44 63,11\n2026-12-20 x2,1 8 23 41 69,25\n2026-12-16 x10,9 10 22 30 51,9\n";
  std::string plain, csv;
  {
    TemporaryDirectory first;
    copyFixture("powerball_by_column.csv");
    ASSERT_EQ(runOrvello({"import", "--game", game, "powerball_by_column.csv"}).status, 0);
    plain = runOrvello({"export", "--game", game}).out;
    csv = runOrvello({"export", "--game", game, "--csv"}).out;
  }
  EXPECT_EQ(plain, stored);
  EXPECT_EQ(csv, "date,first1,first2,first3,first4,first5,second1\n2026-12-23 x3,5,17,28,44,63,11\n"
                 "2026-12-20 x2,1,8,23,41,69,25\n2026-12-16 x10,9,10,22,30,51,9\n");
  // Each export imported into an empty directory with the game alone gives
  // the same draws, multipliers and all.
  for (const std::string* exported : {&plain, &csv}) {
    TemporaryDirectory each;
    write("exported.txt", *exported);
    const CommandResult imported = runOrvello({"import", "--game", game, "exported.txt"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(runOrvello({"export", "--game", game}).out, stored) << *exported;
  }

  // Stored without multipliers, then the file with them: no new draw, and
  // each stored draw takes its multiplier.
  TemporaryDirectory merging;
  write("bare.txt", "2026-12-23,5 17 28 44 63,11\n2026-12-20,1 8 23 41 69,25\n2026-12-16,9 10 22 30 51,9\n");
  ASSERT_EQ(runOrvello({"import", "--game", game, "bare.txt"}).status, 0);
  copyFixture("powerball_by_column.csv");
  const CommandResult completed = runOrvello({"import", "--game", game, "powerball_by_column.csv"});
  EXPECT_EQ(completed.status, 0) << completed.err;
  EXPECT_EQ(completed.out, "POWERBALL.history: no new draws, 3 already stored, 3 given the file's date or multiplier, 3 "
                           "draws in all\n");
  EXPECT_EQ(runOrvello({"export", "--game", game}).out, stored);
  // A file without them again changes nothing.
  const CommandResult bareAgain = runOrvello({"import", "--game", game, "bare.txt"});
  EXPECT_NE(bareAgain.out.find("no new draws, 3 already stored; the history is unchanged"), std::string::npos)
      << bareAgain.out;
  EXPECT_EQ(runOrvello({"export", "--game", game}).out, stored);
  // Another multiplier for a stored draw of the date contradicts it: named,
  // and the stored draw kept.
  write("other.txt", "2026-12-23 x4,5 17 28 44 63,11\n");
  const CommandResult other = runOrvello({"import", "--game", game, "other.txt"});
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.err.find("2026-12-23: the file's draws of that date differ from the stored ones"), std::string::npos)
      << other.err;
  EXPECT_EQ(runOrvello({"export", "--game", game}).out, stored);
}

TEST_F(ResultsOverYearsTest, TheMultiplierColumnNamedByAnOption) {
  struct Case {
    std::string text;
    std::vector<std::string> options;
  };
  const std::string stored = "2026-12-24 x3,3 7 12 25 31 44,9\n2026-12-20,7 9 12 20 33 48,1\n2026-12-17 x2,2 12 18 27 40 41,30\n";
  const std::vector<Case> cases = {
      // By position: the numbers are all the other columns, the date among them.
      {"2026-12-24,3,7,12,25,31,44,9,3x\n2026-12-20,7,9,12,20,33,48,1,\n2026-12-17,2,12,18,27,40,41,30,2\n",
       {"--multiplier-column", "9"}},
      // By the header's name, with the numbers' columns named too.
      {"Date,a,b,c,d,e,f,g,Multi,Jackpot\n2026-12-24,3,7,12,25,31,44,9,3,1000\n2026-12-20,7,9,12,20,33,48,1,,1000\n"
       "2026-12-17,2,12,18,27,40,41,30,x2,1000\n",
       {"--columns", "a-g", "--multiplier-column", "multi"}},
      {"Multi;Date;n\n3;2026-12-24;3 7 12 25 31 44 9\n;2026-12-20;7 9 12 20 33 48 1\n2;2026-12-17;2 12 18 27 40 41 30\n",
       {"--multiplier-column", "Multi"}},
  };
  for (const Case& c : cases) {
    TemporaryDirectory each;
    write("SETUP", kLottoSetup);
    write("results.txt", c.text);
    std::vector<std::string> arguments{"import", "results.txt"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CommandResult result = runOrvello(arguments);
    EXPECT_EQ(result.status, 0) << c.text << result.err;
    EXPECT_EQ(runOrvello({"export"}).out, stored) << c.text;
  }
  TemporaryDirectory refused;
  write("SETUP", kLottoSetup);
  write("results.txt", "Date,a,b,c,d,e,f,g\n2026-12-24,3,7,12,25,31,44,9\n");
  EXPECT_EQ(runOrvello({"import", "results.txt", "--multiplier-column", "2-3"}).status, 2);
  const CommandResult unnamed = runOrvello({"import", "results.txt", "--multiplier-column", "PP"});
  EXPECT_EQ(unnamed.status, 1);
  EXPECT_EQ(unnamed.err, "orvello import: results.txt: no header line names the columns of --multiplier-column PP\n");
}

TEST_F(ResultsOverYearsTest, ADateIsReadInAnyLayout) {
  struct Case {
    std::string text;
    std::vector<std::string> options;
    std::string stored;
  };
  const std::string two = "2026-12-24,3 7 12 25 31 44,9\n2026-12-20,7 9 12 20 33 48,1\n";
  const std::vector<Case> cases = {
      // Eight digits, in a line of fields and in a column chosen.
      {"20261224 3 7 12 25 31 44 9\n20261220 7 9 12 20 33 48 1\n", {}, two},
      {"x,20261224,3,7,12,25,31,44,9\nx,20261220,7,9,12,20,33,48,1\n", {"--columns", "3-9"}, two},
      // A date among the columns named is the draw's date, as cut -f keeps it.
      {"24-Dec-2026,3,7,12,25,31,44,9,4\n20-Dec-2026,7,9,12,20,33,48,1,2\n", {"--columns", "1-8"}, two},
      // The date in three columns named by an option, year, month and day.
      {"12,24,2026,3,7,12,25,31,44,9\n12,20,2026,7,9,12,20,33,48,1\n", {"--columns", "4-", "--date-columns", "3,1,2"}, two},
      {"Dec,24,2026,3,7,12,25,31,44,9\nDec,20,2026,7,9,12,20,33,48,1\n", {"--columns", "4-", "--date-columns", "3,1,2"},
       two},
      // The date's columns alone named: the numbers are all the others.
      {"12,24,2026,3,7,12,25,31,44,9\n12,20,2026,7,9,12,20,33,48,1\n", {"--date-columns", "3,1,2"}, two},
      {"y,m,d,a,b,c,d,e,f,g\n2026,12,24,3,7,12,25,31,44,9\n2026,12,20,7,9,12,20,33,48,1\n", {"--date-columns", "y,m,d"},
       two},
      // Neither number above 12, but only one reading keeps the dates in order.
      {"02/12/2026,3,7,12,25,31,44,9\n01/12/2026,7,9,12,20,33,48,1\n12/11/2026,2,12,18,27,40,41,30\n", {},
       "2026-12-02,3 7 12 25 31 44,9\n2026-12-01,7 9 12 20 33 48,1\n2026-11-12,2 12 18 27 40 41,30\n"},
  };
  for (const Case& c : cases) {
    TemporaryDirectory each;
    write("SETUP", kLottoSetup);
    write("results.txt", c.text);
    std::vector<std::string> arguments{"import", "results.txt"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CommandResult result = runOrvello(arguments);
    EXPECT_EQ(result.status, 0) << c.text << result.err;
    EXPECT_EQ(runOrvello({"export"}).out, c.stored) << c.text;
  }
}

TEST_F(ResultsOverYearsTest, AnImportThatFindsNoDrawFailsAndSaysWhy) {
  struct Case {
    std::string file;
    std::string text;  // none: the fixture
    std::vector<std::string> options;
    std::string err;
  };
  const std::vector<Case> cases = {
      {"error_page.csv", "", {}, "orvello import: error_page.csv: 3 lines, none with numbers: is it a results file?\n"},
      {"words.txt", "", {}, "orvello import: words.txt: 2 lines, none with numbers: is it a results file?\n"},
      {"three.csv", "3,7,12\n7,9,12\n", {"--columns", "5"}, "orvello import: --columns 5: the file has 3 columns\n"},
      {"three.csv", "3,7,12\n7,9,12\n", {"--columns", "1-2,4-5"}, "orvello import: --columns 1-2,4-5: the file has 3 columns\n"},
      // Words beside numbers on every line: each named, and the way out said once.
      {"worded.csv", "a 3 7 12 25 31 44 9\nb 7 9 12 20 33 48 1\n", {},
       "worded.csv:1: \"a\" is neither a number nor a date\nworded.csv:2: \"b\" is neither a number nor a date\n"
       "worded.csv: --columns says which columns hold the numbers\n"
       "orvello import: worded.csv: 2 lines, none a draw of LOTTO; nothing stored\n"},
  };
  for (const Case& c : cases) {
    TemporaryDirectory each;
    write("SETUP", kLottoSetup);
    if (c.text.empty()) {
      std::filesystem::copy_file(std::filesystem::path(ORVELLO_RESULTS_FILES) / c.file, c.file);
    } else {
      write(c.file, c.text);
    }
    std::vector<std::string> arguments{"import", c.file};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    for (bool skipBad : {false, true}) {
      if (skipBad) arguments.push_back("--skip-bad");
      const CommandResult result = runOrvello(arguments);
      EXPECT_EQ(result.status, 1) << c.file;
      EXPECT_EQ(result.err, c.err) << c.file;
      EXPECT_EQ(result.out, "") << c.file;
      EXPECT_EQ(entries(), (std::vector<std::string>{"SETUP", c.file})) << c.file;
    }
  }
  // An empty file says so and succeeds.
  write("SETUP", kLottoSetup);
  write("empty.csv", "\n# nothing yet\n");
  const CommandResult empty = runOrvello({"import", "empty.csv"});
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(empty.out, "empty.csv: empty, no draws to store; the history is unchanged\n");
}

// Powerball's draws given as a game of a same-range bonus number: a white
// ball repeated as the Powerball, and no Powerball above 26.
std::string powerballDownload(int draws) {
  std::string text = "Draw Date,Winning Numbers\n";
  for (int i = 0; i < draws; ++i) {
    const int day = 28 - i;
    const int powerball = i == 3 ? 12 : i == 1 ? 26 : 1 + (i * 7) % 25;
    text += "12/" + std::to_string(day) + "/2026,12 " + std::to_string(20 + i) + " 45 " + std::to_string(50 + i) +
            " 69 " + std::to_string(powerball) + "\n";
  }
  return text;
}

TEST_F(ResultsOverYearsTest, ASecondPoolGivenAsBonusNumbersIsTheOneMessageOnEveryOption) {
  for (int draws : {6, 12}) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--skip-bad"}, {"--columns", "Winning Numbers"}, {"--replace"}}) {
      TemporaryDirectory each;
      write("results.csv", powerballDownload(draws));
      std::vector<std::string> arguments{"import", "--game", "PWB:5/69+1", "results.csv"};
      arguments.insert(arguments.end(), options.begin(), options.end());
      const CommandResult result = runOrvello(arguments);
      EXPECT_EQ(result.status, 1);
      const std::vector<std::string> lines = linesOf(result.err);
      ASSERT_EQ(lines.size(), 1u) << result.err;
      EXPECT_TRUE(lines[0].starts_with("orvello import: results.csv: ")) << lines[0];
      EXPECT_NE(lines[0].find("as a second pool's would be: for a game of a second pool, define it with orvello game "
                              "add PWB 5/69+1/26 (or give --game PWB:5/69+1/26); nothing was stored"),
                std::string::npos)
          << lines[0];
      EXPECT_EQ(entries(), (std::vector<std::string>{"results.csv"}));
    }
  }
  // The same download under the game it is of imports whole.
  write("results.csv", powerballDownload(12));
  const CommandResult right = runOrvello({"import", "--game", "PWB:5/69+1/26", "results.csv"});
  EXPECT_EQ(right.status, 0) << right.err;
  EXPECT_EQ(right.out, "PWB.history: 12 draws stored, 12 draws in all\n");
}

}  // namespace
}  // namespace orvello::testing

namespace orvello::testing {
namespace {

class DrawOrderTest : public CommandTest {};

TEST_F(DrawOrderTest, TimesAndDrawNumbersOrderADatesDrawsAcrossFiles) {
  write("SETUP", kThreeDigitSetup);
  // The evening draw downloaded first, the midday draw of the same date later.
  write("evening.csv", "Draw Date,Draw Time,Num1,Num2,Num3\n12/24/2026,Evening,7,0,7\n");
  write("midday.csv", "Draw Date,Draw Time,Num1,Num2,Num3\n12/24/2026,Midday,1,2,3\n");
  ASSERT_EQ(runOrvello({"import", "evening.csv"}).status, 0);
  const CommandResult midday = runOrvello({"import", "midday.csv"});
  EXPECT_EQ(midday.status, 0) << midday.err;
  EXPECT_EQ(runOrvello({"export"}).out, "2026-12-24 19:00,7 0 7\n2026-12-24 12:00,1 2 3\n");
  // The midday draw again with other digits: a correction, named and not stored.
  write("corrected.csv", "Draw Date,Draw Time,Num1,Num2,Num3\n12/24/2026,Midday,1,2,4\n");
  const CommandResult corrected = runOrvello({"import", "corrected.csv"});
  EXPECT_EQ(corrected.status, 1);
  EXPECT_EQ(corrected.err, "corrected.csv: columns named by the header: Num1 to Num3 (the numbers); Draw Date (the "
                           "date); Draw Time (the draw's time)\norvello import: 2026-12-24: the file's draws of that "
                           "date differ from the stored ones, which are kept (--replace stores the file's draws "
                           "instead)\n");
  EXPECT_EQ(runOrvello({"export"}).out, "2026-12-24 19:00,7 0 7\n2026-12-24 12:00,1 2 3\n");

  // Keno: a later draw number of a stored date is a draw of its own, in its place.
  TemporaryDirectory keno;
  const std::string game = "KENO:20/80 spots 1-10";
  std::string header = "Draw Number,Draw Date";
  for (int i = 1; i <= 20; ++i) header += ",n" + std::to_string(i);
  const auto line = [](int number, int from) {
    std::string text = std::to_string(number) + ",2026-12-24";
    for (int i = 0; i < 20; ++i) text += "," + std::to_string(from + i);
    return text + "\n";
  };
  write("first.csv", header + "\n" + line(7, 1) + line(5, 21));
  write("second.csv", header + "\n" + line(6, 41));
  ASSERT_EQ(runOrvello({"import", "--game", game, "first.csv"}).status, 0);
  const CommandResult second = runOrvello({"import", "--game", game, "second.csv"});
  EXPECT_EQ(second.status, 0) << second.err;
  const std::vector<std::string> stored = linesOf(runOrvello({"export", "--game", game}).out);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_TRUE(stored[0].starts_with("2026-12-24 draw 7,1 2 3")) << stored[0];
  EXPECT_TRUE(stored[1].starts_with("2026-12-24 draw 6,41 42")) << stored[1];
  EXPECT_TRUE(stored[2].starts_with("2026-12-24 draw 5,21 22")) << stored[2];
  // What export writes, import reads back to the same list.
  const std::string exported = runOrvello({"export", "--game", game}).out;
  TemporaryDirectory again;
  const CommandResult back = runOrvello({"import", "--game", game, "-"}, exported);
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(runOrvello({"export", "--game", game}).out, exported);
}

TEST_F(DrawOrderTest, AHistoryEditedByHandIsReadInDateOrderOrRefusedNamingTheLine) {
  const std::string game = "EURO:5/50+2/12";
  const std::string head = "# EURO 5/50+2/12, newest draw first: date (YYYY-MM-DD, or none),first pool,second pool\n";
  // A dated line added at the end: read in its place.
  write("EURO.history", head + "2026-12-20,1 2 3 4 5,1 2\n2026-12-17,6 7 8 9 10,3 4\n2026-12-24,11 12 13 14 15,5 6\n");
  const CommandResult sorted = runOrvello({"export", "--game", game});
  EXPECT_EQ(sorted.status, 0) << sorted.err;
  EXPECT_EQ(sorted.out, "2026-12-24,11 12 13 14 15,5 6\n2026-12-20,1 2 3 4 5,1 2\n2026-12-17,6 7 8 9 10,3 4\n");
  // With undated draws among them, their places cannot be told.
  write("EURO.history", head + "2026-12-20,1 2 3 4 5,1 2\n,6 7 8 9 10,3 4\n2026-12-24,11 12 13 14 15,5 6\n");
  const CommandResult refused = runOrvello({"export", "--game", game});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("EURO.history:4: 2026-12-24 is later than a draw above it, and undated draws stand "
                             "among them"),
            std::string::npos)
      << refused.err;
}

}  // namespace
}  // namespace orvello::testing
