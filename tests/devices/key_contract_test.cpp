// One contract for the two terminals: the same key scripts, run on the
// headless terminal of the screen tests and on the real ncurses terminal
// in a pseudo-terminal, give the same keys. A fake that drifts from the
// real device fails here.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "devices/ncurses_terminal.h"
#include "devices/system_clock.h"
#include "terminal/key_decoder.h"
#include "devices/silent_speaker.h"
#include "support/harness.h"

namespace orvello {
namespace {

using namespace std::chrono_literals;

struct Step {
  enum Kind { Type, Poll, Wait, WaitWhileTyping, Resize };
  Kind kind;
  std::string bytes;               // typed (Type, WaitWhileTyping)
  std::optional<Key> expected;     // the key given (Poll, Wait, WaitWhileTyping)
  int columns = 0, rows = 0;
};

// Typed now, before the next look at the keyboard.
Step typed(std::string bytes) { return {Step::Type, std::move(bytes), {}}; }
// pollKey: the key, or nothing (kNoKey), without waiting.
Step poll(std::optional<Key> key) { return {Step::Poll, {}, key}; }
// waitKey with the key typed before.
Step wait(Key key) { return {Step::Wait, {}, key}; }
// waitKey with the bytes typed while it waits.
Step waitWhile(std::string bytes, Key key) { return {Step::WaitWhileTyping, std::move(bytes), key}; }
Step resized(int columns, int rows) { return {Step::Resize, {}, {}, columns, rows}; }

struct Case {
  std::string name;
  std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const std::string kEsc = "\x1b";
constexpr std::optional<Key> kNoKey;
Key ch(char c) { return Key{static_cast<std::uint8_t>(c)}; }
Key alt(char c) { return *keys::withAlt(c); }

std::vector<Case> cases() {
  std::vector<Case> all = {
      {"nothing_typed", {poll(kNoKey), poll(kNoKey)}},
      {"keys_typed_before_a_poll", {typed("ab"), poll(ch('a')), poll(ch('b')), poll(kNoKey)}},
      {"keys_typed_before_a_wait", {typed("q"), wait(ch('q')), poll(kNoKey)}},
      {"a_key_typed_during_a_wait", {waitWhile("z", ch('z')), poll(kNoKey)}},
      {"a_poll_after_a_wait", {waitWhile("1", ch('1')), typed("2"), poll(ch('2'))}},
      {"esc_alone_polled", {typed(kEsc), poll(keys::kEsc), poll(kNoKey)}},
      {"esc_alone_waited_for", {typed(kEsc), wait(keys::kEsc), poll(kNoKey)}},
      {"esc_alone_during_a_wait", {waitWhile(kEsc, keys::kEsc), poll(kNoKey)}},
      {"three_escs", {typed(kEsc + kEsc + kEsc), poll(keys::kEsc), poll(keys::kEsc), poll(keys::kEsc), poll(kNoKey)}},
      {"esc_then_a_key_outside_the_delay_polled", {typed(kEsc), poll(keys::kEsc), typed("x"), poll(ch('x'))}},
      {"esc_then_a_key_outside_the_delay_waited", {typed(kEsc), wait(keys::kEsc), waitWhile("c", ch('c'))}},
      {"esc_and_a_key_inside_the_delay_polled", {typed(kEsc + "x"), poll(alt('x')), poll(kNoKey)}},
      {"esc_and_a_key_typed_apart_before_a_poll", {typed(kEsc), typed("C"), poll(alt('c')), poll(kNoKey)}},
      {"esc_and_a_key_inside_the_delay_waited", {waitWhile(kEsc + "a", alt('a')), poll(kNoKey)}},
      {"esc_and_enter_inside_the_delay", {typed(kEsc + "\r"), poll(alt('\r'))}},
      {"esc_and_bracket_inside_the_delay", {typed(kEsc + "["), poll(alt('[')), poll(kNoKey)}},
      {"enter", {typed("\r"), poll(keys::kEnter)}},
      {"backspace_as_del", {typed("\x7f"), poll(keys::kBackspace)}},
      {"backspace_as_bs", {typed("\b"), poll(keys::kBackspace)}},
      {"tab", {typed("\t"), poll(keys::kTab)}},
      {"a_letter_while_too_small",
       {resized(70, 20), typed("X"), poll(kNoKey), resized(80, 25), typed("Y"), poll(ch('Y')), poll(kNoKey)}},
      {"keys_while_too_small_then_a_wait",
       {resized(79, 25), typed("B" + kEsc + "x"), poll(kNoKey), resized(80, 25), waitWhile("N", ch('N'))}},
      {"esc_alone_while_too_small",
       {resized(80, 24), typed(kEsc), poll(kNoKey), resized(100, 30), typed("A"), poll(ch('A'))}},
      {"a_larger_terminal_takes_keys", {resized(132, 43), typed("K"), poll(ch('K'))}},
  };
  // Every sequence that terminals send for an extended key.
  struct Variants {
    const char* key;
    Key expected;
    std::vector<std::string> sequences;
  };
  const std::vector<Variants> extended = {
      {"home", keys::kHome, {"\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~"}},
      {"end", keys::kEnd, {"\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~"}},
      {"page_up", keys::kPgUp, {"\x1b[5~"}},
      {"page_down", keys::kPgDn, {"\x1b[6~"}},
      {"up", keys::kUp, {"\x1b[A", "\x1bOA"}},
      {"down", keys::kDown, {"\x1b[B", "\x1bOB"}},
      {"right", keys::kRight, {"\x1b[C", "\x1bOC"}},
      {"left", keys::kLeft, {"\x1b[D", "\x1bOD"}},
      {"insert", keys::kInsert, {"\x1b[2~"}},
      {"delete", keys::kDelete, {"\x1b[3~"}},
      {"f1", keys::function(1), {"\x1bOP", "\x1b[11~", "\x1b[[A"}},
      {"f2", keys::function(2), {"\x1bOQ", "\x1b[12~", "\x1b[[B"}},
      {"f3", keys::function(3), {"\x1bOR", "\x1b[13~", "\x1b[[C"}},
      {"f4", keys::function(4), {"\x1bOS", "\x1b[14~", "\x1b[[D"}},
      {"f5", keys::function(5), {"\x1b[15~", "\x1b[[E"}},
      {"f6", keys::function(6), {"\x1b[17~"}},
      {"f7", keys::function(7), {"\x1b[18~"}},
      {"f8", keys::function(8), {"\x1b[19~"}},
      {"f9", keys::function(9), {"\x1b[20~"}},
      {"f10", keys::function(10), {"\x1b[21~"}},
  };
  for (const Variants& key : extended) {
    for (std::size_t i = 0; i < key.sequences.size(); ++i) {
      all.push_back({std::string(key.key) + "_" + std::to_string(i + 1),
                     {typed(key.sequences[i]), poll(key.expected), poll(kNoKey)}});
    }
    all.push_back({std::string(key.key) + "_during_a_wait", {waitWhile(key.sequences[0], key.expected)}});
  }
  return all;
}

std::string shown(std::optional<Key> key) {
  if (!key) return "{}";
  if (key->isExtended()) return "{0 " + std::to_string(key->scan) + "}";
  return "{" + std::to_string(key->code) + "}";
}

// The keys each look at the keyboard gave, one per Poll and Wait step.
using Results = std::vector<std::string>;

Results expectedKeys(const Case& c) {
  Results keys;
  for (const Step& step : c.steps) {
    if (step.kind != Step::Type && step.kind != Step::Resize) keys.push_back(shown(step.expected));
  }
  return keys;
}

Results runHeadless(const Case& c) {
  testing::TestConsole t;
  Results keys;
  for (const Step& step : c.steps) {
    switch (step.kind) {
      case Step::Type: t.typeBytes(step.bytes); break;
      case Step::Resize: t.resize(step.columns, step.rows); break;
      case Step::Poll: keys.push_back(shown(t.console.pollKey())); break;
      case Step::WaitWhileTyping: t.later(50ms).typeBytes(step.bytes); [[fallthrough]];
      case Step::Wait:
        try {
          keys.push_back(shown(t.console.waitKey()));
        } catch (const testing::ScriptExhausted&) {
          keys.push_back("(waited for ever)");
          return keys;
        }
        break;
    }
  }
  return keys;
}

// The real terminal in a child process on a pseudo-terminal, told by a
// pipe when to look at the keyboard. Bytes typed since its last look are
// unread until it looks, so before a look it waits until all of them have
// reached the terminal.
class PseudoTerminalChild {
 public:
  PseudoTerminalChild() {
    int commands[2], answers[2];
    if (::pipe(commands) != 0 || ::pipe(answers) != 0) return;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      ::close(commands[1]);
      ::close(answers[0]);
      ::_exit(runChild(commands[0], answers[1]));
    }
    ::close(commands[0]);
    ::close(answers[1]);
    commands_ = commands[1];
    answers_ = answers[0];
    if (pid_ < 0) return;
    // The child's screen goes nowhere, but it must be read for the child to
    // go on writing.
    drain_ = std::thread([fd = master_] {
      char buffer[4096];
      while (::read(fd, buffer, sizeof buffer) > 0) {
      }
    });
    ready_ = answer().has_value();
  }

  ~PseudoTerminalChild() {
    if (pid_ > 0) {
      send("Q");
      answer();
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    for (int fd : {commands_, answers_}) {
      if (fd >= 0) ::close(fd);
    }
    if (master_ >= 0) {
      // The child has gone: the drain ends on EIO.
      if (drain_.joinable()) drain_.join();
      ::close(master_);
    }
  }

  bool ready() const { return ready_; }

  void type(const std::string& bytes) {
    writeAll(master_, bytes);
    unread_ += bytes.size();
  }

  void resize(int columns, int rows) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }

  std::optional<std::string> look(char how, const std::string& typedMeanwhile = {}) {
    send(std::string(1, how) + " " + std::to_string(unread_));
    unread_ = 0;
    if (!typedMeanwhile.empty()) {
      std::this_thread::sleep_for(50ms);
      writeAll(master_, typedMeanwhile);
    }
    return answer();
  }

 private:
  static void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd, bytes.data(), bytes.size());
      if (written <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  void send(const std::string& command) { writeAll(commands_, command + "\n"); }

  // The child's answer: a length byte and the key as shown; nothing when
  // it gave none within a generous time.
  std::optional<std::string> answer() {
    std::string got;
    std::optional<std::size_t> length;
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (!length || got.size() < *length) {
      pollfd watched{answers_, POLLIN, 0};
      if (std::chrono::steady_clock::now() > until || ::poll(&watched, 1, 1000) < 0) return std::nullopt;
      if (!(watched.revents & (POLLIN | POLLHUP))) continue;
      char c;
      if (::read(answers_, &c, 1) != 1) return std::nullopt;
      if (!length) {
        length = static_cast<unsigned char>(c);
      } else {
        got += c;
      }
    }
    return got;
  }

  static int runChild(int commands, int answers) {
    try {
      ::setenv("TERM", "xterm-256color", 1);
      ::unsetenv("TMUX");
      SystemClock clock;
      testing::SilentSpeaker speaker(clock);
      testing::RecordingPrinter printer;
      NcursesTerminal terminal;
      ConsoleServices console(Devices{terminal, speaker, printer, clock});
      auto reply = [answers](const std::string& key) {
        const std::string message = std::string(1, static_cast<char>(key.size())) + key;
        writeAll(answers, message);
      };
      reply("");
      std::string line;
      for (;;) {
        char c;
        const ssize_t got = ::read(commands, &c, 1);
        if (got < 0 && errno == EINTR) continue;  // a resize
        if (got != 1) break;
        if (c != '\n') {
          line += c;
          continue;
        }
        const char how = line[0];
        const int unread = std::atoi(line.c_str() + 2);
        line.clear();
        if (how == 'Q') break;
        for (int waiting = 0; ::ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting < unread;) {
          std::this_thread::sleep_for(1ms);
        }
        reply(shown(how == 'P' ? console.pollKey() : console.waitKey()));
      }
      terminal.restore(console.screen());
      reply("");
      return 0;
    } catch (...) {
      return 1;
    }
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int commands_ = -1;
  int answers_ = -1;
  std::size_t unread_ = 0;
  bool ready_ = false;
  std::thread drain_;
};

Results runNcurses(const Case& c) {
  PseudoTerminalChild child;
  if (!child.ready()) return {"(no terminal)"};
  Results keys;
  for (const Step& step : c.steps) {
    std::optional<std::string> key;
    switch (step.kind) {
      case Step::Type: child.type(step.bytes); continue;
      case Step::Resize: child.resize(step.columns, step.rows); continue;
      case Step::Poll: key = child.look('P'); break;
      case Step::Wait: key = child.look('W'); break;
      case Step::WaitWhileTyping: key = child.look('W', step.bytes); break;
    }
    if (!key) {
      keys.push_back("(no answer)");
      return keys;
    }
    keys.push_back(*key);
  }
  return keys;
}

class KeyContract : public ::testing::TestWithParam<Case> {};

TEST_P(KeyContract, HeadlessTerminal) { EXPECT_EQ(runHeadless(GetParam()), expectedKeys(GetParam())); }

TEST_P(KeyContract, NcursesTerminalOnAPseudoTerminal) {
  EXPECT_EQ(runNcurses(GetParam()), expectedKeys(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Scripts, KeyContract, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orvello
