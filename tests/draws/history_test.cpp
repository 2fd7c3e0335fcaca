/*
 * Checks the history file of a game from its text form up to safe replacement on disk. Texts are
 * parsed into draws and written back, and the bytes are compared, so that reading and saving a
 * history changes nothing in a file the program wrote itself. Other tests feed in hand-edited or
 * faulty lines and look at the exact messages. Tests that touch the disk work in a temporary
 * directory, where HistoryChange holds the file from its construction to its end and readHistory
 * reads it on its own.
 */
#include "draws/history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "files/failure.h"
#include "support/harness.h"

namespace orvello {
namespace {

using testing::TemporaryDirectory;

// Binary mode keeps line ends as they are, which the byte comparisons need. A file that cannot be
// opened gives an empty text.
std::string fileText(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary, so the file is closed and its bytes written out by the end of the
// statement.
void putFile(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

// Lists whatever is in the current directory, so a temporary file left behind shows up too. The
// iterator's order is unspecified, hence the sort.
std::vector<std::string> entries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// An empty date makes an undated draw. parseDrawDate gives nullopt for a malformed date as well,
// so the dates written in the tests have to be real ones.
Draw draw(std::string_view date, std::vector<std::vector<int>> groups) {
  return {date.empty() ? std::nullopt : parseDrawDate(date), std::move(groups)};
}

// Random draws the game can have, newest first, one a day back from
// 2026-12-24.
std::vector<Draw> randomDraws(const GameModel& game, int count, unsigned seed) {
  // One generator runs through the whole list, so a draw depends on the seed and on the draws made
  // before it.
  std::mt19937 random(seed);
  std::vector<Draw> draws;
  std::chrono::sys_days day = std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::December, std::chrono::day{24}};
  for (int i = 0; i < count; ++i, day -= std::chrono::days{1}) {
    const std::chrono::year_month_day date{day};
    Draw drawn{DrawDate{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                        static_cast<int>(static_cast<unsigned>(date.day()))},
               {}};
    // The groups are filled independently of one another. That suits games with separate pools; a
    // bonus group taken from the main numbers could repeat one of them, and such a draw would be
    // refused when read.
    for (const NumberGroup& group : drawGroups(game)) {
      // Holds the group's whole range, 50 entries for 1 to 50; shuffled and cut to count, it
      // cannot give a number twice.
      std::vector<int> numbers(static_cast<std::size_t>(group.highest - group.lowest + 1));
      std::iota(numbers.begin(), numbers.end(), group.lowest);
      std::shuffle(numbers.begin(), numbers.end(), random);
      numbers.resize(static_cast<std::size_t>(group.count));
      drawn.groups.push_back(numbers);
    }
    draws.push_back(std::move(drawn));
  }
  return draws;
}

TEST(HistoryDates, OnlyDaysOfTheCalendarAreDates) {
  // 2024 is a leap year. In the list below 2026 is not, and neither is 1900, which divides by 100
  // but not by 400.
  EXPECT_EQ(parseDrawDate("2024-02-29"), (DrawDate{2024, 2, 29}));
  EXPECT_EQ(drawDateText(DrawDate{2026, 1, 6}), "2026-01-06");
  // The later texts have the wrong width, separator or characters: a month of one digit is
  // refused, not padded.
  for (const char* text : {"2026-02-29", "1900-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-1-06",
                           "26-01-06", "2026/01/06", "2026-01-0x", ""}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parseDrawDate(text), std::nullopt);
  }
}

TEST(HistoryFile, EachKindOfGameRoundTripsByteForByte) {
  struct Case {
    std::string game;
    std::vector<Draw> draws;
    std::string file;
    std::string bytes;
  };
  // The rows fix the format: a header comment, then one line a draw, with commas between the
  // fields and blanks between numbers. Numbers stay in drawn order (50 1 2 3 4), an undated draw
  // starts with the comma, and digits may repeat. Blanks in the game's name become underscores in
  // the file name, and a history without draws still has its header.
  const std::vector<Case> cases = {
      {"EUROMILLIONS 5/50+2/12",
       {draw("2026-12-24", {{3, 7, 12, 25, 31}, {4, 9}}), draw("2026-12-20", {{50, 1, 2, 3, 4}, {12, 1}}),
        draw("", {{3, 7, 12, 25, 31}, {4, 9}})},
       "EUROMILLIONS.history",
       "# EUROMILLIONS 5/50+2/12, newest draw first: date (YYYY-MM-DD, or none),first pool,second pool\n"
       "2026-12-24,3 7 12 25 31,4 9\n"
       "2026-12-20,50 1 2 3 4,12 1\n"
       ",3 7 12 25 31,4 9\n"},
      {"LOTTO 6/49+1",
       {draw("2026-12-23", {{3, 7, 12, 25, 31, 44}, {9}})},
       "LOTTO.history",
       "# LOTTO 6/49+1, newest draw first: date (YYYY-MM-DD, or none),numbers,bonus numbers\n"
       "2026-12-23,3 7 12 25 31 44,9\n"},
      {"3-DIGIT 3/0-9 digits",
       {draw("2026-12-24", {{7, 0, 7}}), draw("2026-12-24", {{0, 0, 0}})},
       "3-DIGIT.history",
       "# 3-DIGIT 3/0-9 digits, newest draw first: date (YYYY-MM-DD, or none),digits\n"
       "2026-12-24,7 0 7\n"
       "2026-12-24,0 0 0\n"},
      {"DAILY KENO 20/80 spots 1-10",
       {draw("2026-12-24", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80}})},
       "DAILY_KENO.history",
       "# DAILY KENO 20/80 spots 1-10, newest draw first: date (YYYY-MM-DD, or none),numbers\n"
       "2026-12-24,1 2 3 4 5 6 7 8 9 10 71 72 73 74 75 76 77 78 79 80\n"},
      {"EMPTY 5/50+2/12", {}, "EMPTY.history",
       "# EMPTY 5/50+2/12, newest draw first: date (YYYY-MM-DD, or none),first pool,second pool\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    // A new directory for each row, so that entries() sees that row's file alone. It is declared
    // ahead of the changes and so outlives them.
    TemporaryDirectory directory;
    const GameModel game = parseGameLine(c.game);
    {
      // The block ends this change before a second one is opened below; two at once for one game
      // would throw FileInUse.
      HistoryChange change(game);
      EXPECT_FALSE(change.existed());
      EXPECT_TRUE(change.draws().empty());
      change.save(c.draws);
    }
    EXPECT_EQ(entries(), std::vector<std::string>{c.file});
    EXPECT_EQ(fileText(c.file), c.bytes);
    EXPECT_EQ(readHistory(game), c.draws);
    HistoryChange again(game);
    EXPECT_TRUE(again.existed());
    // Saving what was just read has to give the same bytes again.
    again.save(again.draws());
    EXPECT_EQ(fileText(c.file), c.bytes);
  }
}

TEST(HistoryFile, WhatAUserEditedReadsAndIsWrittenBackPlain) {
  const GameModel game = parseGameLine("3-DIGIT 3/0-9 digits");
  // The text has a byte order mark, CRLF line ends, blank and indented lines, stray blanks around
  // a field and no line end after the last draw. The digits 707 are written together, which a
  // digits game reads as 7 0 7.
  const std::string edited =
      "\xEF\xBB\xBF# mine\r\n"
      "\r\n"
      "  2026-12-24 , 707 \r\n"
      "   # a comment\r\n"
      ",1   2 3\r\n"
      "2026-12-22,4 4 4";
  EXPECT_EQ(parseHistory(game, edited, "3-DIGIT.history"),
            (std::vector<Draw>{draw("2026-12-24", {{7, 0, 7}}), draw("", {{1, 2, 3}}), draw("2026-12-22", {{4, 4, 4}})}));
  // Writing back keeps the draws alone: the user's own comments, the blank lines and the byte
  // order mark are gone.
  EXPECT_EQ(historyText(game, parseHistory(game, edited, "3-DIGIT.history")),
            "# 3-DIGIT 3/0-9 digits, newest draw first: date (YYYY-MM-DD, or none),digits\n"
            "2026-12-24,7 0 7\n"
            ",1 2 3\n"
            "2026-12-22,4 4 4\n");
}

TEST(HistoryFile, TheDrawsMultiplierFollowsItsDateAndAHistoryWithoutOneReadsAsBefore) {
  const GameModel game = parseGameLine("POWERBALL 5/69+1/26");
  const std::string header = "# POWERBALL 5/69+1/26, newest draw first: date (YYYY-MM-DD, or none),first pool,second pool\n";
  // The first field holds date, time, draw number and multiplier in that order, and the later
  // parts may be missing. A draw without a date can still have a multiplier, as in the last line.
  const std::string withMultipliers = header +
                                      "2026-12-24 22:59 draw 3012 x3,5 17 28 44 63,11\n"
                                      "2026-12-20 x10,1 8 23 41 69,25\n"
                                      "2026-12-17,9 10 22 30 51,9\n"
                                      "x2,1 2 3 4 5,26\n";
  const std::vector<Draw> draws = parseHistory(game, withMultipliers, "POWERBALL.history");
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_EQ(draws[0].multiplier, 3);
  // The time is kept as minutes since midnight, here 1379.
  EXPECT_EQ(draws[0].minutes, 22 * 60 + 59);
  EXPECT_EQ(draws[0].number, 3012);
  EXPECT_EQ(draws[1].multiplier, 10);
  EXPECT_EQ(draws[2].multiplier, std::nullopt);
  EXPECT_EQ(draws[3].multiplier, 2);
  EXPECT_EQ(draws[3].date, std::nullopt);
  EXPECT_EQ(drawWhenText(draws[0]), "2026-12-24 22:59 draw 3012 x3");
  EXPECT_EQ(historyText(game, draws), withMultipliers);
  // A history written before multipliers were kept: the same draws, none
  // with a multiplier, written back byte for byte.
  const std::string without = header + "2026-12-24 19:00 draw 3012,5 17 28 44 63,11\n2026-12-20,1 8 23 41 69,25\n,1 2 3 4 5,26\n";
  const std::vector<Draw> old = parseHistory(game, without, "POWERBALL.history");
  ASSERT_EQ(old.size(), 3u);
  EXPECT_TRUE(std::none_of(old.begin(), old.end(), [](const Draw& d) { return d.multiplier.has_value(); }));
  EXPECT_EQ(old[0].number, 3012);
  EXPECT_EQ(old[1].groups, (std::vector<std::vector<int>>{{1, 8, 23, 41, 69}, {25}}));
  EXPECT_EQ(historyText(game, old), without);
  // A results file's forms of a multiplier; no other is one.
  for (const auto& [text, value] : std::vector<std::pair<std::string, std::optional<int>>>{
           {"x3", 3}, {"3", 3}, {"3x", 3}, {"10X", 10}, {"x1000", 1000}, {"x0", std::nullopt}, {"x1001", std::nullopt},
           {"x", std::nullopt}, {"", std::nullopt}, {"x-2", std::nullopt}, {"3 x", std::nullopt}, {"xx3", std::nullopt},
           {"2.5", std::nullopt}}) {
    // The x may stand before or after the number or be left out, in either case of the letter
    // after it. The value has to lie within 1 to 1000, so x1000 is read while x0 and x1001 are
    // not.
    EXPECT_EQ(parseMultiplier(text), value) << text;
  }
}

TEST(HistoryFile, EachLineThatIsNoDrawIsNamedWithItsNumber) {
  struct Case {
    std::string game;
    std::string line;
    std::string message;
  };
  // Besides wrong counts and ranges, the rows show limits that are easy to miss. A multiplier has
  // to come last in the first field and only once. Bonus numbers come from the main numbers, so 6
  // cannot be both, while separate pools may share a number. Digits written together are split
  // only when there are as many as the game draws: 7070 counts as one number where three are
  // needed.
  const std::vector<Case> cases = {
      {"EURO 5/50+2/12", "2026-12-24,3 7 12 25 31", "2 fields where a draw of EURO has 3: its date, first pool, second pool"},
      {"EURO 5/50+2/12", "2026-12-24,3 7 12 25 31,4,9", "4 fields where a draw of EURO has 3: its date, first pool, second pool"},
      {"EURO 5/50+2/12", "2026-13-01,3 7 12 25 31,4 9", "2026-13-01 is not a date (YYYY-MM-DD, or none)"},
      {"EURO 5/50+2/12", "24.12.2026,3 7 12 25 31,4 9", "24.12.2026 is not a date (YYYY-MM-DD, or none)"},
      {"EURO 5/50+2/12", "2026-12-24 x0,3 7 12 25 31,4 9", "2026-12-24 x0 is not a date (YYYY-MM-DD, or none)"},
      {"EURO 5/50+2/12", "2026-12-24 x3 draw 7,3 7 12 25 31,4 9",
       "2026-12-24 x3 draw 7 is not a date (YYYY-MM-DD, or none)"},
      {"EURO 5/50+2/12", "2026-12-24 x3 x4,3 7 12 25 31,4 9", "2026-12-24 x3 x4 is not a date (YYYY-MM-DD, or none)"},
      {"EURO 5/50+2/12", ",3 7 12 25,4 9", "first pool: 4 numbers where EURO draws 5"},
      {"EURO 5/50+2/12", ",3 7 12 25 31,4 9 10", "second pool: 3 numbers where EURO draws 2"},
      {"EURO 5/50+2/12", ",3 7 12 25 51,4 9", "51 is not a number of the first pool (1 to 50)"},
      {"EURO 5/50+2/12", ",3 7 12 25 0,4 9", "0 is not a number of the first pool (1 to 50)"},
      {"EURO 5/50+2/12", ",3 7 12 25 31,4 13", "13 is not a number of the second pool (1 to 12)"},
      {"EURO 5/50+2/12", ",3 7 12 25 7,4 9", "7 comes twice in the first pool"},
      {"EURO 5/50+2/12", ",3 7 12 25 31,9 9", "9 comes twice in the second pool"},
      {"EURO 5/50+2/12", ",3 7 12 25 31,4 x", "x is not a number"},
      {"EURO 5/50+2/12", ",3 7 12 25 -31,4 9", "-31 is not a number"},
      {"EURO 5/50+2/12", ",3 7 12 25 3.5,4 9", "3.5 is not a number"},
      {"LOTTO 6/49+1", ",1 2 3 4 5 6,6",
       "6 is a bonus number and one of the numbers too: LOTTO draws its bonus numbers from the numbers left"},
      {"LOTTO 6/49+2", ",1 2 3 4 5 6,8 8", "8 comes twice in the bonus numbers"},
      {"3-DIGIT 3/0-9 digits", ",7 0 10", "10 is not a number of the digits (0 to 9)"},
      {"3-DIGIT 3/0-9 digits", ",7070", "digits: 1 number where 3-DIGIT draws 3"},
      {"3-DIGIT 3/0-9 digits", "2026-12-24", "1 field where a draw of 3-DIGIT has 2: its date, digits"},
      {"KENO 20/80 spots 1-10", ",1 2 3", "numbers: 3 numbers where KENO draws 20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const GameModel game = parseGameLine(c.game);
    // The comment and the blank line are counted, so the faulty line is number 3 in the message.
    const std::string text = "# the game\n\n" + c.line + "\n";
    try {
      parseHistory(game, text, "GAME.history");
      // Reached only when the line was accepted, which would otherwise let the row pass without a
      // check.
      ADD_FAILURE() << "read";
    } catch (const GameTextError& error) {
      EXPECT_EQ(error.what(), "GAME.history:3: " + c.message);
    }
  }
}

TEST(HistoryDraws, AResultsRowIsSplitIntoTheGroupsAndABonusMistakeIsToldApart) {
  const GameModel euro = parseGameLine("EUROMILLIONS 5/50+2/12");
  // The row is split by the groups' counts: the first five numbers go to the first pool, the last
  // two to the second.
  EXPECT_EQ(drawOfNumbers(euro, parseDrawDate("2026-12-24"), {3, 7, 12, 25, 31, 4, 9}),
            draw("2026-12-24", {{3, 7, 12, 25, 31}, {4, 9}}));
  // Six numbers do not fill the 5 + 2 places, so no draw is made.
  EXPECT_EQ(drawOfNumbers(euro, std::nullopt, {3, 7, 12, 25, 31, 4}), std::nullopt);

  // The second pool's numbers read as bonus numbers of the main pool: the
  // row that gives it away is refused on its bonus numbers, and the user
  // is told of the two-pool form.
  const GameModel mistaken = parseGameLine("EUROMILLIONS 5/50+2");
  // Splitting checks the count alone. The row with 3 in both groups therefore becomes a draw here,
  // and drawRefusal is what turns it down.
  const auto row = drawOfNumbers(mistaken, std::nullopt, {3, 7, 12, 25, 31, 3, 9});
  ASSERT_TRUE(row.has_value());
  // A row such as 4 9 is valid under the mistaken definition too, so the mistake shows only once a
  // row repeats a number across the groups.
  EXPECT_EQ(drawRefusal(mistaken, *drawOfNumbers(mistaken, std::nullopt, {3, 7, 12, 25, 31, 4, 9})), std::nullopt);
  const auto refusal = drawRefusal(mistaken, *row);
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->text,
            "3 is a bonus number and one of the numbers too: EUROMILLIONS draws its bonus numbers from the numbers left");
  // group is an index into drawGroups, and its bonus flag says whether the two-pool hint applies.
  ASSERT_EQ(refusal->group, 1u);
  EXPECT_TRUE(drawGroups(mistaken)[refusal->group].bonus);
  EXPECT_EQ(secondPoolHint(mistaken, 12),
            "if the last 2 numbers come from a pool of their own, define the game with two pools, as "
            "EUROMILLIONS 5/50+2/12 (12 the highest number of that pool)");

  // 13 is above the second pool's highest number, 12. The refused group again has index 1 but is
  // no bonus group, so the flag tells the two cases apart, not the index.
  const auto second = drawRefusal(euro, draw("", {{3, 7, 12, 25, 31}, {4, 13}}));
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->group, 1u);
  EXPECT_FALSE(drawGroups(euro)[second->group].bonus);
}

TEST(HistoryFile, AChangeHoldsTheFileAndNeverReplacesWhatItCouldNotRead) {
  TemporaryDirectory directory;
  const GameModel game = parseGameLine("EUROMILLIONS 5/50+2/12");
  const std::vector<Draw> draws = {draw("2026-12-24", {{3, 7, 12, 25, 31}, {4, 9}})};
  {
    HistoryChange change(game);
    // A second change fails at its construction, before it could read a list that the first is
    // about to replace.
    EXPECT_THROW(HistoryChange{game}, FileInUse);
    change.save(draws);
    // Saving puts a new file in place of the old one, so the lock has to pass to the new file;
    // otherwise another change could get in after the first save.
    EXPECT_THROW(HistoryChange{game}, FileInUse) << "the lock went to the new file";
    FileFaults faults;
    faults.rename = 1;
    // The failing rename is the step that would put the new file in place, so the draws saved
    // before must still be there.
    EXPECT_THROW(change.save({}, std::nullopt, faults), Failure);
  }
  const std::string saved = fileText("EUROMILLIONS.history");
  EXPECT_EQ(readHistory(game), draws) << "a failed save kept the old file";
  EXPECT_EQ(entries(), std::vector<std::string>{"EUROMILLIONS.history"}) << "no temporary file left";

  // The history is found although its name differs in upper and lower case, and the message below
  // names the file as it is spelled on disk.
  std::filesystem::rename("EUROMILLIONS.history", "euromillions.HISTORY");
  putFile("euromillions.HISTORY", saved + ",1 2 3,4 5\n");
  // A change cannot even be constructed on a file with a faulty line, so no save can replace text
  // that was not understood. The added line is the third, after the header and one draw.
  EXPECT_THROW(HistoryChange{game}, GameTextError);
  try {
    readHistory(game);
  } catch (const GameTextError& error) {
    EXPECT_EQ(std::string(error.what()), "euromillions.HISTORY:3: first pool: 3 numbers where EUROMILLIONS draws 5");
  }
  putFile("euromillions.HISTORY", saved);
  {
    HistoryChange change(game);
    EXPECT_EQ(change.draws(), draws);
    change.save({});
  }
  // Saving under the name made from the game would leave two files that both match it.
  EXPECT_EQ(entries(), std::vector<std::string>{"euromillions.HISTORY"}) << "saved under its own spelling";
  EXPECT_TRUE(readHistory(game).empty());
}

TEST(HistoryFile, TwentyYearsOfDrawsAreWrittenAndReadBackEqual) {
  struct Case {
    std::string game;
    int draws;
  };
  // 7300 is a draw a day for 20 years of 365 days. Going back one day a draw, the 20000 draws
  // reach into 1972, so the years keep their four digits.
  for (const Case& c : {Case{"EUROMILLIONS 5/50+2/12", 3000}, Case{"OZ POWERBALL 7/35+1/20", 7300},
                        Case{"KENO 20/80 spots 1-10", 20000}}) {
    SCOPED_TRACE(c.game);
    TemporaryDirectory directory;
    const GameModel game = parseGameLine(c.game);
    const std::vector<Draw> draws = randomDraws(game, c.draws, 22);
    // The change is a temporary and ends with this statement, before the history is read.
    HistoryChange(game).save(draws);
    const std::vector<Draw> read = readHistory(game);
    ASSERT_EQ(read.size(), draws.size());
    EXPECT_EQ(read, draws);
    EXPECT_EQ(fileText(historyFileName(game)), historyText(game, read));
    // A Keno line has at least 62 bytes: the date and its comma 11, the numbers 31 digits (nine of
    // one digit, eleven of two), 19 blanks and the line end. Over 20000 draws that is at least
    // 1240000 bytes, above the 1048576 checked here whatever numbers are drawn.
    if (game.style == GameStyle::Keno) {
      EXPECT_GT(std::filesystem::file_size(historyFileName(game)), std::uintmax_t{1} << 20)
          << "more than the field reader takes whole";
    }
  }
}

}  // namespace
}  // namespace orvello
