#include <cstring>
#include <string_view>

#include "text/numbers.h"

// Any text as a typed answer or a file field, and any float through both
// number forms.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  orvello::numericValue(text);
  if (orvello::numericLength(text) > size) __builtin_trap();
  if (size >= sizeof(float)) {
    float value;
    std::memcpy(&value, data, sizeof value);
    orvello::plainNumberText(value);
    orvello::wholeNumber(value);
    const std::string_view format = text.substr(sizeof value, 64);
    orvello::formatFields(format, {value, "TEXT", value});
  }
  return 0;
}
