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
#include "support/test_files.h"
#include "support/harness.h"

namespace orvello::testing {

// The file layer alone, in a temporary working directory: for the modules
// below the screens, with no console at all.
struct BareFiles {
  void write(const std::string& name, std::string_view bytes) const { writeBytes(directory.path() / name, bytes); }
  std::optional<std::string> read(const std::string& name) const { return readBytes(directory.path() / name); }
  std::vector<std::string> entries() const { return entryNames(directory.path()); }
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
