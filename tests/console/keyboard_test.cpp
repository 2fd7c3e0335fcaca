#include <gtest/gtest.h>

#include "files/failure.h"
#include "support/harness.h"

namespace orvello {
namespace {

using testing::TestConsole;
using testing::untilScriptEnds;

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console.setColours(12, 1);
    console.clearScreen();
    console.placeCursor({.row = 5, .column = 1});
  }
  TestConsole t;
  ConsoleServices& console = t.console;
};

Key ch(char c) { return Key{static_cast<std::uint8_t>(c)}; }

TEST_F(KeyboardTest, PollKeyNeverWaitsAndGivesExtendedKeysWithTheirScanCodes) {
  EXPECT_EQ(console.pollKey(), std::nullopt);
  t.type(keys::kPgDn).type("a");
  EXPECT_EQ(console.pollKey(), keys::kPgDn);
  EXPECT_EQ(console.pollKey(), ch('a'));
  EXPECT_EQ(console.pollKey(), std::nullopt);
}

TEST_F(KeyboardTest, KeysTypedLaterAreNotThereYet) {
  t.later(std::chrono::milliseconds(100)).type("Z");
  EXPECT_EQ(console.pollKey(), std::nullopt);
  console.pause(std::chrono::milliseconds(100));
  EXPECT_EQ(console.pollKey(), ch('Z'));
}

// Keys the console holds and keys the terminal has sent, a lone Esc among
// them, are all dropped; a key typed afterwards is not.
TEST_F(KeyboardTest, DroppingTheWaitingKeysLeavesTheKeysTypedAfterwards) {
  t.type("ab").typeBytes("\x1b[6~");
  EXPECT_EQ(console.pollKey(), ch('a'));  // the rest taken from the terminal
  t.type("c").typeBytes("\x1b");           // still the terminal's
  t.later(std::chrono::milliseconds(100)).type("Z");
  console.dropWaitingKeys();
  EXPECT_EQ(console.pollKey(), std::nullopt);
  console.pause(std::chrono::milliseconds(100));
  EXPECT_EQ(console.pollKey(), ch('Z'));
  EXPECT_EQ(console.pollKey(), std::nullopt);
}

TEST_F(KeyboardTest, CapsLockGivesUpperCaseLetters) {
  console.setLockFlags(kCapsLock);
  t.type("aZ1");
  EXPECT_EQ(console.pollKey(), ch('A'));
  EXPECT_EQ(console.pollKey(), ch('Z'));
  EXPECT_EQ(console.pollKey(), ch('1'));
}

struct TextCase {
  const char* typed;
  const char* answer;
};

class TextAnswers : public KeyboardTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextAnswers, AreTakenApartAsOneItem) {
  t.type(GetParam().typed).enter();
  EXPECT_EQ(console.lineInputText("NAME"), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Line, TextAnswers,
                         ::testing::Values(TextCase{"  LOTTO  ", "LOTTO"},
                                           TextCase{"\"A,B\"", "A,B"},
                                           TextCase{"\" X \"  ", " X "},
                                           TextCase{"", ""}));

TEST_F(KeyboardTest, PromptQuestionMarkAndEchoStandInARow) {
  t.type("42").enter();
  EXPECT_EQ(console.lineInputNumber("HOW MANY"), 42.0F);
  EXPECT_EQ(t.rowText(5, 1, 14), "HOW MANY? 42  ");
  EXPECT_EQ(console.screen().row(), 6);
  EXPECT_EQ(console.screen().column(), 1);
}

TEST_F(KeyboardTest, RejectedAnswersSayRedoFromStartAndAskAgain) {
  t.type("A,B").enter().type("\"A,B\"").enter();
  EXPECT_EQ(console.lineInputText(""), "A,B");
  EXPECT_EQ(t.rowText(5, 1, 5), "? A,B");
  EXPECT_EQ(t.rowText(6, 1, 5), "     ");
  EXPECT_EQ(t.rowText(7, 1, 15), "Redo from start");
  EXPECT_EQ(t.rowText(8, 1, 7), "? \"A,B\"");
}

TEST_F(KeyboardTest, NumberAnswers) {
  struct Case {
    const char* typed;
    float value;
  };
  for (const Case c : {Case{"", 0}, Case{" 1 2 ", 12}, Case{"-3", -3}, Case{"2.5", 2.5F},
                       Case{"&H1F", 31}}) {
    t.type(c.typed).enter();
    EXPECT_EQ(console.lineInputNumber(""), c.value) << c.typed;
  }
  t.type("12AB").enter().type("7").enter();
  EXPECT_EQ(console.lineInputNumber(""), 7.0F);
  EXPECT_NE(t.screenText().find("Redo from start"), std::string::npos) << t.screenText();
}

TEST_F(KeyboardTest, ANumberBeyondSinglePrecisionIsAFailure) {
  t.type("1E+39").enter();
  EXPECT_THROW(console.lineInputNumber(""), Failure);
  t.type("1E+39").enter();
  EXPECT_THROW(console.lineInputTextValue(""), Failure);
}

// A text answer taken as a number never asks again for what follows the
// number; only a comma outside quotes makes the text input itself ask.
TEST_F(KeyboardTest, TextAnswersTakenAsNumbers) {
  struct Case {
    const char* typed;
    float value;
  };
  for (const Case c : {Case{"12abc", 12}, Case{"1.5.5", 1.5F}, Case{"$5", 0}, Case{"1/7", 1},
                       Case{"", 0}, Case{" 1 2 ", 12}, Case{"ABC", 0}, Case{"\"7,5\"", 7}}) {
    console.placeCursor({.row = 5, .column = 1});
    t.type(c.typed).enter();
    EXPECT_EQ(console.lineInputTextValue(""), c.value) << c.typed;
    EXPECT_EQ(console.screen().row(), 6) << c.typed;
  }
  EXPECT_EQ(t.screenText().find("Redo from start"), std::string::npos) << t.screenText();
  console.placeCursor({.row = 5, .column = 1});
  t.type("7,5").enter().type("7").enter();
  EXPECT_EQ(console.lineInputTextValue(""), 7.0F);
  EXPECT_EQ(t.rowText(7, 1, 15), "Redo from start");
}

// Tab stops are the screen's: columns 9, 17, 25 ..., wherever the answer
// begins.
TEST_F(KeyboardTest, TabGoesToTheNextScreenColumnOfEightPlusOne) {
  struct Case {
    int promptColumn;
    Keystrokes keys;
    int row, column;  // of the character typed after the tabs
  };
  const std::vector<Case> cases = {
      {1, "1" + keys::kTab, 5, 9},
      {1, keys::kTab + keys::kTab, 5, 17},
      {1, "12345" + keys::kTab, 5, 9},
      {1, "123456" + keys::kTab, 5, 17},  // from column 9 itself to the next
      {57, keys::kTab, 5, 65},
      {75, "12" + keys::kTab, 6, 1},  // on into the next row
  };
  for (const Case& c : cases) {
    console.clearScreen();
    console.placeCursor({.row = 5, .column = c.promptColumn});
    t.type(c.keys + "X").enter();
    console.lineInputText("");
    const int row = c.row;
    EXPECT_EQ(console.screenCharAt(row, c.column), 'X') << c.promptColumn << "\n" << t.screenText();
  }
}

TEST_F(KeyboardTest, EditingKeys) {
  struct Case {
    Keystrokes keys;
    const char* answer;
  };
  const std::vector<Case> cases = {
      {"ABC" + keys::kLeft + keys::kLeft + "X", "AXC"},                        // overwrite
      {"ABC" + keys::kHome + keys::kInsert + "XY", "XYABC"},                   // insert
      {"ABC" + keys::kHome + keys::kInsert + "X" + keys::kRight + "Y", "XAYC"}, // moving ends insert
      {"ABC" + keys::kBackspace, "AB"},
      {"ABC" + keys::kHome + keys::kDelete, "BC"},
      {"ABC" + keys::kEsc + "D", "D"},
      {"AB" + keys::kHome + keys::kEnd + "C", "ABC"},
      {"A" + keys::kTab + "B", "A     B"},  // to column 9: after "? " and "A", five blanks
      {"A" + keys::kUp + keys::function(1) + "B", "AB"},
  };
  for (const Case& c : cases) {
    t.type(c.keys).enter();
    EXPECT_EQ(console.lineInputText(""), c.answer);
  }
  EXPECT_EQ(t.terminal.bells, 1);  // Up has no editing meaning
}

TEST_F(KeyboardTest, EditsAreShownAndLeftoverCellsBlanked) {
  t.type("ABCD" + keys::kHome + keys::kDelete + keys::kDelete).enter();
  EXPECT_EQ(console.lineInputText(""), "CD");
  EXPECT_EQ(t.rowText(5, 1, 6), "? CD  ");
}

TEST_F(KeyboardTest, TheCursorIsShownWhileALineIsRead) {
  console.placeCursor({.visible = false});
  t.type("A");
  EXPECT_FALSE(untilScriptEnds([&] { return console.lineInputText(""); }));
  EXPECT_TRUE(t.terminal.cursorShown);
  t.enter();
  console.lineInputText("");
  console.flush();
  EXPECT_FALSE(t.terminal.cursorShown);
}

TEST_F(KeyboardTest, AnAnswerFillingTheRowThenEnterMovesDownOnce) {
  console.placeCursor({.row = 5, .column = 1});
  t.type(std::string(78, 'N')).enter();
  console.lineInputText("");
  EXPECT_EQ(console.screen().row(), 6);
}

TEST_F(KeyboardTest, CtrlCWritesBreakAndEndsTheProgram) {
  t.type("AB\x03");
  try {
    console.lineInputText("");
    FAIL() << "the line input went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(t.rowText(5, 1, 11), "? AB*Break*");
}

}  // namespace
}  // namespace orvello
