// The commands stand on the plain data modules: nothing they include, near
// or far, brings in the console's services or the program of the screens
// (every screen's header includes it), so no command can draw, prompt or
// wait.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = ORVELLO_SOURCE_DIR "/src";
const std::set<std::string> kForbidden = {"console/console.h", "screens/program.h"};

std::vector<std::string> includesOf(const fs::path& file) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> found;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (std::regex_search(line, match, include)) found.push_back(match[1]);
  }
  return found;
}

// "file: a -> b -> forbidden" for each way a file reaches a forbidden header.
void follow(const std::string& path, std::vector<std::string> chain, std::set<std::string>& seen,
            std::vector<std::string>& found) {
  chain.push_back(path);
  if (kForbidden.contains(path)) {
    std::string text;
    for (const std::string& step : chain) text += (text.empty() ? "" : " -> ") + step;
    found.push_back(text);
    return;
  }
  if (!seen.insert(path).second) return;
  for (const std::string& target : includesOf(kSource / path)) {
    if (fs::exists(kSource / target)) follow(target, chain, seen, found);
  }
}

TEST(CommandsReach, NoConsoleServicesAndNoScreen) {
  std::vector<std::string> found;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kSource / "commands")) {
    std::set<std::string> seen;
    follow("commands/" + entry.path().filename().string(), {}, seen, found);
    ++files;
  }
  EXPECT_GT(files, 0);
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

// One list of draws per game, reached through its store, and one count:
// no command opens a history or a datafile of its own, counts as the
// screens count their datafile, or holds the screens' state.
TEST(CommandsReach, TheDrawsOnlyThroughTheStore) {
  static const std::regex bypass(R"(\b(HistoryChange|readHistory|readHistoryFile|DatafileStore|ProgramState|countNumbers)\b)");
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(kSource / "commands")) {
    std::ifstream in(entry.path());
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      if (std::regex_search(line, bypass)) found.push_back(entry.path().filename().string() + ":" + std::to_string(number) + ": " + line);
    }
  }
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
