#pragma once

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "files/posix.h"

namespace orvello {

// Held by one instance of the program while it changes a file, from loading
// it to saving it; another instance that asks for it is refused. An advisory
// lock of the kernel, so it goes with the process, however that ends. A
// save of the file through the same channels checks that the name still
// leads to the locked file, and the lock moves to the new file it renames
// into place.
class ChangeLock {
 public:
  // The lock as held: the descriptor it is on, and the name it guards, in
  // the directory that holds it; for a file that does not exist yet, the
  // directory is what is locked.
  struct Record {
    posix::Descriptor fd;
    struct stat directory {};
    std::string name;
    bool creation = false;
    struct stat file {};  // the locked file, unless creation
  };

  ChangeLock() = default;
  // False where the file system keeps no locks or the file cannot be
  // opened at all: the change goes on, and its own reading reports.
  bool held() const { return record_ != nullptr; }

  // The lock for a change of the file of that name in the current
  // directory (through a link, of the file it leads to), or of its
  // creation when there is none. What this user's ended saves left of the
  // file is cleared first (a rewrite cut short is finished). Throws
  // FileInUse, naming the holder where the system tells, when another
  // holder has it, and nothing else: a lock that cannot be taken
  // otherwise is not held.
  // With patience, another holder is waited out that long before FileInUse
  // (for commands; a screen says at once that the file is in use).
  static ChangeLock take(std::string_view name, std::chrono::milliseconds patience = {});
  const std::shared_ptr<Record>& record() const { return record_; }

 private:
  static ChangeLock takeNow(std::string_view name);
  explicit ChangeLock(std::shared_ptr<Record> record) : record_(std::move(record)) {}
  std::shared_ptr<Record> record_;
};

}  // namespace orvello
