/*
 * Checks that the two files holding a game's draws stay in step: the history with the full list,
 * and the screens' datafile with the newest draws and no dates. Most tests save made-up draws
 * through the store, change or break one of the files, then read the list again and look at both.
 * Reading is an active step here: it takes in what changed in the datafile and may write either
 * file, so the order of list() and the file checks matters.
 */
#include "draws/draw_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "files/failure.h"
#include "screens/databases_menu.h"
#include "screens/draw_entry.h"
#include "support/games.h"
#include "support/test_program.h"

namespace orvello {
namespace {

using testing::lottoGame;
using testing::TestProgram;
using testing::untilScriptEnds;
using testing::valueLines;

// Six numbers and a bonus number out of the same 1 to 49, so a datafile record is 7 numbers and
// the end marker 99.
const GameModel kLotto = parseGameOption("LOTTO:6/49+1");

// Draw i of a made-up history: distinct numbers, dated one day apart back
// from 2026-12-24 (day 0), or undated.
Draw madeDraw(int i, bool dated = true) {
  // Cutting a shuffled 1 to 49 to its first 7 keeps the bonus number apart from the six. The seed
  // is i, so the same i gives the same draw, and a shorter made-up history is the start of a
  // longer one.
  std::vector<int> numbers(49);
  std::iota(numbers.begin(), numbers.end(), 1);
  std::mt19937 random(static_cast<unsigned>(i));
  std::shuffle(numbers.begin(), numbers.end(), random);
  numbers.resize(7);
  Draw draw = *drawOfNumbers(kLotto, std::nullopt, numbers);
  if (dated) {
    // Counting in sys_days carries the date over month ends: i = 24 gives 2026-11-30.
    const std::chrono::sys_days day =
        std::chrono::sys_days(std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::December, std::chrono::day{24}}) -
        std::chrono::days{i};
    const std::chrono::year_month_day date{day};
    draw.date = DrawDate{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                         static_cast<int>(static_cast<unsigned>(date.day()))};
  }
  return draw;
}

std::vector<Draw> madeDraws(int count) {
  std::vector<Draw> draws;
  for (int i = 0; i < count; ++i) draws.push_back(madeDraw(i));
  return draws;
}

// The datafile's bytes for draws, newest first, as the screens write them.
std::string datafileOf(const std::vector<Draw>& draws) {
  // Dates and multipliers have no place in these bytes, so after a reading they can come back only
  // from the history.
  std::string text;
  for (const Draw& draw : draws) {
    for (const auto& group : draw.groups) {
      for (int n : group) text += valueLines({static_cast<float>(n)});
    }
    text += valueLines({99});
  }
  return text;
}

// The min keeps the end iterator inside the list when it has fewer than count draws.
std::vector<Draw> newest(const std::vector<Draw>& draws, std::size_t count) {
  return {draws.begin(), draws.begin() + static_cast<std::ptrdiff_t>(std::min(count, draws.size()))};
}

std::vector<Draw> undated(std::vector<Draw> draws) {
  for (Draw& draw : draws) draw.date.reset();
  return draws;
}

// Two lists the same, dates aside.
void expectSameNumbers(const std::vector<Draw>& a, const std::vector<Draw>& b) {
  // A failed assertion leaves this helper, not the calling test, and keeps the loop from reading
  // past the end of b.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(sameNumbers(kLotto, a[i], b[i])) << i;
}

class DrawStoreTest : public ::testing::Test {
 protected:
  // Saves the list through the store, as import does.
  void store(const std::vector<Draw>& draws) {
    GameDrawsChange change(t.console.files(), kLotto);
    change.save(draws);
  }
  std::vector<Draw> list() { return readGameDraws(t.console.files(), kLotto).draws; }

  TestProgram t;
};

TEST_F(DrawStoreTest, TheHistoryKeepsEveryDrawAndTheDatafileTheNewestTheScreensHold) {
  const std::vector<Draw> draws = madeDraws(3000);
  store(draws);
  EXPECT_EQ(list(), draws);
  EXPECT_EQ(readHistory(kLotto), draws);
  // 39 whole records of 8 values within the 312 the screens keep.
  EXPECT_EQ(t.readFile("LOTTO.DAT"), datafileOf(newest(draws, 39)));
}

TEST_F(DrawStoreTest, ADatafileMadeBeforeTheHistoryStartsTheList) {
  const std::vector<Draw> draws = undated(madeDraws(20));
  t.writeFile("LOTTO.DAT", datafileOf(draws));
  // This reading has to come first, since it writes the history that the next line reads.
  EXPECT_EQ(list(), draws);
  EXPECT_EQ(readHistory(kLotto), draws) << "taken in at the first reading";
  EXPECT_EQ(t.readFile("LOTTO.DAT"), datafileOf(draws)) << "the screens' file as it was";
}

TEST_F(DrawStoreTest, ADatafileAndAHistoryNeverSavedTogetherHoldEachDrawOnce) {
  // The history gets draws 10 to 49 and the datafile 0 to 14. The five in both, 10 to 14, must
  // come out once: 40 + 15 - 5 = 50. Dates are left out of the comparison because draws 0 to 9 are
  // known only from the undated datafile.
  const std::vector<Draw> draws = madeDraws(50);
  // A history of the older draws, and a datafile of the newest ones that
  // reach into them.
  HistoryChange(kLotto).save(std::vector<Draw>(draws.begin() + 10, draws.end()));
  t.writeFile("LOTTO.DAT", datafileOf(undated(newest(draws, 15))));
  expectSameNumbers(list(), draws);
}

TEST_F(DrawStoreTest, DrawsTypedOnTheScreensGoInFrontAndNothingPushedOutIsLost) {
  const std::vector<Draw> draws = madeDraws(100);
  store(draws);
  t.state().game = lottoGame("LOTTO", 6, 49, 1);
  for (const char* value : {"12", "3", "45", "7", "22", "30", "1"}) t.type(value).enter();
  t.type("YN");
  ASSERT_EQ(untilScriptEnds([&] { return drawEntry(t.program); }), Next::MainMenu);
  // The datafile has room for 39 draws, so the typed one pushes draw 38 out of it. The list still
  // has 100 + 1 draws because that one is kept in the history.
  const std::vector<Draw> after = list();
  ASSERT_EQ(after.size(), 101U);
  EXPECT_EQ(after.front(), *drawOfNumbers(kLotto, std::nullopt, {12, 3, 45, 7, 22, 30, 1}));
  EXPECT_EQ(std::vector<Draw>(after.begin() + 1, after.end()), draws) << "the dates of the draws kept";
  // The screens' own file, byte for byte as they wrote it: the new draw in
  // front and the 38 after it, the oldest of their 39 pushed out.
  EXPECT_EQ(t.readFile("LOTTO.DAT"), datafileOf(newest(after, 39)));
}

TEST_F(DrawStoreTest, DrawsEditedOrDeletedInTheDatafileAreSoInTheList) {
  std::vector<Draw> draws = madeDraws(100);
  draws.front().multiplier = 3;
  store(draws);
  // As the record browser saves it: record 2 edited, record 5 deleted.
  std::vector<Draw> window = newest(draws, 39);
  window[1] = *drawOfNumbers(kLotto, std::nullopt, {1, 2, 3, 4, 5, 6, 7});
  window.erase(window.begin() + 4);
  t.writeFile("LOTTO.DAT", datafileOf(window));
  // The store saved both files together, so a difference in the datafile counts as an edit, not as
  // a list to merge. The 38 records left stand for the 39 newest draws and the 61 older ones
  // follow them: 38 + 61 = 99.
  const std::vector<Draw> after = list();
  ASSERT_EQ(after.size(), 99U);
  expectSameNumbers(std::vector<Draw>(after.begin(), after.begin() + 38), window);
  EXPECT_EQ(after.front().date, draws.front().date) << "a draw left as it was keeps its date";
  EXPECT_EQ(after.front().multiplier, 3) << "and its multiplier";
  EXPECT_EQ(std::vector<Draw>(after.begin() + 38, after.end()), std::vector<Draw>(draws.begin() + 39, draws.end()));
}

TEST_F(DrawStoreTest, AChangeCutShortBeforeTheDatafileIsFinishedAtTheNextReading) {
  const std::vector<Draw> draws = madeDraws(60);
  store(std::vector<Draw>(draws.begin() + 1, draws.end()));
  const std::optional<std::string> before = t.readFile("LOTTO.DAT");
  {
    GameDrawsChange change(t.console.files(), kLotto);
    // The datafile's rename fails after the history is saved. The history then starts at draw 0
    // while the datafile still holds draws 1 to 39; taken for an edit on the screens, that would
    // delete draw 0.
    t.console.files().faults().rename = 1;
    EXPECT_THROW(change.save(draws), Failure);
  }
  EXPECT_EQ(t.readFile("LOTTO.DAT"), before) << "the datafile's save failed";
  EXPECT_EQ(list(), draws) << "the history holds the change, not a datafile changed by the screens";
  EXPECT_EQ(t.readFile("LOTTO.DAT"), datafileOf(newest(draws, 39)));
}

TEST_F(DrawStoreTest, ADatafileRemovedByHandIsWrittenAnew) {
  const std::vector<Draw> draws = madeDraws(60);
  store(draws);
  // A missing datafile must not be read as an emptied one, which would delete the newest draws
  // from the history.
  std::filesystem::remove("LOTTO.DAT");
  EXPECT_EQ(list(), draws);
  EXPECT_EQ(t.readFile("LOTTO.DAT"), datafileOf(newest(draws, 39)));
}

TEST_F(DrawStoreTest, DeletingTheDatabaseOnTheScreensDeletesTheGamesDraws) {
  store(madeDraws(60));
  t.state().game = lottoGame("LOTTO", 6, 49, 1);
  // Both files have to go: a history left behind would bring the draws back at the next reading
  // and write the datafile anew.
  removeGameDraws(t.console.files(), t.state().game);
  EXPECT_FALSE(std::filesystem::exists("LOTTO.DAT"));
  EXPECT_FALSE(std::filesystem::exists("LOTTO.history"));
  EXPECT_TRUE(list().empty());
}

TEST_F(DrawStoreTest, ADatafileOfAnotherShapeIsRefusedAndLeftAlone) {
  // Two records of 6 numbers, so the marker is value 7 where 6/49+1 has it at value 8. The refusal
  // must come before anything is written.
  const std::string other = valueLines({1, 2, 3, 4, 5, 6, 99, 7, 8, 9, 10, 11, 12, 99});
  t.writeFile("LOTTO.DAT", other);
  try {
    list();
    ADD_FAILURE() << "read as draws of 6/49+1";
  } catch (const GameTextError& error) {
    EXPECT_EQ(std::string(error.what()),
              "LOTTO.DAT: not a datafile of LOTTO:6/49+1 (the end marker 99 after every 7 numbers): value 7 is 99; "
              "it holds draws of 6 numbers, bonus numbers included");
  }
  EXPECT_EQ(t.readFile("LOTTO.DAT"), other);
  EXPECT_FALSE(std::filesystem::exists("LOTTO.history"));
}

TEST_F(DrawStoreTest, RecordsThatAreNoDrawsAreLeftOutAndSaid) {
  // A record cut short by the browser's fill, and one with a number twice.
  t.writeFile("LOTTO.DAT", valueLines({1, 2, 3, 4, 5, 6, 7, 99, 8, 8, 9, 10, 11, 12, 13, 99, 1, 2, 3, 4, 5, 6, 7, 0}));
  // Unlike a datafile of another shape, a bad record does not stop the reading. The second record
  // has its marker in place but repeats 8; the third has 0 where 99 belongs.
  const GameDraws read = readGameDraws(t.console.files(), kLotto);
  ASSERT_EQ(read.draws.size(), 1U);
  EXPECT_EQ(read.leftOut, (std::vector<std::string>{
                              "record 2 of LOTTO.DAT (8,8,9,10,11,12,13) is left out: 8 comes twice in the numbers",
                              "record 3 of LOTTO.DAT (1,2,3,4,5,6,7) is left out: the record was cut short"}));
}

TEST_F(DrawStoreTest, AGameTheScreensCannotPlayKeepsItsHistoryAlone) {
  const GameModel euro = parseGameOption("EURO:5/50+2/12");
  GameDrawsChange change(t.console.files(), euro);
  change.save({*drawOfNumbers(euro, std::nullopt, {1, 2, 3, 4, 5, 6, 7})});
  // The list can be read while the change is still open.
  EXPECT_EQ(readGameDraws(t.console.files(), euro).draws.size(), 1U);
  EXPECT_FALSE(windowFileName(euro));
  EXPECT_FALSE(std::filesystem::exists("EURO.DAT"));
}

}  // namespace
}  // namespace orvello
