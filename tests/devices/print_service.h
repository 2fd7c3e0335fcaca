#pragma once

// A private print service for a test: the CUPS scheduler of
// tests/e2e/print_service.sh, started as a child of the test and ended with
// it, in a temporary directory that goes with it. While it runs, CUPS_SERVER
// names its socket and PRINTER and LPDEST are unset, so the print service's
// client library, and every program the test starts, finds it and nothing
// else. (A process that has already asked the library must call
// cupsSetServer(nullptr) to make it read CUPS_SERVER again.)

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "devices/scoped_environment.h"

extern char** environ;

namespace orvello::testing {

class PrintService {
 public:
  // Why no print service can be started here; empty when one can.
  static std::string unavailableReason() {
    if (geteuid() != 0) return "the print service needs root";
    if (access("/usr/sbin/cupsd", X_OK) != 0) return "no /usr/sbin/cupsd (package cups-daemon)";
    if (access("/usr/sbin/lpadmin", X_OK) != 0) return "no lpadmin (package cups-client)";
    return {};
  }

  // Starts the scheduler, with no queue yet. Throws std::runtime_error.
  PrintService() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvello-print-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    server_ = std::make_unique<ScopedEnvironment>("CUPS_SERVER", (directory_ / "cups.sock").string());
    printer_ = std::make_unique<ScopedEnvironment>("PRINTER", std::nullopt);
    lpdest_ = std::make_unique<ScopedEnvironment>("LPDEST", std::nullopt);
    try {
      start();
    } catch (...) {
      std::filesystem::remove_all(directory_);
      throw;
    }
  }

  ~PrintService() {
    stop();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  PrintService(const PrintService&) = delete;
  PrintService& operator=(const PrintService&) = delete;

  // Adds a raw queue whose jobs are captured, and makes it the default.
  void addDefaultQueue(const std::string& name) {
    std::string output;
    if (run({"bash", script(), "queue", directory_.string(), name}, &output) != 0) {
      throw std::runtime_error("lpadmin failed: " + output);
    }
  }

  // Starts the scheduler again after stop, with the queues it had.
  void start() {
    if (scheduler_ > 0) return;
    scheduler_ = spawn({"bash", script(), "run", directory_.string()}, -1);
    std::string output;
    if (run({"bash", script(), "wait", directory_.string()}, &output) != 0) {
      stop();
      throw std::runtime_error("the print service did not start: " + output);
    }
  }

  // Ends the scheduler; the directory stays until the service is destroyed.
  void stop() {
    if (scheduler_ <= 0) return;
    // The scheduler ends the backends it runs before it ends itself.
    kill(scheduler_, SIGTERM);
    bool ended = false;
    for (int tries = 0; tries < 100 && !ended; ++tries) {
      ended = waitpid(scheduler_, nullptr, WNOHANG) != 0;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!ended) {
      kill(scheduler_, SIGKILL);
      waitpid(scheduler_, nullptr, 0);
    }
    scheduler_ = -1;
    std::error_code ignored;
    std::filesystem::remove(directory_ / "cupsd.pid", ignored);
  }

  // Runs a program (lpadmin, cupsreject, ...) with this service's
  // environment; returns its exit status and, if asked, what it wrote.
  static int run(const std::vector<std::string>& command, std::string* output = nullptr) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = spawn(command, pipeFds[1]);
    close(pipeFds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The jobs printed so far, oldest first, once there are at least `count`
  // of them (or after 30 seconds, with fewer).
  std::vector<std::string> waitForJobs(std::size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      std::vector<std::string> jobs = capturedJobs();
      if (jobs.size() >= count || std::chrono::steady_clock::now() > deadline) return jobs;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  const std::filesystem::path& directory() const { return directory_; }

 private:
  static std::string script() { return ORVELLO_PRINT_SERVICE_SCRIPT; }

  // Output to `outFd`, or to /dev/null when it is -1.
  static pid_t spawn(const std::vector<std::string>& command, int outFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0) {
      posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
      posix_spawn_file_actions_adddup2(&actions, outFd, STDERR_FILENO);
    } else {
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot run " + command[0]);
    return pid;
  }

  // Job files are job-ID; the capture backend writes them whole under
  // another name first.
  std::vector<std::string> capturedJobs() const {
    std::vector<std::pair<int, std::filesystem::path>> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory_ / "jobs")) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("job-", 0) == 0) files.emplace_back(std::stoi(name.substr(4)), entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> jobs;
    for (const auto& [id, path] : files) {
      std::ifstream in(path, std::ios::binary);
      jobs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return jobs;
  }

  std::filesystem::path directory_;
  std::unique_ptr<ScopedEnvironment> server_, printer_, lpdest_;
  pid_t scheduler_ = -1;
};

}  // namespace orvello::testing
