#include "console/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

#include "console/failure.h"

namespace orvello {

namespace {

constexpr std::string_view kTemporaryPrefix = ".orvello-";
// A field longer than this is read to its end but cut, so a hostile file
// cannot make the program hold more than this of one field.
constexpr std::size_t kFieldLimit = 255;

// Saves under way, in memory a signal handler may read: fixed buffers and
// flags, nothing allocated. Two channels are all the program uses.
constexpr int kTemporarySlots = 16;
constexpr std::size_t kPathCapacity = 4096;
struct TemporarySlot {
  volatile std::sig_atomic_t used = 0;
  char path[kPathCapacity] = {};
};
TemporarySlot temporaries[kTemporarySlots];

// Keeps signals off while a temporary file comes into being or goes away,
// so that the registry always names exactly the files on disk.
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

bool isTemporaryName(std::string_view name) { return name.starts_with(kTemporaryPrefix); }

// Every entry of the current directory but "." and "..".
std::vector<std::string> directoryEntries(const char* path = ".") {
  DIR* directory = ::opendir(path);
  if (directory == nullptr) fail(errno, "Path not found");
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

std::string inDirectory(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

void syncDirectory(const std::string& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The mode a new file gets, so that a save keeps the file readable as an
// ordinary one would be rather than the temporary file's owner-only mode.
mode_t newFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

struct FileChannels::Channel {
  FileMode mode = FileMode::Reading;
  std::FILE* file = nullptr;
  int column = 0;
  // Writing: the file replaced at close, the temporary file written until
  // then (its registry slot, -1 once committed or gone), and the text of a
  // write that failed.
  std::string target;
  std::string directory;
  int slot = -1;
  std::string failure;

  Channel() = default;
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;
  // A channel that goes without being committed takes its temporary file
  // with it: the old file stays as it was.
  ~Channel() {
    if (file != nullptr) std::fclose(file);
    discardTemporary();
  }

  // The temporary file beside the target that the writes go to.
  void createTemporary(mode_t fileMode, FileFaults& faults) {
    if (faultDue(faults.createTemporary)) fail(EACCES);
    const std::string pattern = inDirectory(directory, kTemporaryPrefix) + "XXXXXX";
    if (pattern.size() + 1 > kPathCapacity) throw Failure("Bad file name");
    int fd = -1;
    {
      SignalsHeld held;
      int free = 0;
      while (free < kTemporarySlots && temporaries[free].used) ++free;
      if (free == kTemporarySlots) throw Failure("Too many files");
      char* path = temporaries[free].path;
      std::memcpy(path, pattern.c_str(), pattern.size() + 1);
      fd = ::mkostemp(path, O_CLOEXEC);
      if (fd < 0) fail(errno, "Path not found");
      temporaries[free].used = 1;
      slot = free;
    }
    ::fchmod(fd, fileMode);
    file = ::fdopen(fd, "wb");
    if (file == nullptr) {
      int error = errno;
      ::close(fd);
      fail(error);
    }
  }

  // Puts the whole written file in place of the old one. On any failure
  // the destructor removes the temporary file.
  void commit(FileFaults& faults) {
    if (faultDue(faults.flush)) fail(ENOSPC);
    if (std::fflush(file) != 0) fail(errno);
    // A file system that cannot sync is no reason to lose the save.
    if (::fsync(::fileno(file)) != 0 && errno != EINVAL && errno != ENOTSUP) fail(errno);
    if (std::fclose(std::exchange(file, nullptr)) != 0) fail(errno);

    if (faultDue(faults.rename)) fail(EACCES);
    {
      SignalsHeld held;
      if (::rename(temporaries[slot].path, target.c_str()) != 0) fail(errno);
      temporaries[slot].used = 0;
      slot = -1;
    }
    syncDirectory(directory);
  }

  void discardTemporary() {
    if (slot < 0) return;
    SignalsHeld held;
    ::unlink(temporaries[slot].path);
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
    return c;
  }
  int get() {
    int c = std::getc(file);
    if (c == EOF && std::ferror(file)) fail(EIO);
    return c;
  }
  void skipBlanks() {
    while (peek() == ' ') get();
  }
  static bool isLineEnd(int c) { return c == '\r' || c == '\n'; }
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

FileChannels::FileChannels() = default;
FileChannels::~FileChannels() = default;

FileChannels::Channel& FileChannels::channelAt(int channel) {
  auto found = channels_.find(channel);
  if (found == channels_.end()) throw Failure("Bad file number");
  return *found->second;
}

const FileChannels::Channel& FileChannels::channelAt(int channel) const {
  auto found = channels_.find(channel);
  if (found == channels_.end()) throw Failure("Bad file number");
  return *found->second;
}

void FileChannels::open(std::string_view name, FileMode mode, int channel) {
  if (channel < 1) throw Failure("Bad file number");
  if (channels_.contains(channel)) throw Failure("File already open");
  if (!acceptableName(name)) throw Failure("Bad file name");

  const std::string directory = workingDirectory();
  const std::string existing = findName(name);
  const std::string target = inDirectory(directory, existing.empty() ? name : existing);
  if (target.size() + 1 > kPathCapacity) throw Failure("Bad file name");

  auto opened = std::make_unique<Channel>();
  opened->mode = mode;

  if (mode == FileMode::Reading) {
    if (existing.empty()) throw Failure("File not found");
    // Non-blocking so that a pipe by that name cannot hang the open.
    int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fail(errno);
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
      ::close(fd);
      throw Failure("Path/File access error");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    opened->file = ::fdopen(fd, "rb");
    if (opened->file == nullptr) {
      ::close(fd);
      fail(errno);
    }
  } else {
    mode_t fileMode = newFileMode();
    if (!existing.empty()) {
      struct stat status;
      if (::stat(target.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode)) throw Failure("Path/File access error");
        fileMode = status.st_mode & 07777;
      }
    }
    if (mode == FileMode::Appending) {
      int fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, fileMode);
      if (fd < 0) fail(errno);
      opened->file = ::fdopen(fd, "ab");
      if (opened->file == nullptr) {
        ::close(fd);
        fail(errno);
      }
    } else {
      opened->target = target;
      opened->directory = directory;
      opened->createTemporary(fileMode, faults_);
    }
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
  Channel& target = channelAt(channel);
  if (target.mode == FileMode::Reading) throw Failure("Bad file mode");
  if (!target.failure.empty()) throw Failure(target.failure);
  int error = 0;
  if (faultDue(faults_.write)) {
    error = ENOSPC;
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
  Channel& source = channelAt(channel);
  if (source.mode != FileMode::Reading) throw Failure("Bad file mode");
  source.checkNotAtEnd();
  source.skipBlanks();
  std::string field;
  auto keep = [&field](int c) {
    if (field.size() < kFieldLimit) field += static_cast<char>(c);
  };
  if (source.peek() == '"') {
    source.get();
    for (int c = source.get(); c != EOF && c != '"'; c = source.get()) keep(c);
  } else {
    for (int c = source.peek(); c != EOF && c != ',' && !Channel::isLineEnd(c); c = source.peek()) {
      keep(source.get());
    }
    while (!field.empty() && field.back() == ' ') field.pop_back();
  }
  source.finishField();
  return field;
}

std::string FileChannels::readNumberField(int channel) {
  Channel& source = channelAt(channel);
  if (source.mode != FileMode::Reading) throw Failure("Bad file mode");
  source.checkNotAtEnd();
  source.skipBlanks();
  std::string field;
  for (int c = source.peek(); c != EOF && c != ' ' && c != ',' && !Channel::isLineEnd(c); c = source.peek()) {
    source.get();
    if (field.size() < kFieldLimit) field += static_cast<char>(c);
  }
  source.finishField();
  return field;
}

bool FileChannels::atEnd(int channel) const {
  const Channel& source = channelAt(channel);
  if (source.mode != FileMode::Reading) throw Failure("Bad file mode");
  return source.peek() == EOF;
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
  for (const std::string& entry : directoryEntries()) {
    if (entry == name) return entry;
    if (sameIgnoringCase(entry, name) && (found.empty() || entry < found)) found = entry;
  }
  return found;
}

std::vector<std::string> FileChannels::match(std::string_view pattern) const {
  std::vector<std::string> names;
  for (std::string& entry : directoryEntries()) {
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
        for (const std::string& entry : directoryEntries(parent.c_str())) {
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
    if (slot.used) ::unlink(slot.path);
  }
}

}  // namespace orvello
