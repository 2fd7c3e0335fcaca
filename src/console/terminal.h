#pragma once

#include <chrono>
#include <optional>

#include "console/keys.h"

namespace orvello {

class Screen;

// The terminal the screen is shown on and the keys come from.
class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the screen; only what changed since the last call need be sent.
  // showCursor overrides the screen's own cursor visibility (line input).
  virtual void present(const Screen& screen, bool showCursor) = 0;
  // The next key: waits at most timeout (for ever when none is given), and
  // gives nothing when the time ran out.
  virtual std::optional<Key> readKey(std::optional<std::chrono::milliseconds> timeout) = 0;
  virtual void bell() = 0;
  // Gives the terminal back to the shell, the last screen left on it.
  virtual void restore(const Screen& screen) = 0;
};

}  // namespace orvello
