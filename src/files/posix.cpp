/*
 * Wraps the system calls of the file layer so that interrupted calls are repeated and short writes
 * are continued. The writing functions return an error number, and failureText turns such numbers
 * into the user's messages, which fail throws. Directory listing and the working directory throw
 * by themselves, while reading and locking answer with a plain true or false.
 */
#include "files/posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "files/failure.h"

namespace orvello::posix {

void Descriptor::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// The earlier mask is kept and put back, so one of these inside another does not let signals in
// before the outer one ends.
SignalsHeld::SignalsHeld() {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous_);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

// The text for a missing file is the caller's choice and is used for ENOENT alone.
std::string failureText(int error, std::string_view missing) {
  switch (error) {
    case ENOENT: return std::string(missing);
    case ENOTDIR: return "Path not found";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "Disk full";
    case EACCES:
    case EPERM:
    case EROFS: return "Permission denied";
    case EISDIR:
    case ETXTBSY:
    case ELOOP:
    case ENXIO:
    case EBUSY: return "Path/File access error";
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return "Bad file name";
    case EMFILE:
    case ENFILE: return "Too many files";
    default: return "Device I/O error";
  }
}

void fail(int error, std::string_view missing) { throw Failure(failureText(error, missing)); }

int writeAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    // Treated as an error, since a write that makes no progress would keep this loop going
    // forever.
    if (written == 0) return EIO;
    // After 4 of 10 bytes are written at offset 100, the next round writes the other 6 at 104.
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
  return 0;
}

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

bool readWhole(int fd, std::size_t limit, std::string& bytes) {
  bytes.clear();
  char chunk[16384];
  for (;;) {
    // The bytes gathered so far give the offset, so the descriptor's own position is neither used
    // nor moved.
    const ssize_t got = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    // Checked before appending: a file of exactly limit bytes passes, one byte more fails, and
    // bytes then holds only the pieces read before.
    if (bytes.size() + static_cast<std::size_t>(got) > limit) return false;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

bool synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP; }

namespace {

int setWholeFileLock(int fd, short type) {
  // Start and length stay zero, and a zero length reaches to the end of the file however far it
  // grows.
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &range) == 0 ? 0 : errno;
}

}  // namespace

bool lockWholeFile(int fd, bool exclusive) {
  using namespace std::chrono_literals;
  // 100 attempts with 10 ms between them make up the second or so of waiting.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int error = setWholeFileLock(fd, exclusive ? F_WRLCK : F_RDLCK);
    if (error == 0) return true;
    if (error != EAGAIN && error != EACCES && error != EINTR) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

void unlockWholeFile(int fd) { setWholeFileLock(fd, F_UNLCK); }

std::vector<std::string> directoryEntries(int at, const char* path) {
  const int fd = ::openat(at, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail(errno, "Path not found");
  DIR* directory = ::fdopendir(fd);
  if (directory == nullptr) {
    // Saved because the close may change errno. The descriptor is closed by hand only here: once
    // fdopendir succeeds, closedir closes it.
    const int error = errno;
    ::close(fd);
    fail(error, "Path not found");
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(directory)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(directory);
  return names;
}

std::string workingDirectory() {
  std::string path(256, '\0');
  while (::getcwd(path.data(), path.size()) == nullptr) {
    if (errno != ERANGE) fail(errno, "Path not found");
    // Doubles from 256 to 512, 1024 and so on until the path and its final zero fit.
    path.resize(path.size() * 2);
  }
  path.resize(std::strlen(path.c_str()));
  return path;
}

mode_t newFileMode() {
  // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives new
  // files 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace orvello::posix
