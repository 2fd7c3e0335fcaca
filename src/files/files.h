#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/atomic_save.h"
#include "files/change_lock.h"

namespace orvello {

class FieldReader;

enum class FileMode { Reading, Writing, Appending };

// The open file channels and the file system operations behind them, all
// relative to the current directory, however long its path. Names are
// matched without regard to case. A file opened for reading is read by a
// FieldReader, one opened for writing is an AtomicSave committed when the
// channel is closed whole. Every failure throws Failure with the text the
// user is shown.
class FileChannels {
 public:
  FileChannels();
  ~FileChannels();
  FileChannels(const FileChannels&) = delete;
  FileChannels& operator=(const FileChannels&) = delete;

  void open(std::string_view name, FileMode mode, int channel);
  // Closing a written file commits it (flush, rename); a channel on which a
  // write failed is discarded instead, leaving the old file whole.
  void close(int channel);
  // A save still open here is unfinished and is dropped, not committed.
  void closeAll();

  // Appends to the channel; "\r\n" ends lines. Throws on a failed write
  // (the channel is then discarded at its close).
  void write(int channel, std::string_view bytes);
  // Characters written since the channel's last line end.
  int column(int channel) const;

  std::string readTextField(int channel);
  std::string readNumberField(int channel);  // the raw text of a number field
  bool atEnd(int channel) const;

  // The lock for a change of the file of that name (through a link, of the
  // file it leads to), or of its creation when there is none. What this
  // user's ended saves left of the file is cleared first (a rewrite cut
  // short is finished). Throws FileInUse, naming the holder where the
  // system tells, when another holder has it, and nothing else: a lock
  // that cannot be taken otherwise is not held.
  ChangeLock lockForChange(std::string_view name);

  void remove(std::string_view name);
  // The actual name of a file in the current directory, found without
  // regard to case; empty when there is none.
  std::string findName(std::string_view name) const;
  // Names of the files and directories matching a pattern ("*" any run,
  // "?" one character), in name order.
  std::vector<std::string> match(std::string_view pattern) const;
  bool isDirectory(std::string_view name) const;
  std::string currentDirectory() const;
  std::uint64_t freeBytes() const;
  void changeDirectory(std::string_view path);

  FileFaults& faults() { return faults_; }

  // Temporary files of saves under way, removed by the signal handlers.
  static void removeTemporaryFilesNow() noexcept;
  // Whether a directory entry is a save's temporary file (of any process).
  static bool isTemporaryName(std::string_view name);

 private:
  struct OpenFile;
  OpenFile& channelAt(int channel);
  FieldReader& readerAt(int channel);
  const OpenFile& channelAt(int channel) const;
  // The live lock of this name, where one is held through these channels.
  ChangeLock::Record* lockOf(const struct stat& directory, const std::string& name);
  std::map<int, std::unique_ptr<OpenFile>> channels_;
  std::vector<std::weak_ptr<ChangeLock::Record>> locks_;
  FileFaults faults_;
};

}  // namespace orvello
