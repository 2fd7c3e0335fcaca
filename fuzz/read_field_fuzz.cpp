#include <fstream>

#include "files/failure.h"
#include "files/files.h"
#include "support/harness.h"

// Any bytes as a file read field by field, text and number fields in turn.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static orvello::testing::TemporaryDirectory directory;
  {
    std::ofstream out("FIELDS", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  orvello::FileChannels files;
  files.open("FIELDS", orvello::FileMode::Reading, 1);
  try {
    for (std::size_t field = 0; field <= size + 1; ++field) {
      const std::string text = field % 2 ? files.readNumberField(1) : files.readTextField(1);
      if (text.size() > 255) __builtin_trap();
      if (files.atEnd(1)) break;
    }
  } catch (const orvello::Failure&) {
  }
  files.close(1);
  return 0;
}
