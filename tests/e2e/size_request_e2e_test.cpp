// The terminal asked for 80x25 at the start, where it takes xterm's window
// operations, and given its size back at the end; what the program says
// when TERM will not do. The test plays the terminal on a pseudo-terminal
// of its own: it reads the request and answers it, or not.

#include "e2e/e2e_process.h"
#include "e2e/e2e_support.h"
#include "e2e/pseudo_terminal.h"

#include <regex>

namespace orvello::e2e {
namespace {

constexpr char kNotice[] = "Ctrl+C leaves orvello.";
constexpr char kLeaveTheScreen[] = "\x1b[?1049l";  // xterm-256color's rmcup

// Any size request at all (CSI 8 ; rows ; columns t).
bool asksForASize(const std::string& output) {
  static const std::regex kRequest("\x1b\\[8;[0-9]+;[0-9]+t");
  return std::regex_search(output, kRequest);
}

class SizeRequestE2e : public E2eTest {
 protected:
  std::unique_ptr<PseudoTerminalRun> run(const std::string& term, int columns, int rows) {
    std::map<std::string, std::optional<std::string>> environment;
    for (const auto& [name, value] : isolatedDevices(directory)) environment[name] = value;
    environment["TERM"] = term;
    auto program = std::make_unique<PseudoTerminalRun>(directory, columns, rows, environment);
    EXPECT_TRUE(program->started());
    return program;
  }
};

// At 80x24 and 120x24 the terminal is asked for a row more, its width
// kept; when it takes the size the screens come, and the end asks for the
// old size again, after the program's screen is left.
TEST_F(SizeRequestE2e, AnXtermIsAskedForTwentyFiveRowsAndGivenItsSizeBack) {
  for (const int columns : {80, 120}) {
    SCOPED_TRACE(columns);
    const std::string asked = "\x1b[8;25;" + std::to_string(columns) + "t";
    const std::string back = "\x1b[8;24;" + std::to_string(columns) + "t";
    auto program = run("xterm-256color", columns, 24);
    ASSERT_TRUE(program->waitForOutput(asked)) << visible(program->output());
    program->resize(columns, 25);
    ASSERT_TRUE(program->waitForOutput("MAIN MENU")) << visible(program->output());
    program->type("x");
    ASSERT_EQ(program->exitStatus(), 0) << visible(program->output());
    const std::string output = program->output();
    EXPECT_EQ(output.find(asked), output.rfind(asked)) << "asked once";
    const auto left = output.rfind(kLeaveTheScreen);
    ASSERT_NE(left, std::string::npos) << visible(output);
    EXPECT_GT(output.find(back, left), left) << visible(output);
  }
}

// A terminal that keeps its size (a stock xterm refuses window operations)
// shows the notice once the wait is over, in words that fit any terminal;
// Ctrl+C leaves with the screen given back, and nothing more is asked for,
// the size never having changed.
TEST_F(SizeRequestE2e, AnXtermThatKeepsItsSizeShowsTheNoticeAndCtrlCLeaves) {
  auto program = run("xterm-256color", 80, 24);
  ASSERT_TRUE(program->waitForOutput(kNotice)) << visible(program->output());
  std::string output = program->output();
  const std::size_t asked = output.find("\x1b[8;25;80t");
  ASSERT_NE(asked, std::string::npos) << visible(output);
  for (const char* words : {"Please make the window at least 80 x 25.", "(It is now 80 x 24.)",
                            "orvello goes on as soon as it fits;"}) {
    EXPECT_GT(output.find(words, asked), asked) << words << "\n" << visible(output);
  }
  program->type("\x03");
  ASSERT_EQ(program->exitStatus(), 130) << visible(program->output());
  output = program->output();
  EXPECT_NE(output.find(kLeaveTheScreen), std::string::npos) << visible(output);
  EXPECT_EQ(output.find("\x1b[8;24;80t"), std::string::npos) << visible(output);
  EXPECT_EQ(program->errors(), "");
}

// Given the size and then ended by a signal, or made larger by the user
// meanwhile: the size goes back only while it is the one asked for.
TEST_F(SizeRequestE2e, TheSizeGoesBackOnASignalButNotAfterTheUserChoseOne) {
  struct Case {
    const char* name;
    std::optional<std::pair<int, int>> chosen;  // by the user, after the request was met
    bool givenBack;
  };
  for (const Case& c : {Case{"kept", std::nullopt, true}, Case{"made larger", std::pair{100, 30}, false}}) {
    SCOPED_TRACE(c.name);
    auto program = run("xterm-256color", 80, 24);
    ASSERT_TRUE(program->waitForOutput("\x1b[8;25;80t")) << visible(program->output());
    program->resize(80, 25);
    ASSERT_TRUE(program->waitForOutput("MAIN MENU")) << visible(program->output());
    if (c.chosen) {
      // The menu drawn again at the new size: the resize has been taken.
      const std::size_t before = program->output().size();
      program->resize(c.chosen->first, c.chosen->second);
      ASSERT_TRUE(program->waitForOutput("MAIN MENU", before)) << visible(program->output());
    }
    program->signal(SIGTERM);
    ASSERT_EQ(program->exitStatus(), 128 + SIGTERM) << visible(program->output());
    const std::string output = program->output();
    const auto left = output.rfind(kLeaveTheScreen);
    ASSERT_NE(left, std::string::npos) << visible(output);
    EXPECT_EQ(output.find("\x1b[8;24;80t", left) != std::string::npos, c.givenBack) << visible(output);
  }
}

// Ctrl+Z gives the size back with the rest of the terminal, and the
// continue asks for the larger one again. (The test's program has no shell
// to stop it for: its stop is refused, and it goes on at once, as after a
// continue.)
TEST_F(SizeRequestE2e, AStopGivesTheSizeBackAndTheContinueAsksAgain) {
  auto program = run("xterm-256color", 80, 24);
  ASSERT_TRUE(program->waitForOutput("\x1b[8;25;80t")) << visible(program->output());
  program->resize(80, 25);
  ASSERT_TRUE(program->waitForOutput("MAIN MENU")) << visible(program->output());
  const std::size_t before = program->output().size();
  program->type("\x1a");
  ASSERT_TRUE(program->waitForOutput("\x1b[8;25;80t", before)) << visible(program->output());
  const std::string output = program->output();
  const auto left = output.find(kLeaveTheScreen, before);
  const auto back = output.find("\x1b[8;24;80t", before);
  const auto askedAgain = output.find("\x1b[8;25;80t", before);
  EXPECT_LT(left, back) << visible(output.substr(before));
  EXPECT_LT(back, askedAgain) << visible(output.substr(before));
  program->type("x");
  EXPECT_EQ(program->exitStatus(), 0) << visible(program->output());
}

// Terminals that do not take the request are not sent it, nor is one that
// fits the screen already.
TEST_F(SizeRequestE2e, OnlyATerminalThatTakesTheRequestAndIsTooSmallIsAsked) {
  struct Case {
    const char* term;
    int columns, rows;
  };
  for (const Case& c : {Case{"tmux-256color", 80, 24}, Case{"screen", 80, 24}, Case{"linux", 80, 24},
                        Case{"xterm-256color", 80, 25}, Case{"xterm-256color", 100, 30}}) {
    SCOPED_TRACE(std::string(c.term) + " " + std::to_string(c.columns) + "x" + std::to_string(c.rows));
    auto program = run(c.term, c.columns, c.rows);
    const bool small = c.rows < 25;
    ASSERT_TRUE(program->waitForOutput(small ? kNotice : "MAIN MENU")) << visible(program->output());
    program->type(small ? "\x03" : "x");
    ASSERT_EQ(program->exitStatus(), small ? 130 : 0) << visible(program->output());
    EXPECT_FALSE(asksForASize(program->output())) << visible(program->output());
  }
}

// TERM unset, empty, unknown to terminfo, or naming a terminal that cannot
// place its cursor: one line that says so and what to set it to.
TEST_F(SizeRequestE2e, ATermThatWillNotDoIsNamedWithTheRemedy) {
  struct Case {
    std::optional<std::string> term;
    std::string said;
  };
  const std::string remedy = ": set it to the name of your terminal, for instance TERM=xterm-256color\n";
  for (const Case& c : {
           Case{std::nullopt, "orvello: TERM is not set" + remedy},
           Case{"", "orvello: TERM is not set" + remedy},
           Case{"no-such-terminal", "orvello: TERM=no-such-terminal is not a terminal type terminfo knows" + remedy},
           Case{"\x1b[31m", "orvello: TERM=\\x1B[31m is not a terminal type terminfo knows" + remedy},
           Case{"dumb", "orvello: TERM=dumb names a terminal that cannot place its cursor" + remedy},
       }) {
    SCOPED_TRACE(visible(c.term.value_or("(unset)")));
    // A sanitized build would add what ncurses keeps of a failed set-up.
    std::map<std::string, std::optional<std::string>> environment{{"TERM", c.term},
                                                                   {"ASAN_OPTIONS", "detect_leaks=0"}};
    PseudoTerminalRun program(directory, 80, 25, environment);
    ASSERT_EQ(program.exitStatus(), 1) << visible(program.output());
    EXPECT_EQ(program.errors(), c.said);
  }
}

}  // namespace
}  // namespace orvello::e2e
