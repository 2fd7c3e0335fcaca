// Every source file is in its library's or its test program's list: the
// build finds nothing by globbing, so a file left out of its list would not
// be built, and a test file left out would never run, unnoticed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The text without its comments.
std::string withoutComments(const std::string& text) {
  std::string kept;
  bool quoted = false, comment = false;
  for (char c : text) {
    if (comment) {
      if (c != '\n') continue;
      comment = false;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == '#' && !quoted) {
      comment = true;
      continue;
    }
    kept += c;
  }
  return kept;
}

// The .cpp files a CMakeLists.txt of `folder` (from the top, "" for the top
// itself) builds, from the top: the lists of orvello_layer (under src/) and
// orvello_tests (under its folder), a list put together with set() and
// given its folder by list(TRANSFORM ... PREPEND), a fuzzer by its name, and
// a file named in any other call.
std::set<std::string> listedSources(const std::string& cmakeText, const std::string& folder) {
  const std::string base = folder.empty() ? "" : folder + "/";
  std::set<std::string> listed;
  std::map<std::string, std::vector<std::string>> sets;
  const std::string text = withoutComments(cmakeText);
  const std::regex call(R"(([A-Za-z_]+)\s*\(([^()]*)\))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
    const std::string command = (*it)[1];
    std::istringstream in((*it)[2].str());
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    std::vector<std::string> files;
    for (const std::string& word : words) {
      if (word.ends_with(".cpp")) files.push_back(word);
    }
    if ((command == "orvello_layer" || command == "orvello_tests") && words.size() > 1) {
      const std::string dir = (command == "orvello_layer" ? "src/" : base) + words[1] + "/";
      for (const std::string& file : files) listed.insert(dir + file);
    } else if (command == "set" && !words.empty()) {
      sets[words[0]] = files;
    } else if (command == "list" && words.size() == 4 && words[0] == "TRANSFORM" && words[2] == "PREPEND") {
      const std::string prefix = "${CMAKE_CURRENT_SOURCE_DIR}/";
      if (words[3].starts_with(prefix)) {
        for (const std::string& file : sets[words[1]]) listed.insert(base + words[3].substr(prefix.size()) + file);
      }
    } else if (command == "orvello_fuzzer" && !words.empty()) {
      listed.insert(base + words[0] + ".cpp");
    } else {
      for (const std::string& file : files) {
        if (file.find('$') == std::string::npos) listed.insert(base + file);
      }
    }
  }
  return listed;
}

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SourcesListed, EverySourceFileIsInAList) {
  const fs::path top = ORVELLO_SOURCE_DIR;
  std::set<std::string> listed;
  for (const std::string folder : {"", "tests", "fuzz"}) {
    const auto found = listedSources(fileText(top / folder / "CMakeLists.txt"), folder);
    listed.insert(found.begin(), found.end());
  }
  std::vector<std::string> unlisted;
  for (const char* folder : {"src", "tests", "fuzz", "bench"}) {
    for (const auto& entry : fs::recursive_directory_iterator(top / folder)) {
      if (entry.path().extension() != ".cpp") continue;
      const std::string path = fs::relative(entry.path(), top).string();
      if (!listed.contains(path)) unlisted.push_back(path);
    }
  }
  EXPECT_TRUE(unlisted.empty()) << "not in any list of the build: " << ::testing::PrintToString(unlisted);
  // The lists are read at all: a file of each kind of list is found.
  for (const char* path : {"src/main.cpp", "src/commands/game.cpp", "src/games/game_model.cpp",
                           "src/terminal/cp437.cpp", "tests/support/harness.cpp",
                           "tests/games/game_model_test.cpp", "tests/commands/game_test.cpp", "tests/e2e/tmux.cpp",
                           "fuzz/numbers_fuzz.cpp", "bench/wheels.cpp"}) {
    EXPECT_TRUE(listed.contains(path)) << path;
  }
}

// Each form of list gives its files their folders; a file in a comment, or
// under the wrong folder, is not listed.
TEST(SourcesListed, ListsAreReadWithTheirFolders) {
  const std::string text =
      "orvello_layer(orvello_games games SOURCES\n  game.cpp  # setup_file.cpp (not yet)\n  LINKS orvello_shell)\n"
      "orvello_tests(games_tests games SOURCES game_test.cpp\n  LINKS orvello_games)\n"
      "set(command_sources command_process.cpp\n    odds_test.cpp)\n"
      "list(TRANSFORM command_sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/commands/)\n"
      "orvello_fuzzer(numbers_fuzz orvello_console)\n"
      "add_library(orvello_test_support STATIC support/harness.cpp)\n"
      "add_executable(x ${PROJECT_SOURCE_DIR}/tests/support/harness.cpp)\n";
  const std::set<std::string> expected = {"src/games/game.cpp", "tests/games/game_test.cpp",
                                          "tests/commands/command_process.cpp", "tests/commands/odds_test.cpp",
                                          "tests/numbers_fuzz.cpp", "tests/support/harness.cpp"};
  EXPECT_EQ(listedSources(text, "tests"), expected);
}

}  // namespace
