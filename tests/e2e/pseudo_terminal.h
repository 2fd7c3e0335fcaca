#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace orvello::e2e {

// The real program on a pseudo-terminal that the test plays the terminal
// of, where tmux would answer for itself: every byte the program writes is
// kept, keys are typed as bytes, and the size changes only when the test
// says so. Standard error goes to a pipe of its own, or to the terminal
// too where `errorsOnTerminal`. The environment is the test's with the
// given variables set, or removed where nothing is given; the arguments
// follow the program's name.
class PseudoTerminalRun {
 public:
  PseudoTerminalRun(const std::filesystem::path& directory, int columns, int rows,
                    const std::map<std::string, std::optional<std::string>>& environment,
                    std::vector<std::string> arguments = {}, bool errorsOnTerminal = false) {
    int errors[2];
    if (::pipe2(errors, O_CLOEXEC) != 0) return;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (!errorsOnTerminal) ::dup2(errors[1], STDERR_FILENO);
      ::close(errors[0]);
      ::close(errors[1]);
      if (::chdir(directory.c_str()) != 0) ::_exit(126);
      for (const auto& [name, value] : environment) {
        if (value) {
          ::setenv(name.c_str(), value->c_str(), 1);
        } else {
          ::unsetenv(name.c_str());
        }
      }
      std::vector<char*> argv{const_cast<char*>(ORVELLO_BINARY)};
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      ::execv(ORVELLO_BINARY, argv.data());
      ::_exit(127);
    }
    ::close(errors[1]);
    errors_ = errors[0];
    if (pid_ < 0) return;
    reader_ = std::thread([this] {
      char buffer[4096];
      ssize_t count;
      while ((count = ::read(master_, buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR)) {
        if (count <= 0) continue;
        const std::lock_guard lock(mutex_);
        output_.append(buffer, static_cast<std::size_t>(count));
        changed_.notify_all();
      }
    });
  }

  ~PseudoTerminalRun() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      int ignored = 0;
      ::waitpid(pid_, &ignored, 0);
    }
    // The program has gone: the reader ends on EIO.
    if (reader_.joinable()) reader_.join();
    for (int fd : {master_, errors_}) {
      if (fd >= 0) ::close(fd);
    }
  }
  PseudoTerminalRun(const PseudoTerminalRun&) = delete;
  PseudoTerminalRun& operator=(const PseudoTerminalRun&) = delete;

  bool started() const { return pid_ > 0; }

  std::string output() {
    const std::lock_guard lock(mutex_);
    return output_;
  }

  // Waits (up to a generous limit) until the program has written the text,
  // past the first bytes given.
  bool waitForOutput(std::string_view text, std::size_t past = 0,
                     std::chrono::seconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return output_.find(text, past) != std::string::npos; });
  }

  void type(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(master_, bytes.data(), bytes.size());
      if (written <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  // As a terminal window does when it changes its size: the program hears
  // of it by SIGWINCH.
  void resize(int columns, int rows) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }

  void signal(int number) { ::kill(pid_, number); }

  // The status it ended with (128 + the signal for one that killed it), once
  // it has ended; nothing when it never did within a generous time.
  std::optional<int> exitStatus(std::chrono::seconds limit = std::chrono::seconds(10)) {
    if (status_) return status_;
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (reader_.joinable()) reader_.join();
    return status_;
  }

  // What it wrote on standard error, once it has ended.
  std::string errors() {
    if (!exitStatus()) return "(still running)";
    std::string text;
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(errors_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(count));
    return text;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  int errors_ = -1;
  std::optional<int> status_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string output_;
  std::thread reader_;
};

// Bytes as a failure message can show them.
inline std::string visible(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\n') {
      text += "\\n\n";
    } else if (byte < 32 || byte == 127) {
      static constexpr char kHex[] = "0123456789abcdef";
      text += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace orvello::e2e
