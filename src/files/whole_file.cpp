/*
 * Reads a file whole under a shared lock, and replaces one through AtomicSave. Reading runs from
 * readWholeFile through openOrdinaryFile, which resolves and opens the name, to
 * readUnderSharedLock, which gives the finished content instead when a rewrite was cut short.
 * Saving runs through saveWhole whichever overload is called: the name is matched to an existing
 * spelling, the content goes into the save, and commit comes last, handed the change lock's
 * record.
 */
#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/failure.h"
#include "files/file_names.h"
#include "files/posix.h"
#include "files/save_copies.h"
#include "files/shared_directory.h"

namespace orvello {

std::string existingName(std::string_view name) { return file_names::existingName(name); }

OpenedFile openOrdinaryFile(const std::string& name) {
  OpenedFile file{resolveName(name), {}, {}};
  if (!file.found.exists) throw Failure("File not found");
  // Non-blocking so that a pipe by that name cannot hang the open.
  file.fd = posix::Descriptor(
      ::openat(file.found.directory.get(), file.found.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file.fd) posix::fail(errno);
  // Judged on the open descriptor, since the entry may have been replaced after resolveName looked
  // at it; a directory or a device is turned away here.
  if (::fstat(file.fd.get(), &file.status) != 0 || !S_ISREG(file.status.st_mode)) {
    throw Failure("Path/File access error");
  }
  ::fcntl(file.fd.get(), F_SETFL, ::fcntl(file.fd.get(), F_GETFL) & ~O_NONBLOCK);
  return file;
}

std::optional<std::string> readUnderSharedLock(const OpenedFile& file, std::size_t limit) {
  // The shared lock is not the change lock: a change under way does not
  // hold the reading up, only a rewrite in place while it writes.
  if (!posix::lockWholeFile(file.fd.get(), false)) throw FileInUse(lockHolder(file.status));
  std::string bytes;
  bytes.reserve(std::min(static_cast<std::size_t>(file.status.st_size), limit));
  const bool whole = posix::readWhole(file.fd.get(), limit, bytes);
  posix::unlockWholeFile(file.fd.get());
  // Too many bytes and a failed read look the same from here; readWholeFile tells them apart with
  // a second fstat.
  if (!whole) return std::nullopt;
  if (auto finished = saves::finishedContent(file.found.directory.get(), file.found.name, file.status, bytes)) {
    return std::move(*finished);
  }
  return bytes;
}

std::optional<std::string> readWholeFile(std::string_view name, std::size_t limit) {
  if (!file_names::acceptable(name)) throw Failure("Bad file name");
  const std::string existing = existingName(name);
  // Nothing is returned only when no spelling matches; a file removed after this point makes
  // openOrdinaryFile throw instead.
  if (existing.empty()) return std::nullopt;
  const OpenedFile file = openOrdinaryFile(existing);
  if (static_cast<std::size_t>(file.status.st_size) > limit) throw Failure("File too large");
  auto bytes = readUnderSharedLock(file, limit);
  if (!bytes) {
    // It grew past the limit while being read, or the read failed.
    struct stat now;
    if (::fstat(file.fd.get(), &now) == 0 && static_cast<std::size_t>(now.st_size) > limit) {
      throw Failure("File too large");
    }
    posix::fail(EIO);
  }
  return bytes;
}

namespace {

void saveWhole(std::string_view name, AtomicSave::Content content, const std::function<void(AtomicSave&)>& write,
               const ChangeLock& lock, FileFaults& faults) {
  if (!file_names::acceptable(name)) throw Failure("Bad file name");
  const std::string existing = existingName(name);
  // A file already there keeps its spelling: lotto.dat saved where LOTTO.DAT exists goes to
  // LOTTO.DAT. An exception from write skips the commit.
  AtomicSave save(existing.empty() ? std::string(name) : existing, faults, content);
  write(save);
  save.commit(faults, lock.record().get());
}

}  // namespace

void saveWholeFile(std::string_view name, const std::function<void(AtomicSave&)>& write, const ChangeLock& lock,
                   FileFaults& faults) {
  saveWhole(name, AtomicSave::Content::Streamed, write, lock, faults);
}

void saveWholeFile(std::string_view name, std::string_view content, const ChangeLock& lock, FileFaults& faults) {
  // The lambda runs before saveWhole returns, so the captured reference to the content does not
  // outlive it.
  saveWhole(name, AtomicSave::Content::Held, [&](AtomicSave& save) { save.append(content); }, lock, faults);
}

void saveWholeFile(std::string_view name, std::string_view content, const ChangeLock& lock) {
  FileFaults none;
  saveWholeFile(name, content, lock, none);
}

}  // namespace orvello
