#pragma once

#include <string>
#include <string_view>

#include "console/printer.h"

namespace orvello {

// Prints into a file instead of the print service: every run's listing is
// appended to it, byte for byte as a printer would get it. The path is
// taken as it stood when the program started, so a change of directory
// from the main menu does not move it.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path);
  // Throws Failure when the file cannot be opened or written; a line that
  // was written only in part is taken back, so a retry sends it whole.
  void write(std::string_view bytes) override;
  void endJob() override {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace orvello
