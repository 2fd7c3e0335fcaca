/*
 * Matches file names without regard to ASCII case on a file system that may tell cases apart.
 * Single names are checked, then looked up in the current directory; paths are resolved one part
 * at a time. Both lookups try the spelling given first and list a directory only when that fails.
 * No state is kept between calls, so an answer holds only for the moment of the lookup.
 */
#include "files/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "files/failure.h"
#include "files/posix.h"

namespace orvello::file_names {

namespace {

// Bytes outside A to Z pass unchanged, so accented letters in UTF-8 still differ by case.
char lowered(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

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
  // Names equal but for case fall back to byte order, "B" before "b", which keeps the ordering
  // strict.
  return a < b;
}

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
      // On a mismatch the latest star takes one more character and matching resumes after it:
      // "*ab" on "abab" fails at the third character, retries from the second, then matches from
      // the third.
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool acceptable(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::string existingName(std::string_view name) {
  if (!acceptable(name)) return {};
  // The name as given needs no reading of the directory, however large.
  struct stat status;
  const std::string given(name);
  // Not following links lets a link that leads nowhere count as an existing name.
  if (::fstatat(AT_FDCWD, given.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return given;
  std::string found;
  for (const std::string& entry : posix::directoryEntries(AT_FDCWD)) {
    // The smallest spelling in byte order wins, whatever order the directory lists: "README"
    // before "Readme".
    if (sameIgnoringCase(entry, name) && (found.empty() || entry < found)) found = entry;
  }
  return found;
}

std::string pathIgnoringCase(std::string_view path) {
  std::string resolved = path.front() == '/' ? "/" : "";
  std::size_t at = 0;
  while (at < path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    std::string part(path.substr(at, end - at));
    at = end + 1;
    // Doubled and trailing slashes vanish here: "a//b/" becomes "a/b".
    if (part.empty()) continue;
    const std::string parent = resolved.empty() ? "." : resolved;
    struct stat status;
    // A part with no match stays as typed, so a path to a new file still resolves.
    if (part != "." && part != ".." && ::stat((parent + "/" + part).c_str(), &status) != 0) {
      try {
        for (const std::string& entry : posix::directoryEntries(AT_FDCWD, parent.c_str())) {
          if (sameIgnoringCase(entry, part)) {
            part = entry;
            break;
          }
        }
      } catch (const Failure&) {
        // Parts already matched are given up too.
        return std::string(path);
      }
    }
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    resolved += part;
  }
  return resolved.empty() ? std::string(path) : resolved;
}

}  // namespace orvello::file_names
