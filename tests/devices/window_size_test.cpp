#include "terminal/window_size.h"

#include <gtest/gtest.h>

namespace orvello {
namespace {

TEST(WindowSize, OnlyTerminalsThatTakeXtermsWindowOperationsAreAsked) {
  for (const char* term : {"xterm", "xterm-256color", "xterm-direct", "vte-256color", "gnome-256color",
                           "konsole-256color", "mintty", "iterm2", "putty-256color"}) {
    EXPECT_TRUE(takesSizeRequests(term)) << term;
  }
  for (const char* term : {"", "tmux-256color", "screen", "screen.xterm-256color", "linux", "vt100", "dumb",
                           "rxvt-unicode-256color", "alacritty", "foot", "Xterm"}) {
    EXPECT_FALSE(takesSizeRequests(term)) << term;
  }
}

TEST(WindowSize, TheSizeAskedForFitsTheScreenAndKeepsALargerSide) {
  struct Case {
    TerminalSize now;
    std::optional<TerminalSize> asked;
  };
  for (const Case& c : {
           Case{{24, 80}, TerminalSize{25, 80}},
           Case{{24, 120}, TerminalSize{25, 120}},
           Case{{40, 72}, TerminalSize{40, 80}},
           Case{{10, 40}, TerminalSize{25, 80}},
           Case{{25, 80}, std::nullopt},
           Case{{50, 200}, std::nullopt},
       }) {
    EXPECT_EQ(sizeToAskFor(c.now), c.asked) << c.now.columns << "x" << c.now.rows;
  }
}

TEST(WindowSize, TheRequestIsXtermsResizeInCharacters) {
  EXPECT_EQ(sizeRequest({25, 80}), "\x1b[8;25;80t");
  EXPECT_EQ(sizeRequest({25, 120}), "\x1b[8;25;120t");
  EXPECT_EQ(sizeRequest({24, 80}), "\x1b[8;24;80t");
}

}  // namespace
}  // namespace orvello
