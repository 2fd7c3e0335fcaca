/*
 * Checks how a download of draws is merged into a stored history, both newest first. Short texts
 * stand for draws, so a table row can show the stored list, the incoming one and the expected
 * result; mergeDraws runs on each row, and its list and counts are compared. Dated draws are
 * matched by date and numbers, while undated ones are matched by how their run lines up with the
 * stored list. Further tests cover multipliers, downloads merged one after another, and games
 * where the order of the digits counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "draws/history.h"

namespace orvello {
namespace {

// A draw of EURO 5/50+2/12 written short: "12-20 #3" is the draw of
// 2026-12-20 whose first pool starts at 3 (3 4 5 6 7, and 4 12), "- #3" the
// same numbers undated; "12-20 #3r" has them in the other order; "12-20 #3
// x2" is drawn with a multiplier of 2.
const GameModel kEuro = parseGameLine("EURO 5/50+2/12");

// The multiplier is cut off first, so that what is left is a date, a blank and a tag. "12-20 #3r
// x2" gives x at 9, the date "12-20" and the tag "3r".
Draw shortDraw(const std::string& written) {
  // Without a multiplier x is npos, and substr(0, npos) takes the whole text.
  const auto x = written.find(" x");
  const std::string text = written.substr(0, x);
  const auto blank = text.find(' ');
  const std::string date = text.substr(0, blank);
  // The 2 skips the blank and the # sign.
  const std::string tag = text.substr(blank + 2);
  // stoi stops at the first character that is no digit, so "3r" gives 3.
  const int first = std::stoi(tag);
  // 1 + first % 11 lies between 1 and 11, so it cannot repeat the 12 beside it. The first pool
  // runs up to first + 4, so tags have to stay within 1 to 46 for a game of 50 numbers.
  Draw draw{date == "-" ? std::nullopt : parseDrawDate("2026-" + date),
            {{first, first + 1, first + 2, first + 3, first + 4}, {1 + first % 11, 12}}};
  // Turns #3 into 7 6 5 4 3 and 12 4: the same draw for a pool game, though the vectors differ.
  if (tag.back() == 'r') {
    std::reverse(draw.groups[0].begin(), draw.groups[0].end());
    std::reverse(draw.groups[1].begin(), draw.groups[1].end());
  }
  if (x != std::string::npos) draw.multiplier = std::stoi(written.substr(x + 2));
  return draw;
}

std::vector<Draw> shortDraws(const std::vector<std::string>& texts) {
  std::vector<Draw> draws;
  for (const std::string& text : texts) draws.push_back(shortDraw(text));
  return draws;
}

TEST(HistoryMerge, EachDrawOfOverlappingDownloadsIsStoredOnce) {
  // In these rows added and known together make up the incoming draws, and the merged list is as
  // long as the stored one plus added.
  struct Case {
    const char* what;
    std::vector<std::string> stored;
    std::vector<std::string> incoming;
    std::vector<std::string> merged;
    int added;
    int known;
  };
  // An undated run overlaps when its end meets the start of the stored list: #4 #5 #1 #2 against
  // #1 #2 #3 adds two draws and knows two. A lone #2 against #1 #2 does not line up, so it is a
  // new draw in front. Where a dated draw and an undated one are the same, the date is kept
  // whichever side it came from.
  const std::vector<Case> cases = {
      {"an overlapping download",
       {"12-20 #1", "12-17 #2", "12-13 #3"},
       {"12-24 #4", "12-20 #1", "12-17 #2"},
       {"12-24 #4", "12-20 #1", "12-17 #2", "12-13 #3"}, 1, 2},
      {"the same download again", {"12-20 #1", "12-17 #2"}, {"12-20 #1", "12-17 #2"}, {"12-20 #1", "12-17 #2"}, 0, 2},
      {"into an empty history", {}, {"12-20 #1", "12-17 #2"}, {"12-20 #1", "12-17 #2"}, 2, 0},
      {"numbers in another order are the same draw", {"12-20 #1"}, {"12-20 #1r"}, {"12-20 #1"}, 0, 1},
      {"older draws go after the stored ones", {"12-24 #4"}, {"12-13 #3", "12-10 #6"},
       {"12-24 #4", "12-13 #3", "12-10 #6"}, 2, 0},
      {"a gap is filled by date", {"12-24 #4", "12-13 #3"}, {"12-20 #1", "12-17 #2"},
       {"12-24 #4", "12-20 #1", "12-17 #2", "12-13 #3"}, 2, 0},
      {"draws given oldest first still go by date", {}, {"12-13 #3", "12-24 #4", "12-20 #1"},
       {"12-24 #4", "12-20 #1", "12-13 #3"}, 3, 0},
      {"two draws a day keep the order given", {}, {"12-20 #5", "12-20 #1", "12-19 #2"},
       {"12-20 #5", "12-20 #1", "12-19 #2"}, 3, 0},
      {"the day's later draw goes before the one stored", {"12-20 #1", "12-19 #2"}, {"12-20 #5", "12-20 #1"},
       {"12-20 #5", "12-20 #1", "12-19 #2"}, 1, 1},
      {"the same numbers twice a day, stored once, twice in the file", {"12-20 #1"}, {"12-20 #1", "12-20 #1"},
       {"12-20 #1", "12-20 #1"}, 1, 1},
      {"the same numbers on another day are another draw", {"12-20 #1"}, {"12-21 #1"}, {"12-21 #1", "12-20 #1"}, 1, 0},
      {"undated draws go in front", {"12-20 #1"}, {"- #7", "- #8"}, {"- #7", "- #8", "12-20 #1"}, 2, 0},
      {"an undated download overlapping the newest draws", {"- #1", "- #2", "- #3"}, {"- #4", "- #5", "- #1", "- #2"},
       {"- #4", "- #5", "- #1", "- #2", "- #3"}, 2, 2},
      {"an undated download overlapping dated draws", {"12-20 #1", "12-17 #2"}, {"- #4", "- #1"},
       {"- #4", "12-20 #1", "12-17 #2"}, 1, 1},
      {"the same undated download again", {"- #1", "- #2"}, {"- #1", "- #2"}, {"- #1", "- #2"}, 0, 2},
      {"a longer undated download holding the whole history", {"- #1", "- #2", "- #3"},
       {"- #4", "- #1", "- #2", "- #3", "- #5", "- #6"}, {"- #4", "- #1", "- #2", "- #3", "- #5", "- #6"}, 3, 3},
      {"a longer undated download holding a dated history", {"12-20 #1", "12-17 #2"}, {"- #4", "- #1", "- #2", "- #5"},
       {"- #4", "12-20 #1", "12-17 #2", "- #5"}, 2, 2},
      {"undated draws that repeat older ones only are new", {"- #1", "- #2"}, {"- #2"}, {"- #2", "- #1", "- #2"}, 1, 0},
      {"an undated stored draw keeps its place ahead of dated ones", {"- #1", "12-20 #2"}, {"12-24 #3", "12-10 #4"},
       {"- #1", "12-24 #3", "12-20 #2", "12-10 #4"}, 2, 0},
      // Undated stored draws that a dated download repeats take its dates.
      {"a dated download of the draws a datafile held undated", {"- #1", "- #2", "- #3"},
       {"12-24 #4", "12-20 #1", "12-17 #2", "12-13 #3", "12-10 #5"},
       {"12-24 #4", "12-20 #1", "12-17 #2", "12-13 #3", "12-10 #5"}, 2, 3},
      {"a draw typed on the screens, then a download that has it", {"- #4", "12-20 #1", "12-17 #2"},
       {"12-27 #6", "12-24 #4", "12-20 #1"}, {"12-27 #6", "12-24 #4", "12-20 #1", "12-17 #2"}, 1, 2},
      {"a dated download without the datafile's newest draw", {"- #4", "- #1", "- #2"},
       {"12-22 #5", "12-20 #1", "12-17 #2"}, {"- #4", "12-22 #5", "12-20 #1", "12-17 #2"}, 1, 2},
      {"one draw of many undated ones is no overlap", {"- #1", "- #2", "- #3"}, {"12-24 #2"},
       {"- #1", "- #2", "- #3", "12-24 #2"}, 1, 0},
      {"undated draws between dated ones take the dates between", {"12-24 #4", "- #1", "- #2", "12-13 #3"},
       {"12-27 #2", "12-20 #1", "12-17 #2"}, {"12-27 #2", "12-24 #4", "12-20 #1", "12-17 #2", "12-13 #3"}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MergedHistory merged = mergeDraws(kEuro, shortDraws(c.stored), shortDraws(c.incoming));
    // The order of the numbers is compared too, so the row with "#1r" also shows that the stored
    // draw stays as it was written.
    EXPECT_EQ(merged.draws, shortDraws(c.merged));
    EXPECT_EQ(merged.added, c.added);
    EXPECT_EQ(merged.known, c.known);
  }
}

TEST(HistoryMerge, AMultiplierTellsDrawsApartOnlyWhereBothHaveOne) {
  // completed counts stored draws that gained a date, a multiplier or both, once for each draw. A
  // draw in conflict is neither added nor known, as in the row where two incoming draws give 0
  // added and 1 known.
  struct Case {
    const char* what;
    std::vector<std::string> stored;
    std::vector<std::string> incoming;
    std::vector<std::string> merged;
    int added;
    int known;
    int completed;
    bool conflict;
  };
  // In the row with the same numbers twice a day, x3 has to find its equal before x2 is placed.
  // Taken in file order, x2 could meet the stored x3 and look like a contradiction, although the
  // draw without a multiplier is free to take it.
  const std::vector<Case> cases = {
      {"a stored draw without one takes the file's", {"12-20 #1", "12-17 #2"}, {"12-20 #1 x3", "12-17 #2 x10"},
       {"12-20 #1 x3", "12-17 #2 x10"}, 0, 2, 2, false},
      {"the same multiplier is the same draw", {"12-20 #1 x3"}, {"12-20 #1 x3"}, {"12-20 #1 x3"}, 0, 1, 0, false},
      {"a file without them keeps the stored ones", {"12-20 #1 x3"}, {"12-20 #1"}, {"12-20 #1 x3"}, 0, 1, 0, false},
      {"another multiplier contradicts the stored draw", {"12-20 #1 x3", "12-17 #2"}, {"12-20 #1 x2", "12-17 #2"},
       {"12-20 #1 x3", "12-17 #2"}, 0, 1, 0, true},
      {"new draws with theirs, a stored one completed", {"12-17 #2"}, {"12-24 #4 x5", "12-20 #1 x2", "12-17 #2 x4"},
       {"12-24 #4 x5", "12-20 #1 x2", "12-17 #2 x4"}, 2, 1, 1, false},
      // Two draws of a date with the same numbers: the one of the same
      // multiplier is repeated, the other takes the file's.
      {"the same numbers twice a day", {"12-20 #1 x3", "12-20 #1"}, {"12-20 #1 x2", "12-20 #1 x3"},
       {"12-20 #1 x3", "12-20 #1 x2"}, 0, 2, 1, false},
      // Undated draws that take the file's dates take its multipliers too.
      {"a dated download of undated draws", {"- #1", "- #2"}, {"12-24 #4 x2", "12-20 #1 x3", "12-17 #2 x4"},
       {"12-24 #4 x2", "12-20 #1 x3", "12-17 #2 x4"}, 1, 2, 2, false},
      // Nothing new but the dates: the draws completed are counted, so that
      // the history is saved.
      {"a dated download of the undated draws alone", {"- #1", "- #2"}, {"12-20 #1", "12-17 #2"},
       {"12-20 #1", "12-17 #2"}, 0, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MergedHistory merged = mergeDraws(kEuro, shortDraws(c.stored), shortDraws(c.incoming));
    EXPECT_EQ(merged.draws, shortDraws(c.merged));
    EXPECT_EQ(merged.added, c.added);
    EXPECT_EQ(merged.known, c.known);
    EXPECT_EQ(merged.completed, c.completed);
    // Only the presence of a conflict is checked, not its content. The stored multiplier wins, as
    // the merged list of that row shows.
    EXPECT_EQ(merged.conflicts.empty(), !c.conflict);
  }
}

TEST(HistoryMerge, TheBriefestDownloadsInARowStoreEachDrawOnce) {
  std::vector<Draw> history;
  for (const std::vector<std::string>& download : std::vector<std::vector<std::string>>{
           {"12-20 #1", "12-17 #2", "12-13 #3"}, {"12-24 #4", "12-20 #1", "12-17 #2"}, {"12-24 #4"}}) {
    // Each result is the stored list for the next download. The history grows to 3 draws, then 4,
    // and stays at 4: the last download has a single draw, and the older ones missing from it are
    // not removed.
    history = mergeDraws(kEuro, history, shortDraws(download)).draws;
  }
  EXPECT_EQ(history, shortDraws({"12-24 #4", "12-20 #1", "12-17 #2", "12-13 #3"}));
}

TEST(HistoryMerge, DigitsInAnotherOrderAreAnotherDraw) {
  const GameModel digits = parseGameLine("3-DIGIT 3/0-9 digits");
  const Draw midday{parseDrawDate("2026-12-24"), {{1, 2, 3}}};
  const Draw evening{parseDrawDate("2026-12-24"), {{3, 2, 1}}};
  // Both draws have the same date and the same digits, 1 2 3 and 3 2 1. Were order ignored here,
  // evening would count as known and be lost. As the later draw of the day it goes before the
  // stored one.
  const MergedHistory merged = mergeDraws(digits, {midday}, {evening, midday});
  EXPECT_EQ(merged.draws, (std::vector<Draw>{evening, midday}));
  EXPECT_EQ(merged.added, 1);
  // sameNumbers leaves the date out as well: one draw is dated, the other is not.
  EXPECT_TRUE(sameNumbers(kEuro, shortDraw("12-20 #1"), shortDraw("- #1r")));
  EXPECT_FALSE(sameNumbers(digits, midday, evening));
}

}  // namespace
}  // namespace orvello
