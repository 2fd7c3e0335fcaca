// Keys in the real terminal that must do nothing: Alt with a letter, any
// key while the terminal is too small to show the screen, and keys typed
// during a run once it has ended.

#include "e2e/e2e_process.h"
#include "e2e/e2e_support.h"

namespace orvello::e2e {
namespace {

using namespace std::chrono_literals;

class KeysE2e : public E2eTest {
 protected:
  // At the main menu, with a 6/49 game.
  void startAtTheMainMenu() {
    write("SETUP", "LOTTO, 6  49  0  0 \r\n");
    start(isolatedDevices(directory));
    ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
    pid = findDescendant(session->panePid(), "orvello");
    ASSERT_GT(pid, 0);
    input = std::make_unique<PaneInput>(*session);
    ASSERT_TRUE(input->open());
  }

  // The keys typed have been read and have done nothing: a moment later
  // the screen is as it was and the program still runs.
  void expectNothingDone(const std::vector<std::string>& before) {
    ASSERT_TRUE(input->allRead()) << screenText();
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(processEnded(pid)) << "the program ended";
    EXPECT_EQ(session->rows(), before) << screenText();
  }

  int pid = -1;
  std::unique_ptr<PaneInput> input;
};

TEST_F(KeysE2e, AltAndALetterAtTheMainMenuIsNoChoice) {
  ASSERT_NO_FATAL_FAILURE(startAtTheMainMenu());
  const auto menu = session->rows();
  for (const char* key : {"M-x", "M-X", "M-c", "M-b", "M-a"}) {
    SCOPED_TRACE(key);
    session->send({key});
    ASSERT_NO_FATAL_FAILURE(expectNothingDone(menu));
  }
  session->type("x");
  EXPECT_EQ(exitStatus(), 0);
}

// In a line input an Alt key rings the bell and leaves the line alone
// (Esc alone would erase it).
TEST_F(KeysE2e, AltAndALetterInALineInputLeavesTheLine) {
  ASSERT_NO_FATAL_FAILURE(startAtTheMainMenu());
  session->type("a");
  ASSERT_TRUE(session->waitFor("Select Another Game? (Y/N)")) << screenText();
  session->send({"Enter"});
  ASSERT_TRUE(session->waitFor("How Many Plays Do You Fancy ?")) << screenText();
  session->type("12");
  ASSERT_TRUE(session->waitFor("Fancy ? 12")) << screenText();
  session->send({"M-a"});
  session->type("3");
  ASSERT_TRUE(session->waitFor("Fancy ? 123")) << screenText();
  ASSERT_TRUE(input->allRead());
  EXPECT_EQ(screenText().find("Fancy ? A"), std::string::npos) << screenText();
  // Esc alone, the delay after it passed, does erase the line.
  session->send({"Escape"});
  ASSERT_TRUE(input->allRead());
  std::this_thread::sleep_for(100ms);
  session->type("7");
  ASSERT_TRUE(session->waitFor("Fancy ? 7  ")) << screenText();
}

// On the screens Ctrl+C keeps its meaning: no choice at a menu, the end of
// the program in a line input (only the notice takes it to leave at once).
TEST_F(KeysE2e, CtrlCAtTheScreensIsNoChoiceAtAMenuAndEndsALineInput) {
  ASSERT_NO_FATAL_FAILURE(startAtTheMainMenu());
  session->send({"C-c"});
  ASSERT_NO_FATAL_FAILURE(expectNothingDone(session->rows()));
  session->type("a");
  ASSERT_TRUE(session->waitFor("Select Another Game? (Y/N)")) << screenText();
  session->send({"Enter"});
  ASSERT_TRUE(session->waitFor("How Many Plays Do You Fancy ?")) << screenText();
  session->type("12");
  session->send({"C-c"});
  EXPECT_EQ(exitStatus(), 0);
  EXPECT_TRUE(session->waitFor("Fancy ? 12*Break*")) << screenText();
}

// "B" then "CX" typed in one go while the balls of a one-play run are
// drawn: "B" goes on from the pause after the play, "C" is taken by the
// check for Esc, and "X" goes with the run instead of quitting at the menu.
TEST_F(KeysE2e, KeysTypedDuringARunAreDroppedWhenItEnds) {
  ASSERT_NO_FATAL_FAILURE(startAtTheMainMenu());
  ASSERT_NO_FATAL_FAILURE(walkToOutputControl(1));
  session->type("a");
  ASSERT_TRUE(session->waitFor("0 PLAYS LEFT")) << screenText();
  session->send({"B", "C", "X"});
  ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
  ASSERT_NO_FATAL_FAILURE(expectNothingDone(session->rows()));
  EXPECT_NE(screenText().find("MAIN MENU"), std::string::npos) << screenText();
  session->type("x");
  EXPECT_EQ(exitStatus(), 0);
}

// Below 80x25 the screen cannot be seen: keys are discarded (with the
// bell), and the screen comes back whole.
TEST_F(KeysE2e, KeysWhileTheTerminalIsTooSmallDoNothing) {
  ASSERT_NO_FATAL_FAILURE(startAtTheMainMenu());
  const auto menu = session->rows();
  const auto menuCells = session->cells();
  session->resize(70, 20);
  ASSERT_TRUE(session->waitFor("Please make the window at least 80 x 25.")) << screenText();
  const auto notice = session->rows();
  for (const char* key : {"b", "c", "a", "Enter", "x"}) {
    session->send({key});
    ASSERT_NO_FATAL_FAILURE(expectNothingDone(notice)) << key;
  }
  session->resize(80, 25);
  ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
  ASSERT_NO_FATAL_FAILURE(expectTheSame(menu, menuCells));
  // The keys work again.
  session->type("x");
  EXPECT_EQ(exitStatus(), 0);
}

}  // namespace
}  // namespace orvello::e2e
