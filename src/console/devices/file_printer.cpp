/*
 * Appends print output to a file, opening and closing it for each write. When the bytes cannot all
 * be written, a regular file is first cut back to its earlier length, then Failure is thrown.
 */
#include "console/devices/file_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <utility>

#include "console/failure.h"

namespace orvello {

namespace {

std::string absolutePath(std::string path) {
  if (path.empty() || path.front() == '/') return path;
  char directory[PATH_MAX];
  if (::getcwd(directory, sizeof directory) == nullptr) return path;
  return std::string(directory) + "/" + path;
}

}  // namespace

// Made absolute once, so a later change of working directory does not redirect the output; if
// getcwd fails, the path stays relative.
FilePrinter::FilePrinter(std::string path) : path_(absolutePath(std::move(path))) {}

void FilePrinter::write(std::string_view bytes) {
  // Opened for each write: the file may be moved or mended between runs.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw Failure("Printer not ready");
  struct stat status;
  // Only a regular file has a length to go back to; a pipe or device keeps what it took.
  const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  const off_t before = regular ? status.st_size : 0;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  if (written < bytes.size()) {
    if (regular) static_cast<void>(::ftruncate(fd, before));
    ::close(fd);
    throw Failure("Printer not ready");
  }
  if (::close(fd) != 0) throw Failure("Printer not ready");
}

}  // namespace orvello
