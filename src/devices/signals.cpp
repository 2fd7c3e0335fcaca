#include "devices/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "files/posix.h"

namespace orvello::signals {

namespace {

constexpr std::array kTerminating = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
constexpr std::array kFatal = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGXCPU, SIGXFSZ};
constexpr std::array kJobControl = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::size_t kHandled = kTerminating.size() + kFatal.size() + kJobControl.size();
constexpr std::size_t kMostCleanUps = 8;

// A handler of ours and the action it replaced.
struct Replaced {
  int signal = 0;
  struct sigaction ours {};
  struct sigaction previous {};
};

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
  std::array<CleanUp, kMostCleanUps> cleanUps{};
  volatile std::sig_atomic_t cleanUpCount = 0;
  std::array<Replaced, kHandled> replaced{};
  std::size_t replacedCount = 0;
  bool installed = false;
};
State state;

// Async-signal-safe: the terminal's modes and a precomputed byte string.
void rescueTerminal() {
  if (!state.armed) return;
  state.armed = 0;
  ::tcsetattr(state.inputFd, TCSANOW, &state.inputModes);
  if (state.outputFd != state.inputFd) ::tcsetattr(state.outputFd, TCSANOW, &state.outputModes);
  posix::writeAll(state.outputFd, std::string_view(state.bytes.data(), state.byteCount));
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

void runCleanUps() {
  const std::sig_atomic_t count = state.cleanUpCount;
  for (std::sig_atomic_t i = 0; i < count; ++i) state.cleanUps[static_cast<std::size_t>(i)]();
}

const struct sigaction* replacedAction(int signal) {
  for (std::size_t i = 0; i < state.replacedCount; ++i) {
    if (state.replaced[i].signal == signal) return &state.replaced[i].previous;
  }
  return nullptr;
}

// The handler ours replaced has its turn (a library's or an embedding
// program's clean-up); whatever it does, if it returns, the program ends
// as ours would have ended it.
void onTerminating(int signal, siginfo_t* info, void* context) {
  rescueTerminal();
  runCleanUps();
  if (const struct sigaction* previous = replacedAction(signal)) {
    if (previous->sa_flags & SA_SIGINFO) {
      previous->sa_sigaction(signal, info, context);
    } else if (previous->sa_handler != SIG_DFL && previous->sa_handler != SIG_IGN) {
      previous->sa_handler(signal);
    }
  }
  ::_exit(128 + signal);
}

void onFatal(int signal) {
  rescueTerminal();
  runCleanUps();
  if (const struct sigaction* previous = replacedAction(signal)) ::sigaction(signal, previous, nullptr);
  // The signal is not blocked: it goes at once to the handler ours
  // replaced, by default dying of it, with a core where that is the default.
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

struct sigaction actionFor(int signal, int flags, bool blockOthers) {
  struct sigaction action {};
  action.sa_flags = flags;
  if (blockOthers) {
    sigfillset(&action.sa_mask);
    sigdelset(&action.sa_mask, signal);
  } else {
    sigemptyset(&action.sa_mask);
  }
  return action;
}

void handle(int signal, const struct sigaction& action) {
  Replaced& kept = state.replaced[state.replacedCount];
  if (::sigaction(signal, &action, &kept.previous) != 0) return;
  kept.signal = signal;
  kept.ours = action;
  ++state.replacedCount;
}

void handle(int signal, void (*handler)(int), int flags, bool blockOthers) {
  struct sigaction action = actionFor(signal, flags, blockOthers);
  action.sa_handler = handler;
  handle(signal, action);
}

bool ignoredFromTheStart(int signal) {
  struct sigaction current {};
  ::sigaction(signal, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

}  // namespace

void addCleanUp(CleanUp hook) {
  const auto count = static_cast<std::size_t>(state.cleanUpCount);
  for (std::size_t i = 0; i < count; ++i) {
    if (state.cleanUps[i] == hook) return;
  }
  if (count == state.cleanUps.size()) throw std::length_error("too many clean-ups for the signals");
  // In its place before a handler can count it.
  state.cleanUps[count] = hook;
  state.cleanUpCount = static_cast<std::sig_atomic_t>(count + 1);
}

int install() {
  if (state.installed) return state.wakeRead;
  if (state.wakeRead < 0) {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
      throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    state.wakeRead = ends[0];
    state.wakeWrite = ends[1];
  }
  state.installed = true;
  state.replacedCount = 0;

  // A signal ignored by whoever started the program (nohup, a background
  // job) stays ignored.
  for (const int signal : kTerminating) {
    if (ignoredFromTheStart(signal)) continue;
    struct sigaction action = actionFor(signal, SA_SIGINFO, true);
    action.sa_sigaction = onTerminating;
    handle(signal, action);
  }
  for (const int signal : kFatal) handle(signal, onFatal, SA_RESETHAND | SA_NODEFER, true);
  handle(SIGTSTP, onStop, SA_RESTART, false);
  handle(SIGCONT, onContinue, SA_RESTART, false);
  handle(SIGWINCH, onResize, SA_RESTART, false);
  // A write to a closed pipe fails with its error instead of killing the
  // program with the terminal still in raw mode.
  // It stays so once the terminal is given back: the print job is ended as
  // the printer goes, after that, and a print service gone meanwhile must
  // not kill the program before it ends with its status and its message.
  ::signal(SIGPIPE, SIG_IGN);
  return state.wakeRead;
}

void uninstall() {
  if (!state.installed) return;
  state.installed = false;
  state.armed = 0;
  for (std::size_t i = 0; i < state.replacedCount; ++i) {
    const Replaced& kept = state.replaced[i];
    struct sigaction current {};
    // A handler that someone put in place of ours is theirs to keep.
    if (::sigaction(kept.signal, nullptr, &current) == 0 && current.sa_handler == kept.ours.sa_handler) {
      ::sigaction(kept.signal, &kept.previous, nullptr);
    }
  }
  state.replacedCount = 0;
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

void interrupt() {
  // Our handler ends the program on the spot.
  if (replacedAction(SIGINT) != nullptr) ::raise(SIGINT);
  rescueTerminal();
  runCleanUps();
  ::_exit(128 + SIGINT);
}

}  // namespace orvello::signals
