#pragma once

// One save of a whole file, its content given whole or in pieces: to a
// temporary file beside the file (beside the file a symbolic link leads
// to), then renamed over it, so a failed or abandoned save leaves the old
// file as it was. A file with more than one name, in a directory that
// takes no new file, or in a sticky folder that refuses the rename, is
// rewritten in place instead, by its owner (or root) alone. A save keeps the file's owner, group and
// permissions, set-id bits aside, and refuses a file the user may not
// write. Links are followed, and files written over, only as
// shared_directory.h allows. Every failure throws Failure with the text
// the user is shown.

#include <string>
#include <string_view>

#include "files/change_lock.h"
#include "files/posix.h"
#include "files/save_copies.h"
#include "files/shared_directory.h"

namespace orvello {

// Where a save can be made to fail, for tests of what a failed save leaves.
// Each countdown fails the n-th such operation from now (1 = the next one);
// 0 leaves it alone. The temporary file fails as on a disk without room.
struct FileFaults {
  int createTemporary = 0;
  int write = 0;
  int flush = 0;
  int rename = 0;
};

// A fault's countdown: true when this is the operation it was set to fail.
inline bool faultDue(int& countdown) {
  if (countdown <= 0) return false;
  return --countdown == 0;
}

class AtomicSave {
 public:
  // Everything the save needs before its first byte, so that a save that
  // cannot be made fails here: the file found, opened for writing when it
  // exists, this user's leftovers of it cleared, the temporary file made.
  // A streamed save writes its content to the temporary file as it comes,
  // so that a large file is never held whole; a held one writes it all at
  // the commit, so that a piece that cannot be written fails the commit.
  enum class Content { Held, Streamed };
  AtomicSave(const std::string& name, FileFaults& faults, Content content = Content::Held);
  AtomicSave(const AtomicSave&) = delete;
  AtomicSave& operator=(const AtomicSave&) = delete;
  // A save that goes without being committed takes its temporary file with
  // it: the old file stays as it was.
  ~AtomicSave() = default;

  // The content, a piece at a time: streamed, written to the temporary
  // file as it comes where the save is a rename, else held until the
  // commit. Failure when a piece cannot be written; the save then commits
  // nothing.
  void append(std::string_view bytes);
  // Where the save lands, to find the change lock that guards it.
  const struct stat& directory() const { return target_.directoryStatus; }
  const std::string& name() const { return target_.name; }

  // Puts the whole content in place of the old file. With the change lock
  // that guards the name: the name must still lead to the locked file (or
  // still to none), and the lock moves to the new file. On any failure the
  // old file stays.
  void commit(FileFaults& faults, ChangeLock::Record* lock);

 private:
  void keepOwnerAndMode(int fd) const;
  void dropSetIdBits() const;
  void checkMayRewriteInPlace() const;
  void rewrite();
  void rewriteWithCopy();
  void checkStillLocked(const ChangeLock::Record* lock) const;

  // What a rewrite in place writes: the content held, or read back from
  // the temporary file it was written to.
  std::string wholeContent();

  std::string content_;
  bool streamed_ = false;  // the content goes to the temporary file as it comes
  off_t written_ = 0;
  int writeError_ = 0;  // of a piece written as it came
  ResolvedName target_;
  posix::Descriptor existing_;  // the file replaced, open for writing
  saves::Temporary temporary_;  // none when rewritten in place
};

}  // namespace orvello
