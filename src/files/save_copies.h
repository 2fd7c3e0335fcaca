#pragma once

// The files a save makes beside the file it saves: the temporary file that
// is renamed over it, and the recovery copy kept while a file is rewritten
// in place. Each is named after its file and this user
// (".LOTTO.DAT.orvello-1000-0", ".LOTTO.DAT.orvello-1000-0.whole") in one
// of a few numbered places, or, when others' files hold those, in a place
// of a random part no one can take first; and each is locked by its
// process for as long as it exists: the kernel drops the lock with the
// process, however it ends, so a free lock says for certain that nobody
// is saving through it. A recovery copy is the file's owner's (root gives
// its copies to the owner), readable by whoever may read the file, so
// every reader of the file sees a rewrite cut short as finished.

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "files/posix.h"

namespace orvello::saves {

// Whether a directory entry is a save's temporary file or recovery copy,
// of any user (and of earlier versions, which named them after the process).
bool isTemporaryName(std::string_view name);

class Temporary {
 public:
  // A new temporary file for a save of the target, empty, this user's
  // alone (mode 0600); none when the directory takes no new file. Throws
  // Failure otherwise ("16 files of user 64202 at .LOTTO.DAT.orvello-1001-N"
  // when every place is taken).
  static Temporary create(int directory, std::string_view target);

  Temporary() = default;
  ~Temporary() { discard(); }
  Temporary(Temporary&& other) noexcept;
  Temporary& operator=(Temporary&& other) noexcept;
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  explicit operator bool() const { return static_cast<bool>(fd_); }
  int fd() const { return fd_.get(); }
  // Renames the file over the target; it is the target then, and the
  // descriptor given back still holds its lock. 0, or the error.
  int renameOver(std::string_view target, posix::Descriptor& file);
  // Turns the file into the recovery copy of an in-place rewrite. 0, or
  // the error.
  int markAsRecoveryCopy();
  // Removes the file (a recovery copy once its rewrite is done).
  void discard();

 private:
  posix::Descriptor fd_;
  posix::Descriptor directory_;
  int slot_ = -1;  // in the registry the signal handlers read
};

// What a recovery copy holds: the file it was made for, the bytes the
// file had (when they could be read) and the bytes it is to have.
std::string recoveryCopy(const struct stat& file, const std::optional<std::string>& old, std::string_view content);

// Clears what this user's ended saves of the target left in the
// directory: their temporary files go; a recovery copy first finishes its
// rewrite, when the file is still the one it was made for and nothing but
// the rewrite has touched it since. Root does the same with the copies it
// gave the file's owner. Nothing else another user made is touched.
void sweep(int directory, std::string_view target);

// For a reader of the target, whoever it is: the content it is to have,
// when an ended rewrite by its owner (or root) left it half done; none
// when it is whole.
std::optional<std::string> finishedContent(int directory, std::string_view target, const struct stat& file,
                                           const std::string& content);

// Writes the content over the file itself, which so keeps every name it
// has. The old bytes it covers are put back when a write fails; only a
// process killed meanwhile can leave the file half written. Call with
// signals held. 0, or the error.
int rewriteInPlace(int fd, std::string_view content);

// Removes every temporary file of saves under way: for signal handlers.
void removeAllNow() noexcept;

}  // namespace orvello::saves
