// Each folder of src/ may include only itself and the folders below it.
// The build holds this for the paths it searches (each library sees the
// folders it links); this test holds it for what the build cannot see: a
// quoted path that climbs out of the file's folder with ../, and a link
// added to the build that the layering does not allow. An include is
// resolved as the compiler finds it: a quoted path from the including
// file's folder first, then from src/.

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

// The layer of a file or of an included path: its folder under src/.
std::string layerOf(const std::string& path) {
  const auto slash = path.find('/');
  if (slash == std::string::npos) return path.starts_with("main.") ? "main" : "";
  return path.substr(0, slash);
}

// What each layer may include besides itself. The devices are the real
// outside world: only main builds them. Their terminal logic needs no
// library, so that the tests' headless terminal can use it. The two faces,
// the screens and the commands, stand side by side on the data below.
const std::set<std::string> kData = {"text", "files", "games", "draws", "picks"};
std::set<std::string> with(std::set<std::string> layers, std::initializer_list<std::string> more) {
  layers.insert(more);
  return layers;
}
const std::map<std::string, std::set<std::string>> kBelow = {
    {"text", {}},
    {"files", {"text"}},
    {"console", {"files", "text"}},
    {"terminal", {"console", "files", "text"}},
    {"devices", {"terminal", "console", "files", "text"}},
    {"games", {"files", "text"}},
    {"draws", {"games", "files", "text"}},
    {"picks", {"draws", "games", "files", "text"}},
    {"results", {"draws", "games", "files", "text"}},
    {"screens", with(kData, {"console"})},
    {"commands", with(kData, {"results"})},
    {"main", with(kData, {"console", "terminal", "devices", "results", "screens", "commands"})},
};

// Where an include leads, from src/: a quoted path from the including
// file's folder when it is there or climbs with ./ or ../, otherwise from
// src/. Empty when the path climbs out of src/.
std::string resolve(const fs::path& sourceRoot, const std::string& file, const std::string& target, bool quoted) {
  const fs::path beside = (fs::path(file).parent_path() / target).lexically_normal();
  const bool relative = target.starts_with("./") || target.starts_with("../");
  const fs::path found = quoted && (relative || fs::exists(sourceRoot / beside))
                             ? beside
                             : fs::path(target).lexically_normal();
  const std::string path = found.generic_string();
  return path == ".." || path.starts_with("../") ? "" : path;
}

// "file:line: includes path" for every include that reaches above its layer.
std::vector<std::string> upwardIncludes(const fs::path& sourceRoot) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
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
      const std::string target = match[2];
      const std::string where = file + ":" + std::to_string(number) + ": includes " + target;
      const std::string resolved = resolve(sourceRoot, file, target, match[1] == "\"");
      if (resolved.empty()) {
        found.push_back(where + ", outside src");
        continue;
      }
      // Folders that are no layer's are the system's and the libraries'.
      const std::string targetLayer = layerOf(resolved);
      if (!kBelow.contains(targetLayer)) continue;
      const bool allowed = below != kBelow.end() &&
                           (targetLayer == layer || below->second.contains(targetLayer));
      if (!allowed) found.push_back(where);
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
  writeFile(root / "console/screen.cpp", "#include \"console/screen.h\"\n#include \"screens/program.h\"\n");
  writeFile(root / "screens/title.cpp",
            "#include \"title.h\"\n#include \"console/console.h\"\n  #  include \"commands/stats.h\"\n");
  writeFile(root / "games/game_model.cpp", "#include \"devices/ncurses_terminal.h\"\n");
  writeFile(root / "picks/generator.cpp", "#include \"results/fields.h\"\n#include <screens/balls.h>\n");
  writeFile(root / "main.cpp", "#include \"terminal/cp437.h\"\n#include \"screens/flow.h\"\n");

  auto found = upwardIncludes(root);
  fs::remove_all(root);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "console/screen.cpp:2: includes screens/program.h",
                       "games/game_model.cpp:1: includes devices/ncurses_terminal.h",
                       "picks/generator.cpp:1: includes results/fields.h",
                       "picks/generator.cpp:2: includes screens/balls.h",
                       "screens/title.cpp:3: includes commands/stats.h",
                   }));
}

// Found from the including file's folder as the compiler finds them: a
// climb with ../, a bare name beside the file or else in src/, a folder
// below the file's own.
TEST(LayersTest, RelativeIncludesAreResolvedAndAPathOutOfSrcIsFound) {
  const fs::path root = fs::temp_directory_path() / ("orvello-layers-relative-" + std::to_string(::getpid()));
  writeFile(root / "devices/signals.h", "");
  writeFile(root / "screens/menu.cpp", "#include \"../commands/stats.h\"\n#include \"../console/screen.h\"\n");
  writeFile(root / "draws/entry.cpp",
            "#include \"./../games/game_model.h\"\n#include \"../../tests/support/harness.h\"\n");
  writeFile(root / "console/screen.cpp", "#include \"devices/signals.h\"\n#include \"keys.h\"\n");
  writeFile(root / "terminal/cp437.cpp", "#include \"../devices/signals.h\"\n#include \"../console/keys.h\"\n");
  writeFile(root / "picks/generator.cpp", "#include \"../screens/flow.h\"\n#include \"../screens/../picks/counts.h\"\n");
  writeFile(root / "main.cpp", "#include \"../src/screens/flow.h\"\n#include \"screens/../screens/flow.h\"\n");

  auto found = upwardIncludes(root);
  fs::remove_all(root);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{
                       "console/screen.cpp:1: includes devices/signals.h",
                       "draws/entry.cpp:2: includes ../../tests/support/harness.h, outside src",
                       "main.cpp:1: includes ../src/screens/flow.h, outside src",
                       "picks/generator.cpp:1: includes ../screens/flow.h",
                       "screens/menu.cpp:1: includes ../commands/stats.h",
                       "terminal/cp437.cpp:1: includes ../devices/signals.h",
                   }));
}

}  // namespace
