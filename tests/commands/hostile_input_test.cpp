// What a planted SETUP, a hostile results file or a hostile argument can
// make a command do: nothing on the terminal but text, and no run without
// end.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "commands/commands_support.h"
#include "support/test_files.h"
#include "support/ordinary_user.h"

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

// A terminal outside UTF-8 (xterm under Latin-1 or C, the Linux console)
// obeys any lone byte from 0x80 to 0x9F, such as the last byte of U+201B,
// as a control: in the C locale every command writes every byte above 127
// escaped; in UTF-8 the character stays. A listing on standard output
// escapes its raw C1 bytes and bidi marks in either.
TEST_F(HostileInput, AnEightBitTerminalGetsNoByteItObeys) {
  const std::string name = "Q\xe2\x80\x9bUOTE";
  write("GAMES.TXT", name + " 6/49\nTURN\xe2\x80\xae" "ED 6/49\n");
  write("SETUP", "RAW\x9b" "2J\xe2\x80\xae, 6  49  0  1 \r\n");
  const std::vector<std::vector<std::string>> commands = {
      {"game", "list"}, {"odds", "--game", name}, {"stats", "--game", name}, {"plays", "2", "--game", name},
      {"plays", "2", "--listing", "--game", name}, {"plays", "2", "--listing"}, {"plays", "2"}, {name, "x", "y"},
      {"--print-to", "f", name}};
  for (const char* locale : {"C", "C.UTF-8"}) {
    const bool utf8 = std::string(locale) != "C";
    for (const auto& arguments : commands) {
      SCOPED_TRACE(std::string(locale) + ": " + arguments[0] + " " + arguments[1] + " " + arguments.back());
      const CommandResult result = runOrvello(arguments, "", {{"LC_ALL", locale}});
      const bool listing = arguments.size() > 2 && arguments[2] == "--listing";
      for (const std::string* text : {&result.out, &result.err}) {
        for (const char c : *text) {
          const auto byte = static_cast<unsigned char>(c);
          EXPECT_FALSE(byte >= 0x80 && byte <= 0x9F && (!utf8 || listing)) << *text;
          EXPECT_FALSE(byte >= 0x80 && !utf8 && !listing) << *text;
        }
        EXPECT_EQ(text->find("\xe2\x80\xae"), std::string::npos) << "no bidi mark: " << *text;
      }
      if (arguments[0] == "game") {
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(utf8 ? name : "Q\\xE2\\x80\\x9BUOTE"), std::string::npos) << result.out;
      }
      if (listing && arguments.size() == 3) {
        EXPECT_NE(result.out.find("RAW\\x9B2J\\xE2\\x80\\xAE"), std::string::npos) << result.out;
      }
    }
  }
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

// What a planted file or a definition costs is bounded: a history of 64
// MiB of commas, or of one draw's numbers, is refused by game list and
// stats within 320 MiB of address space, where splitting each line whole
// took more than a GiB (the limit is set where the sanitizers' own
// reservations allow it); an
// extreme keno definition is refused by odds at once, naming its limit.
TEST_F(HostileInput, APlantedHistoryOrDefinitionCostsLittle) {
  write("GAMES.TXT", "EURO 5/50+2/12\n");
  std::string numbers = "2026-01-01,";
  while (numbers.size() < (64u << 20) - 8) numbers += "1 ";
  numbers += ",1 2\n";
  struct Planted {
    std::string history;
    std::string refusal;  // what stats says
  };
  const std::vector<Planted> plantings = {
      {std::string(64u << 20, ','), "EURO.history:1: 67108865 fields where a draw of EURO has 3"},
      {numbers, ", more than any draw has"}};
#if defined(__SANITIZE_ADDRESS__)
  const bool limited = false;
#else
  const bool limited = true;
#endif
  for (const Planted& planted : plantings) {
    write("EURO.history", planted.history);
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"game", "list"},
                                                     std::vector<std::string>{"stats", "--game", "EURO"}}) {
      SCOPED_TRACE(arguments[0] + " on " + planted.refusal);
      struct rlimit was {};
      ASSERT_EQ(::getrlimit(RLIMIT_AS, &was), 0);
      struct rlimit bound = was;
      bound.rlim_cur = std::min<rlim_t>(was.rlim_max, rlim_t{320} << 20);
      if (limited) {
        ASSERT_EQ(::setrlimit(RLIMIT_AS, &bound), 0);
      }
      const CommandResult result = runOrvello(arguments);
      ASSERT_EQ(::setrlimit(RLIMIT_AS, &was), 0);
      const bool refused = arguments[0] == "game"
                               ? result.out.find("EURO.history: cannot be read") != std::string::npos
                               : result.err.find(planted.refusal) != std::string::npos;
      EXPECT_TRUE(refused) << result.out << result.err;
      EXPECT_EQ(result.err.find("alloc"), std::string::npos) << result.err;
    }
  }
  const CommandResult odds = runOrvello({"odds", "--game", "KENO:500/999 spots 1-999"});
  EXPECT_EQ(odds.status, 1);
  EXPECT_EQ(odds.err, "orvello odds: KENO 500/999 spots 1-999: its table would have 500,499 lines, more than the "
                      "10,000 odds writes; give it fewer spots\n");
  EXPECT_EQ(odds.out, "");
}

// A name with ':' is one --game reads as a definition: game add refuses
// it. Many game adds at once each wait their turn, and none is lost.
TEST_F(HostileInput, GameAddTakesOnlyChoosableNamesAndWaitsItsTurn) {
  const CommandResult colon = runOrvello({"game", "add", "ABC:D", "6/49"});
  EXPECT_EQ(colon.status, 2);
  EXPECT_NE(colon.err.find("ABC:D: a game's name has no ':'"), std::string::npos) << colon.err;
  EXPECT_FALSE(read("GAMES.TXT").has_value());

  constexpr int kAdders = 30;
  std::vector<CommandResult> results(kAdders);
  std::vector<std::thread> adders;
  for (int i = 0; i < kAdders; ++i) {
    adders.emplace_back([&results, i] { results[i] = runOrvello({"game", "add", "GAME" + std::to_string(i), "6/49"}); });
  }
  for (std::thread& adder : adders) adder.join();
  const std::string games = read("GAMES.TXT").value_or("");
  for (int i = 0; i < kAdders; ++i) {
    EXPECT_EQ(results[i].status, 0) << results[i].err;
    EXPECT_NE(games.find("GAME" + std::to_string(i) + " 6/49\n"), std::string::npos) << games;
  }
}

// Links another user planted at GAMES.TXT and LOTTO.DAT, in a folder its
// group or everyone may write, sticky or not, lead root to no file: game
// add and import refuse, and root's own files stay as they were.
TEST_F(HostileInput, LinksPlantedInASharedFolderLeadNowhere) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's links are made as root";
  const std::filesystem::path here = std::filesystem::current_path();
  write("secret", "ROOT ONLY\n");
  ::chmod("secret", 0600);
  for (const mode_t mode : {0777, 02775, 03775, 01777}) {
    SCOPED_TRACE(mode);
    const std::filesystem::path shared = here / ("shared" + std::to_string(mode));
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), 0, kLottoGroup), 0);
    ASSERT_EQ(::chmod(shared.c_str(), mode), 0);
    for (const char* name : {"GAMES.TXT", "LOTTO.DAT"}) {
      std::filesystem::create_symlink(here / "secret", shared / name);
      ASSERT_EQ(::lchown((shared / name).c_str(), kBob.uid, kBob.gid), 0);
    }
    writeBytes(shared / "SETUP", kLottoSetup);
    writeBytes(shared / "draws.csv", "3,7,12,25,31,44,9\n");
    ASSERT_EQ(::chdir(shared.c_str()), 0);
    const CommandResult add = runOrvello({"game", "add", "EURO", "5/50+2/12"});
    const CommandResult import = runOrvello({"import", "draws.csv"});
    ASSERT_EQ(::chdir(here.c_str()), 0);
    EXPECT_EQ(add.status, 1) << add.err;
    EXPECT_EQ(import.status, 1) << import.err;
    EXPECT_EQ(read("secret"), "ROOT ONLY\n");
  }
}

}  // namespace
}  // namespace orvello::testing
