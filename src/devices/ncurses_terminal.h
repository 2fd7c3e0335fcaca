#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "console/terminal.h"

namespace orvello {

// The real terminal, drawn with ncursesw. The 80x25 screen stands centred
// with the border colour around it, or a notice asks for a larger terminal;
// keys are read from the terminal directly and decoded here, so that the
// escape delay is short and every terminal's variants are understood.
// Ctrl+Z stops the program with the terminal given back; a resize and a
// continue redraw the whole screen. A terminal smaller than the screen that
// takes xterm's window operations is asked for 80x25 at the start, and for
// its old size at the end; while the notice is up, Ctrl+C ends the program
// as SIGINT does.
class NcursesTerminal : public Terminal {
 public:
  // Throws std::runtime_error when there is no usable terminal.
  NcursesTerminal();
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void present(const Screen& screen, bool showCursor) override;
  std::optional<Key> readKey(std::optional<std::chrono::milliseconds> timeout) override;
  void bell() override;
  void restore(const Screen& screen) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orvello
