#include "files/change_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "files/failure.h"
#include "files/file_names.h"
#include "files/save_copies.h"
#include "files/shared_directory.h"

namespace orvello {

namespace {


// Takes the lock without waiting: false where the file system keeps no
// locks; FileInUse, naming the holder, when another has it.
bool takeLock(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK) return false;
  struct stat status;
  throw FileInUse(::fstat(fd, &status) == 0 ? lockHolder(status) : std::string());
}

}  // namespace

ChangeLock ChangeLock::take(std::string_view name, std::chrono::milliseconds patience) {
  const auto until = std::chrono::steady_clock::now() + patience;
  for (;;) {
    try {
      return takeNow(name);
    } catch (const FileInUse&) {
      if (std::chrono::steady_clock::now() >= until) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ChangeLock ChangeLock::takeNow(std::string_view name) {
  // A name that names no file here gets no lock: the change's own opening
  // reports it.
  if (!file_names::acceptable(name)) return {};
  auto record = std::make_shared<Record>();
  try {
    // A save renames a new file over the name: the lock taken must be the
    // one on the file the name has once it is held, so look again.
    for (int attempt = 0; attempt < 8; ++attempt) {
      const std::string existing = file_names::existingName(name);
      if (existing.empty()) {
        // Nothing to lock yet: the creation is locked through the
        // directory, so two instances make new files here one at a time.
        posix::Descriptor directory(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!directory || ::fstat(directory.get(), &record->directory) != 0 || !takeLock(directory.get())) return {};
        if (!file_names::existingName(name).empty()) continue;
        record->fd = std::move(directory);
        record->name = std::string(name);
        record->creation = true;
        break;
      }
      const ResolvedName target = resolveName(existing);
      if (!target.exists) continue;
      posix::Descriptor file(
          ::openat(target.directory.get(), target.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
      if (!file) {
        if (errno == ENOENT) continue;
        return {};
      }
      if (!takeLock(file.get())) return {};
      struct stat named;
      if (::fstat(file.get(), &record->file) == 0 &&
          ::fstatat(target.directory.get(), target.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
          posix::sameFile(record->file, named)) {
        // A rewrite cut short is finished before the change reads the file.
        saves::sweep(target.directory.get(), target.name);
        record->fd = std::move(file);
        record->directory = target.directoryStatus;
        record->name = target.name;
        break;
      }
    }
  } catch (const FileInUse&) {
    throw;
  } catch (const Failure&) {
    // A directory that cannot be read, a link that may not be followed or
    // leads nowhere: the change's own opening reports it.
    return {};
  }
  if (!record->fd) return {};
  return ChangeLock(std::move(record));
}

}  // namespace orvello
