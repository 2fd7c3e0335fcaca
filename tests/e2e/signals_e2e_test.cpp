// Signals delivered to the real program at a menu, in a line input and
// during a run, and a terminal made too small in the middle of a run.

#include <signal.h>

#include <cctype>
#include <iostream>
#include <set>
#include <sstream>

#include "e2e/e2e_process.h"
#include "e2e/e2e_support.h"
#include "support/setups.h"

namespace orvello::e2e {
namespace {

using testing::kLottoSetup;

enum class Place { MainMenu, LineInput, GenerationRun };

struct Delivery {
  int signal;
  Place place;
};

std::string nameOf(const Delivery& delivery) {
  const char* signal = delivery.signal == SIGTERM ? "SIGTERM" : delivery.signal == SIGHUP ? "SIGHUP" : "SIGINT";
  const char* place = delivery.place == Place::MainMenu    ? "main_menu"
                      : delivery.place == Place::LineInput ? "line_input"
                                                           : "generation_run";
  return std::string(signal) + "_at_" + place;
}

void PrintTo(const Delivery& delivery, std::ostream* out) { *out << nameOf(delivery); }

class RunningProgram : public E2eTest {
 protected:
  // Starts the program and takes it to the place; its process id.
  int startAt(Place place) {
    write("SETUP", kLottoSetup);
    start(isolatedDevices(directory));
    EXPECT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
    if (place == Place::LineInput) {
      session->type("a");
      EXPECT_TRUE(session->waitFor("Select Another Game? (Y/N)")) << screenText();
      session->send({"Enter"});
      EXPECT_TRUE(session->waitFor("How Many Plays Do You Fancy ?")) << screenText();
      session->type("12");  // half an answer
      EXPECT_TRUE(session->waitFor("Fancy ? 12")) << screenText();
    } else if (place == Place::GenerationRun) {
      startRun();
    }
    return findDescendant(session->panePid(), "orvello");
  }

  // 200 plays, on the screen only, with a key typed ahead for each pause
  // and each check for Esc: the run goes on by itself. (A printed run would
  // stop at the printer's failure prompt where there is no print service.)
  void startRun() {
    walkToOutputControl(200);
    session->type("a" + std::string(400, ' '));
    EXPECT_TRUE(session->waitFor("198 PLAYS LEFT")) << screenText();
  }
};

class SignalE2eTest : public RunningProgram, public ::testing::WithParamInterface<Delivery> {};

TEST_P(SignalE2eTest, EndsTheProgramAndGivesTheTerminalBack) {
  const Delivery delivery = GetParam();
  const int pid = startAt(delivery.place);
  ASSERT_GT(pid, 0) << "no orvello process in the pane";

  const auto sent = std::chrono::steady_clock::now();
  ASSERT_EQ(kill(pid, delivery.signal), 0);
  const auto took = waitUntilEnded(pid, sent);
  ASSERT_TRUE(took.has_value()) << "still running after the signal";
  // A figure to read, not to judge: machines are shared and noisy.
  std::cout << "[ FIGURE   ] " << nameOf(delivery) << ": ended " << took->count() << " us after the signal\n";
  RecordProperty("ended_after_us", std::to_string(took->count()));

  EXPECT_EQ(exitStatus(), 128 + delivery.signal) << screenText();
  const std::string mode = read(".stty").value_or("");
  std::set<std::string> flags;
  std::istringstream words(mode);
  for (std::string word; words >> word;) flags.insert(word);
  for (const char* flag : {"echo", "icanon", "icrnl", "isig", "opost"}) {
    EXPECT_TRUE(flags.contains(flag)) << flag << " missing:\n" << mode;
  }
  EXPECT_FALSE(temporaryFileLeft(directory));
}

std::vector<Delivery> deliveries() {
  std::vector<Delivery> all;
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    for (Place place : {Place::MainMenu, Place::LineInput, Place::GenerationRun}) all.push_back({signal, place});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalE2eTest, ::testing::ValuesIn(deliveries()),
                         [](const auto& info) { return nameOf(info.param); });

// The screen without what changes from play to play: the plays left, the
// numbers in the balls and the pause prompt.
std::vector<std::string> steadyPart(std::vector<std::string> rows) {
  const std::string prompt = "PRESS ANY KEY TO CONTINUE";
  for (auto& row : rows) {
    for (char& c : row) {
      if (std::isdigit(static_cast<unsigned char>(c))) c = ' ';
    }
    if (auto at = row.find(prompt); at != std::string::npos) row.replace(at, prompt.size(), prompt.size(), ' ');
  }
  return rows;
}

TEST_F(RunningProgram, ATerminalMadeTooSmallAndBackLosesNothing) {
  startAt(Place::GenerationRun);
  const auto before = steadyPart(session->rows());
  ASSERT_EQ(before.size(), 25u) << screenText();

  session->resize(60, 20);
  ASSERT_TRUE(session->waitFor("Please make the window at least 80 x 25.")) << screenText();
  session->resize(80, 25);
  ASSERT_TRUE(session->waitFor("Press ESCape to End")) << screenText();
  // The next play has been drawn on the screen as it came back.
  ASSERT_TRUE(session->waitFor("PLAYS LEFT")) << screenText();
  const auto after = steadyPart(session->rows());
  ASSERT_EQ(after.size(), 25u) << screenText();
  for (std::size_t row = 0; row < after.size(); ++row) {
    EXPECT_EQ(after[row], before[row]) << "row " << row + 1 << "\n" << screenText();
  }
  EXPECT_TRUE(session->running());
}

}  // namespace
}  // namespace orvello::e2e
