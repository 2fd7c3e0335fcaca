#include "console/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <utility>

#include "console/failure.h"

namespace orvello {

namespace {

// A save's temporary file is named after its file and its process, so that
// one left by a process that has ended can be told and cleared away:
// ".LOTTO.DAT.orvello-1234-a8Zk3q". The complete copy kept while a file is
// rewritten in place ends in ".whole" besides.
constexpr std::string_view kTemporaryMark = ".orvello-";
constexpr std::string_view kWholeCopyEnd = ".whole";
constexpr std::size_t kUniqueLength = 6;
constexpr std::size_t kNameMax = 255;
// Longer than any name or number the program writes (a typed answer has at
// most 255 characters): a field, or a run of blanks, beyond it is no field
// of a file of ours, and the read fails there rather than go on through
// whatever the file holds.
constexpr std::size_t kFieldLimit = 255;
// The console's own file writes could leave a Ctrl+Z at the end of a file;
// it ends the file, as it ends the console's input.
constexpr int kEndOfFileMark = 0x1A;
constexpr int kLinkHops = 40;
// A complete copy larger than this is none of ours.
constexpr off_t kLargestWholeCopy = 1 << 20;

// Saves under way, in memory a signal handler may read: fixed buffers and
// flags, nothing allocated. Two channels are all the program uses.
constexpr int kTemporarySlots = 16;
struct TemporarySlot {
  volatile std::sig_atomic_t used = 0;
  int directory = -1;
  char name[kNameMax + 1] = {};
};
TemporarySlot temporaries[kTemporarySlots];

// Keeps signals off while a temporary file comes into being or goes away,
// or a file is rewritten in place, so that the registry always names
// exactly the files on disk and a signal never ends a rewrite half done.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// A file descriptor that closes itself.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

std::string failureText(int error, std::string_view missing = "File not found") {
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

[[noreturn]] void fail(int error, std::string_view missing = "File not found") {
  throw Failure(failureText(error, missing));
}

// A fault countdown: true when this is the operation it was set to fail.
bool faultDue(int& countdown) {
  if (countdown <= 0) return false;
  return --countdown == 0;
}

char lowered(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowered(x) == lowered(y); });
}

bool beforeIgnoringCase(const std::string& a, const std::string& b) {
  auto byLowered = [](char x, char y) {
    return static_cast<unsigned char>(lowered(x)) < static_cast<unsigned char>(lowered(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byLowered)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), byLowered)) return false;
  return a < b;
}

// "*" any run, "?" one character, letters of either case alike.
bool matchesPattern(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0;
  std::size_t starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lowered(pattern[p]) == lowered(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// A name must stay inside the current directory.
bool acceptableName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetterOrDigit(char c) { return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct TemporaryName {
  std::string target;
  pid_t process = 0;
  bool whole = false;
};

std::optional<TemporaryName> parseTemporaryName(std::string_view name) {
  TemporaryName parsed;
  parsed.whole = name.ends_with(kWholeCopyEnd);
  if (parsed.whole) name.remove_suffix(kWholeCopyEnd.size());
  if (name.size() < kUniqueLength + 1 || !name.starts_with('.')) return std::nullopt;
  const std::string_view unique = name.substr(name.size() - kUniqueLength);
  if (!std::all_of(unique.begin(), unique.end(), isLetterOrDigit)) return std::nullopt;
  name.remove_suffix(kUniqueLength);
  if (!name.ends_with('-')) return std::nullopt;
  name.remove_suffix(1);
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark < 2) return std::nullopt;
  const std::string_view digits = name.substr(mark + kTemporaryMark.size());
  if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), isDigit)) {
    return std::nullopt;
  }
  for (char digit : digits) parsed.process = parsed.process * 10 + (digit - '0');
  parsed.target = std::string(name.substr(1, mark - 1));
  return parsed;
}

bool processRunning(pid_t process) {
  if (process == ::getpid()) return true;
  return process > 0 && (::kill(process, 0) == 0 || errno == EPERM);
}

std::string uniquePart() {
  static std::mt19937 engine = [] {
    std::uint32_t seed = 0;
    if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof seed)) {
      seed = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
             static_cast<std::uint32_t>(::getpid());
    }
    return std::mt19937(seed);
  }();
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string unique;
  for (std::size_t i = 0; i < kUniqueLength; ++i) unique += kLetters[engine() % kLetters.size()];
  return unique;
}

// A directory, relative to another; one that may not be read still serves
// the *at calls.
Descriptor openDirectory(int at, const char* path) {
  int fd = ::openat(at, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::openat(at, path, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail(errno, "Path not found");
  return Descriptor(fd);
}

// Every entry of a directory but "." and "..".
std::vector<std::string> directoryEntries(int at, const char* path = ".") {
  const int fd = ::openat(at, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail(errno, "Path not found");
  DIR* directory = ::fdopendir(fd);
  if (directory == nullptr) {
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
    path.resize(path.size() * 2);
  }
  path.resize(std::strlen(path.c_str()));
  return path;
}

// A file system that cannot sync is no reason to lose the save.
bool synced(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP; }

// The mode a new file gets, so that a save keeps the file readable as an
// ordinary one would be rather than the temporary file's owner-only mode.
mode_t newFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// 0, or the error that stopped the write.
int writeAt(int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
    offset += written;
  }
  return 0;
}

bool readAt(int fd, std::string& bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t read = ::pread(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return false;
    done += static_cast<std::size_t>(read);
  }
  return true;
}

// Writes the content over the file itself, which so keeps every name it
// has. The old bytes it covers are kept in memory first and put back when
// a write fails; only a process killed meanwhile can leave the file half
// written. Call with signals held. 0, or the error.
int rewriteInPlace(int fd, std::string_view content) {
  struct stat status;
  if (::fstat(fd, &status) != 0) return errno;
  const auto oldSize = static_cast<std::size_t>(status.st_size);
  std::string old(std::min(oldSize, content.size()), '\0');
  const bool restorable = readAt(fd, old, 0);
  // Room first, where the file system can promise it, so that a full disk
  // stops the rewrite before it starts.
  if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content.size())) != 0 && errno == ENOSPC) {
    return ENOSPC;
  }
  int error = writeAt(fd, content, 0);
  if (error == 0 && content.size() < oldSize && ::ftruncate(fd, static_cast<off_t>(content.size())) != 0) {
    error = errno;
  }
  if (error == 0 && !synced(fd)) error = errno;
  if (error != 0 && restorable && writeAt(fd, old, 0) == 0 && ::ftruncate(fd, static_cast<off_t>(oldSize)) == 0) {
    ::fsync(fd);
  }
  return error;
}

// A complete copy whose process ended while it rewrote the file in place:
// the rewrite is done now. True when it is done, or there is nothing left
// to do it to; false leaves the copy for another try.
bool finishRewrite(int directory, const std::string& target, const std::string& copyName) {
  Descriptor copy(::openat(directory, copyName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat status;
  if (!copy || ::fstat(copy.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kLargestWholeCopy) {
    return true;
  }
  std::string content(static_cast<std::size_t>(status.st_size), '\0');
  if (!readAt(copy.get(), content, 0)) return false;
  Descriptor file(::openat(directory, target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file) return errno == ENOENT || errno == ELOOP;
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return true;
  SignalsHeld held;
  return rewriteInPlace(file.get(), content) == 0;
}

// Clears away what saves of ended processes left in a directory: their
// temporary files, and complete copies once the rewrite they were kept for
// is done. Another instance's files, while it runs, stay.
void sweepTemporaries(int directory) {
  std::vector<std::string> names;
  try {
    names = directoryEntries(directory);
  } catch (const Failure&) {
    return;
  }
  for (const std::string& name : names) {
    const auto parsed = parseTemporaryName(name);
    if (!parsed || processRunning(parsed->process)) continue;
    if (parsed->whole && !finishRewrite(directory, parsed->target, name)) continue;
    ::unlinkat(directory, name.c_str(), 0);
  }
}

// Where a save of a name lands: the file itself, found through any
// symbolic links, in the directory that holds it.
struct SaveTarget {
  Descriptor directory;
  std::string name;
  bool exists = false;
  struct stat status {};
};

SaveTarget findSaveTarget(std::string name) {
  SaveTarget target{openDirectory(AT_FDCWD, "."), std::move(name)};
  for (int hop = 0;; ++hop) {
    if (::fstatat(target.directory.get(), target.name.c_str(), &target.status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) fail(errno);
      // A link that leads nowhere makes no file where it leads.
      if (hop > 0) throw Failure("File not found");
      return target;
    }
    if (!S_ISLNK(target.status.st_mode)) {
      target.exists = true;
      return target;
    }
    if (hop == kLinkHops) fail(ELOOP);
    std::string link(PATH_MAX + 1, '\0');
    const ssize_t length = ::readlinkat(target.directory.get(), target.name.c_str(), link.data(), link.size());
    if (length < 0) fail(errno);
    if (static_cast<std::size_t>(length) >= link.size()) fail(ENAMETOOLONG);
    link.resize(static_cast<std::size_t>(length));
    const std::size_t slash = link.rfind('/');
    std::string leaf = slash == std::string::npos ? link : link.substr(slash + 1);
    if (!acceptableName(leaf)) throw Failure("Path/File access error");
    if (slash != std::string::npos) {
      const std::string path = slash == 0 ? "/" : link.substr(0, slash);
      target.directory = openDirectory(target.directory.get(), path.c_str());
    }
    target.name = std::move(leaf);
  }
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Takes the lock without waiting: false where the file system keeps no
// locks; FileInUse when another holder has it.
bool takeLock(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno == EWOULDBLOCK) throw FileInUse();
  return false;
}

bool isLineEnd(int c) { return c == '\r' || c == '\n'; }

[[noreturn]] void fieldTooLong() { throw Failure("Field too long"); }

// Skips the bytes of a UTF-8 byte-order mark at the start of a file.
void skipByteOrderMark(int fd) {
  unsigned char start[3] = {};
  if (::read(fd, start, sizeof start) == 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF) return;
  ::lseek(fd, 0, SEEK_SET);
}

}  // namespace

ChangeLock::~ChangeLock() {
  if (fd_ >= 0) ::close(fd_);
}

ChangeLock::ChangeLock(ChangeLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ChangeLock& ChangeLock::operator=(ChangeLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool FileChannels::isTemporaryName(std::string_view name) { return parseTemporaryName(name).has_value(); }

struct FileChannels::OpenFile {
  FileMode mode = FileMode::Reading;
  std::FILE* file = nullptr;  // reading and appending
  int column = 0;
  // Writing: the new content whole, the file it replaces (open for writing
  // when it exists), the temporary file beside it (its registry slot, -1
  // once committed or gone; none when the file is rewritten in place), and
  // the text of a write that failed.
  std::string content;
  SaveTarget target;
  Descriptor existing;
  Descriptor temporary;
  int slot = -1;
  std::string failure;

  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  // A channel that goes without being committed takes its temporary file
  // with it: the old file stays as it was.
  ~OpenFile() {
    if (file != nullptr) std::fclose(file);
    discardTemporary();
  }

  // Everything a save needs before its first write, so that a save that
  // cannot be made fails at its opening.
  void prepareSave(FileFaults& faults) {
    mode_t fileMode = newFileMode();
    if (target.exists) {
      if (!S_ISREG(target.status.st_mode)) throw Failure("Path/File access error");
      // A file the user may not write is not saved, even where its
      // directory would take a new file in its place.
      const int directory = target.directory.get();
      int fd = ::openat(directory, target.name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0 && errno == EACCES) {
        fd = ::openat(directory, target.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      }
      if (fd < 0) fail(errno);
      existing = Descriptor(fd);
      struct stat now;
      if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || !sameFile(now, target.status)) {
        throw Failure("Path/File access error");
      }
      target.status = now;
      fileMode = now.st_mode & 0777;
    }
    sweepTemporaries(target.directory.get());
    createTemporary(faults);
    if (temporary) keepOwnerAndMode(temporary.get(), fileMode);
  }

  // The temporary file beside the target that the content goes to; none
  // when the directory takes no new file but the file itself may be
  // written: it is rewritten in place then.
  void createTemporary(FileFaults& faults) {
    if (faultDue(faults.createTemporary)) fail(ENOSPC);
    const int directory = target.directory.get();
    SignalsHeld held;
    int free = 0;
    while (free < kTemporarySlots && temporaries[free].used) ++free;
    if (free == kTemporarySlots) throw Failure("Too many files");
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string name =
          "." + target.name + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + uniquePart();
      if (name.size() + kWholeCopyEnd.size() > kNameMax) throw Failure("Bad file name");
      const int fd = ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd >= 0) {
        TemporarySlot& entry = temporaries[free];
        std::memcpy(entry.name, name.c_str(), name.size() + 1);
        entry.directory = directory;
        entry.used = 1;
        slot = free;
        temporary = Descriptor(fd);
        return;
      }
      if (errno == EEXIST) continue;
      if (existing && (errno == EACCES || errno == EPERM || errno == EROFS)) return;
      fail(errno, "Path not found");
    }
    fail(EEXIST);
  }

  // The new file has the old one's owner and group where this process may
  // give them (else its group alone, else its own), and the old one's
  // permissions without set-id bits.
  void keepOwnerAndMode(int fd, mode_t fileMode) const {
    if (target.exists && ::fchown(fd, target.status.st_uid, target.status.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), target.status.st_gid) != 0) {
      // The saver's own group, then.
    }
    ::fchmod(fd, fileMode);
  }

  // Rewriting a file in place keeps it, so only its set-id bits go.
  void dropSetIdBits() const {
    if ((target.status.st_mode & (S_ISUID | S_ISGID)) != 0) {
      ::fchmod(existing.get(), target.status.st_mode & 0777);
    }
  }

  // Puts the whole content in place of the old file. On any failure the
  // destructor removes the temporary file.
  void commit(FileFaults& faults) {
    if (faultDue(faults.flush)) fail(ENOSPC);
    const int directory = target.directory.get();
    if (!temporary) {
      dropSetIdBits();
      SignalsHeld held;
      if (const int error = rewriteInPlace(existing.get(), content)) fail(error);
      return;
    }
    if (const int error = writeAt(temporary.get(), content, 0)) fail(error);
    if (!synced(temporary.get())) fail(errno);
    if (::close(temporary.release()) != 0) fail(errno);

    if (faultDue(faults.rename)) fail(EACCES);
    {
      SignalsHeld held;
      TemporarySlot& entry = temporaries[slot];
      if (target.exists && target.status.st_nlink > 1) {
        // A rename would give this name a file of its own and leave the
        // file's other names the old draws. So the complete copy is marked
        // whole and the file rewritten in place; a process killed meanwhile
        // leaves the copy, and the next sweep finishes the rewrite.
        const std::string whole = std::string(entry.name) + std::string(kWholeCopyEnd);
        if (::renameat(directory, entry.name, directory, whole.c_str()) != 0) fail(errno);
        std::memcpy(entry.name, whole.c_str(), whole.size() + 1);
        ::fsync(directory);
        dropSetIdBits();
        if (const int error = rewriteInPlace(existing.get(), content)) fail(error);
        ::unlinkat(directory, entry.name, 0);
      } else if (::renameat(directory, entry.name, directory, target.name.c_str()) != 0) {
        fail(errno);
      }
      entry.used = 0;
      slot = -1;
    }
    ::fsync(directory);
  }

  void discardTemporary() {
    if (slot < 0) return;
    SignalsHeld held;
    ::unlinkat(temporaries[slot].directory, temporaries[slot].name, 0);
    temporaries[slot].used = 0;
    slot = -1;
  }

  int peek() const {
    int c = std::getc(file);
    if (c == EOF) {
      if (std::ferror(file)) fail(EIO);
      return EOF;
    }
    std::ungetc(c, file);
    return c == kEndOfFileMark ? EOF : c;
  }
  int get() {
    const int c = peek();
    if (c != EOF) std::getc(file);
    return c;
  }
  void skipBlanks() {
    for (std::size_t skipped = 0; peek() == ' '; ++skipped) {
      if (skipped == kFieldLimit) fieldTooLong();
      get();
    }
  }
  // CR LF, or a lone CR or LF from files made elsewhere.
  void takeLineEnd() {
    if (get() == '\r' && peek() == '\n') get();
  }
  // What ends a field: blanks, then one comma or one line end.
  void finishField() {
    skipBlanks();
    int c = peek();
    if (c == ',') {
      get();
    } else if (isLineEnd(c)) {
      takeLineEnd();
    }
  }
  void checkNotAtEnd() const {
    if (peek() == EOF) throw Failure("Input past end of file");
  }
};

FileChannels::FileChannels() {
  const int here = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (here < 0) return;
  sweepTemporaries(here);
  ::close(here);
}

FileChannels::~FileChannels() = default;

FileChannels::OpenFile& FileChannels::channelAt(int channel) {
  auto found = channels_.find(channel);
  if (found == channels_.end()) throw Failure("Bad file number");
  return *found->second;
}

const FileChannels::OpenFile& FileChannels::channelAt(int channel) const {
  auto found = channels_.find(channel);
  if (found == channels_.end()) throw Failure("Bad file number");
  return *found->second;
}

void FileChannels::open(std::string_view name, FileMode mode, int channel) {
  if (channel < 1) throw Failure("Bad file number");
  if (channels_.contains(channel)) throw Failure("File already open");
  if (!acceptableName(name)) throw Failure("Bad file name");

  // Names are relative to the current directory: no path is made from it,
  // so a directory of any depth works.
  const std::string existing = findName(name);
  const std::string chosen = existing.empty() ? std::string(name) : existing;

  auto opened = std::make_unique<OpenFile>();
  opened->mode = mode;

  if (mode == FileMode::Reading) {
    if (existing.empty()) throw Failure("File not found");
    // Non-blocking so that a pipe by that name cannot hang the open.
    Descriptor fd(::open(existing.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) fail(errno);
    struct stat status;
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) throw Failure("Path/File access error");
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    skipByteOrderMark(fd.get());
    opened->file = ::fdopen(fd.get(), "rb");
    if (opened->file == nullptr) fail(errno);
    fd.release();
  } else if (mode == FileMode::Appending) {
    // The name itself, never where a link leads: appending makes a file
    // only here.
    Descriptor fd(::open(chosen.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                         newFileMode()));
    if (!fd) fail(errno);
    struct stat status;
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) throw Failure("Path/File access error");
    opened->file = ::fdopen(fd.get(), "ab");
    if (opened->file == nullptr) fail(errno);
    fd.release();
  } else {
    opened->target = findSaveTarget(chosen);
    opened->prepareSave(faults_);
  }
  channels_.emplace(channel, std::move(opened));
}

void FileChannels::close(int channel) {
  if (!channels_.contains(channel)) throw Failure("Bad file number");
  auto closing = std::move(channels_.extract(channel).mapped());
  if (closing->mode == FileMode::Reading) return;
  if (closing->mode == FileMode::Appending) {
    std::FILE* file = std::exchange(closing->file, nullptr);
    if (std::fclose(file) != 0) fail(errno);
    return;
  }
  // A channel whose write failed is dropped here with its temporary file.
  if (!closing->failure.empty()) return;
  closing->commit(faults_);
}

void FileChannels::closeAll() {
  // A save still open here was never finished: it is dropped, not committed.
  channels_.clear();
}

void FileChannels::write(int channel, std::string_view bytes) {
  OpenFile& target = channelAt(channel);
  if (target.mode == FileMode::Reading) throw Failure("Bad file mode");
  if (!target.failure.empty()) throw Failure(target.failure);
  int error = 0;
  if (faultDue(faults_.write)) {
    error = ENOSPC;
  } else if (target.mode == FileMode::Writing) {
    target.content.append(bytes);
  } else {
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), target.file) != bytes.size()) error = errno != 0 ? errno : EIO;
  }
  if (error != 0) {
    target.failure = failureText(error);
    throw Failure(target.failure);
  }
  for (char c : bytes) target.column = (c == '\n') ? 0 : target.column + 1;
}

int FileChannels::column(int channel) const {
  return channelAt(channel).column;
}

std::string FileChannels::readTextField(int channel) {
  OpenFile& source = channelAt(channel);
  if (source.mode != FileMode::Reading) throw Failure("Bad file mode");
  source.checkNotAtEnd();
  source.skipBlanks();
  std::string field;
  auto keep = [&field](int c) {
    if (field.size() == kFieldLimit) fieldTooLong();
    field += static_cast<char>(c);
  };
  if (source.peek() == '"') {
    source.get();
    for (int c = source.get(); c != EOF && c != '"'; c = source.get()) keep(c);
  } else {
    for (int c = source.peek(); c != EOF && c != ',' && !isLineEnd(c); c = source.peek()) {
      keep(source.get());
    }
    while (!field.empty() && field.back() == ' ') field.pop_back();
  }
  source.finishField();
  return field;
}

std::string FileChannels::readNumberField(int channel) {
  OpenFile& source = channelAt(channel);
  if (source.mode != FileMode::Reading) throw Failure("Bad file mode");
  source.checkNotAtEnd();
  source.skipBlanks();
  std::string field;
  for (int c = source.peek(); c != EOF && c != ' ' && c != ',' && !isLineEnd(c); c = source.peek()) {
    if (field.size() == kFieldLimit) fieldTooLong();
    field += static_cast<char>(source.get());
  }
  source.finishField();
  return field;
}

bool FileChannels::atEnd(int channel) const {
  const OpenFile& source = channelAt(channel);
  if (source.mode != FileMode::Reading) throw Failure("Bad file mode");
  return source.peek() == EOF;
}

ChangeLock FileChannels::lockForChange(std::string_view name) {
  // A name that names no file here gets no lock: the change's own opening
  // reports it.
  if (!acceptableName(name)) return {};
  try {
    // A save renames a new file over the name: the lock taken must be the
    // one on the file the name has once it is held, so look again.
    for (int attempt = 0; attempt < 8; ++attempt) {
      const std::string existing = findName(name);
      if (existing.empty()) {
        // Nothing to lock yet: the creation is locked through the
        // directory, so two instances make new files here one at a time.
        Descriptor directory(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!directory || !takeLock(directory.get())) return {};
        if (findName(name).empty()) return ChangeLock(directory.release());
        continue;
      }
      const SaveTarget target = findSaveTarget(existing);
      if (!target.exists) continue;
      Descriptor file(
          ::openat(target.directory.get(), target.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
      if (!file) {
        if (errno == ENOENT) continue;
        return {};
      }
      if (!takeLock(file.get())) return {};
      struct stat locked, named;
      if (::fstat(file.get(), &locked) == 0 &&
          ::fstatat(target.directory.get(), target.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
          sameFile(locked, named)) {
        // A rewrite cut short is finished before the change reads the file.
        sweepTemporaries(target.directory.get());
        return ChangeLock(file.release());
      }
    }
  } catch (const FileInUse&) {
    throw;
  } catch (const Failure&) {
    // A directory that cannot be read, a link that leads nowhere: the
    // change's own opening reports it.
  }
  return {};
}

void FileChannels::remove(std::string_view name) {
  if (!acceptableName(name)) throw Failure("Bad file name");
  const std::string existing = findName(name);
  if (existing.empty()) throw Failure("File not found");
  struct stat status;
  if (::stat(existing.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    throw Failure("Path/File access error");
  }
  if (::unlink(existing.c_str()) != 0) fail(errno);
}

std::string FileChannels::findName(std::string_view name) const {
  if (!acceptableName(name)) return {};
  std::string found;
  for (const std::string& entry : directoryEntries(AT_FDCWD)) {
    if (entry == name) return entry;
    if (sameIgnoringCase(entry, name) && (found.empty() || entry < found)) found = entry;
  }
  return found;
}

std::vector<std::string> FileChannels::match(std::string_view pattern) const {
  std::vector<std::string> names;
  for (std::string& entry : directoryEntries(AT_FDCWD)) {
    if (!isTemporaryName(entry) && matchesPattern(entry, pattern)) names.push_back(std::move(entry));
  }
  std::sort(names.begin(), names.end(), beforeIgnoringCase);
  return names;
}

bool FileChannels::isDirectory(std::string_view name) const {
  struct stat status;
  return acceptableName(name) && ::stat(std::string(name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string FileChannels::currentDirectory() const { return workingDirectory(); }

std::uint64_t FileChannels::freeBytes() const {
  struct statvfs status;
  if (::statvfs(".", &status) != 0) return 0;
  return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

namespace {

// The path with each part that does not exist as typed replaced by an
// entry whose name differs only in letter case (answers arrive in upper
// case while Caps Lock is on); the path as typed when none is found.
std::string pathIgnoringCase(std::string_view path) {
  std::string resolved = path.front() == '/' ? "/" : "";
  std::size_t at = 0;
  while (at < path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    std::string part(path.substr(at, end - at));
    at = end + 1;
    if (part.empty()) continue;
    const std::string parent = resolved.empty() ? "." : resolved;
    struct stat status;
    if (part != "." && part != ".." && ::stat((parent + "/" + part).c_str(), &status) != 0) {
      try {
        for (const std::string& entry : directoryEntries(AT_FDCWD, parent.c_str())) {
          if (sameIgnoringCase(entry, part)) {
            part = entry;
            break;
          }
        }
      } catch (const Failure&) {
        return std::string(path);
      }
    }
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    resolved += part;
  }
  return resolved.empty() ? std::string(path) : resolved;
}

}  // namespace

void FileChannels::changeDirectory(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) throw Failure("Path not found");
  if (::chdir(std::string(path).c_str()) == 0) return;
  const int error = errno;
  if (error == ENOENT && ::chdir(pathIgnoringCase(path).c_str()) == 0) return;
  fail(error, "Path not found");
}

void FileChannels::removeTemporaryFilesNow() noexcept {
  for (TemporarySlot& slot : temporaries) {
    if (slot.used) ::unlinkat(slot.directory, slot.name, 0);
  }
}

}  // namespace orvello
