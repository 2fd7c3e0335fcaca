// wheel as a process: its tickets checked by the test's own enumeration of
// every draw, its refusals, its listing, and Ctrl+C during a long search.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

using Wheel = CommandTest;

std::vector<std::vector<int>> ticketsOf(const std::string& out) {
  std::vector<std::vector<int>> tickets;
  for (const std::string& line : linesOf(out)) {
    if (line.starts_with("#")) continue;
    std::istringstream in(line);
    std::vector<int> ticket;
    for (int n = 0; in >> n;) ticket.push_back(n);
    tickets.push_back(ticket);
  }
  return tickets;
}

// Every draw of m of the numbers meets some ticket in t or more.
bool holds(const std::vector<int>& numbers, int t, int m, const std::vector<std::vector<int>>& tickets) {
  std::vector<int> draw;
  std::function<bool(std::size_t)> every = [&](std::size_t next) {
    if (static_cast<int>(draw.size()) == m) {
      return std::any_of(tickets.begin(), tickets.end(), [&](const std::vector<int>& ticket) {
        return std::count_if(draw.begin(), draw.end(), [&](int n) {
                 return std::find(ticket.begin(), ticket.end(), n) != ticket.end();
               }) >= t;
      });
    }
    for (std::size_t i = next; i < numbers.size(); ++i) {
      draw.push_back(numbers[i]);
      if (!every(i + 1)) return false;
      draw.pop_back();
    }
    return true;
  };
  return every(0);
}

// The command of a wheel's first line ("# orvello wheel ...  # what it
// is"), and its words after "orvello".
std::string remakeCommand(const std::string& out) {
  const std::string first = out.substr(0, out.find('\n'));
  if (!first.starts_with("# orvello ")) return "";
  return first.substr(2, first.find("  # ") - 2);
}
std::vector<std::string> wordsOf(const std::string& command) {
  std::istringstream in(command);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  words.erase(words.begin());
  return words;
}

TEST_F(Wheel, TicketsHoldTheGuaranteeOverEveryDraw) {
  write("SETUP", kLottoSetup);
  struct Case {
    std::vector<std::string> numbers;
    int t, m, size, mostTickets;
  };
  const std::vector<Case> cases = {
      {{"3", "7", "12", "19", "22", "25", "31", "38", "41", "44"}, 3, 6, 6, 3},
      {{"1", "2", "3", "4", "5", "6", "7", "8"}, 4, 4, 6, 7},
      {{"5", "9", "14", "20", "26", "33", "40"}, 2, 2, 3, 7},
      {{"2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "22", "24"}, 4, 6, 6, 6},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"wheel"};
    arguments.insert(arguments.end(), c.numbers.begin(), c.numbers.end());
    arguments.insert(arguments.end(), {"--size", std::to_string(c.size), "--guarantee",
                                       std::to_string(c.t) + "if" + std::to_string(c.m), "--effort", "40000000"});
    const CommandResult result = runOrvello(arguments);
    SCOPED_TRACE(arguments[1] + "... " + std::to_string(c.t) + " if " + std::to_string(c.m));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out.starts_with("# orvello wheel ")) << result.out;
    const auto tickets = ticketsOf(result.out);
    std::vector<int> numbers;
    for (const std::string& n : c.numbers) numbers.push_back(std::stoi(n));
    for (const auto& ticket : tickets) {
      EXPECT_EQ(static_cast<int>(ticket.size()), c.size);
      for (int n : ticket) EXPECT_NE(std::find(numbers.begin(), numbers.end(), n), numbers.end()) << n;
    }
    EXPECT_LE(static_cast<int>(tickets.size()), c.mostTickets);
    EXPECT_TRUE(holds(numbers, c.t, c.m, tickets));
    // The same seed, the same wheel: the first line's command remakes it.
    EXPECT_EQ(runOrvello(wordsOf(remakeCommand(result.out))).out, result.out);
    EXPECT_TRUE(result.err.empty()) << "no progress on a pipe: " << result.err;
  }
}

TEST_F(Wheel, TakesItsNumbersFromACountOrTheStoredDraws) {
  write("SETUP", kLottoSetup);
  const CommandResult counted = runOrvello({"wheel", "--count", "11", "--size", "5", "--guarantee", "4if4"});
  ASSERT_EQ(counted.status, 0) << counted.err;
  EXPECT_EQ(ticketsOf(counted.out).size(), 66u) << "the Steiner system S(4,5,11)";
  EXPECT_NE(counted.out.find("Steiner"), std::string::npos) << counted.out;

  write("draws.csv", "3,7,12,25,31,44,9\n7,9,12,25,33,48,1\n7,12,13,25,30,40,2\n");
  ASSERT_EQ(runOrvello({"import", "draws.csv"}).status, 0);
  const CommandResult hot = runOrvello({"wheel", "--from", "hot", "--count", "3", "--size", "3", "--guarantee", "3if3"});
  ASSERT_EQ(hot.status, 0) << hot.err;
  EXPECT_EQ(ticketsOf(hot.out), (std::vector<std::vector<int>>{{7, 12, 25}})) << "7, 12 and 25 thrice, no other number more than twice";
}

TEST_F(Wheel, RefusesAGuaranteeThatCannotHold) {
  write("SETUP", kLottoSetup);
  struct Case {
    std::vector<std::string> options;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--count", "10", "--guarantee", "7if6"}, "cannot hold"},
      {{"--count", "10", "--size", "2", "--guarantee", "3if3"}, "3"},
      {{"--count", "10", "--guarantee", "3if7"}, "draws 6 numbers, fewer than 7"},
      {{"--game", "LOTTO:7/60", "--count", "60", "--guarantee", "5if7"}, "at most 16000000"},
      {{"3", "3", "4"}, "3 comes twice"},
      {{"3", "50"}, "50 is not a number of the game"},
      {{"--count", "10", "--guarantee", "three"}, "--guarantee three"},
      {{"--game", "3-DIGIT", "--count", "5"}, "lotto and keno"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"wheel"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CommandResult result = runOrvello(arguments);
    SCOPED_TRACE(c.says);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

TEST_F(Wheel, WritesThePrintedListingOfItsTickets) {
  write("SETUP", kLottoSetup);
  const CommandResult listing = runOrvello({"wheel", "--count", "8", "--guarantee", "2if2", "--listing"});
  ASSERT_EQ(listing.status, 0) << listing.err;
  EXPECT_NE(listing.out.find("LOTTO SELECTIONS\r\n"), std::string::npos) << listing.out;
  EXPECT_NE(listing.out.find("\r\n"), std::string::npos);
  EXPECT_EQ(listing.out.find("# orvello"), std::string::npos);
}

// How many draws of m of the numbers meet some ticket in t or more, counted
// by the test.
long long drawsHeld(const std::vector<int>& numbers, int t, int m, const std::vector<std::vector<int>>& tickets) {
  long long held = 0;
  std::vector<int> draw;
  std::function<void(std::size_t)> every = [&](std::size_t next) {
    if (static_cast<int>(draw.size()) == m) {
      held += std::any_of(tickets.begin(), tickets.end(), [&](const std::vector<int>& ticket) {
        return std::count_if(draw.begin(), draw.end(), [&](int n) {
                 return std::find(ticket.begin(), ticket.end(), n) != ticket.end();
               }) >= t;
      });
      return;
    }
    for (std::size_t i = next; i < numbers.size(); ++i) {
      draw.push_back(numbers[i]);
      every(i + 1);
      draw.pop_back();
    }
  };
  every(0);
  return held;
}

std::string grouped(long long n) {
  std::string digits = std::to_string(n), text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// A budget of tickets: a full wheel where it is enough, else exactly that
// many tickets and the share they hold, as the test counts it.
TEST_F(Wheel, AFewTicketsHoldTheShareTheySay) {
  const CommandResult enough = runOrvello({"wheel", "--game", "LOTTO:6/49", "--count", "12", "--guarantee", "3if6",
                                           "--tickets", "5", "--effort", "1000000"});
  ASSERT_EQ(enough.status, 0) << enough.err;
  EXPECT_LE(ticketsOf(enough.out).size(), 5U);
  EXPECT_NE(enough.out.find("proven over all 924 draws of 6"), std::string::npos) << enough.out;

  const CommandResult few = runOrvello({"wheel", "--game", "LOTTO:6/49", "--count", "16", "--guarantee", "4if6",
                                        "--tickets", "4", "--effort", "20000000"});
  ASSERT_EQ(few.status, 0) << few.err;
  const auto tickets = ticketsOf(few.out);
  ASSERT_EQ(tickets.size(), 4U);
  std::vector<int> numbers;
  for (int n = 1; n <= 16; ++n) numbers.push_back(n);
  const long long held = drawsHeld(numbers, 4, 6, tickets);
  EXPECT_NE(few.out.find("held in " + grouped(held) + " of the 8,008 draws ("), std::string::npos) << few.out;
  EXPECT_NE(few.out.find(" --tickets 4  # "), std::string::npos) << few.out;
  // One ticket holds 4 of 736 draws (15 x 45 + 6 x 10 + 1): four hold
  // more than any three could.
  EXPECT_GT(held, 3 * 736);
  EXPECT_LE(held, 4 * 736);
  EXPECT_EQ(runOrvello({"wheel", "--game", "LOTTO:6/49", "--count", "12", "--tickets", "0"}).status, 2);
}

// --check: every guarantee the tickets hold, and the exact share of the
// others, over the numbers on the tickets or those given.
TEST_F(Wheel, ACheckSaysWhatTicketsHoldAndTheShareOfTheRest) {
  write("tickets.txt", "# my tickets\n1 2 3 4 5 6\n\n4,5,6,7,8,9\r\n1 3 5 7 9 10\n");
  const CommandResult check = runOrvello({"wheel", "--game", "LOTTO:6/49", "--check", "tickets.txt"});
  ASSERT_EQ(check.status, 0) << check.err;
  const std::vector<std::vector<int>> tickets{{1, 2, 3, 4, 5, 6}, {4, 5, 6, 7, 8, 9}, {1, 3, 5, 7, 9, 10}};
  const std::vector<int> numbers{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const std::vector<std::string> lines = linesOf(check.out);
  ASSERT_EQ(lines.size(), 1U + 21U) << check.out;
  EXPECT_EQ(lines[0], "# 3 tickets over the 10 numbers 1 2 3 4 5 6 7 8 9 10");
  std::size_t at = 1;
  for (int m = 1; m <= 6; ++m) {
    for (int t = 1; t <= m; ++t, ++at) {
      long long draws = 1;
      for (int i = 0; i < m; ++i) draws = draws * (10 - i) / (i + 1);
      const long long held = drawsHeld(numbers, t, m, tickets);
      std::string expected = std::to_string(t) + " if " + std::to_string(m) + ": ";
      expected += held == draws ? "held in every one of the " + grouped(draws) + " draws"
                                : grouped(held) + " of the " + grouped(draws) + " draws (";
      EXPECT_TRUE(lines[at].starts_with(expected)) << lines[at] << " / " << expected;
    }
  }
  // Over numbers given, a ticket's number outside them is refused; a line
  // that is no ticket is named.
  const CommandResult wider = runOrvello({"wheel", "--game", "LOTTO:6/49", "--check", "tickets.txt", "--count", "12"});
  ASSERT_EQ(wider.status, 0) << wider.err;
  EXPECT_EQ(linesOf(wider.out)[1], "1 if 1: 10 of the 12 draws (83.33%)");
  EXPECT_EQ(runOrvello({"wheel", "--game", "LOTTO:6/49", "--check", "tickets.txt", "--count", "8"}).status, 1);
  write("bad.txt", "1 2 3 4 5 6\n1 2 x\n");
  const CommandResult bad = runOrvello({"wheel", "--game", "LOTTO:6/49", "--check", "bad.txt"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("bad.txt:2: x is not a number of the game"), std::string::npos) << bad.err;
  write("empty.txt", "# nothing\n");
  EXPECT_EQ(runOrvello({"wheel", "--game", "LOTTO:6/49", "--check", "empty.txt"}).status, 1);
  EXPECT_EQ(runOrvello({"wheel", "--game", "LOTTO:6/49", "--check", "tickets.txt", "--guarantee", "3if3"}).status, 2);
}

// The program run with these words (the binary first), its standard output
// into the file.
pid_t spawned(std::vector<std::string> words, const std::string& out) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  const int spawnedOk = posix_spawn(&child, words.front().c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(spawnedOk, 0);
  return child;
}

// Until the process has taken Ctrl+C over: its handler shows in its caught
// signals.
void waitUntilItCatchesInterrupt(pid_t process) {
  auto catchesInterrupt = [&] {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("SigCgt:")) return (std::stoull(line.substr(7), nullptr, 16) & (1ull << (SIGINT - 1))) != 0;
    }
    return false;
  };
  for (int wait = 0; wait < 3000 && !catchesInterrupt(); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Ctrl+C during a long search writes the best wheel found so far, proven.
TEST_F(Wheel, AnInterruptWritesTheBestWheelSoFar) {
  write("SETUP", kLottoSetup);
  std::string binary = ORVELLO_BINARY, out = "out.txt";
  std::vector<std::string> words{binary, "wheel", "--count", "20", "--guarantee", "4if6", "--seconds", "600"};
  const pid_t searching = spawned(words, out);
  ASSERT_GT(searching, 0);
  // Once the search has taken Ctrl+C over, and a little into it.
  waitUntilItCatchesInterrupt(searching);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ::kill(searching, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(searching, &status, 0), searching);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string written = *read("out.txt");
  EXPECT_NE(written.find("the search cut short"), std::string::npos) << written;
  std::vector<int> numbers;
  for (int n = 1; n <= 20; ++n) numbers.push_back(n);
  EXPECT_TRUE(holds(numbers, 4, 6, ticketsOf(written)));
  // The first line remakes it, the work up to Ctrl+C in place of the
  // seconds, without SETUP.
  std::filesystem::remove("SETUP");
  const std::string command = remakeCommand(written);
  EXPECT_NE(command.find(" --game LOTTO:6/49+1 "), std::string::npos) << command;
  EXPECT_EQ(command.find("--seconds"), std::string::npos) << command;
  const CommandResult remade = runOrvello(wordsOf(command));
  ASSERT_EQ(remade.status, 0) << remade.err;
  EXPECT_EQ(ticketsOf(remade.out), ticketsOf(written));
  EXPECT_EQ(remakeCommand(remade.out), command);
}

// A second Ctrl+C ends the program at once, even while the wheel is still
// being completed after the first: 4 if 6 of 49 takes more than a second
// to fill up however it is cut.
TEST_F(Wheel, ASecondInterruptEndsTheProgram) {
  write("SETUP", kLottoSetup);
  std::string binary = ORVELLO_BINARY;
  std::vector<std::string> words{binary, "wheel", "--count", "49", "--guarantee", "4if6", "--seconds", "600"};
  const pid_t searching = spawned(words, "out.txt");
  ASSERT_GT(searching, 0);
  waitUntilItCatchesInterrupt(searching);
  ::kill(searching, SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ::kill(searching, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(searching, &status, 0), searching);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_EQ(*read("out.txt"), "");
}

}  // namespace
}  // namespace orvello::testing
