#include "e2e/e2e_support.h"

namespace orvello::e2e {
namespace {

std::string lines(std::initializer_list<int> values) {
  std::string text;
  for (int value : values) text += " " + std::to_string(value) + " \r\n";
  return text;
}

TEST_F(E2eTest, GenerateWithoutSetupPlaysTheThreeDigitGame) {
  start();
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  session->type("a");
  ASSERT_TRUE(session->waitFor("CHOOSE GAME")) << screenText();
  session->type("b");
  ASSERT_TRUE(session->waitFor("How Many Plays Do You Fancy")) << screenText();
  session->type("3");
  session->send({"Enter"});
  // No datafile: straight to OUTPUT CONTROL as a Monte Carlo run.
  ASSERT_TRUE(session->waitFor("OUTPUT CONTROL")) << screenText();
  EXPECT_TRUE(session->waitFor("MONTE CARLO METHOD")) << screenText();
  session->type("a");
  for (const char* left : {"  2 PLAYS LEFT", "  1 PLAY  LEFT", "  0 PLAYS LEFT"}) {
    ASSERT_TRUE(session->waitFor(left)) << screenText();
    ASSERT_TRUE(session->waitFor("PRESS ANY KEY TO CONTINUE")) << screenText();
    const auto rows = session->rows();
    EXPECT_EQ(rows[7].substr(51, 6), " **** ") << screenText();
    EXPECT_EQ(rows[8].substr(51, 1), "*");
    EXPECT_EQ(rows[24].substr(47, 19), "Press ESCape to End");
    session->send({"Space"});
  }
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  EXPECT_EQ(read("SETUP"), "3-DIGIT, 3  10  1  0 \r\n");
  session->type("x");
  EXPECT_EQ(exitStatus(), 0);
}

TEST_F(E2eTest, ANewLottoGameGetsThreeDrawsBrowsedAndEdited) {
  start();
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  session->type("b");
  ASSERT_TRUE(session->waitFor("CHOOSE GAME")) << screenText();
  session->type("a");
  ASSERT_TRUE(session->waitFor("ENTER THE NAME FOR THIS GAME")) << screenText();
  for (const char* answer : {"pick3", "3", "30", ""}) {
    session->type(answer);
    session->send({"Enter"});
  }
  ASSERT_TRUE(session->waitFor("DATABASES")) << screenText();
  EXPECT_EQ(read("SETUP"), "PICK3, 3  30  0  0 \r\n");

  session->type("a");
  for (const auto& draw : {std::vector<const char*>{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}}) {
    ASSERT_TRUE(session->waitFor("DATABASE UPDATE")) << screenText();
    for (const char* number : draw) {
      ASSERT_TRUE(session->waitFor("INPUT ONE GAMES WINNING NUMBERS...")) << screenText();
      session->type(number);
      session->send({"Enter"});
    }
    ASSERT_TRUE(session->waitFor("IS THE ABOVE CORRECT? (Y/N)")) << screenText();
    session->type("y");
    ASSERT_TRUE(session->waitFor("INPUT ANOTHER? (Y/N)")) << screenText();
    session->type(std::string(draw[0]) == "7" ? "n" : "y");
  }
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  EXPECT_EQ(read("PICK3.DAT"), lines({7, 8, 9, 99, 4, 5, 6, 99, 1, 2, 3, 99}));

  // The browser shows the newest draw first; record 2 edited, record 3 deleted.
  session->type("b");
  ASSERT_TRUE(session->waitFor("Select Another Game? (Y/N)")) << screenText();
  session->type("n");
  ASSERT_TRUE(session->waitFor("DATABASES")) << screenText();
  session->type("c");
  ASSERT_TRUE(session->waitFor("NUMBER OF RECORDS:  3")) << screenText();
  EXPECT_TRUE(session->waitFor(" 1)    7")) << screenText();
  session->send({"NPage"});
  ASSERT_TRUE(session->waitFor(" 1)    4")) << screenText();
  session->type("y");
  ASSERT_TRUE(session->waitFor("NEW INPUT")) << screenText();
  for (const char* answer : {"", "11", ""}) {
    session->type(answer);
    session->send({"Enter"});
  }
  ASSERT_TRUE(session->waitFor(" 2)   11")) << screenText();
  session->send({"End"});
  ASSERT_TRUE(session->waitFor(" 1)    1")) << screenText();
  session->type("d");
  ASSERT_TRUE(session->waitFor("RECORD #:     2")) << screenText();
  session->send({"Escape"});
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  EXPECT_EQ(read("PICK3.DAT"), lines({7, 8, 9, 99, 4, 11, 6, 99}));
  session->type("x");
  EXPECT_EQ(exitStatus(), 0);
}

}  // namespace
}  // namespace orvello::e2e
