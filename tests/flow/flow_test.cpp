#include <gtest/gtest.h>

#include "screens/flow.h"
#include "support/flow_runner.h"

namespace orvello {
namespace {

using testing::TestProgram;

TEST(Flow, AKeyTypedDuringTheTitleWaitsForTheMenu) {
  TestProgram t;
  t.type("X");
  EXPECT_EQ(runProgram(t.program), 0);
  EXPECT_EQ(t.rowText(5, 35, 43), "MAIN MENU");
  EXPECT_EQ(t.console.lockFlags(), 0);  // forced on at start, toggled back at the end
}

TEST(Flow, TheMenuIsShownAtEightyColumnsAfterTheTitle) {
  TestProgram t;
  t.console.setWidth(40);
  EXPECT_EQ(testing::runFrom(t, Next::MainMenu), Next::MainMenu);
  EXPECT_EQ(t.console.screen().width(), 80);
  EXPECT_EQ(t.rowText(22, 20, 43), "   CHOOSE ONE OPTION....");
}

}  // namespace
}  // namespace orvello

namespace orvello {
namespace {

using testing::TestProgram;
using testing::runFrom;
using testing::valueLines;

TEST(Flow, GenerateWithoutSetupChoosesAGameAndRunsToTheMainMenu) {
  TestProgram t;
  // The choose-game screen, "B", three plays; no datafile, so no method
  // screen; keyboard only; a key after each play.
  t.type("B").type("3").enter().type("A");
  t.later(std::chrono::seconds(1)).type(" ");
  t.later(std::chrono::seconds(1)).type(" ");
  t.later(std::chrono::seconds(1)).type(" ");
  EXPECT_EQ(runFrom(t, Next::GenerateNumbers), Next::MainMenu);
  EXPECT_EQ(t.readFile("SETUP"), "3-DIGIT, 3  10  1  0 \r\n");
  EXPECT_EQ(t.rowText(5, 35, 43), "MAIN MENU");
  EXPECT_EQ(t.speaker.tones.size(), 9u);
  EXPECT_EQ(t.speaker.tones[0].frequencyHz, 560);
  EXPECT_TRUE(t.printer.printed.empty());
}

// The run's check for Esc takes a key typed during a fast dump and drops
// it: it does not act at the main menu afterwards.
TEST(Flow, ALetterTypedDuringARunDoesNothingAfterwards) {
  for (const char* letter : {"X", "C", "B"}) {
    SCOPED_TRACE(letter);
    TestProgram t;
    t.writeFile("SETUP", "3-DIGIT, 3  10  1  0 \r\n");
    t.type("N").type("5").enter().type("B");
    t.later(std::chrono::milliseconds(100)).type(letter);
    EXPECT_EQ(runFrom(t, Next::GenerateNumbers), Next::MainMenu);
    EXPECT_EQ(t.speaker.tones.size(), 5u * 3) << "the run went on to its end";
    EXPECT_NE(t.printer.printed.find("GOOD LUCK!"), std::string::npos);
    EXPECT_EQ(t.rowText(5, 35, 43), "MAIN MENU");
  }
}

// Keys typed while the balls are drawn go with the run, however it ends:
// "CX" does not open the directory screen nor quit afterwards. A key typed
// once the main menu is back still acts ("B": the databases).
TEST(Flow, KeysTypedDuringARunAreDroppedWhenItEnds) {
  struct Case {
    const char* name;
    const char* plays;
    const char* output;  // A shows and pauses, B prints without pauses
    Keystrokes typed;
    std::size_t tones;  // three a play made
  };
  for (const Case& c : {
           Case{"shown and paused, the pause continued", "1", "A", "BCX", 3},
           Case{"a fast dump", "1", "B", "CX", 3},
           Case{"Esc at the pause", "5", "A", keys::kEsc + "CX", 3},
           Case{"Esc at the check after a play", "5", "B", keys::kEsc + "CX", 3},
       }) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    t.writeFile("SETUP", "3-DIGIT, 3  10  1  0 \r\n");
    t.type("N").type(c.plays).enter().type(c.output);
    t.later(std::chrono::milliseconds(10)).type(c.typed);
    t.later(std::chrono::seconds(30)).type("B");
    EXPECT_EQ(runFrom(t, Next::GenerateNumbers), Next::Databases) << t.screenText();
    EXPECT_TRUE(t.terminal.scriptEmpty());
    ASSERT_EQ(t.speaker.tones.size(), c.tones);
    // The keys came while the balls were still being drawn.
    EXPECT_LE(t.speaker.tones.front().startedAt, std::chrono::milliseconds(10));
    EXPECT_GT(t.speaker.tones.back().startedAt, std::chrono::milliseconds(10));
    EXPECT_NE(t.screenText().find("Select Another Game? (Y/N)"), std::string::npos) << t.screenText();
  }
}

TEST(Flow, DrawsTypedInAreBrowsedNewestFirstAndEdited) {
  TestProgram t;
  t.writeFile("SETUP", "PICK3, 3  30  0  0 \r\n");
  // Databases, keep the game, append: two draws.
  t.type("N").type("A");
  t.type("1").enter().type("2").enter().type("3").enter().type("Y").type("Y");
  t.type("4").enter().type("5").enter().type("6").enter().type("Y").type("N");
  EXPECT_EQ(runFrom(t, Next::Databases), Next::MainMenu);
  EXPECT_EQ(t.readFile("PICK3.DAT"), valueLines({4, 5, 6, 99, 1, 2, 3, 99}));

  // Browse: record 1 is the newest; edit its second number; Esc saves.
  t.type("N").type("C").type(keys::kPgDn).type(keys::kHome).type("Y");
  t.enter().type("7").enter().enter().type(keys::kEsc);
  EXPECT_EQ(runFrom(t, Next::Databases), Next::MainMenu);
  EXPECT_EQ(t.readFile("PICK3.DAT"), valueLines({4, 7, 6, 99, 1, 2, 3, 99}));
}

}  // namespace
}  // namespace orvello
