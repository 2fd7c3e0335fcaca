#pragma once

// The few POSIX pieces the file layer is built from: descriptors that
// close themselves, signals held over a step that must not be cut in two,
// whole reads and writes, and the texts the user is shown for errors.

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvello::posix {

// The same file: one device, one inode.
inline bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A file descriptor that closes itself.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset();

 private:
  int fd_ = -1;
};

// Keeps signals off while a file comes into being or goes away, or is
// rewritten in place, so that the registry of temporary files always names
// exactly the files on disk and a signal never ends a rewrite half done.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// The text the user is shown for an error number.
std::string failureText(int error, std::string_view missing = "File not found");
[[noreturn]] void fail(int error, std::string_view missing = "File not found");

// 0, or the error that stopped the write: at an offset, or where the
// descriptor stands (a file opened for appending, a pipe).
int writeAt(int fd, std::string_view bytes, off_t offset);
int writeAll(int fd, std::string_view bytes);
// The file from its start, when it holds at most limit bytes; false when it
// holds more or cannot be read.
bool readWhole(int fd, std::size_t limit, std::string& bytes);

// A file system that cannot sync is no reason to lose the save.
bool synced(int fd);

// A byte-range lock of the kernel's on the whole file (shared for readers,
// exclusive for a writer), taken within about a second or not at all. True
// when held, or when the file system keeps no such locks. The lock goes with
// the descriptor's close.
bool lockWholeFile(int fd, bool exclusive);
void unlockWholeFile(int fd);

// Every entry of a directory but "." and "..", in the directory's order.
std::vector<std::string> directoryEntries(int at, const char* path = ".");
std::string workingDirectory();
// The mode a new file gets, so that a save keeps the file readable as an
// ordinary one would be rather than the temporary file's owner-only mode.
mode_t newFileMode();

}  // namespace orvello::posix
