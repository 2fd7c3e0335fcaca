// The screen on terminals of other sizes than its own, and after a stop.

#include <set>
#include <sstream>

#include "e2e/e2e_process.h"
#include "e2e/e2e_support.h"

namespace orvello::e2e {
namespace {

constexpr int kBlue = 4;

class TerminalE2e : public E2eTest {
 protected:
  std::string cursorFlag() { return session->tmux("display-message -p -t 0 '#{cursor_flag}'").substr(0, 1); }
  std::string alternateScreen() { return session->tmux("display-message -p -t 0 '#{alternate_on}'").substr(0, 1); }
  // Waits (up to a generous limit) until the pane has left the alternate
  // screen.
  bool waitForNormalScreen() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (alternateScreen() != "0") {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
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
  EXPECT_EQ(notice[7].find("Please make the window at least 80 x 25."), 15u) << screenText();
  EXPECT_EQ(notice[8].find("(It is now 70 x 20.)"), 25u) << screenText();
  EXPECT_EQ(cursorFlag(), "0");

  session->resize(100, 30);
  ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
  expectTheSame(menu, menuCells);
  session->type("x");
  EXPECT_EQ(exitStatus(), 0);
}

// Where many terminals open, 80x24, and tmux keeps its size whatever it is
// asked: the notice says how to get a larger terminal and how to leave, and
// Ctrl+C leaves, the shell's screen and modes back.
TEST_F(TerminalE2e, At80x24TheNoticeSaysHowToLeaveAndCtrlCLeaves) {
  auto environment = isolatedDevices(directory);
  environment["PS1"] = "$ ";
  session = std::make_unique<TmuxSession>(directory, "bash --norc --noprofile -i", 80, 24, environment);
  ASSERT_TRUE(session->waitFor("$")) << screenText();
  session->type(std::string("'") + ORVELLO_BINARY + "'");
  session->send({"Enter"});
  ASSERT_TRUE(session->waitFor("Ctrl+C leaves orvello.")) << screenText();
  const auto notice = session->rows();
  ASSERT_EQ(notice.size(), 24u);
  const auto centred = [](const std::string& line) {
    const std::size_t left = (80 - line.size()) / 2;
    return std::string(left, ' ') + line + std::string(80 - left - line.size(), ' ');
  };
  EXPECT_EQ(notice[9], centred("Please make the window at least 80 x 25.")) << screenText();
  EXPECT_EQ(notice[10], centred("(It is now 80 x 24.)")) << screenText();
  EXPECT_EQ(notice[11], centred("")) << screenText();
  EXPECT_EQ(notice[12], centred("orvello goes on as soon as it fits;")) << screenText();
  EXPECT_EQ(notice[13], centred("Ctrl+C leaves orvello.")) << screenText();
  EXPECT_EQ(alternateScreen(), "1");

  session->send({"C-c"});
  // Typed once the shell has its screen back, not to the program.
  ASSERT_TRUE(waitForNormalScreen()) << screenText();
  session->type("echo status=$?; stty -a; echo 'end of'' modes'");
  session->send({"Enter"});
  ASSERT_TRUE(session->waitFor("status=130")) << screenText();
  ASSERT_TRUE(session->waitFor("end of modes")) << screenText();
  EXPECT_EQ(screenText().find("Please make the window"), std::string::npos) << screenText();
  EXPECT_EQ(alternateScreen(), "0");
  EXPECT_EQ(cursorFlag(), "1");
  std::set<std::string> words;
  std::istringstream shown(screenText());
  for (std::string word; shown >> word;) words.insert(word);
  for (const char* flag : {"echo", "icanon", "isig", "icrnl"}) {
    EXPECT_TRUE(words.contains(flag)) << flag << " missing\n" << screenText();
  }
}

// Made 80x25 while the notice is up, the terminal shows the screens.
TEST_F(TerminalE2e, At80x24TheScreensComeOnceTheTerminalIsTaller) {
  start(isolatedDevices(directory), 80, 24);
  ASSERT_TRUE(session->waitFor("(It is now 80 x 24.)")) << screenText();
  session->resize(80, 25);
  ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
  EXPECT_EQ(session->rows()[4].substr(34, 9), "MAIN MENU") << screenText();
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

// The tmux server's socket, in a folder of its own, goes with the session:
// a run of the tests leaves none in the temporary directory.
TEST_F(TerminalE2e, ASessionLeavesNoSocketBehind) {
  start(isolatedDevices(directory));
  ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
  std::string path = session->tmux("display-message -p '#{socket_path}'");
  while (!path.empty() && path.back() == '\n') path.pop_back();
  const std::filesystem::path socket = path;
  ASSERT_TRUE(std::filesystem::is_socket(socket)) << path;
  EXPECT_NE(socket.parent_path(), std::filesystem::temp_directory_path()) << path;
  session.reset();
  EXPECT_FALSE(std::filesystem::exists(socket)) << path;
  EXPECT_FALSE(std::filesystem::exists(socket.parent_path())) << path;
}

}  // namespace
}  // namespace orvello::e2e
