#include "files/failure.h"
#include "support/harness.h"

// Any key stream typed into the line input, from any place on the screen.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  orvello::testing::TestConsole t;
  t.console.setWidth(data[0] & 1 ? 40 : 80);
  const int width = t.console.screen().width();
  t.console.placeCursor({.row = data[1] % 25 + 1, .column = data[2] % width + 1});
  // Each byte is a key; a zero byte and the byte after it, an extended key.
  for (std::size_t i = 3; i < size; ++i) {
    if (data[i] == 0 && i + 1 < size) {
      t.type(orvello::keys::extended(data[++i]));
    } else {
      t.type(orvello::Key{data[i]});
    }
  }
  try {
    for (;;) {
      if (data[0] & 2) {
        t.console.lineInputNumber("PROMPT");
      } else {
        t.console.lineInputText(std::string(data[1] % 90, 'P'));
      }
      const orvello::Screen& screen = t.console.screen();
      if (screen.row() < 1 || screen.row() > 25 || screen.column() < 1 ||
          screen.column() > width + 1) {
        __builtin_trap();
      }
    }
  } catch (const orvello::testing::ScriptExhausted&) {
  } catch (const orvello::ProgramEnd&) {
  } catch (const orvello::Failure&) {
  }
  return 0;
}
