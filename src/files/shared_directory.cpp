/*
 * Judges which names in a directory may be followed or written over, from stat records and the
 * effective user, and walks a path by those rules. resolveName goes one entry at a time from an
 * open directory descriptor and keeps that directory's fstat beside it, so a directory renamed
 * during the walk does not redirect it. Apart from that, lockHolder searches the kernel's lock
 * table for a file and, with userName, puts the holder into words.
 */
#include "files/shared_directory.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fstream>
#include <sstream>
#include <vector>

#include "files/failure.h"
#include "text/shown_text.h"

namespace orvello {

namespace {

// Counts the links of one whole walk, not of one part; the 41st fails with ELOOP, which ends a
// cycle such as a -> b -> a.
constexpr int kLinkHops = 40;

bool ownedHere(const struct stat& directory, const struct stat& entry) {
  return entry.st_uid == ::geteuid() || entry.st_uid == directory.st_uid;
}

// A directory, relative to another; one that may not be read still serves
// the *at calls. Never through a link: links are followed by the walk.
posix::Descriptor openDirectoryEntry(int at, const std::string& name) {
  int fd = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) posix::fail(errno, "Path not found");
  return posix::Descriptor(fd);
}

std::string readLink(int directory, const std::string& name) {
  std::string link(PATH_MAX + 1, '\0');
  const ssize_t length = ::readlinkat(directory, name.c_str(), link.data(), link.size());
  if (length < 0) posix::fail(errno);
  // readlinkat cuts a long target short without an error, so a buffer filled to its last byte may
  // hold only part of the target and is refused.
  if (static_cast<std::size_t>(length) >= link.size()) posix::fail(ENAMETOOLONG);
  link.resize(static_cast<std::size_t>(length));
  return link;
}

// Empty parts are dropped: "/a//b/" gives a and b, slashes alone give nothing. A leading slash
// leaves no trace, so resolveName looks for a link's own before splitting it.
std::vector<std::string> partsOf(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    if (end > at) parts.emplace_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

}  // namespace

bool othersMayWrite(const struct stat& directory) { return (directory.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

bool mayFollowLink(const struct stat& directory, const struct stat& link) {
  return !othersMayWrite(directory) || ownedHere(directory, link);
}

bool mayWriteThroughLinks(const struct stat& directory, const struct stat& file) {
  if (file.st_nlink <= 1 || !othersMayWrite(directory)) return true;
  if (file.st_uid != ::geteuid()) return false;
  // Read each time: the setting may change while the program runs.
  std::ifstream setting("/proc/sys/fs/protected_hardlinks");
  int value = 0;
  // A setting that cannot be opened or parsed fails the extraction, so the answer is no, just as
  // for a value of 0.
  return setting >> value && value == 1;
}

bool mayWriteOver(const struct stat& directory, const struct stat& file) {
  // Both bits must be set: mode 1777 counts, while 1770 and 0777 do not and leave only the hard
  // link rule to decide.
  const bool everyoneWrites = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
  return (!everyoneWrites || ownedHere(directory, file)) && mayWriteThroughLinks(directory, file);
}

ResolvedName resolveName(std::string_view name) {
  ResolvedName resolved;
  resolved.directory = openDirectoryEntry(AT_FDCWD, ".");
  if (::fstat(resolved.directory.get(), &resolved.directoryStatus) != 0) posix::fail(errno, "Path not found");
  // The parts still to walk, last first, so a link's parts go on top.
  std::vector<std::string> pending = partsOf(name);
  std::reverse(pending.begin(), pending.end());
  if (pending.empty()) throw Failure("Bad file name");
  int hops = 0;
  while (!pending.empty()) {
    std::string part = std::move(pending.back());
    pending.pop_back();
    const bool last = pending.empty();
    struct stat status;
    if (::fstatat(resolved.directory.get(), part.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !last) posix::fail(errno, last ? "File not found" : "Path not found");
      // A link that leads nowhere makes no file where it leads.
      if (hops > 0) throw Failure("File not found");
      resolved.name = std::move(part);
      return resolved;
    }
    if (S_ISLNK(status.st_mode)) {
      if (++hops > kLinkHops) posix::fail(ELOOP);
      if (!mayFollowLink(resolved.directoryStatus, status)) throw Failure("Path/File access error");
      const std::string link = readLink(resolved.directory.get(), part);
      if (link.empty()) posix::fail(ENOENT);
      // A relative target goes on from the directory holding the link, which is still open. An
      // absolute one starts again at the root, and directoryStatus must move with the descriptor,
      // since mayFollowLink judges the next link by it.
      if (link.front() == '/') {
        resolved.directory = openDirectoryEntry(AT_FDCWD, "/");
        if (::fstat(resolved.directory.get(), &resolved.directoryStatus) != 0) posix::fail(errno);
      }
      std::vector<std::string> parts = partsOf(link);
      if (parts.empty()) {
        // A link to "/": the walk ends on the root directory itself.
        parts.emplace_back(".");
      }
      // Pushed from the back so that the first part comes off first: for a link to a/b with c
      // still pending, the stack becomes c, b, a.
      for (auto it = parts.rbegin(); it != parts.rend(); ++it) pending.push_back(std::move(*it));
      continue;
    }
    if (last) {
      if (part == "." || part == "..") throw Failure("Path/File access error");
      resolved.name = std::move(part);
      resolved.exists = true;
      resolved.status = status;
      return resolved;
    }
    // Opened with O_NOFOLLOW, so a directory replaced by a link since the fstatat above makes the
    // walk fail instead of leading elsewhere.
    resolved.directory = openDirectoryEntry(resolved.directory.get(), part);
    if (::fstat(resolved.directory.get(), &resolved.directoryStatus) != 0) posix::fail(errno, "Path not found");
  }
  throw Failure("Path/File access error");
}

std::string userName(uid_t user) {
  struct passwd record;
  struct passwd* found = nullptr;
  char buffer[1024];
  if (::getpwuid_r(user, &record, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
    // Names come from the system's own files, yet are shown as text only.
    return shownText(found->pw_name);
  }
  return std::to_string(user);
}

std::string lockHolder(const struct stat& file) {
  std::ifstream table("/proc/locks");
  std::string line;
  std::ostringstream wanted;
  // Builds the key as the table writes it: device 8:1 with inode 1234 gives 08:01:1234, the device
  // in hex, the inode in decimal. A width holds for one output only, so it is set before each
  // device number; hex and fill stay.
  wanted << std::hex;
  wanted.width(2);
  wanted.fill('0');
  wanted << major(file.st_dev) << ':';
  wanted.width(2);
  wanted << minor(file.st_dev) << ':' << std::dec << file.st_ino;
  while (std::getline(table, line)) {
    // "1: FLOCK  ADVISORY  WRITE 4242 08:01:1234 0 EOF"; a waiter has "->".
    std::istringstream fields(line);
    std::string number, kind, advisory, mode, process, where;
    fields >> number >> kind;
    if (kind == "->") continue;
    fields >> advisory >> mode >> process >> where;
    if (where != wanted.str()) continue;
    std::ifstream status("/proc/" + process + "/status");
    std::string entry;
    std::string user;
    // The first number on the Uid line is the real user. When the process has ended meanwhile,
    // neither of its files opens and the text is just its number.
    while (std::getline(status, entry)) {
      if (!entry.starts_with("Uid:")) continue;
      std::istringstream ids(entry.substr(4));
      uid_t uid = 0;
      if (ids >> uid) user = userName(uid);
      break;
    }
    std::string text = "process " + process;
    std::string command;
    if (std::ifstream comm("/proc/" + process + "/comm"); std::getline(comm, command)) {
      // Anyone names their own process: nothing of it reaches a terminal raw.
      text += " (" + shownText(command) + ")";
    }
    if (!user.empty()) text += " of user " + user;
    return text;
  }
  return {};
}

}  // namespace orvello
