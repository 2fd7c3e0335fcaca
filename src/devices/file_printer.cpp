#include "devices/file_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "files/failure.h"
#include "files/posix.h"
#include "files/shared_directory.h"

namespace orvello {

namespace {

std::string absolutePath(std::string path) {
  if (path.empty() || path.front() == '/') return path;
  char directory[PATH_MAX];
  if (::getcwd(directory, sizeof directory) == nullptr) return path;
  return std::string(directory) + "/" + path;
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

[[noreturn]] void notReady() { throw Failure("Printer not ready"); }

}  // namespace

FilePrinter::FilePrinter(std::string path) : path_(absolutePath(std::move(path))) {}

void FilePrinter::write(std::string_view bytes) {
  // Opened for each write: the file may be moved or mended between runs.
  // The name is followed only where a link in its directory may be
  // followed, never waited on (a pipe with no reader), and must be an
  // ordinary file that is this user's to write in that directory.
  struct stat directory, named;
  if (::stat(directoryOf(path_).c_str(), &directory) != 0) notReady();
  const bool existed = ::lstat(path_.c_str(), &named) == 0;
  if (existed && S_ISLNK(named.st_mode) && !mayFollowLink(directory, named)) notReady();
  const int follow = existed && S_ISLNK(named.st_mode) ? 0 : O_NOFOLLOW;
  posix::Descriptor fd(::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | follow, 0666));
  if (!fd) notReady();
  struct stat status;
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) notReady();
  if (existed && !mayWriteOver(directory, status)) notReady();
  if (const int error = posix::writeAll(fd.get(), bytes); error != 0) {
    // A line written in part is taken back, so a retry sends it whole; a
    // file this write made goes again.
    struct stat now;
    if (!existed && ::lstat(path_.c_str(), &now) == 0 && now.st_ino == status.st_ino && now.st_dev == status.st_dev) {
      ::unlink(path_.c_str());
    } else {
      // Should this fail too, the part line stays: not ready either way.
      if (::ftruncate(fd.get(), status.st_size) != 0) notReady();
    }
    notReady();
  }
  if (::close(fd.release()) != 0) notReady();
}

}  // namespace orvello
