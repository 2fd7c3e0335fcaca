#include "picks/listing_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picks/generator.h"
#include "support/games.h"

namespace orvello::testing {
namespace {

using Lines = std::vector<std::string>;

const std::string kTitle = "                                 LOTTO SELECTIONS";

Lines headingOf(const std::string& nameLine) {
  Lines lines(5);
  lines.push_back(kTitle);
  lines.push_back(nameLine);
  lines.resize(12);
  return lines;
}

TEST(ListingText, TheHeadingCentresTheGameName) {
  struct Case {
    std::string name;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"LOTTO", "                                       LOTTO"},
      {"LOTTO6", "                                      LOTTO6"},
      {"3-DIGIT", "                                     3-DIGIT"},
      {"SUPERLOTT", "                                     SUPERLOTT"},
      {std::string(90, 'W'), std::string(90, 'W')},
  };
  for (const Case& c : cases) EXPECT_EQ(listingHeading(c.name), headingOf(c.line)) << c.name;
}

TEST(ListingText, APlaysLinesCarryTheHeadingAndFormFeedOfItsPage) {
  struct Case {
    const char* what;
    GameDefinition game;
    int playNumber;
    int playsWanted;
    std::vector<int> picks;
    Lines lines;
  };
  const std::string six = "        3      7    12    25    31    44";
  const std::vector<Case> cases = {
      {"the first", lottoGame("LOTTO", 6, 49), 1, 3, {3, 7, 12, 25, 31, 44}, {"", "        1)" + six}},
      {"the 20th, plays after it", lottoGame("LOTTO", 6, 49), 20, 25, {3, 7, 12, 25, 31, 44},
       {"", "       20)" + six, "\f"}},
      {"the 20th and last", lottoGame("LOTTO", 6, 49), 20, 20, {3, 7, 12, 25, 31, 44}, {"", "       20)" + six}},
      {"a digit game's", digitGameDefinition(3), 5, 5, {7, 0, 7}, {"", "        5)        7      0     7"}},
      {"eleven picks, the 200th", lottoGame("KENO", 11, 80), 200, 200, {10, 20, 30, 40, 50, 60, 70, 75, 77, 79, 80},
       {"", "    %200)       10    20   30   40   50   60   70   75   77   79   80    0"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(playLines(c.game.gameName, slotsInPlay(c.game), c.playNumber, c.playsWanted, c.picks), c.lines) << c.what;
  }

  Lines page = headingOf("                                       LOTTO");
  page.push_back("");
  page.push_back("       21)        1      2     3     4     5     6");
  EXPECT_EQ(playLines("LOTTO", 6, 21, 40, std::vector<int>{1, 2, 3, 4, 5, 6}), page) << "the 21st opens a page";
}

TEST(ListingText, ClosesAndPrintsEachLineWithItsLineEnd) {
  EXPECT_EQ(closingLines(), (Lines{"", "                   GOOD LUCK!  MAY THE JACKPOT BE YOURS!"}));
  EXPECT_EQ(printedText(Lines{"A", "", "\f"}), "A\r\n\r\n\f\r\n");
  EXPECT_EQ(printedText(Lines{}), "");
}

TEST(ListingText, OnlyTheTitleLineIsTheHeadings) {
  struct Case {
    std::string line;
    bool title;
  };
  const std::vector<Case> cases = {
      {kTitle, true},
      {"\fLOTTO SELECTIONS", true},
      {"                                       LOTTO", false},
      {"        1)        3      7    12    25    31    44", false},
      {"                   GOOD LUCK!  MAY THE JACKPOT BE YOURS!", false},
      {"LOTTO SELECTION", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isListingTitle(c.line), c.title) << c.line;
}

}  // namespace
}  // namespace orvello::testing
