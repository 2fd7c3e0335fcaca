#include "commands/io.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "commands/exit_status.h"

namespace orvello::commands {

InputText::InputText(const std::string& path, std::istream& standardInput)
    : in_(path == "-" ? standardInput : file_), label_(path == "-" ? "(standard input)" : path) {
  if (path == "-") return;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) throw DataError{path + ": is a directory"};
  buffer_.resize(1 << 16);
  file_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  file_.open(path, std::ios::binary);
  if (!file_) throw DataError{path + ": cannot be opened (" + std::strerror(errno) + ")"};
}

}  // namespace orvello::commands
