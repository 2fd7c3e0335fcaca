// Escape sequences in a game's name, in its datafile and in file names
// reach the real terminal only as the renderer's own glyphs.

#include "e2e/e2e_process.h"
#include "e2e/e2e_support.h"

namespace orvello::e2e {
namespace {

// Would set the window title, clear the screen and leave the program's
// screen, were they written as they are.
const std::string kHostile = "\x1b]2;PWNED\x07\x1b[2J\x1b[?1049l\x1b" "P+q\x1b\\";

TEST_F(E2eTest, NoByteOfAFileReachesTheTerminal) {
  write("SETUP", kHostile + ", 6  49  0  1 \r\n");
  // The datafile of that game, named from its first six characters.
  write(kHostile.substr(0, 6) + ".DAT", " 7 \r\n" + kHostile + "\r\n 99 \r\n");
  write("\x1b]2;OWNED\x07.DAT", " 1 \r\n");
  start(isolatedDevices(directory));
  ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
  const std::string title = session->tmux("display-message -p -t 0 '#{pane_title}'");
  // Everything the program writes from here on.
  const auto recorded = directory / ".output";
  session->tmux("pipe-pane -t 0 -o 'cat >> " + recorded.string() + "'");

  // The game's header, then its hot numbers counted, then the listing.
  session->type("a");
  ASSERT_TRUE(session->waitFor("Select Another Game? (Y/N)")) << screenText();
  const auto header = session->rows();
  // The name's escape character shows as the code page's arrow glyph.
  EXPECT_EQ(header[0].rfind("\u2190]2;PWNED", 0), 0u) << screenText();
  EXPECT_NE(header[0].find("6  OUT OF  49 ( +1 BONUS)"), std::string::npos) << screenText();
  EXPECT_EQ(header[1].find("\u2550"), 0u) << screenText();
  EXPECT_EQ(session->tmux("display-message -p -t 0 '#{pane_title}'"), title);
  session->send({"Enter"});
  session->type("1");
  session->send({"Enter"});
  ASSERT_TRUE(session->waitFor("HOW DO YOU LIKE YOUR NUMBERS?")) << screenText();
  session->type("b");
  ASSERT_TRUE(session->waitFor("OUTPUT CONTROL")) << screenText();
  session->type("r");
  ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
  session->type("c");
  ASSERT_TRUE(session->waitFor(" CHANGE? (Y/N) ")) << screenText();
  EXPECT_EQ(session->tmux("display-message -p -t 0 '#{pane_title}'"), title);
  EXPECT_NE(screenText().find("\u2190]2;OWNED"), std::string::npos) << screenText();
  session->type("n");
  ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();

  EXPECT_EQ(session->tmux("display-message -p -t 0 '#{pane_title}'"), title);
  session->tmux("pipe-pane -t 0");
  std::string output;
  // The recording ends when its reader has written what it got.
  for (int tries = 0; tries < 100 && output.find("CHOOSE ONE OPTION") == std::string::npos; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    output = read(".output").value_or("");
  }
  ASSERT_NE(output.find("CHOOSE ONE OPTION"), std::string::npos) << "nothing recorded";
  // The renderer writes no string commands (OSC, DCS), no clear of the
  // whole screen, and does not leave its screen while it runs.
  for (const char* sequence : {"\x1b]", "\x1bP", "\x1b[2J", "\x1b[?1049l", "PWNED\x07", "OWNED\x07"}) {
    EXPECT_EQ(output.find(sequence), std::string::npos) << "the terminal was sent a sequence of a file";
  }
}

}  // namespace
}  // namespace orvello::e2e
