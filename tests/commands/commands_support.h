#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_process.h"
#include "support/test_files.h"
#include "support/games.h"
#include "support/harness.h"
#include "support/setups.h"

namespace orvello::testing {

// Each test in a directory of its own, holding what the test writes.
class CommandTest : public ::testing::Test {
 protected:
  void write(const std::string& name, const std::string& bytes) const {
    writeBytes(std::filesystem::current_path() / name, bytes);
  }
  std::optional<std::string> read(const std::string& name) const {
    return readBytes(std::filesystem::current_path() / name);
  }
  std::vector<std::string> entries() const { return entryNames(std::filesystem::current_path()); }

  TemporaryDirectory directory;
};

// The lines of a text.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace orvello::testing
