#include <string>

#include "console/console.h"
#include "files/failure.h"
#include "files/file_values.h"

namespace orvello {

namespace {

constexpr int kEntryWidth = 18;

// One listing entry: the name part filled to 8, the point and extension
// filled to 4, then the directory mark or its blanks.
std::string listingEntry(const std::string& name, bool directory) {
  std::size_t point = name.rfind('.');
  std::string base = name.substr(0, point);
  std::string extension = point == std::string::npos ? std::string() : name.substr(point);
  if (base.size() < 8) base.resize(8, ' ');
  if (extension.size() < 4) extension.resize(4, ' ');
  return base + extension + (directory ? "<DIR> " : "      ");
}

}  // namespace

void ConsoleServices::openFile(std::string_view name, FileMode mode, int channel) {
  files_.open(name, mode, channel);
}

float ConsoleServices::readFieldNumber(int channel) { return readNumberValue(files_, channel); }

void ConsoleServices::listFiles(std::string_view pattern) {
  printText(files_.currentDirectory(), true);
  const std::vector<std::string> names = files_.match(pattern);
  if (names.empty()) throw Failure("File not found");
  for (const std::string& name : names) {
    printText(listingEntry(name, files_.isDirectory(name)));
    if (screen_.column() + kEntryWidth >= screen_.width()) endLine();
  }
  endLine();
  printText(plainWholeNumberText(static_cast<double>(files_.freeBytes())) + "Bytes free", true);
}

}  // namespace orvello
