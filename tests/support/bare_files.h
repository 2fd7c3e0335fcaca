#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "files/failure.h"
#include "files/files.h"
#include "support/harness.h"

namespace orvello::testing {

// The file layer alone, in a temporary working directory: for the modules
// below the screens, with no console at all.
struct BareFiles {
  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(directory.path() / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::optional<std::string> read(const std::string& name) const {
    std::ifstream in(directory.path() / name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Channel 1 is free: what ran before closed its file.
  bool channelFree() {
    try {
      files.open("PROBE", FileMode::Writing, 1);
    } catch (const Failure&) {
      return false;
    }
    files.closeAll();
    return true;
  }

  TemporaryDirectory directory;  // first: the channels start in it
  FileChannels files;
};

}  // namespace orvello::testing
