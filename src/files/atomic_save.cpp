#include "files/atomic_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <optional>

#include "files/failure.h"

namespace orvello {

AtomicSave::AtomicSave(const std::string& name, FileFaults& faults, Content content) : target_(resolveName(name)) {
  const int directory = target_.directory.get();
  if (target_.exists) {
    if (!S_ISREG(target_.status.st_mode)) throw Failure("Path/File access error");
    if (!mayWriteThroughLinks(target_.directoryStatus, target_.status)) {
      std::string text = "it has ";
      text += std::to_string(target_.status.st_nlink);
      text += " names, one of them maybe planted, in a folder others may write";
      throw Failure(text);
    }
    // Planted in a folder everyone writes: not ours to write over.
    if (!mayWriteOver(target_.directoryStatus, target_.status)) throw Failure("Permission denied");
    // A file the user may not write is not saved, even where its
    // directory would take a new file in its place.
    int fd = ::openat(directory, target_.name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
      fd = ::openat(directory, target_.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) posix::fail(errno);
    existing_ = posix::Descriptor(fd);
    struct stat now;
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || !posix::sameFile(now, target_.status)) {
      throw Failure("Path/File access error");
    }
    target_.status = now;
  }
  saves::sweep(directory, target_.name);
  if (faultDue(faults.createTemporary)) posix::fail(ENOSPC);
  temporary_ = saves::Temporary::create(directory, target_.name);
  // A directory that takes no new file: only a file there is saved, in place.
  if (!temporary_ && !existing_) posix::fail(EACCES);
  streamed_ = content == Content::Streamed && temporary_ && !(target_.exists && target_.status.st_nlink > 1);
}

void AtomicSave::append(std::string_view bytes) {
  if (!streamed_) {
    content_.append(bytes);
    return;
  }
  if (writeError_ == 0) writeError_ = posix::writeAt(temporary_.fd(), bytes, written_);
  if (writeError_ != 0) posix::fail(writeError_);
  written_ += static_cast<off_t>(bytes.size());
}

std::string AtomicSave::wholeContent() {
  if (!streamed_) return std::move(content_);
  std::string bytes;
  if (!posix::readWhole(temporary_.fd(), std::numeric_limits<std::size_t>::max(), bytes) ||
      static_cast<off_t>(bytes.size()) != written_) {
    posix::fail(EIO);
  }
  streamed_ = false;
  return bytes;
}

// The new file gets the old one's owner and group where this process may
// give them (else its group alone, else its own), and the old one's
// permissions without set-id bits.
void AtomicSave::keepOwnerAndMode(int fd) const {
  if (target_.exists && ::fchown(fd, target_.status.st_uid, target_.status.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), target_.status.st_gid) != 0) {
    // The saver's own group, then.
  }
  ::fchmod(fd, target_.exists ? target_.status.st_mode & 0777 : posix::newFileMode());
}

// Rewriting a file in place keeps it, so only its set-id bits go.
void AtomicSave::dropSetIdBits() const {
  if ((target_.status.st_mode & (S_ISUID | S_ISGID)) != 0) {
    ::fchmod(existing_.get(), target_.status.st_mode & 0777);
  }
}

// Only a file's owner rewrites it in place (root too, giving its recovery
// copy to the owner): a copy another user left could not be trusted by
// the owner's readers, nor removed by the owner in a sticky folder.
void AtomicSave::checkMayRewriteInPlace() const {
  const uid_t owner = target_.status.st_uid;
  if (owner == ::geteuid() || ::geteuid() == 0) return;
  std::string text = "it belongs to user ";
  text += userName(owner);
  text += ": only that user can save it in this folder";
  throw Failure(text);
}

// The file itself rewritten, under its lock against readers; signals held.
void AtomicSave::rewrite() {
  if (!posix::lockWholeFile(existing_.get(), true)) throw FileInUse(lockHolder(target_.status));
  dropSetIdBits();
  content_ = wholeContent();
  if (const int error = saves::rewriteInPlace(existing_.get(), content_)) posix::fail(error);
}

// A rename would give this name a file of its own and leave the file's
// other names (or, in a sticky folder, the file itself) the old content.
// So the file is rewritten in place, and a copy of what it is to become
// kept meanwhile: a process killed in the middle leaves it, and the next
// change of the file by this user finishes the rewrite from it.
void AtomicSave::rewriteWithCopy() {
  checkMayRewriteInPlace();
  std::optional<std::string> old;
  if (std::string bytes; posix::readWhole(existing_.get(), std::numeric_limits<std::size_t>::max(), bytes)) {
    old = std::move(bytes);
  }
  content_ = wholeContent();
  const std::string copy = saves::recoveryCopy(target_.status, old, content_);
  const int fd = temporary_.fd();
  if (::ftruncate(fd, 0) != 0) posix::fail(errno);
  // Readable by whoever may read the file, in its group where that can be
  // given; the owner's (root gives it).
  const mode_t readers = target_.status.st_mode & (S_IRGRP | S_IROTH);
  const bool grouped = ::fchown(fd, ::geteuid() == 0 ? target_.status.st_uid : static_cast<uid_t>(-1),
                                target_.status.st_gid) == 0;
  ::fchmod(fd, S_IRUSR | S_IWUSR | (grouped ? readers : readers & S_IROTH));
  if (const int error = posix::writeAt(fd, copy, 0)) posix::fail(error);
  if (!posix::synced(fd)) posix::fail(errno);
  posix::SignalsHeld held;
  if (const int error = temporary_.markAsRecoveryCopy()) posix::fail(error);
  rewrite();
  temporary_.discard();
}

// What the change lock guards must still be what the name leads to: a
// file put in its place meanwhile, by whoever, is not written over.
void AtomicSave::checkStillLocked(const ChangeLock::Record* lock) const {
  if (lock == nullptr) return;
  struct stat now;
  const bool named = ::fstatat(target_.directory.get(), target_.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0;
  if (lock->creation ? named : !named || !posix::sameFile(now, lock->file)) throw Failure("File changed elsewhere");
}

void AtomicSave::commit(FileFaults& faults, ChangeLock::Record* lock) {
  // A piece that could not be written fails the whole save.
  if (writeError_ != 0) posix::fail(writeError_);
  if (faultDue(faults.flush)) posix::fail(ENOSPC);
  checkStillLocked(lock);
  if (!temporary_) {
    checkMayRewriteInPlace();
    posix::SignalsHeld held;
    rewrite();
    return;
  }
  if (target_.exists && target_.status.st_nlink > 1) return rewriteWithCopy();
  const int fd = temporary_.fd();
  if (!streamed_) {
    if (const int error = posix::writeAt(fd, content_, 0)) posix::fail(error);
  }
  if (!posix::synced(fd)) posix::fail(errno);
  if (faultDue(faults.rename)) posix::fail(EACCES);
  posix::Descriptor renamed;
  int error = 0;
  {
    posix::SignalsHeld held;
    keepOwnerAndMode(fd);
    error = temporary_.renameOver(target_.name, renamed);
  }
  // A sticky folder lets a member write another member's file, not rename
  // over it.
  if ((error == EPERM || error == EACCES) && existing_) return rewriteWithCopy();
  if (error != 0) posix::fail(error);
  ::fsync(target_.directory.get());
  if (lock != nullptr) {
    // The new file carries the lock its temporary file had: the change goes
    // on holding the file the name now has.
    lock->fd = std::move(renamed);
    lock->creation = false;
    ::fstat(lock->fd.get(), &lock->file);
  }
}

}  // namespace orvello
