#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvello::testing {

// Makes and enters, one level at a time, a directory below the current one
// whose absolute path is at least the length given: longer than any path
// the system takes (4,096 bytes), so only names relative to the current
// directory reach it. Leaves and removes it the same way, with what it holds.
class DeepDirectory {
 public:
  explicit DeepDirectory(std::size_t length) {
    std::size_t reached = std::filesystem::current_path().string().size();
    while (reached < length) {
      if (::mkdir(kLevel.c_str(), 0755) != 0 || ::chdir(kLevel.c_str()) != 0) {
        throw std::runtime_error("cannot make a deep directory");
      }
      ++depth_;
      reached += kLevel.size() + 1;
    }
  }
  ~DeepDirectory() {
    emptyHere();
    for (; depth_ > 0; --depth_) {
      if (::chdir("..") != 0 || ::rmdir(kLevel.c_str()) != 0) return;
    }
  }
  DeepDirectory(const DeepDirectory&) = delete;
  DeepDirectory& operator=(const DeepDirectory&) = delete;

 private:
  // The files of the deepest level (it holds no directories).
  static void emptyHere() {
    DIR* here = ::opendir(".");
    if (here == nullptr) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(here)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(here);
    for (const std::string& name : names) ::unlinkat(AT_FDCWD, name.c_str(), 0);
  }

  inline static const std::string kLevel = std::string(200, 'D');
  int depth_ = 0;
};

}  // namespace orvello::testing
