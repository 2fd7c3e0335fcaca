#include <string_view>

#include "terminal/key_decoder.h"

// Any bytes from the terminal, with the escape delay passing at random
// points: the decoder must never hold bytes for ever nor leak a sequence.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvello::KeyDecoder decoder;
  std::size_t keys = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF) {
      decoder.escapeDelayPassed();
    } else {
      decoder.feed(std::string_view(reinterpret_cast<const char*>(data + i), 1));
    }
    while (decoder.next()) ++keys;
  }
  decoder.escapeDelayPassed();
  while (decoder.next()) ++keys;
  if (decoder.holding() || keys > size) __builtin_trap();
  return 0;
}
