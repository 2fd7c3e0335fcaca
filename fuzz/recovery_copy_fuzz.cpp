#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/save_copies.h"

// Any bytes as the recovery copy of a file, its heading and its body, as
// a reader finds it beside the file: read, whatever it holds, without a
// fault; what it gives for the file is never more than the copy holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvello;
  static const int directory = [] {
    char name[] = "/tmp/recovery_copy_fuzz.XXXXXX";
    if (::mkdtemp(name) == nullptr) std::abort();
    return ::open(name, O_RDONLY | O_DIRECTORY);
  }();
  const std::string old = "OLD\n 1 \r\n 99 \r\n";
  const int file = ::openat(directory, "X", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0 || ::write(file, old.data(), old.size()) != static_cast<ssize_t>(old.size())) std::abort();
  ::close(file);
  struct stat status;
  if (::fstatat(directory, "X", &status, 0) != 0) std::abort();
  // Most inputs get the heading a copy for this file has, so the body is
  // what the fuzzer works on; the rest are read as they come.
  std::string copy(reinterpret_cast<const char*>(data), size);
  if (size > 0 && data[0] % 2 == 0) {
    copy = saves::recoveryCopy(status, old, "") .substr(0, 22) + std::to_string(status.st_dev) + " " +
           std::to_string(status.st_ino) + " " + copy.substr(1);
  }
  const std::string name = ".X.orvello-" + std::to_string(::geteuid()) + "-0.whole";
  const int fd = ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || ::write(fd, copy.data(), copy.size()) != static_cast<ssize_t>(copy.size())) std::abort();
  ::close(fd);
  if (const auto due = saves::finishedContent(directory, "X", status, old)) {
    if (due->size() > copy.size()) __builtin_trap();
  }
  ::unlinkat(directory, name.c_str(), 0);
  return 0;
}
