/*
 * Walks through the databases menu with scripted keys: its picture, the letters that lead to other
 * screens and the question before a datafile is deleted. The menu first settles the current game
 * through the game question, so prepare writes SETUP and the datafile and queues the "N" that
 * keeps LOTTO. Keys a test adds afterwards therefore reach the menu itself. An empty result from
 * run means the menu was still waiting when the keys ran out.
 */
#include "screens/databases_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "support/test_program.h"
#include "support/setups.h"

namespace orvello {
namespace {

using testing::kLottoSetup;
using testing::TestProgram;
using testing::untilScriptEnds;
using testing::valueLines;

const std::string kGameQuestion = " Select Another Game? (Y/N) ";
// One whole record for a game of six picks and one bonus number, closed by 99.
const std::string kDraws = valueLines({1, 2, 3, 4, 5, 6, 7, 99});

// SETUP holds LOTTO, which has a datafile; "N" answers the game question.
void prepare(TestProgram& t) {
  t.writeFile("SETUP", kLottoSetup);
  t.writeFile("LOTTO.DAT", kDraws);
  t.type("N");
}

std::optional<Next> run(TestProgram& t) {
  return untilScriptEnds([&] { return databasesMenu(t.program); });
}

TEST(DatabasesMenu, DrawsTheMenuOverTheGameHeader) {
  TestProgram t;
  prepare(t);
  // A label left over from another screen has to be gone before the header is drawn, which the
  // blank columns 17 to 34 show.
  t.state().methodLabel = "HOT NUMBER PICKS";
  EXPECT_EQ(run(t), std::nullopt);
  EXPECT_EQ(t.state().methodLabel, "");
  EXPECT_EQ(t.rowText(1, 1, 5), "LOTTO");
  EXPECT_EQ(t.rowText(1, 17, 34), std::string(18, ' '));

  for (int row = 4; row <= 18; ++row) {
    for (int column = 20; column <= 60; ++column) {
      // ASSERT stops at the first wrong cell; otherwise a misplaced panel could report up to 15 *
      // 41 = 615 failures.
      ASSERT_EQ(t.cell(row, column).background, 4) << row << "," << column;
    }
  }
  struct Line {
    int row;
    int column;
    std::string text;
    int colour;
  };
  for (const Line& line : {Line{5, 35, "DATABASES", 14},
                           Line{8, 20, "   (A)   Create/Append To This Database", 15},
                           Line{11, 20, "   (B)   Delete This Database", 15},
                           Line{14, 20, "   (C)   Edit This Database ", 15},
                           Line{17, 20, "   (R)   Return To Main Menu ", 15},
                           Line{20, 20, "   CHOOSE ONE OPTION....                 ", 10}}) {
    // The last column follows from the text: "DATABASES" has 9 characters, so from column 35 it
    // ends at 43.
    const int right = line.column + static_cast<int>(line.text.size()) - 1;
    EXPECT_EQ(t.rowText(line.row, line.column, right), line.text);
    for (int column = line.column; column <= right; ++column) {
      ASSERT_EQ(t.cell(line.row, column).foreground, line.colour) << line.row << "," << column;
      ASSERT_EQ(t.cell(line.row, column).background, 4) << line.row << "," << column;
    }
  }
  EXPECT_EQ(t.rowText(20, 20, 60).size(), 41U);
  EXPECT_EQ(t.cell(20, 61).background, 1);
  EXPECT_EQ(t.console.screen().foreground(), 12);
  EXPECT_EQ(t.console.screen().background(), 1);
}

TEST(DatabasesMenu, UpperCaseLettersChooseTheNextScreen) {
  for (const auto& [key, next] : {std::pair{"A", Next::DrawEntry}, std::pair{"C", Next::RecordBrowser},
                                  std::pair{"R", Next::MainMenu}}) {
    TestProgram t;
    prepare(t);
    // Everything before the final key must be ignored silently. Lower-case "a" would otherwise
    // open the first screen at once.
    t.type("abcrx\r").type(keys::kEsc).type(keys::kPgDn).type(key);
    EXPECT_EQ(run(t), next) << key;
    EXPECT_EQ(t.terminal.bells, 0);
    EXPECT_TRUE(t.terminal.scriptEmpty());
  }
}

TEST(DatabasesMenu, TheDeletionQuestionWaitsForYesOrNo) {
  TestProgram t;
  prepare(t);
  t.type("B").type("ynx").type(keys::kEsc);
  EXPECT_EQ(run(t), std::nullopt);
  // The single bell belongs to the question, as the four keys that do not answer it ring none.
  EXPECT_EQ(t.terminal.bells, 1);
  EXPECT_EQ(t.rowText(24, 30, 48), "ARE YOU SURE? (Y/N)");
  EXPECT_EQ(t.cell(24, 30).foreground, 12);
  EXPECT_EQ(t.cell(24, 30).background, 1);
  EXPECT_EQ(t.readFile("LOTTO.DAT"), kDraws);
}

TEST(DatabasesMenu, YesAtTheDeletionQuestionDeletesTheDatafile) {
  TestProgram t;
  prepare(t);
  // The lower-case "y" is passed over and the "Y" after it confirms.
  t.type("B").type("yY");
  EXPECT_EQ(run(t), Next::MainMenu);
  EXPECT_FALSE(t.readFile("LOTTO.DAT").has_value());
  EXPECT_TRUE(t.readFile("SETUP").has_value());
  EXPECT_EQ(t.terminal.bells, 1);
}

TEST(DatabasesMenu, NoAtTheDeletionQuestionAsksAboutTheGameAgain) {
  for (bool answered : {false, true}) {
    SCOPED_TRACE(answered);
    TestProgram t;
    prepare(t);
    // "N" leads back to the game question, not directly to the menu. That is why the second round
    // needs another "N" before "R" can be read.
    t.type("BN");
    if (!answered) {
      EXPECT_EQ(run(t), std::nullopt);
      EXPECT_EQ(t.rowText(17, 26, 53), kGameQuestion);
      EXPECT_EQ(t.rowText(8, 20, 60), std::string(41, ' '));
      EXPECT_EQ(t.rowText(24, 30, 48), std::string(19, ' '));
    } else {
      // Answered, the game question leads back to the menu.
      t.type("N").type("R");
      EXPECT_EQ(run(t), Next::MainMenu);
    }
    EXPECT_EQ(t.readFile("LOTTO.DAT"), kDraws);
  }
}

TEST(DatabasesMenu, DeletingAMissingDatafileShowsTheNotice) {
  TestProgram t;
  prepare(t);
  std::filesystem::remove(t.directory.path() / "LOTTO.DAT");
  t.type("BY");
  EXPECT_EQ(run(t), Next::MainMenu);
  EXPECT_EQ(t.rowText(24, 30, 59), "   FILE NOT FOUND             ");
  // One bell for the question and one for the notice.
  EXPECT_EQ(t.terminal.bells, 2);
}

}  // namespace
}  // namespace orvello
