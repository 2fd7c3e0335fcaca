/*
 * Works out whether a terminal can be asked for a larger window, which size to ask for, and the
 * bytes that ask.
 */
#include "terminal/window_size.h"

#include <algorithm>
#include <array>

#include "console/screen.h"

namespace orvello {

bool takesSizeRequests(std::string_view term) {
  static constexpr std::array<std::string_view, 7> kNames = {"xterm", "vte", "gnome", "konsole",
                                                              "mintty", "iterm", "putty"};
  // Matches by prefix, so "xterm-256color" passes as "xterm", while an empty name or a shortened
  // one such as "xt" matches nothing.
  return std::any_of(kNames.begin(), kNames.end(),
                     [term](std::string_view name) { return term.substr(0, name.size()) == name; });
}

std::optional<TerminalSize> sizeToAskFor(TerminalSize now) {
  if (now.rows >= Screen::kRows && now.columns >= Screen::kMaxColumns) return std::nullopt;
  return TerminalSize{std::max(now.rows, Screen::kRows), std::max(now.columns, Screen::kMaxColumns)};
}

std::string sizeRequest(TerminalSize size) {
  return "\x1b[8;" + std::to_string(size.rows) + ';' + std::to_string(size.columns) + 't';
}

}  // namespace orvello
