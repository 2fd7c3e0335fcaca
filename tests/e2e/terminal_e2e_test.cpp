// The screen on terminals of other sizes than its own, and after a stop.

#include "e2e/e2e_process.h"
#include "e2e/e2e_support.h"

namespace orvello::e2e {
namespace {

constexpr int kBlue = 4;

class TerminalE2e : public E2eTest {
 protected:
  std::string cursorFlag() { return session->tmux("display-message -p -t 0 '#{cursor_flag}'").substr(0, 1); }
};

// 100x30: the screen ten columns in and two rows down, the border colour
// all round it; smaller than 80x25, the notice; larger again, the screen.
TEST_F(TerminalE2e, ALargerTerminalCentresTheScreenInItsBorder) {
  start(isolatedDevices(directory), 100, 30);
  ASSERT_TRUE(session->waitFor("\uFF34\uFF2D")) << screenText();
  const auto title = session->rows();
  ASSERT_EQ(title.size(), 30u);
  EXPECT_EQ(title[14].find("\uFF34\uFF2D"), 68u) << screenText();
  EXPECT_EQ(session->cells()[29][99].background, kBlue);

  ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
  const auto menu = session->rows();
  const auto menuCells = session->cells();
  ASSERT_EQ(menu.size(), 30u);
  EXPECT_EQ(menu[6].substr(44, 9), "MAIN MENU") << screenText();
  EXPECT_EQ(menu[23].substr(29, 24), "   CHOOSE ONE OPTION....") << screenText();
  for (const auto& [row, column] : {std::pair{0, 0}, {1, 99}, {15, 9}, {15, 90}, {29, 50}}) {
    EXPECT_EQ(menuCells[row][column].background, kBlue) << row << "," << column;
  }
  EXPECT_EQ(cursorFlag(), "0");

  session->resize(70, 20);
  ASSERT_TRUE(session->waitFor("(It is now 70 x 20.)")) << screenText();
  const auto notice = session->rows();
  ASSERT_EQ(notice.size(), 20u);
  EXPECT_EQ(notice[9].find("Please make the terminal at least 80 x 25."), 14u) << screenText();
  EXPECT_EQ(notice[10].find("(It is now 70 x 20.)"), 25u) << screenText();
  EXPECT_EQ(cursorFlag(), "0");

  session->resize(100, 30);
  ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
  expectTheSame(menu, menuCells);
  session->type("x");
  EXPECT_EQ(exitStatus(), 0);
}

// Ctrl+Z gives the terminal back to the shell; fg brings the screen back
// whole, and the keys work again.
TEST_F(TerminalE2e, CtrlZStopsTheProgramAndFgBringsTheScreenBack) {
  auto environment = isolatedDevices(directory);
  environment["PS1"] = "$ ";
  session = std::make_unique<TmuxSession>(directory, "bash --norc --noprofile -i", 80, 25, environment);
  ASSERT_TRUE(session->waitFor("$")) << screenText();
  session->type(std::string("'") + ORVELLO_BINARY + "'");
  session->send({"Enter"});
  ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
  const auto menu = session->rows();
  const auto menuCells = session->cells();

  session->send({"C-z"});
  ASSERT_TRUE(session->waitFor("Stopped")) << screenText();
  EXPECT_EQ(screenText().find("MAIN MENU"), std::string::npos) << screenText();
  EXPECT_EQ(cursorFlag(), "1");

  session->type("fg");
  session->send({"Enter"});
  ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
  expectTheSame(menu, menuCells);
  EXPECT_EQ(cursorFlag(), "0");

  session->type("b");
  EXPECT_TRUE(session->waitFor("CHOOSE A GAME....")) << screenText();
}

}  // namespace
}  // namespace orvello::e2e
