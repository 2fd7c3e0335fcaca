// The signal handlers with real signals, each in a child process of its
// own, so that this one keeps its handlers.

#include "devices/signals.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/files.h"

namespace orvello {
namespace {

int report = -1;  // the child's end of the pipe to the test

void say(const char* text) {
  [[maybe_unused]] const ssize_t ignored = ::write(report, text, std::char_traits<char>::length(text));
}
void cleanUpA() noexcept { say("a"); }
void cleanUpB() noexcept { say("b"); }
void previousHandler(int) {
  say("p");
  ::_exit(7);
}
void returningHandler(int) { say("r"); }
void handlerWithInfo(int signal, siginfo_t* info, void*) { say(info && info->si_signo == signal ? "i" : "?"); }
void someHandler(int) {}
void theirHandler(int) {}

struct Ending {
  bool exited = false;
  int code = -1;  // the exit status, or the signal it died of
  std::string said;
};

// Runs body in a child; how the child ended and what it said.
Ending inChild(const std::function<void()>& body) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ends[0]);
    report = ends[1];
    try {
      body();
    } catch (...) {
      say("threw");
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  Ending ending;
  char buffer[256];
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) ending.said.append(buffer, got);
  ::close(ends[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ending.exited = WIFEXITED(status);
  ending.code = ending.exited ? WEXITSTATUS(status) : WIFSIGNALED(status) ? WTERMSIG(status) : -1;
  return ending;
}

TEST(Signals, ATerminatingSignalRunsEachCleanUpOnceAndEndsWith128PlusIt) {
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    const Ending ending = inChild([signal] {
      signals::addCleanUp(cleanUpA);
      signals::addCleanUp(cleanUpB);
      signals::addCleanUp(cleanUpA);
      signals::install();
      ::raise(signal);
      say("not ended");
    });
    EXPECT_TRUE(ending.exited) << signal;
    EXPECT_EQ(ending.code, 128 + signal) << signal;
    EXPECT_EQ(ending.said, "ab") << signal;
  }
}

// After the clean-ups, as a fatal signal does; the status stays 128 + the
// signal unless that handler ends the process itself.
TEST(Signals, ATerminatingSignalGoesOnToTheHandlerItReplaced) {
  struct Case {
    std::function<void(int)> replace;
    std::string said;
    int code;  // 0: 128 + the signal
  };
  const std::vector<Case> cases = {
      {[](int signal) { std::signal(signal, previousHandler); }, "ap", 7},
      {[](int signal) { std::signal(signal, returningHandler); }, "ar", 0},
      {[](int signal) {
         struct sigaction action {};
         action.sa_sigaction = handlerWithInfo;
         action.sa_flags = SA_SIGINFO;
         sigemptyset(&action.sa_mask);
         ::sigaction(signal, &action, nullptr);
       },
       "ai", 0},
  };
  for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    for (const Case& c : cases) {
      const Ending ending = inChild([signal, &c] {
        c.replace(signal);
        signals::addCleanUp(cleanUpA);
        signals::install();
        ::raise(signal);
        say("not ended");
      });
      EXPECT_TRUE(ending.exited) << signal << " " << c.said;
      EXPECT_EQ(ending.code, c.code != 0 ? c.code : 128 + signal) << signal << " " << c.said;
      EXPECT_EQ(ending.said, c.said) << signal;
    }
  }
}

TEST(Signals, AFatalSignalRunsTheCleanUpsThenGoesOnToTheHandlerItReplaced) {
  const Ending byDefault = inChild([] {
    signals::addCleanUp(cleanUpA);
    signals::install();
    ::raise(SIGABRT);
  });
  EXPECT_FALSE(byDefault.exited);
  EXPECT_EQ(byDefault.code, SIGABRT);
  EXPECT_EQ(byDefault.said, "a");

  const Ending toThePrevious = inChild([] {
    std::signal(SIGFPE, previousHandler);
    signals::addCleanUp(cleanUpA);
    signals::install();
    ::raise(SIGFPE);
  });
  EXPECT_TRUE(toThePrevious.exited);
  EXPECT_EQ(toThePrevious.code, 7);
  EXPECT_EQ(toThePrevious.said, "ap");
}

// What a signal's handler is, as one letter: the test's own (s), someone
// else's (t), ignored (i), the default (d), or the module's (o).
char handlerOf(int signal) {
  struct sigaction current {};
  ::sigaction(signal, nullptr, &current);
  if (current.sa_handler == someHandler) return 's';
  if (current.sa_handler == theirHandler) return 't';
  if (current.sa_handler == SIG_IGN) return 'i';
  if (current.sa_handler == SIG_DFL) return 'd';
  return 'o';
}

TEST(Signals, UninstallPutsBackTheHandlersFromBeforeWhereOursAreStillInPlace) {
  const Ending ending = inChild([] {
    const int watched[] = {SIGTERM, SIGINT, SIGSEGV, SIGTSTP, SIGCONT, SIGWINCH, SIGHUP};
    for (const int signal : watched) std::signal(signal, someHandler);
    std::signal(SIGHUP, SIG_IGN);  // ignored by whoever started the program: it stays so
    std::signal(SIGINT, SIG_DFL);
    const auto all = [&watched] {
      std::string letters;
      for (const int signal : watched) letters += handlerOf(signal);
      return letters + " ";
    };
    std::string seen = all();
    signals::install();
    seen += all();
    std::signal(SIGCONT, theirHandler);
    signals::uninstall();
    seen += all();
    // A second terminal installs them again.
    signals::install();
    seen += all();
    signals::uninstall();
    seen += all();
    say(seen.c_str());
  });
  EXPECT_TRUE(ending.exited);
  // Someone else's SIGCONT stays at the first uninstall, and is what the
  // second one puts back.
  EXPECT_EQ(ending.said, "sdssssi ooooooi sdsstsi ooooooi sdsstsi ");
}

// A save under way when the signal comes: its temporary file beside the
// file, in a real directory, goes with the clean-up the program registers.
TEST(Signals, TheFilesCleanUpRemovesTheTemporaryFileOfASaveUnderWay) {
  const auto directory = std::filesystem::temp_directory_path() / ("orvello-signals-" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  const auto temporaryLeft = [&directory] {
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      if (FileChannels::isTemporaryName(entry.path().filename().string())) return true;
    }
    return false;
  };
  for (const bool registered : {false, true}) {
    const Ending ending = inChild([&directory, registered] {
      if (registered) signals::addCleanUp(&FileChannels::removeTemporaryFilesNow);
      signals::install();
      if (::chdir(directory.c_str()) != 0) return;
      FileChannels files;
      files.open("LOTTO.DAT", FileMode::Writing, 1);
      files.write(1, " 7 \r\n");
      say("saving");
      ::raise(SIGTERM);
    });
    EXPECT_EQ(ending.said, "saving") << registered;
    EXPECT_EQ(ending.code, 128 + SIGTERM) << registered;
    // Without the clean-up the file stays: the check can tell.
    EXPECT_EQ(temporaryLeft(), !registered) << registered;
  }
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace orvello
