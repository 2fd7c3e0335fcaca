#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvello {

enum class FileMode { Reading, Writing, Appending };

// Where a save can be made to fail, for tests of what a failed save leaves.
// Each countdown fails the n-th such operation from now (1 = the next one);
// 0 leaves it alone.
struct FileFaults {
  int createTemporary = 0;
  int write = 0;
  int flush = 0;
  int rename = 0;
};

// The open file channels and the file system operations behind them.
// Names are matched without regard to case. A file opened for writing is
// written to a temporary file beside it and renamed over it only when it is
// closed whole, so a failed or abandoned save leaves the old file as it was.
// Every failure throws Failure with the text the user is shown.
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

 private:
  struct Channel;
  Channel& channelAt(int channel);
  const Channel& channelAt(int channel) const;
  std::map<int, std::unique_ptr<Channel>> channels_;
  FileFaults faults_;
};

}  // namespace orvello
