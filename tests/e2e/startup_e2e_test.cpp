#include "e2e/e2e_support.h"

namespace orvello::e2e {
namespace {

// tmux-256color: the sixteen colours appear as 0-15 (ANSI order).
constexpr int kBlue = 4;
constexpr int kRed = 1;
constexpr int kYellow = 11;
constexpr int kBrightWhite = 15;
constexpr int kLightGreen = 10;
constexpr int kBlack = 0;

TEST_F(E2eTest, TitleThenMainMenuThenQuit) {
  start();
  // 40 columns: every cell is two terminal columns wide, letters in their
  // full-width forms, so the mark "TM" of column 30 starts at column 59.
  ASSERT_TRUE(session->waitFor("\uFF2F")) << screenText();
  const auto titleRows = session->rows();
  ASSERT_GE(titleRows.size(), 13u);
  EXPECT_EQ(titleRows[12].find("\uFF34\uFF2D"), 58u) << screenText();
  EXPECT_EQ(titleRows[2].find("\uFF2F"), 4u) << screenText();  // the logo starts in column 2
  EXPECT_EQ(session->cells()[0][0].background, kBlue);

  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  const auto rows = session->rows();
  EXPECT_EQ(rows[4].substr(34, 9), "MAIN MENU");
  EXPECT_EQ(rows[7].substr(19, 26), "   (A)   Generate Numbers ");
  EXPECT_EQ(rows[10].substr(19, 28), "   (B)   Update Databases   ");
  EXPECT_EQ(rows[13].substr(19, 29), "   (C)   Change Default Drive");
  EXPECT_EQ(rows[19].substr(19, 13), "   (X)   Quit");
  EXPECT_EQ(rows[21].substr(19, 24), "   CHOOSE ONE OPTION....");
  const auto cells = session->cells();
  EXPECT_EQ(cells[4][34].foreground, kYellow);
  EXPECT_EQ(cells[4][34].background, kRed);
  EXPECT_EQ(cells[7][23].foreground, kBrightWhite);
  EXPECT_EQ(cells[21][23].foreground, kLightGreen);
  EXPECT_EQ(cells[21][58].background, kRed);
  EXPECT_EQ(cells[2][21].background, kBlack);   // the shadow's top edge
  EXPECT_EQ(cells[21][60].background, kBlack);  // its right edge
  EXPECT_EQ(cells[22][60].background, kBlue);   // ending a row above the bottom
  EXPECT_EQ(cells[0][0].background, kBlue);

  session->type("x");  // Caps Lock is forced on: this is "X"
  ASSERT_EQ(exitStatus(), 0) << screenText();
  const std::string mode = read(".stty").value_or("");
  EXPECT_NE(mode.find(" echo "), std::string::npos) << mode;
  EXPECT_NE(mode.find(" icanon "), std::string::npos) << mode;
  EXPECT_NE(mode.find(" icrnl "), std::string::npos) << mode;
  // The main menu stays on the screen after the program has ended.
  EXPECT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
  EXPECT_EQ(session->tmux("display-message -p -t 0 '#{cursor_flag}'").substr(0, 1), "1");
}

TEST_F(E2eTest, StandardInputNotATerminal) {
  const std::string output = shell("'" ORVELLO_BINARY "' < /dev/null 2>&1; echo status=$?");
  EXPECT_NE(output.find("status=1"), std::string::npos) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
}

}  // namespace
}  // namespace orvello::e2e
