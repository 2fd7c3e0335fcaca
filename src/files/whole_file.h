#pragma once

// A file of the current directory read or saved as one piece, for the
// command line's own files (game definitions, histories), which may grow
// past what the field reader takes whole. The same guarantees as the
// datafiles: links followed only as shared_directory.h allows, a reader
// never sees a rewrite in place half done, a save is atomic and keeps
// owner and mode, and a change lock moves with the save.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/atomic_save.h"
#include "files/change_lock.h"
#include "files/shared_directory.h"

namespace orvello {

// The actual name of a file in the current directory, letter case aside
// (the name as written when it is there); empty when there is none.
std::string existingName(std::string_view name);

// The bytes of the file of that name (found letter case aside), read whole
// under a shared lock, and as a rewrite cut short by this user is to
// finish it. Nothing when there is no such file. Throws Failure: "File too
// large" beyond limit bytes, the usual texts otherwise.
std::optional<std::string> readWholeFile(std::string_view name, std::size_t limit);

// A file of the current directory (through links as shared_directory.h
// allows), opened for reading without waiting on a pipe: an ordinary file
// only. Throws Failure ("File not found" when there is none).
struct OpenedFile {
  ResolvedName found;
  posix::Descriptor fd;
  struct stat status {};
};
OpenedFile openOrdinaryFile(const std::string& name);
// Its bytes, read whole under the shared lock that a rewrite in place holds
// while it writes, and as this user's rewrite cut short is to finish them;
// nothing when it holds more than limit bytes or cannot be read. Throws
// FileInUse when the lock is not to be had.
std::optional<std::string> readUnderSharedLock(const OpenedFile& file, std::size_t limit);

// Saves the content as the whole file (its existing spelling kept),
// atomically; with the change lock that guards it, the save is refused
// when the name no longer leads to the locked file, and the lock moves to
// the new file. Throws Failure, the old file left as it was.
void saveWholeFile(std::string_view name, std::string_view content, const ChangeLock& lock, FileFaults& faults);
// The same, the content given by `write` a piece at a time to the save.
void saveWholeFile(std::string_view name, const std::function<void(AtomicSave&)>& write, const ChangeLock& lock,
                   FileFaults& faults);
void saveWholeFile(std::string_view name, std::string_view content, const ChangeLock& lock);

}  // namespace orvello
