#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

using CommandLineTest = CommandTest;

// Bad usage, a command's or the program's own: status 2, one line on
// standard error that points at the help, nothing else. (The start-up tests
// have the program's own lines word for word.)
TEST_F(CommandLineTest, BadUsageIsOneLineAndStatusTwo) {
  write("SETUP", kLottoSetup);
  write("LOTTO.DAT", valueLines({3, 7, 12, 25, 31, 44, 9, 99}));
  const std::vector<std::vector<std::string>> cases = {
      {"stats", "--bogus"},
      {"stats", "extra"},
      {"stats", "--game", "LOTTO:6/1000"},
      {"stats", "--game", "LOTTO:50/49"},
      {"stats", "--game", "LOTTO:6/49+44"},
      {"stats", "--game", "LO:6/49"},
      {"stats", "--game", "a/b:6/49"},
      {"stats", "--game", "KENO"},
      {"stats", "--game"},
      {"import"},
      {"import", "a", "b"},
      {"import", "--oldest-first", "--newest-first", "x"},
      {"export", "file"},
      {"plays"},
      {"plays", "0"},
      {"plays", "201"},
      {"plays", "2.5"},
      {"plays", "3", "--method", "lucky"},
      {"plays", "3", "--seed", "-1"},
      {"plays", "3", "--seed", "4294967296"},
      {"check", "1", "2", "3"},
      {"check", "3", "7", "12", "25", "31", "44", "44"},
      {"check", "3", "7", "12", "25", "31", "44", "x"},
      {"--bogus"},
      {"bogus"},
      {"--help", "extra"},
      {"--version", "extra"},
      {"--print-to"},
  };
  for (const auto& words : cases) {
    const CommandResult result = runOrvello(words, "1 2 3 4 5 6\n");
    std::string shown;
    for (const std::string& word : words) shown += word + " ";
    EXPECT_EQ(result.status, 2) << shown << result.err;
    EXPECT_EQ(linesOf(result.err).size(), 1U) << shown << result.err;
    EXPECT_TRUE(result.err.starts_with("orvello")) << result.err;
    EXPECT_TRUE(result.err.ends_with(" --help)\n")) << result.err;
    EXPECT_EQ(result.out, "") << shown;
  }
  EXPECT_EQ(read("LOTTO.DAT"), valueLines({3, 7, 12, 25, 31, 44, 9, 99}));
}

// The screens need a terminal; a script that meant a command is told
// where to look.
TEST_F(CommandLineTest, WithoutATerminalTheScreensPointAtTheCommands) {
  for (const std::vector<std::string>& words : {std::vector<std::string>{}, {"--print-to", "out.txt"}}) {
    const CommandResult result = runOrvello(words);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "orvello: standard input is not a terminal; the screens need one (for the commands, see orvello "
              "--help)\n");
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(CommandLineTest, EachCommandHasItsOwnHelp) {
  for (const std::string option : {"--help", "-h"}) {
    for (const std::string command : {"stats", "import", "export", "plays", "check"}) {
      const CommandResult result = runOrvello({command, option});
      EXPECT_EQ(result.status, 0);
      EXPECT_TRUE(result.out.starts_with("usage: orvello " + command)) << result.out;
      EXPECT_EQ(result.err, "");
    }
    const CommandResult help = runOrvello({option});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: orvello")) << help.out;
  }
  const CommandResult version = runOrvello({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("orvello ")) << version.out;
}

TEST_F(CommandLineTest, WithoutAGameTheCommandsSaySo) {
  const CommandResult result = runOrvello({"stats"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "orvello stats: no current game: SETUP is missing or unusable (choose a game in orvello, or give --game)\n");
  // A game given needs no SETUP, and none is written.
  EXPECT_EQ(runOrvello({"plays", "1", "--game", "4-DIGIT", "--seed", "0"}).status, 0);
  EXPECT_EQ(entries(), std::vector<std::string>{});
}

TEST_F(CommandLineTest, ABareNameIsTheGameOfThatNameInSetup) {
  write("SETUP", kLottoSetup);
  write("LOTTO.DAT", valueLines({3, 7, 12, 25, 31, 44, 9, 99}));
  EXPECT_EQ(runOrvello({"export", "--game", "lotto"}).out, ",3 7 12 25 31 44,9\n");
}

TEST_F(CommandLineTest, AGameBeyondALimitNamesTheLimit) {
  struct Case {
    std::string game;
    std::string why;
  };
  for (const Case& c : std::vector<Case>{{"LOTTO:6/1000", "highest number 1000 is more than 999"},
                                         {"LOTTO:50/49", "50 numbers drawn are more than the 49 numbers of 1 to 49"},
                                         {"LOTTO:6/49+44", "6 numbers and 44 bonus numbers drawn are more than the 49 "
                                                           "numbers of 1 to 49"},
                                         {"LOTTO:11/0-9 digits", "a digit game draws 1 to 10 digits, not 11"},
                                         {"LOTTO:6/2-49", "a pool starts at 0 or 1, not 2"}}) {
    const CommandResult result = runOrvello({"plays", "1", "--game", c.game});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "orvello plays: --game " + c.game + ": " + c.why + " (see orvello plays --help)\n");
  }
}

// Beyond the screens' 11 numbers a draw and 99 the highest, a one-pool game
// is a game of the command line alone: played, and kept in its history only.
TEST_F(CommandLineTest, AGameBeyondTheScreensLimitsIsTheCommandLinesOwn) {
  struct Case {
    std::string game;
    std::string draw;      // as a results file gives it
    std::string exported;  // as the history keeps it
  };
  const std::vector<Case> cases = {
      {"BIG:12/49", "1 2 3 4 5 6 7 8 9 10 11 49", ",1 2 3 4 5 6 7 8 9 10 11 49\n"},
      {"BIG:6/49+6", "1 2 3 4 5 6 7 8 9 10 11 49", ",1 2 3 4 5 6,7 8 9 10 11 49\n"},
      {"BIG:6/100", "3 7 12 25 31 100", ",3 7 12 25 31 100\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    const CommandResult plays = runOrvello({"plays", "1", "--game", c.game, "--seed", "3"});
    EXPECT_EQ(plays.status, 0) << plays.err;
    EXPECT_EQ(plays.err, "");
    ASSERT_EQ(linesOf(plays.out).size(), 2U) << plays.out;
    EXPECT_EQ(linesOf(plays.out)[0], "# orvello plays 1 --game " + c.game + " --method random --seed 3");
    const CommandResult imported = runOrvello({"import", "-", "--game", c.game}, c.draw + "\n");
    EXPECT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, "BIG.history: 1 draw stored, 1 draw in all\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"BIG.history"});
    EXPECT_EQ(runOrvello({"export", "--game", c.game}).out, c.exported);
    std::filesystem::remove("BIG.history");
  }
}

TEST_F(CommandLineTest, ADirectoryGivenForAFileIsSaidToBeOne) {
  write("SETUP", kLottoSetup);
  std::filesystem::create_directory("results");
  const CommandResult import = runOrvello({"import", "results"});
  EXPECT_EQ(import.status, 1);
  EXPECT_EQ(import.err, "orvello import: results: is a directory\n");
  const CommandResult check = runOrvello({"check", "--plays", "results", "1", "2", "3", "4", "5", "6", "7"});
  EXPECT_EQ(check.err, "orvello check: results: is a directory\n");
}

TEST_F(CommandLineTest, OutputThatCannotBeWrittenIsAnError) {
  write("SETUP", kLottoSetup);
  const int status = std::system((std::string(ORVELLO_BINARY) + " plays 5 --seed 1 >/dev/full 2>err.txt").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read("err.txt"), "orvello plays: cannot write to standard output\n");
}

}  // namespace
}  // namespace orvello::testing
