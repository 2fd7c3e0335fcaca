#include "files/save_copies.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "files/failure.h"

namespace orvello::saves {

namespace {

constexpr std::string_view kMark = ".orvello-";
constexpr std::string_view kCopyEnd = ".whole";
constexpr std::string_view kCopyHeading = "orvello recovery copy\n";
constexpr std::size_t kNameMax = 255;
// Numbered places per file and user, tried first: more saves of one file
// at once than anyone makes. Names anyone can plant, so past them come
// places of a random part no one can foresee.
constexpr int kPlaces = 16;
constexpr int kRandomPlaces = 16;
constexpr std::string_view kRandomLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLength = 6;
// A recovery copy holds the file twice: room for twice the largest file
// the program reads whole (a history), and more.
constexpr std::size_t kLargestCopy = 256u << 20;

// Saves under way, in memory a signal handler may read: fixed buffers and
// flags, nothing allocated.
constexpr int kRegistrySlots = 16;
struct RegistrySlot {
  volatile std::sig_atomic_t used = 0;
  int directory = -1;
  char name[kNameMax + 1] = {};
};
RegistrySlot registry[kRegistrySlots];

std::string namesOf(std::string_view target, uid_t user) {
  std::string name(".");
  name.append(target).append(kMark).append(std::to_string(user)).append("-");
  return name;
}

std::string placeName(std::string_view target, std::string_view place, bool copy) {
  std::string name = namesOf(target, ::geteuid());
  name.append(place);
  if (copy) name.append(kCopyEnd);
  return name;
}

std::string randomPlace() {
  std::random_device random;
  std::string place;
  for (std::size_t i = 0; i < kRandomLength; ++i) place += kRandomLetters[random() % kRandomLetters.size()];
  return place;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetterOrDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The one name of an ordinary file, still this one.
bool soleNameOf(int directory, const std::string& name, const struct stat& opened) {
  struct stat named;
  return S_ISREG(opened.st_mode) && opened.st_nlink == 1 &&
         ::fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(opened, named);
}

// This user's own ordinary file, with this one name: the only kind of
// file a sweep removes.
bool ownFileAt(int directory, const std::string& name, int fd) {
  struct stat opened;
  return ::fstat(fd, &opened) == 0 && opened.st_uid == ::geteuid() && soleNameOf(directory, name, opened);
}

// A recovery copy is taken from the file's owner alone (root gives the
// copies it makes to the owner): only the owner, or root, rewrites a file
// in place, and whoever else made a copy there could not write the file.
bool madeByItsOwner(const struct stat& copy, const struct stat& file) {
  return copy.st_uid == file.st_uid || copy.st_uid == 0;
}

// The names in the directory of saves of the target: the numbered places
// of the users given; and, only when others' files take every numbered
// place of one of them (so a save of theirs went to a random place), what
// else the directory lists under the target's names: this user's own
// temporary files (unless only copies are asked for), and recovery copies
// of any user's names (root names those it gives away). So the directory
// is read only where someone crowded it on purpose.
std::vector<std::string> savesOf(int directory, std::string_view target, std::initializer_list<uid_t> users,
                                 bool copiesOnly) {
  std::vector<std::string> names;
  bool crowded = false;
  std::vector<uid_t> seen;
  for (const uid_t user : users) {
    if (std::find(seen.begin(), seen.end(), user) != seen.end()) continue;
    seen.push_back(user);
    int taken = 0;
    for (int place = 0; place < kPlaces; ++place) {
      const std::string name = namesOf(target, user) + std::to_string(place);
      const std::string copy = name + std::string(kCopyEnd);
      struct stat status;
      const bool copyThere = ::fstatat(directory, copy.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
      const bool fileThere = ::fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
      taken += copyThere || fileThere;
      if (copyThere) names.push_back(copy);
      if (fileThere && !copiesOnly) names.push_back(name);
    }
    crowded = crowded || taken == kPlaces;
  }
  if (!crowded) return names;
  const std::set<std::string> numbered(names.begin(), names.end());
  std::string prefix(".");
  prefix.append(target).append(kMark);
  const std::string own = namesOf(target, ::geteuid());
  try {
    for (std::string& entry : posix::directoryEntries(directory)) {
      if (!entry.starts_with(prefix) || !isTemporaryName(entry) || numbered.contains(entry)) continue;
      if (entry.ends_with(kCopyEnd) || (!copiesOnly && entry.starts_with(own))) names.push_back(std::move(entry));
    }
  } catch (const Failure&) {
    // A directory that may be searched and not read: its numbered places.
  }
  return names;
}

struct Copy {
  dev_t device = 0;
  ino_t inode = 0;
  std::optional<std::string> old;
  std::string content;
};

std::optional<Copy> readCopy(int fd) {
  struct stat status;
  if (::fstat(fd, &status) != 0 || static_cast<std::size_t>(status.st_size) > kLargestCopy) return std::nullopt;
  std::string bytes;
  if (!posix::readWhole(fd, kLargestCopy, bytes) || !bytes.starts_with(kCopyHeading)) return std::nullopt;
  const std::size_t lineEnd = bytes.find('\n', kCopyHeading.size());
  if (lineEnd == std::string::npos) return std::nullopt;
  std::istringstream heading(bytes.substr(kCopyHeading.size(), lineEnd - kCopyHeading.size()));
  unsigned long long device = 0, inode = 0;
  long long oldSize = 0, contentSize = 0;
  if (!(heading >> device >> inode >> oldSize >> contentSize) || oldSize < -1 || contentSize < 0) return std::nullopt;
  // The sizes must add up to the body exactly, each within it.
  const std::size_t body = lineEnd + 1;
  const std::size_t bodySize = bytes.size() - body;
  const std::size_t oldBytes = oldSize < 0 ? 0 : static_cast<std::size_t>(oldSize);
  if (oldBytes > bodySize || static_cast<unsigned long long>(contentSize) != bodySize - oldBytes) return std::nullopt;
  Copy copy;
  copy.device = static_cast<dev_t>(device);
  copy.inode = static_cast<ino_t>(inode);
  if (oldSize >= 0) copy.old = bytes.substr(body, oldBytes);
  copy.content = bytes.substr(body + oldBytes);
  return copy;
}

// Whether the file holds what a rewrite from old to content can leave when
// cut short: the new bytes up to some point and the old ones after it.
bool cutShortRewrite(const std::string& now, const std::string& old, const std::string& content) {
  if (now.size() > old.size()) return content.starts_with(now);
  if (now.size() < old.size()) return false;
  const auto split = std::mismatch(now.begin(), now.end(), content.begin(), content.end()).first;
  const std::size_t at = static_cast<std::size_t>(split - now.begin());
  return std::equal(now.begin() + static_cast<std::ptrdiff_t>(at), now.end(),
                    old.begin() + static_cast<std::ptrdiff_t>(at));
}

// The content a recovery copy gives the file as it now is: its new bytes
// when the rewrite was cut short; none when the file is whole or has been
// changed otherwise since.
std::optional<std::string> dueContent(const Copy& copy, const struct stat& file, const std::string& now) {
  if (file.st_dev != copy.device || file.st_ino != copy.inode) return std::nullopt;
  if (now == copy.content || !copy.old || !cutShortRewrite(now, *copy.old, copy.content)) return std::nullopt;
  return copy.content;
}

// The rewrite a recovery copy was kept for, done now when it is still due.
// False leaves the copy for another time (the file is locked meanwhile).
bool finishRewrite(int directory, std::string_view target, int copyFd) {
  const auto copy = readCopy(copyFd);
  if (!copy) return true;
  posix::Descriptor file(
      ::openat(directory, std::string(target).c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat status;
  if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return true;
  if (!posix::lockWholeFile(file.get(), true)) return false;
  std::string now;
  if (!posix::readWhole(file.get(), kLargestCopy, now)) return true;
  const auto due = dueContent(*copy, status, now);
  if (!due) return true;
  posix::SignalsHeld held;
  return rewriteInPlace(file.get(), *due) == 0;
}

int unusedRegistrySlot() {
  for (int slot = 0; slot < kRegistrySlots; ++slot) {
    if (!registry[slot].used) return slot;
  }
  return -1;
}

}  // namespace

bool isTemporaryName(std::string_view name) {
  if (name.ends_with(kCopyEnd)) name.remove_suffix(kCopyEnd.size());
  if (!name.starts_with('.')) return false;
  const std::size_t dash = name.rfind('-');
  if (dash == std::string_view::npos) return false;
  const std::string_view last = name.substr(dash + 1);
  if (last.empty() || last.size() > 6 || !std::all_of(last.begin(), last.end(), isLetterOrDigit)) return false;
  name = name.substr(0, dash);
  const std::size_t mark = name.rfind(kMark);
  if (mark == std::string_view::npos || mark < 2) return false;
  const std::string_view number = name.substr(mark + kMark.size());
  return !number.empty() && number.size() <= 10 && std::all_of(number.begin(), number.end(), isDigit);
}

Temporary::Temporary(Temporary&& other) noexcept
    : fd_(std::move(other.fd_)), directory_(std::move(other.directory_)), slot_(std::exchange(other.slot_, -1)) {}

Temporary& Temporary::operator=(Temporary&& other) noexcept {
  if (this != &other) {
    discard();
    fd_ = std::move(other.fd_);
    directory_ = std::move(other.directory_);
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

Temporary Temporary::create(int directory, std::string_view target) {
  if (placeName(target, std::string(kRandomLength, 'x'), true).size() > kNameMax) throw Failure("Bad file name");
  Temporary temporary;
  temporary.directory_ = posix::Descriptor(::fcntl(directory, F_DUPFD_CLOEXEC, 0));
  if (!temporary.directory_) posix::fail(errno);
  // Whose files took the places, for the message when none is left.
  int taken = 0;
  uid_t takenBy = ::geteuid();
  for (int place = 0; place < kPlaces + kRandomPlaces; ++place) {
    const std::string where = place < kPlaces ? std::to_string(place) : randomPlace();
    const std::string name = placeName(target, where, false);
    struct stat status;
    // A recovery copy left in this place is not to be lost by a rename.
    if (::fstatat(directory, placeName(target, where, true).c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
      ++taken;
      takenBy = status.st_uid;
      continue;
    }
    posix::SignalsHeld held;
    const int slot = unusedRegistrySlot();
    if (slot < 0) throw Failure("Too many files");
    posix::Descriptor fd(::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) {
      if (errno == EEXIST) {
        ++taken;
        if (::fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) takenBy = status.st_uid;
        continue;
      }
      if (errno == EACCES || errno == EPERM || errno == EROFS) return {};
      posix::fail(errno, "Path not found");
    }
    // A sweep that took the lock first may be removing the file: it is
    // lost then, and the next place is tried.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || !ownFileAt(directory, name, fd.get())) continue;
    RegistrySlot& entry = registry[slot];
    std::memcpy(entry.name, name.c_str(), name.size() + 1);
    entry.directory = temporary.directory_.get();
    entry.used = 1;
    temporary.slot_ = slot;
    temporary.fd_ = std::move(fd);
    return temporary;
  }
  std::string text = std::to_string(taken);
  text += " files of user ";
  text += std::to_string(takenBy);
  text += " at ";
  text += placeName(target, "N", false);
  throw Failure(text);
}

int Temporary::renameOver(std::string_view target, posix::Descriptor& file) {
  posix::SignalsHeld held;
  RegistrySlot& entry = registry[slot_];
  if (::renameat(directory_.get(), entry.name, directory_.get(), std::string(target).c_str()) != 0) return errno;
  entry.used = 0;
  slot_ = -1;
  file = std::move(fd_);
  return 0;
}

int Temporary::markAsRecoveryCopy() {
  posix::SignalsHeld held;
  RegistrySlot& entry = registry[slot_];
  const std::string copy = std::string(entry.name) + std::string(kCopyEnd);
  if (::renameat2(directory_.get(), entry.name, directory_.get(), copy.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL) return errno;
    // A file system without the flag: the place was free when taken.
    struct stat status;
    if (::fstatat(directory_.get(), copy.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    if (::renameat(directory_.get(), entry.name, directory_.get(), copy.c_str()) != 0) return errno;
  }
  std::memcpy(entry.name, copy.c_str(), copy.size() + 1);
  ::fsync(directory_.get());
  return 0;
}

void Temporary::discard() {
  if (slot_ < 0) return;
  posix::SignalsHeld held;
  ::unlinkat(registry[slot_].directory, registry[slot_].name, 0);
  registry[slot_].used = 0;
  slot_ = -1;
  fd_.reset();
}

std::string recoveryCopy(const struct stat& file, const std::optional<std::string>& old, std::string_view content) {
  std::string copy(kCopyHeading);
  copy += std::to_string(static_cast<unsigned long long>(file.st_dev)) + " " +
          std::to_string(static_cast<unsigned long long>(file.st_ino)) + " " +
          (old ? std::to_string(old->size()) : std::string("-1")) + " " + std::to_string(content.size()) + "\n";
  if (old) copy += *old;
  copy += content;
  return copy;
}

void sweep(int directory, std::string_view target) {
  struct stat file {};
  const bool exists = ::fstatat(directory, std::string(target).c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0;
  // Root's names too: the copies root makes it gives the file's owner.
  for (const std::string& name : savesOf(directory, target, {::geteuid(), 0}, false)) {
    const bool copy = name.ends_with(kCopyEnd);
    // Temporary files under this user's names alone.
    if (!copy && !name.starts_with(namesOf(target, ::geteuid()))) continue;
    posix::Descriptor fd(::openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    if (!fd || ::fstat(fd.get(), &opened) != 0 || !soleNameOf(directory, name, opened)) continue;
    // This user's own leftovers; root also finishes the copies it gave a
    // file's owner.
    const bool mine = opened.st_uid == ::geteuid() ||
                      (::geteuid() == 0 && copy && exists && madeByItsOwner(opened, file));
    if (!mine) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // its save goes on
    if (copy && !finishRewrite(directory, target, fd.get())) continue;
    posix::SignalsHeld held;
    if (::fstat(fd.get(), &opened) == 0 && soleNameOf(directory, name, opened)) ::unlinkat(directory, name.c_str(), 0);
  }
}

std::optional<std::string> finishedContent(int directory, std::string_view target, const struct stat& file,
                                           const std::string& content) {
  for (const std::string& name : savesOf(directory, target, {::geteuid(), file.st_uid, 0}, true)) {
    posix::Descriptor fd(::openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    if (!fd && errno == EACCES && ::fstatat(directory, name.c_str(), &opened, AT_SYMLINK_NOFOLLOW) == 0 &&
        soleNameOf(directory, name, opened) && madeByItsOwner(opened, file)) {
      // The owner's copy, which the owner could not give the file's group:
      // whether the file is whole cannot be told, so it is not read.
      throw Failure("its owner's save of it is under way or was cut short");
    }
    if (!fd || ::fstat(fd.get(), &opened) != 0 || !soleNameOf(directory, name, opened) ||
        !madeByItsOwner(opened, file)) {
      continue;
    }
    // A copy whose save still runs: the reader's lock kept the rewrite out.
    if (::flock(fd.get(), LOCK_SH | LOCK_NB) != 0) continue;
    const auto copy = readCopy(fd.get());
    if (!copy) continue;
    if (auto due = dueContent(*copy, file, content)) return due;
  }
  return std::nullopt;
}

int rewriteInPlace(int fd, std::string_view content) {
  struct stat status;
  if (::fstat(fd, &status) != 0) return errno;
  const auto oldSize = static_cast<std::size_t>(status.st_size);
  std::string old(std::min(oldSize, content.size()), '\0');
  bool restorable = true;
  for (std::size_t done = 0; done < old.size() && restorable;) {
    const ssize_t got = ::pread(fd, old.data() + done, old.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    restorable = got > 0;
    if (restorable) done += static_cast<std::size_t>(got);
  }
  // Room first, where the file system can promise it, so that a full disk
  // stops the rewrite before it starts.
  if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content.size())) != 0 && errno == ENOSPC) {
    return ENOSPC;
  }
  int error = posix::writeAt(fd, content, 0);
  if (error == 0 && content.size() < oldSize && ::ftruncate(fd, static_cast<off_t>(content.size())) != 0) {
    error = errno;
  }
  if (error == 0 && !posix::synced(fd)) error = errno;
  if (error != 0 && restorable && posix::writeAt(fd, old, 0) == 0 &&
      ::ftruncate(fd, static_cast<off_t>(oldSize)) == 0) {
    ::fsync(fd);
  }
  return error;
}

void removeAllNow() noexcept {
  for (RegistrySlot& slot : registry) {
    if (slot.used) ::unlinkat(slot.directory, slot.name, 0);
  }
}

}  // namespace orvello::saves
