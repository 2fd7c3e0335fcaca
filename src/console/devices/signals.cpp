#include "console/devices/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "console/files.h"

namespace orvello::signals {

namespace {

constexpr std::array kTerminating = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
constexpr std::array kFatal = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGXCPU, SIGXFSZ};

// Everything the handlers read lives here, set before they can run.
struct State {
  volatile std::sig_atomic_t armed = 0;
  volatile std::sig_atomic_t rescued = 0;
  int inputFd = -1;
  int outputFd = -1;
  termios inputModes{};
  termios outputModes{};
  std::array<char, 512> bytes{};
  std::size_t byteCount = 0;
  int wakeRead = -1;
  int wakeWrite = -1;
};
State state;

void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe: the terminal's modes and a precomputed byte string.
void rescueTerminal() {
  if (!state.armed) return;
  state.armed = 0;
  ::tcsetattr(state.inputFd, TCSANOW, &state.inputModes);
  if (state.outputFd != state.inputFd) ::tcsetattr(state.outputFd, TCSANOW, &state.outputModes);
  writeAll(state.outputFd, state.bytes.data(), state.byteCount);
  state.rescued = 1;
}

void wake(char event) {
  const int saved = errno;
  if (state.wakeWrite >= 0) {
    // A full pipe already holds an announcement; nothing is lost.
    [[maybe_unused]] const ssize_t ignored = ::write(state.wakeWrite, &event, 1);
  }
  errno = saved;
}

void onTerminating(int signal) {
  rescueTerminal();
  FileChannels::removeTemporaryFilesNow();
  ::_exit(128 + signal);
}

void onFatal(int signal) {
  rescueTerminal();
  FileChannels::removeTemporaryFilesNow();
  // The handler was reset on entry and the signal is not blocked: this
  // dies of it, with a core where that is the default.
  ::raise(signal);
  ::_exit(128 + signal);
}

void onStop(int) {
  const int saved = errno;
  rescueTerminal();
  struct sigaction ours {};
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(SIGTSTP, &standard, &ours);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP);  // stopped here until continued
  ::sigaction(SIGTSTP, &ours, nullptr);
  // Also when the stop was refused (an orphaned process group): the
  // terminal was given back all the same and must be taken again.
  wake(kContinued);
  errno = saved;
}

void onContinue(int) { wake(kContinued); }
void onResize(int) { wake(kResized); }

void handle(int signal, void (*handler)(int), int flags, bool blockOthers) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  if (blockOthers) {
    sigfillset(&action.sa_mask);
    sigdelset(&action.sa_mask, signal);
  } else {
    sigemptyset(&action.sa_mask);
  }
  ::sigaction(signal, &action, nullptr);
}

bool ignoredFromTheStart(int signal) {
  struct sigaction current {};
  ::sigaction(signal, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

}  // namespace

int install() {
  if (state.wakeRead >= 0) return state.wakeRead;
  int ends[2];
  if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
  }
  state.wakeRead = ends[0];
  state.wakeWrite = ends[1];

  // A signal ignored by whoever started the program (nohup, a background
  // job) stays ignored.
  for (const int signal : kTerminating) {
    if (!ignoredFromTheStart(signal)) handle(signal, onTerminating, 0, true);
  }
  for (const int signal : kFatal) handle(signal, onFatal, SA_RESETHAND | SA_NODEFER, true);
  handle(SIGTSTP, onStop, SA_RESTART, false);
  handle(SIGCONT, onContinue, SA_RESTART, false);
  handle(SIGWINCH, onResize, SA_RESTART, false);
  // A write to a closed pipe fails with its error instead of killing the
  // program with the terminal still in raw mode.
  ::signal(SIGPIPE, SIG_IGN);
  return state.wakeRead;
}

void arm(const Rescue& rescue) {
  if (rescue.bytes.size() > state.bytes.size()) {
    throw std::length_error("terminal rescue sequence too long");
  }
  state.armed = 0;
  state.inputFd = rescue.inputFd;
  state.outputFd = rescue.outputFd;
  state.inputModes = rescue.inputModes;
  state.outputModes = rescue.outputModes;
  std::memcpy(state.bytes.data(), rescue.bytes.data(), rescue.bytes.size());
  state.byteCount = rescue.bytes.size();
  state.rescued = 0;
  state.armed = 1;
}

void disarm() { state.armed = 0; }

bool rescued() { return state.rescued != 0; }

}  // namespace orvello::signals
