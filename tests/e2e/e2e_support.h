#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux.h"
#include "support/test_files.h"

namespace orvello::e2e {

// The real program in tmux at 80x25, in a temporary directory. A wrapper
// script records its exit status and the terminal's mode after it ends,
// in the same pane, and keeps the pane open so its last screen stays.
class E2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvello-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory = pattern;
  }
  void TearDown() override {
    session.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }

  void start(const std::map<std::string, std::string>& environment = {}, int columns = 80,
             int rows = 25) {
    const auto wrapper = directory / ".run";
    std::ofstream(wrapper) << "#!/bin/sh\n"
                           << "'" << ORVELLO_BINARY << "'\n"
                           << "echo $? > .status\n"
                           << "stty -a > .stty\n"
                           << "exec sleep 600\n";
    std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
    session = std::make_unique<TmuxSession>(directory, "./.run", columns, rows, environment);
  }

  // The status the program ended with, once it has ended.
  std::optional<int> exitStatus(std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (auto text = read(".stty"); text && !text->empty()) {
        return std::stoi(read(".status").value_or("-1"));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }

  std::optional<std::string> read(const std::string& name) const { return testing::readBytes(directory / name); }

  void write(const std::string& name, const std::string& bytes) const { testing::writeBytes(directory / name, bytes); }

  // From the main menu to OUTPUT CONTROL: the current game kept and that
  // many plays asked for; with no datafile there is no method screen.
  void walkToOutputControl(int plays) {
    session->type("a");
    ASSERT_TRUE(session->waitFor("Select Another Game? (Y/N)")) << screenText();
    session->send({"Enter"});
    ASSERT_TRUE(session->waitFor("How Many Plays Do You Fancy ?")) << screenText();
    session->type(std::to_string(plays));
    session->send({"Enter"});
    ASSERT_TRUE(session->waitFor("OUTPUT CONTROL")) << screenText();
  }

  std::string screenText() {
    std::string text;
    for (const auto& row : session->rows()) text += row + "\n";
    return text;
  }

  // Rows and colours as they are now equal those taken before.
  void expectTheSame(const std::vector<std::string>& rows, const std::vector<std::vector<ShownCell>>& cells) {
    EXPECT_EQ(session->rows(), rows) << screenText();
    const auto now = session->cells();
    ASSERT_EQ(now.size(), cells.size());
    for (std::size_t row = 0; row < now.size(); ++row) {
      ASSERT_EQ(now[row].size(), cells[row].size()) << "row " << row + 1;
      for (std::size_t column = 0; column < now[row].size(); ++column) {
        EXPECT_EQ(now[row][column].foreground, cells[row][column].foreground) << row + 1 << "," << column + 1;
        EXPECT_EQ(now[row][column].background, cells[row][column].background) << row + 1 << "," << column + 1;
      }
    }
  }

  std::filesystem::path directory;
  std::unique_ptr<TmuxSession> session;
};

// The pane's terminal, opened beside the program to count the bytes typed
// that it has not read yet: a key is known to have been taken, or to have
// been taken and discarded, without guessing how long that takes.
class PaneInput {
 public:
  explicit PaneInput(TmuxSession& session) {
    std::string tty = session.tmux("display-message -p -t 0 '#{pane_tty}'");
    tty.erase(tty.find_last_not_of('\n') + 1);
    fd_ = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  }
  ~PaneInput() {
    if (fd_ >= 0) ::close(fd_);
  }
  PaneInput(const PaneInput&) = delete;
  PaneInput& operator=(const PaneInput&) = delete;

  bool open() const { return fd_ >= 0; }
  int unread() const {
    int waiting = 0;
    return ::ioctl(fd_, TIOCINQ, &waiting) == 0 ? waiting : -1;
  }
  // Waits (up to a generous limit) until every byte typed has been read.
  bool allRead(std::chrono::seconds limit = std::chrono::seconds(10)) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (unread() == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

 private:
  int fd_ = -1;
};

}  // namespace orvello::e2e
