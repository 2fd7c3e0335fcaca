/*
 * Tests the questions that come before generation: how many plays are wanted, and whether the
 * picks go to the screen or the printer. Most tests script the keys, run askPlays or
 * chooseOutputMode, and read the answer from the program state and the look of the screen cells.
 * The last test runs generateNumbers, chooseMethod and chooseOutputMode on one program, because
 * each step relies on what the earlier ones left in the state.
 */
#include "screens/plays_and_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/generate.h"
#include "picks/picks_support.h"

namespace orvello::testing {
namespace {

const std::string kOoops = "OOOPS!  Let's Try That One Again!";
// With its outer blanks this is 31 characters, so a question printed from column 23 puts the first
// character of the answer in column 54.
const std::string kQuestion = " How Many Plays Do You Fancy ? ";

// The 7 typed after each bad answer ends the question, and a single bell shows that there was one
// refusal. The limit applies to the value before rounding: 200.5 rounded half to even would be 200
// and would pass.
TEST(AskPlays, RefusesAnswersOutsideOneTo200) {
  for (const char* answer : {"0", "-5", "201", "200.5", "", "1E+39"}) {
    TestProgram t;
    t.type(answer).enter().type("7").enter();
    askPlays(t.program);
    EXPECT_EQ(t.state().run.playsWanted, 7) << answer;
    EXPECT_EQ(t.terminal.bells, 1) << answer;
    // The message is still on screen after the good answer, so accepting an answer does not erase
    // it.
    EXPECT_EQ(t.rowText(19, 21, 20 + static_cast<int>(kOoops.size())), kOoops) << t.screenText();
    EXPECT_EQ(t.cell(19, 21).foreground, 3);
    EXPECT_EQ(t.rowText(17, 23, 54), kQuestion + "7") << "asked again at the same place";
  }
}

// The number of plays is a float and keeps its fraction, as 2.5 shows. Blanks inside an answer are
// skipped, so " 1 2" is read as 12.
TEST(AskPlays, AcceptsOneTo200AsTyped) {
  struct Case {
    const char* answer;
    float plays;
  };
  for (const Case& c : std::vector<Case>{{"1", 1}, {"200", 200}, {"2.5", 2.5F}, {" 1 2", 12}}) {
    TestProgram t;
    t.type(c.answer).enter();
    askPlays(t.program);
    EXPECT_EQ(t.state().run.playsWanted, c.plays) << c.answer;
    EXPECT_EQ(t.terminal.bells, 0) << c.answer;
  }
}

TEST(AskPlays, AsksInPlaceOfTheGameQuestion) {
  TestProgram t;
  // The old question fills columns 26 to 53. The new one starts at column 23 and also reaches 53,
  // so it covers the old text completely.
  t.console.placeCursor({.row = 17, .column = 26});
  t.console.setColours(15, 4);
  t.console.printText(" Select Another Game? (Y/N) ", true);
  t.console.setColours(12, 1);
  // There is no Enter, so the script ends with the input line still open and its colours and
  // cursor can be examined.
  t.type("5");
  EXPECT_FALSE(untilScriptEnds([&] { askPlays(t.program); return true; }));

  EXPECT_EQ(t.rowText(17, 1, 80), std::string(22, ' ') + kQuestion + "5" + std::string(26, ' '));
  EXPECT_EQ(t.cell(17, 55).background, 1);
  EXPECT_EQ(t.cell(17, 23).foreground, 15);
  EXPECT_EQ(t.cell(17, 23).background, 4);
  EXPECT_EQ(t.cell(17, 54).background, 4) << "the answer's echo";
  const CursorShape& shape = t.console.screen().cursorShape();
  EXPECT_EQ(shape.startLine, 7);
  EXPECT_EQ(shape.stopLine, 6);
}

TEST(OutputControl, ShowsTheMenuUnderTheHeader) {
  TestProgram t;
  t.state().game = lottoGame("LOTTO", 6, 49);
  // The label must be set before the screen is drawn, because the header in row 1 shows it.
  t.state().methodLabel = "HOT NUMBER PICKS";
  EXPECT_FALSE(untilScriptEnds([&] { return chooseOutputMode(t.program); }));

  EXPECT_EQ(t.rowText(1, 17, 32), "HOT NUMBER PICKS");
  struct Text {
    int row;
    std::string text;
    int foreground;
  };
  for (const Text& line : std::vector<Text>{
           {5, std::string(26, ' ') + "OUTPUT CONTROL", 14},
           {8, "   (A)   Keyboard Control Only - No Printing", 15},
           {11, "   (B)   Printer Output Only - Fast Dump", 15},
           {14, "   (C)   Printer and Keyboard Control- Manual Control with Print", 15},
           {17, "   (R)   Return to Main Menu", 15},
           {20, "   CHOOSE ONE OPTION...." + std::string(42, ' '), 10}}) {
    EXPECT_EQ(t.rowText(line.row, 7, 6 + static_cast<int>(line.text.size())), line.text) << t.screenText();
    // The colour is sampled at the first visible character. The title has 26 leading blanks, which
    // gives column 33; an option has three, which gives column 10.
    const int firstLetter = 7 + static_cast<int>(line.text.find_first_not_of(' '));
    EXPECT_EQ(t.cell(line.row, firstLetter).foreground, line.foreground) << line.row;
    EXPECT_EQ(t.cell(line.row, firstLetter).background, 4) << line.row;
  }
  // The prompt is 24 characters and 42 blanks from column 7, so its bar ends at column 72.
  EXPECT_EQ(t.cell(20, 72).background, 4);
  EXPECT_EQ(t.cell(20, 73).background, 1);
}

TEST(OutputControl, KeysChooseTheOutputMode) {
  struct Case {
    const char* key;
    Next next;
    OutputMode mode;
  };
  for (const Case& c : std::vector<Case>{{"A", Next::RunGeneration, OutputMode::KeyboardOnly},
                                         {"B", Next::RunGeneration, OutputMode::PrinterFastDump},
                                         {"C", Next::RunGeneration, OutputMode::PrinterManual},
                                         {"R", Next::MainMenu, OutputMode::None}}) {
    TestProgram t;
    t.state().game = lottoGame("LOTTO", 6, 49);
    // The lower-case letters and Enter must be passed over; a taken "a" would select KeyboardOnly
    // in the other cases too.
    t.type("abcr\r").type(c.key);
    EXPECT_EQ(chooseOutputMode(t.program), c.next) << c.key;
    EXPECT_EQ(t.state().outputMode, c.mode) << c.key;
  }
  // Printing and pausing are independent: the fast dump prints without stopping, keyboard control
  // stops without printing, and manual printing does both.
  EXPECT_TRUE(printsListing(OutputMode::PrinterFastDump));
  EXPECT_FALSE(pausesAfterPlay(OutputMode::PrinterFastDump));
  EXPECT_TRUE(printsListing(OutputMode::PrinterManual));
  EXPECT_TRUE(pausesAfterPlay(OutputMode::PrinterManual));
  EXPECT_FALSE(printsListing(OutputMode::KeyboardOnly));
  EXPECT_TRUE(pausesAfterPlay(OutputMode::KeyboardOnly));
}

// Only the seconds of 9:41:56 go into the seed, so a second source seeded with 56 must give the
// same sequence. Comparing five numbers makes a chance match unlikely.
TEST(OutputControl, SeedsTheGeneratorFromTheSeconds) {
  TestProgram t;
  t.state().game = lottoGame("LOTTO", 6, 49);
  t.clock.setTimeOfDay({9, 41, 56});
  t.type("A");
  chooseOutputMode(t.program);
  RandomSource expected;
  expected.seed(56);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t.state().random.next(), expected.next());
}

TEST(GenerateNumbers, AGameWithoutDatafileGoesStraightToOutputControl) {
  TestProgram t;
  t.state().game = lottoGame("LOTTO", 6, 49);
  // These keys are used up by generateNumbers, so chooseMethod has to return without waiting for
  // one.
  t.type("N").type("25").enter();
  EXPECT_EQ(generateNumbers(t.program), Next::ChooseMethod);
  EXPECT_EQ(t.state().run.playsWanted, 25);

  EXPECT_EQ(chooseMethod(t.program), Next::OutputControl);
  EXPECT_EQ(t.state().method, PickMethod::MonteCarlo);
  EXPECT_EQ(t.rowText(5, 26, 54).find("HOW DO YOU"), std::string::npos) << "no method screen";

  EXPECT_FALSE(untilScriptEnds([&] { return chooseOutputMode(t.program); }));
  EXPECT_EQ(t.rowText(5, 33, 46), "OUTPUT CONTROL");
  EXPECT_EQ(t.rowText(1, 17, 34), "MONTE CARLO METHOD");
}

}  // namespace
}  // namespace orvello::testing
