// Results files in the shapes lottery operators and open-data portals
// publish them, each imported as the manual says, and what is stored
// checked value by value.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

using Draws = std::vector<std::vector<float>>;

// A datafile holding the draws, newest first.
std::string datafileOf(const Draws& draws) {
  std::string text;
  for (const std::vector<float>& draw : draws) {
    for (float value : draw) text += valueLines({value});
    text += valueLines({99});
  }
  return text;
}

const Draws kLottoDraws = {{3, 7, 12, 25, 31, 44, 9}, {7, 9, 12, 20, 33, 48, 1}, {2, 12, 18, 27, 40, 41, 30}};
const Draws kPick3Draws = {{7, 0, 7}, {1, 2, 3}, {0, 0, 9}, {4, 5, 6}};

class ResultsCorpusTest : public CommandTest {
 protected:
  void copyFixture(const std::string& name) const {
    std::filesystem::copy_file(std::filesystem::path(ORVELLO_RESULTS_FILES) / name, name);
  }
};

TEST_F(ResultsCorpusTest, EachPublishedShapeIsStoredAsItsDraws) {
  struct Case {
    std::string file;
    std::vector<std::string> options;
    std::string datafile;
    Draws stored;
  };
  const std::vector<Case> cases = {
      // The draw's balls beside the ball set, the machine, raffle codes (a
      // separator in quotes) and the draw number.
      {"uk_lotto.csv", {"--columns", "Ball 1-Ball 6,Bonus Ball"}, "LOTTO.DAT", kLottoDraws},
      // Open data: ISO timestamps, the numbers in one field, the extra ball beside it.
      {"mega_open_data.csv", {"--game", "MEGA:5/70+1", "--columns", "Winning Numbers,Mega Ball"}, "MEGA.DAT",
       {{5, 17, 28, 44, 63, 11}, {1, 8, 23, 41, 70, 25}}},
      // Every field quoted, a doubled quote inside one, month-first dates.
      {"powerball_quoted.csv", {"--columns", "Winning Numbers"}, "LOTTO.DAT", kLottoDraws},
      // Midday and evening draws of one date, newest first, CR LF.
      {"pick3_midday_evening.csv", {"--game", "3-DIGIT", "--columns", "3"}, "3-DIGI.DAT", kPick3Draws},
      // Oldest first, digits with dashes: the file's own order from its dates settles a date's two draws.
      {"pick3_dashes.txt", {"--game", "3-DIGIT"}, "3-DIGI.DAT", kPick3Draws},
      // A title line above the header, semicolons, dates with points.
      {"lotto_title_semicolons.csv", {}, "LOTTO.DAT", kLottoDraws},
      // Two yearly files joined with cat: the header again in the middle.
      {"joined_years.csv", {}, "LOTTO.DAT",
       {{21, 22, 23, 24, 25, 26, 27}, {31, 32, 33, 34, 35, 36, 37}, {1, 2, 3, 4, 5, 6, 7}, {11, 12, 13, 14, 15, 16, 17}}},
      // Times of day order the draws of one date.
      {"timestamps.csv", {}, "LOTTO.DAT", {kLottoDraws[1], kLottoDraws[0], kLottoDraws[2]}},
      // Month names first, a weekday, numbers parted by commas in quotes.
      {"month_names.txt", {}, "LOTTO.DAT", {kLottoDraws[0], kLottoDraws[1]}},
      // Month names in a file parted by blanks.
      {"month_names_blanks.txt", {}, "LOTTO.DAT", kLottoDraws},
      // A draw number and a jackpot beside the numbers, by position.
      {"draw_number_jackpot.csv", {"--columns", "3-9"}, "LOTTO.DAT", {kLottoDraws[0], kLottoDraws[1]}},
      // A spreadsheet's Unicode text: UTF-16 with its mark, tabs.
      {"spreadsheet_utf16.txt", {}, "LOTTO.DAT", {kLottoDraws[0], kLottoDraws[1]}},
  };
  for (const Case& c : cases) {
    TemporaryDirectory each;
    write("SETUP", kLottoSetup);
    copyFixture(c.file);
    std::vector<std::string> arguments{"import", c.file};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CommandResult result = runOrvello(arguments);
    EXPECT_EQ(result.status, 0) << c.file << ": " << result.err;
    // Nothing is said but, where a header names them, the columns taken.
    EXPECT_TRUE(result.err.empty() || (result.err.starts_with(c.file + ": columns named by the header: ") &&
                                       std::count(result.err.begin(), result.err.end(), '\n') == 1))
        << c.file << ": " << result.err;
    const std::string count = std::to_string(c.stored.size());
    const std::string history = c.datafile == "3-DIGI.DAT" ? "3-DIGIT.history"
                                : c.datafile == "MEGA.DAT"   ? "MEGA.history"
                                                             : "LOTTO.history";
    EXPECT_EQ(result.out, history + ": " + count + " draws stored, " + count + " draws in all; " + c.datafile +
                              " holds the newest " + count + " for the screens\n")
        << c.file;
    EXPECT_EQ(read(c.datafile), datafileOf(c.stored)) << c.file;
  }
}

TEST_F(ResultsCorpusTest, EachShapeThatCannotBeReadHasItsOwnMessage) {
  struct Case {
    std::string setup;
    std::string line;  // after a good line
    std::vector<std::string> options;
    std::string why;
    bool hinted = false;  // the way out said once, after the lines
  };
  const std::vector<Case> cases = {
      {kLottoSetup, "24-Dec-2026,3,7,12,25,31,44,9,Arthur", {}, "\"Arthur\" is neither a number nor a date", true},
      {kLottoSetup, "3012,3,7,12,25,31,44,9", {}, "8 numbers where a draw of LOTTO has 7 (6 and 1 bonus number)", true},
      {kLottoSetup, "24/12/26,3,7,12,25,31,44,9", {},
       "\"24/12/26\" has a two-digit year, which may be of any century: give the year in full"},
      {kLottoSetup, "Dec 24 26,3,7,12,25,31,44,9", {},
       "\"Dec 24 26\" has a two-digit year, which may be of any century: give the year in full"},
      {kLottoSetup, "\"3,7,12,25,31,44,9", {}, "a quote opened and not closed"},
      {kLottoSetup, "3,7,12,25,31,44", {"--columns", "1-7"}, "no column 7: the line has 6 columns"},
      {kLottoSetup, "3,7,,25,31,44,9", {"--columns", "1-7"}, "column 3 is empty"},
      {kLottoSetup, "3,7,x,25,31,44,9", {"--columns", "1-7"}, "\"x\" in column 3 is not a number"},
      {kThreeDigitSetup, "47", {}, "\"47\" has 2 digits where a draw of 3-DIGIT has 3: a spreadsheet may have dropped "
                                   "its leading zeros (047)"},
  };
  for (const Case& c : cases) {
    write("SETUP", c.setup);
    const std::string first = c.setup == kLottoSetup ? "1,2,3,4,5,6,7" : "707";
    const bool dated = c.line.find_first_of("/D") != std::string::npos || c.line.starts_with("2026");
    write("results.csv", (dated ? "23-Dec-2026," : "") + first + "\n" + c.line + "\n");
    std::vector<std::string> arguments{"import", "results.csv"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CommandResult result = runOrvello(arguments);
    EXPECT_EQ(result.status, 1) << c.line;
    std::vector<std::string> said{"results.csv:2: " + c.why};
    if (c.hinted) said.push_back("results.csv: --columns says which columns hold the numbers");
    said.push_back("orvello import: 1 bad line in results.csv, nothing stored (--skip-bad stores the good ones)");
    EXPECT_EQ(linesOf(result.err), said) << c.line;
    EXPECT_EQ(entries(), (std::vector<std::string>{"SETUP", "results.csv"})) << c.line;
  }
}

TEST_F(ResultsCorpusTest, UnicodeTextWithoutItsMarkIsReadAsTheZeroBytesShow) {
  write("SETUP", kLottoSetup);
  const std::string text = "3 7 12 25 31 44 9\n";
  for (const bool bigEndian : {false, true}) {
    std::string bytes;
    for (char c : text) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    TemporaryDirectory each;
    write("SETUP", kLottoSetup);
    const CommandResult result = runOrvello({"import", "-"}, bytes);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("LOTTO.DAT"), datafileOf({kLottoDraws[0]})) << bigEndian;
    EXPECT_EQ(runOrvello({"export"}).out, ",3 7 12 25 31 44,9\n") << bigEndian;
  }
}

TEST_F(ResultsCorpusTest, ColumnsNamedOrPlacedBadlyAreSaidSo) {
  write("SETUP", kLottoSetup);
  copyFixture("uk_lotto.csv");
  const CommandResult unnamed = runOrvello({"import", "uk_lotto.csv", "--columns", "Ball 1-Ball 9"});
  EXPECT_EQ(unnamed.status, 1);
  EXPECT_EQ(unnamed.err, "orvello import: uk_lotto.csv: no header line names the columns of --columns Ball 1-Ball 9\n");
  const CommandResult empty = runOrvello({"import", "uk_lotto.csv", "--columns", "2,,3"});
  EXPECT_EQ(empty.status, 2);
  EXPECT_EQ(empty.err, "orvello import: --columns 2,,3: an empty column (see orvello import --help)\n");
  EXPECT_EQ(entries(), (std::vector<std::string>{"SETUP", "uk_lotto.csv"}));
}

}  // namespace
}  // namespace orvello::testing
