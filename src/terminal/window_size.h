#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvello {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
  bool operator==(const TerminalSize&) const = default;
};

// The terminals that take xterm's window operations and size their window
// as asked: xterm, the VTE terminals, konsole, mintty, iTerm2 and PuTTY,
// most of which name themselves xterm. tmux, screen and the Linux console
// do not; neither do many others, for which the request would be harmless
// but useless.
bool takesSizeRequests(std::string_view term);

// The size that fits the 80x25 screen, a larger side kept as it is;
// nothing when the screen fits already.
std::optional<TerminalSize> sizeToAskFor(TerminalSize now);

// xterm's window operation 8 (CSI 8 ; rows ; columns t): the bytes that ask
// the terminal for that size of text area.
std::string sizeRequest(TerminalSize size);

}  // namespace orvello
