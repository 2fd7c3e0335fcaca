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
      {"stats", "--game", "LOTTO:12/49"},
      {"stats", "--game", "LOTTO:6/49+6"},
      {"stats", "--game", "LOTTO:6/100"},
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
  EXPECT_EQ(runOrvello({"export", "--game", "lotto"}).out, "3,7,12,25,31,44,9\n");
}

TEST_F(CommandLineTest, AGameBeyondALimitNamesTheLimit) {
  struct Case {
    std::string game;
    std::string why;
  };
  for (const Case& c : std::vector<Case>{{"LOTTO:12/49", "a draw takes at most 11 numbers, bonus numbers included, not 12"},
                                         {"LOTTO:6/49+6", "a draw takes at most 11 numbers, bonus numbers included, not 12"},
                                         {"LOTTO:6/100", "the highest number is at most 99, not 100"}}) {
    const CommandResult result = runOrvello({"plays", "1", "--game", c.game});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "orvello plays: --game " + c.game + ": " + c.why + " (see orvello plays --help)\n");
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
