#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "e2e/tmux.h"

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

  std::optional<std::string> read(const std::string& name) const {
    std::ifstream in(directory / name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(directory / name, std::ios::binary) << bytes;
  }

  std::string screenText() {
    std::string text;
    for (const auto& row : session->rows()) text += row + "\n";
    return text;
  }

  std::filesystem::path directory;
  std::unique_ptr<TmuxSession> session;
};

}  // namespace orvello::e2e
