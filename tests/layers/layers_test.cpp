// Each layer may include only itself and the layers below it; the per-layer
// libraries all see src/, so only this test keeps an upward include out.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The layer of a file or of an included path, by its folder under src/.
std::string layerOf(const std::string& path) {
  if (path.starts_with("console/devices/")) return "devices";
  const auto slash = path.find('/');
  if (slash == std::string::npos) {
    return path.starts_with("main.") ? "main" : path.starts_with("flow.") ? "flow" : "";
  }
  return path.substr(0, slash);
}

// What each layer may include besides itself. The devices are the real
// outside world: only main builds them.
const std::map<std::string, std::set<std::string>> kBelow = {
    {"console", {}},
    {"devices", {"console"}},
    {"shell", {"console"}},
    {"games", {"console", "shell"}},
    {"datafiles", {"console", "shell", "games"}},
    {"picks", {"console", "shell", "games", "datafiles"}},
    {"commands", {"console", "shell", "games", "datafiles", "picks"}},
    {"flow", {"console", "shell", "games", "datafiles", "picks"}},
    {"main", {"console", "devices", "shell", "games", "datafiles", "picks", "commands", "flow"}},
};

// "file:line: includes path" for every include that reaches above its layer.
std::vector<std::string> upwardIncludes(const fs::path& sourceRoot) {
  static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(sourceRoot)) {
    if (!entry.is_regular_file()) continue;
    const std::string file = fs::relative(entry.path(), sourceRoot).generic_string();
    const std::string layer = layerOf(file);
    const auto below = kBelow.find(layer);
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      // A bare name is a neighbour in the same folder; other folders are
      // the system's and the libraries'.
      const std::string target = match[1];
      const std::string targetLayer = layerOf(target);
      if (target.find('/') == std::string::npos || !kBelow.contains(targetLayer)) continue;
      const bool allowed = below != kBelow.end() &&
                           (targetLayer == layer || below->second.contains(targetLayer));
      if (!allowed) found.push_back(file + ":" + std::to_string(number) + ": includes " + target);
    }
  }
  return found;
}

void writeFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

TEST(LayersTest, NoSourceFileIncludesALayerAboveItsOwn) {
  const auto found = upwardIncludes(ORVELLO_SOURCE_DIR "/src");
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

TEST(LayersTest, UpwardAndSidewaysIncludesAreFound) {
  const fs::path root = fs::temp_directory_path() / ("orvello-layers-" + std::to_string(::getpid()));
  writeFile(root / "console/screen.cpp", "#include \"console/screen.h\"\n#include \"shell/program.h\"\n");
  writeFile(root / "shell/title.cpp",
            "#include \"title.h\"\n#include \"console/console.h\"\n  #  include \"picks/balls.h\"\n");
  writeFile(root / "games/game.cpp", "#include \"console/devices/ncurses_terminal.h\"\n");
  writeFile(root / "picks/balls.cpp", "#include \"datafiles/datafile.h\"\n#include <commands/stats.h>\n");
  writeFile(root / "main.cpp", "#include \"console/devices/cp437.h\"\n#include \"flow.h\"\n");

  auto found = upwardIncludes(root);
  fs::remove_all(root);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "console/screen.cpp:2: includes shell/program.h",
                       "games/game.cpp:1: includes console/devices/ncurses_terminal.h",
                       "picks/balls.cpp:2: includes commands/stats.h",
                       "shell/title.cpp:3: includes picks/balls.h",
                   }));
}

}  // namespace
