// What a planted SETUP, a hostile results file or a hostile argument can
// make a command do: nothing on the terminal but text, and no run without
// end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

using HostileInput = CommandTest;

// Bytes a terminal would obey: C0 but line ends and tabs, DEL, and C1 raw
// or as UTF-8 writes it (a listing may hold code page 437 bytes above 127,
// but not the UTF-8 form of a C1 control).
bool obeyable(const std::string& text, bool listing) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool layout = c == '\n' || c == '\t' || (listing && (c == '\r' || c == '\f'));
    if ((c < 0x20 && !layout) || c == 0x7F) return true;
    const bool secondIsC1 = i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                            static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (c == 0xC2 && secondIsC1) return true;
    if (listing || c < 0x80) continue;
    // Elsewhere only whole UTF-8 characters: a lead byte and its followers.
    const std::size_t followers = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : 9;
    if (followers == 9 || i + followers >= text.size()) return true;
    for (std::size_t f = 1; f <= followers; ++f) {
      if ((static_cast<unsigned char>(text[i + f]) & 0xC0) != 0x80) return true;
    }
    i += followers;
  }
  return false;
}

TEST_F(HostileInput, NothingATerminalWouldObeyReachesIt) {
  const std::string evil = "EV\x1b]0;owned\x07IL\xc2\x9b" "31m\x9b" "2J";
  write("SETUP", evil + ", 6  49  0  1 \r\n");
  write(evil.substr(0, 6) + ".DAT", valueLines({1, 2, 3, 4, 5, 6, 7, 99}));
  write("bad.csv", "1,2,3,4,5,\x1b[2J6,7\n");
  write("plays.txt", "1 2 3 4 5 \x1b[31m6\n");
  struct Case {
    std::vector<std::string> arguments;
    bool listing = false;
  };
  const std::vector<Case> cases = {
      {{"plays", "3", "--seed", "7"}},
      {{"plays", "3", "--seed", "7", "--listing"}, true},
      {{"stats"}},
      {{"stats", "--csv"}},
      {{"export"}},
      {{"import", "bad.csv"}},
      {{"check", "1", "2", "3", "4", "5", "6", "7", "--plays", "plays.txt"}},
      {{"plays", "--fo\x1b[2Jo"}},
      {{"stats", "--game", "AB\xc2\x9b" "C:6/49"}},
      {{"import", "no\x1b[2Jfile"}},
      {{"b\x1b[2Jad"}},
  };
  for (const Case& c : cases) {
    const CommandResult result = runOrvello(c.arguments);
    SCOPED_TRACE(c.arguments.front() + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
    EXPECT_FALSE(obeyable(result.out, c.listing)) << result.out;
    EXPECT_FALSE(obeyable(result.err, false)) << result.err;
    EXPECT_FALSE(result.out.empty() && result.err.empty()) << "something is said";
  }
}

TEST_F(HostileInput, AGameNameWithAControlIsRefused) {
  const CommandResult result = runOrvello({"plays", "1", "--game", "AB\xc2\x9b" "C:6/49"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("AB\\xC2\\x9BC:6/49: a game's name has no commas, quotes, slashes or control characters"),
            std::string::npos)
      << result.err;
}

// An endless input ends the import at once with a reason; a file made on a
// PC is read as the datafiles are: its byte-order mark skipped, and a
// Ctrl+Z ending it.
TEST_F(HostileInput, AResultsFileIsBoundedAndReadAsAPcWroteIt) {
  write("SETUP", kLottoSetup);
  const CommandResult endless = runOrvello({"import", "/dev/zero"});
  EXPECT_EQ(endless.status, 1);
  EXPECT_EQ(endless.err, "orvello import: /dev/zero: line 1 has no end within 1 MiB: not a text of lines\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"SETUP"});

  write("pc.csv", "\xef\xbb\xbf" "3,7,12,25,31,44,9\r\n7,9,12,20,33,48,1\r\n\x1a" "GARBAGE AFTER THE END\r\n");
  const CommandResult pc = runOrvello({"import", "pc.csv"});
  EXPECT_EQ(pc.status, 0) << pc.err;
  EXPECT_EQ(runOrvello({"export"}).out, ",3 7 12 25 31 44,9\n,7 9 12 20 33 48,1\n");
}

}  // namespace
}  // namespace orvello::testing
