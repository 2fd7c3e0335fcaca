#pragma once

// The fixture of the file layer's tests: a fresh directory of its own for
// each test, the channels, and ways to put and look at files.

#include "files/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "files/failure.h"
#include "files/save_copies.h"
#include "files/whole_file.h"
#include "support/deep_directory.h"
#include "support/harness.h"
#include "support/ordinary_user.h"

namespace orvello::file_tests {

namespace fs = std::filesystem;

// The text of the failure an operation throws; empty when it succeeds.
inline std::string failureOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "";
}

// Each test works in a fresh directory of its own.
class FilesTest : public ::testing::Test {
 protected:
  static void put(const std::string& name, std::string_view bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::optional<std::string> contents(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  bool temporaryFileLeft() const {
    for (const std::string& name : entries()) {
      if (name.starts_with('.') && name.find(".orvello-") != std::string::npos) return true;
    }
    return false;
  }
  // A whole save as the program makes one; the text of its failure, if any.
  std::string save(const std::string& name, const std::vector<std::string>& lines) {
    return failureOf([&] {
      try {
        files.open(name, FileMode::Writing, 1);
        for (const std::string& line : lines) files.write(1, line + "\r\n");
        files.close(1);
      } catch (const Failure&) {
        files.closeAll();
        throw;
      }
    });
  }

  testing::TemporaryDirectory directory;
  const fs::path& directory_ = directory.path();
  FileChannels files;
};


// A rewrite in place as a save makes one, by another process: under the
// file's exclusive lock it writes `first`, then, once the test has begun
// its reading and after a moment, the whole `content`. finish() waits for
// it and gives whether it wrote all it meant to.
class RewriteUnderWay {
 public:
  RewriteUnderWay(const std::string& name, const std::string& first, const std::string& content) {
    if (::pipe(told_) != 0 || ::pipe(ready_) != 0) return;
    writer_ = ::fork();
    if (writer_ == 0) {
      const int fd = ::open(name.c_str(), O_RDWR);
      struct flock whole {};
      whole.l_type = F_WRLCK;
      whole.l_whence = SEEK_SET;
      char byte = 0;
      const auto size = static_cast<ssize_t>(content.size());
      if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &whole) != 0 ||
          ::pwrite(fd, first.data(), first.size(), 0) != static_cast<ssize_t>(first.size()) ||
          ::write(ready_[1], "1", 1) != 1 || ::read(told_[0], &byte, 1) != 1 ||
          ::pwrite(fd, content.data(), content.size(), 0) != size) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    char byte = 0;
    if (::read(ready_[0], &byte, 1) != 1) return;
    finishing_ = std::thread([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (::write(told_[1], "1", 1) != 1) return;
    });
  }
  ~RewriteUnderWay() {
    if (finishing_.joinable()) finishing_.join();
    for (int fd : {told_[0], told_[1], ready_[0], ready_[1]}) ::close(fd);
  }
  RewriteUnderWay(const RewriteUnderWay&) = delete;
  RewriteUnderWay& operator=(const RewriteUnderWay&) = delete;

  bool finish() {
    if (finishing_.joinable()) finishing_.join();
    int status = -1;
    return writer_ > 0 && ::waitpid(writer_, &status, 0) == writer_ && status == 0;
  }

 private:
  int told_[2] = {-1, -1};
  int ready_[2] = {-1, -1};
  pid_t writer_ = -1;
  std::thread finishing_;
};

}  // namespace orvello::file_tests
