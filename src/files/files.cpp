/*
 * Keeps a table of numbered channels and carries out the directory operations around them. Opening
 * finds the name on disk, sets up a reader, an appending descriptor or a save according to the
 * mode, and only then enters the channel in the table. Reads and writes look the channel up again
 * and refuse the wrong mode, while closing takes it out of the table before finishing its file.
 * Locks handed out by lockForChange are remembered weakly, so that the commit at close can be
 * given the one held on the same file.
 */
#include "files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

#include "files/failure.h"
#include "files/field_reader.h"
#include "files/file_names.h"
#include "files/posix.h"
#include "files/save_copies.h"
#include "files/shared_directory.h"

namespace orvello {

// The mode decides which one of reader, appended and save is set; the other two stay empty. An
// empty failure text means that no write has failed so far.
struct FileChannels::OpenFile {
  FileMode mode = FileMode::Reading;
  int column = 0;
  std::optional<FieldReader> reader;
  posix::Descriptor appended;
  std::optional<AtomicSave> save;
  std::string failure;  // of a write, which drops the save at its close
};

FileChannels::FileChannels() = default;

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

// The record of a lock still held on this name in this directory, or null. Directories are
// compared by device and inode, names exactly. The pointer does not keep the record alive, so it
// is good only while the lock's holder keeps it.
ChangeLock::Record* FileChannels::lockOf(const struct stat& directory, const std::string& name) {
  std::erase_if(locks_, [](const auto& lock) { return lock.expired(); });
  for (const auto& weak : locks_) {
    const auto lock = weak.lock();
    if (lock && posix::sameFile(lock->directory, directory) && lock->name == name) return lock.get();
  }
  return nullptr;
}

namespace {

// The name itself, never where a link leads: appending makes a file only
// here, and not one someone else made in a folder everyone writes.
posix::Descriptor openForAppending(const std::string& name) {
  // O_NONBLOCK keeps the open from waiting on a pipe that has no reader: it fails with ENXIO
  // instead, which the user sees as "Path/File access error", as is ELOOP for a link. Anything
  // else that opens but is not an ordinary file is turned away by the check of its status.
  posix::Descriptor fd(::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                              posix::newFileMode()));
  if (!fd) posix::fail(errno);
  struct stat status, here;
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) throw Failure("Path/File access error");
  if (::stat(".", &here) == 0 && !mayWriteOver(here, status)) throw Failure("Permission denied");
  return fd;
}

}  // namespace

void FileChannels::open(std::string_view name, FileMode mode, int channel) {
  if (channel < 1) throw Failure("Bad file number");
  if (channels_.contains(channel)) throw Failure("File already open");
  if (!file_names::acceptable(name)) throw Failure("Bad file name");

  // Names are relative to the current directory: no path is made from it,
  // so a directory of any depth works.
  const std::string existing = findName(name);
  // Typing DATA.TXT where data.txt exists writes to data.txt instead of making a second file
  // beside it.
  const std::string chosen = existing.empty() ? std::string(name) : existing;

  // Entered in the table only at the end, so an open that throws leaves the channel number free.
  auto opened = std::make_unique<OpenFile>();
  opened->mode = mode;
  if (mode == FileMode::Reading) {
    if (existing.empty()) throw Failure("File not found");
    opened->reader.emplace(existing);
  } else if (mode == FileMode::Appending) {
    opened->appended = openForAppending(chosen);
  } else {
    opened->save.emplace(chosen, faults_);
  }
  channels_.emplace(channel, std::move(opened));
}

void FileChannels::close(int channel) {
  if (!channels_.contains(channel)) throw Failure("Bad file number");
  // Taken out of the table first: the number is free again even when the close or the commit below
  // throws, and whatever is left is released with this pointer.
  auto closing = std::move(channels_.extract(channel).mapped());
  if (closing->mode == FileMode::Reading) return;
  if (closing->mode == FileMode::Appending) {
    // Closed by hand because the descriptor's own destructor would ignore an error reported here.
    // The release keeps it from being closed twice.
    if (::close(closing->appended.release()) != 0) posix::fail(errno);
    return;
  }
  // A channel whose write failed is dropped here with its temporary file.
  if (!closing->failure.empty()) return;
  AtomicSave& save = *closing->save;
  save.commit(faults_, lockOf(save.directory(), save.name()));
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
  // A due fault stands in for a full disk: nothing is written and the user sees "Disk full".
  if (faultDue(faults_.write)) {
    error = ENOSPC;
  } else if (target.mode == FileMode::Writing) {
    target.save->append(bytes);
  } else {
    error = posix::writeAll(target.appended.get(), bytes);
  }
  if (error != 0) {
    // Kept so that each later write on this channel fails with the same text. Bytes an appending
    // channel wrote before the error stay in its file.
    target.failure = posix::failureText(error);
    throw Failure(target.failure);
  }
  // Counts bytes, with "\r" counted until the "\n" after it resets the column: "AB\r\nCD" goes 1,
  // 2, 3, 0, 1, 2 and leaves 2.
  for (char c : bytes) target.column = (c == '\n') ? 0 : target.column + 1;
}

int FileChannels::column(int channel) const { return channelAt(channel).column; }

FieldReader& FileChannels::readerAt(int channel) {
  OpenFile& source = channelAt(channel);
  if (source.mode != FileMode::Reading) throw Failure("Bad file mode");
  return *source.reader;
}

std::string FileChannels::readTextField(int channel) { return readerAt(channel).readText(); }

std::string FileChannels::readNumberField(int channel) { return readerAt(channel).readNumber(); }

bool FileChannels::atEnd(int channel) const {
  // Looking may read the next piece of a large file: the channel itself is
  // not const.
  return const_cast<FileChannels*>(this)->readerAt(channel).atEnd();
}

bool FileChannels::isTemporaryName(std::string_view name) { return saves::isTemporaryName(name); }

ChangeLock FileChannels::lockForChange(std::string_view name) {
  ChangeLock lock = ChangeLock::take(name);
  // Only a weak reference is kept, so the lock ends with its holder and not with these channels.
  if (lock.held()) locks_.push_back(lock.record());
  return lock;
}

void FileChannels::remove(std::string_view name) {
  if (!file_names::acceptable(name)) throw Failure("Bad file name");
  const std::string existing = findName(name);
  if (existing.empty()) throw Failure("File not found");
  struct stat status;
  // stat follows links, so a link to a directory is refused as well, while for a link to a file
  // the unlink below takes away the link and leaves the file.
  if (::stat(existing.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    throw Failure("Path/File access error");
  }
  if (::unlink(existing.c_str()) != 0) posix::fail(errno);
}

std::string FileChannels::findName(std::string_view name) const { return file_names::existingName(name); }

std::vector<std::string> FileChannels::match(std::string_view pattern) const {
  std::vector<std::string> names;
  for (std::string& entry : posix::directoryEntries(AT_FDCWD)) {
    // Temporary files of saves are left out, so even "*" does not list them.
    if (!isTemporaryName(entry) && file_names::matchesPattern(entry, pattern)) names.push_back(std::move(entry));
  }
  std::sort(names.begin(), names.end(), file_names::beforeIgnoringCase);
  return names;
}

// The name is taken in the letter case given, without the search findName makes. A link to a
// directory counts as one.
bool FileChannels::isDirectory(std::string_view name) const {
  struct stat status;
  return file_names::acceptable(name) && ::stat(std::string(name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string FileChannels::currentDirectory() const { return posix::workingDirectory(); }

std::uint64_t FileChannels::freeBytes() const {
  struct statvfs status;
  if (::statvfs(".", &status) != 0) return 0;
  // Blocks open to ordinary users, counted in fragments: 1000 blocks of 4096 bytes give 4096000.
  // Widened before multiplying so that the product is made in 64 bits.
  return static_cast<std::uint64_t>(status.f_bavail) * status.f_frsize;
}

void FileChannels::changeDirectory(std::string_view path) {
  // A zero byte would end the path early at c_str and lead to another directory than the one
  // named.
  if (path.empty() || path.find('\0') != std::string_view::npos) throw Failure("Path not found");
  if (::chdir(std::string(path).c_str()) == 0) return;
  // Saved before the second attempt can overwrite it: the user is told why the path as typed
  // failed. Only a missing part is worth a search in other letter case.
  const int error = errno;
  if (error == ENOENT && ::chdir(file_names::pathIgnoringCase(path).c_str()) == 0) return;
  posix::fail(error, "Path not found");
}

void FileChannels::removeTemporaryFilesNow() noexcept { saves::removeAllNow(); }

}  // namespace orvello
