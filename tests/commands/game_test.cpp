#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

using GameCommandTest = CommandTest;

// The file's games, its comments aside.
std::vector<std::string> gameLines(const std::string& text) {
  std::vector<std::string> games;
  for (const std::string& line : linesOf(text)) {
    if (!line.empty() && !line.starts_with("#")) games.push_back(line);
  }
  return games;
}

TEST_F(GameCommandTest, AddListRemoveRoundTripKeepsTheUsersLines) {
  write("GAMES.TXT", "# my games\nOLD LOTTO 6/49\n");

  const CommandResult euro = runOrvello({"game", "add", "EUROMILLIONS", "5/50+2/12"});
  EXPECT_EQ(euro.status, 0);
  EXPECT_EQ(euro.out, "");
  EXPECT_EQ(euro.err,
            "orvello game: EUROMILLIONS: the screens cannot play it (the screens draw bonus numbers from the game's "
            "own numbers, not a second pool); the commands can, with --game EUROMILLIONS\n");
  // A definition of several words, given as words of their own.
  const CommandResult keno = runOrvello({"game", "add", "CLUB KENO", "20/80", "spots", "1-10"});
  EXPECT_EQ(keno.status, 0);
  EXPECT_NE(keno.err.find("with --game \"CLUB KENO\"\n"), std::string::npos) << keno.err;
  // A game the screens can play says nothing.
  const CommandResult lotto = runOrvello({"game", "add", "LOTTO", "6/49+1"});
  EXPECT_EQ(lotto.status, 0);
  EXPECT_EQ(lotto.err, "");

  EXPECT_EQ(read("GAMES.TXT"),
            "# my games\nOLD LOTTO 6/49\nEUROMILLIONS 5/50+2/12\nCLUB KENO 20/80 spots 1-10\nLOTTO 6/49+1\n");

  // Two draws in the two-pool game's history, one in a datafile the screens
  // made before the game had a history.
  write("EUROMILLIONS.history", "# EUROMILLIONS\n2026-12-22,1 2 3 4 5,1 2\n,6 7 8 9 10,3 4\n");
  write("LOTTO.DAT", valueLines({3, 7, 12, 25, 31, 44, 9, 99}));
  const CommandResult list = runOrvello({"game", "list"});
  // Every game keeps its draws in its history; a game the screens play has
  // its datafile too, named as the screens name it.
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(list.err, "");
  EXPECT_EQ(list.out,
            "OLD LOTTO 6/49              OLD_LOTTO.history: no draws yet; OLD LO.DAT for the screens\n"
            "EUROMILLIONS 5/50+2/12      EUROMILLIONS.history: 2 draws  (command line only: the screens draw bonus "
            "numbers from the game's own numbers, not a second pool)\n"
            "CLUB KENO 20/80 spots 1-10  CLUB_KENO.history: no draws yet  (command line only: the screens have no "
            "keno tickets of their own spots: they play the 20 numbers drawn)\n"
            "LOTTO 6/49+1                LOTTO.history: 1 draw; LOTTO.DAT for the screens\n");
  EXPECT_EQ(runOrvello({"export", "--game", "LOTTO"}).out, ",3 7 12 25 31 44,9\n");

  // Letter case aside, as --game finds it; the history stays.
  const CommandResult removed = runOrvello({"game", "remove", "euromillions"});
  EXPECT_EQ(removed.status, 0);
  EXPECT_EQ(removed.err, "");
  EXPECT_EQ(read("GAMES.TXT"), "# my games\nOLD LOTTO 6/49\nCLUB KENO 20/80 spots 1-10\nLOTTO 6/49+1\n");
  EXPECT_TRUE(read("EUROMILLIONS.history"));
  EXPECT_EQ(gameLines(runOrvello({"game", "list"}).out).size(), 3U);
}

TEST_F(GameCommandTest, ANewFileIsMadeWithItsExplanation) {
  EXPECT_EQ(runOrvello({"game", "list"}).out, "");
  EXPECT_EQ(runOrvello({"game", "add", "POWERBALL", "5/69+1/26"}).status, 0);
  const auto text = read("GAMES.TXT");
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->starts_with("# ")) << *text;
  EXPECT_EQ(gameLines(*text), std::vector<std::string>{"POWERBALL 5/69+1/26"});
  EXPECT_EQ(runOrvello({"game", "list"}).out.substr(0, 30), "POWERBALL 5/69+1/26  POWERBALL");
}

TEST_F(GameCommandTest, RefusalsLeaveTheFileAsItWas) {
  const std::string games = "EUROMILLIONS 5/50+2/12\n";
  write("GAMES.TXT", games);
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string error;  // the one line on stderr
  };
  const std::vector<Case> cases = {
      {{"game", "add", "EUROMILLIONS", "5/50+1/12"}, 1,
       "orvello game: GAMES.TXT: EUROMILLIONS is defined on line 1 already\n"},
      {{"game", "add", "Euromillions", "5/50+2/12"}, 1,
       "orvello game: GAMES.TXT: Euromillions is defined on line 1 already\n"},
      {{"game", "add", "BROKEN", "5/"}, 2, ""},
      {{"game", "add", "BROKEN", "5/50+2/1000"}, 2, ""},
      {{"game", "add", "AB", "6/49"}, 2, ""},
      {{"game", "add", "BROKEN"}, 2, ""},
      {{"game", "remove", "NOSUCH"}, 1, "orvello game: GAMES.TXT: no game is named NOSUCH\n"},
      {{"game", "remove"}, 2, ""},
      {{"game", "list", "more"}, 2, ""},
      {{"game"}, 2, ""},
      {{"game", "rename", "A", "B"}, 2, ""},
  };
  for (const Case& c : cases) {
    const CommandResult result = runOrvello(c.arguments);
    const std::string shown = c.arguments.back();
    EXPECT_EQ(result.status, c.status) << shown;
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_EQ(linesOf(result.err).size(), 1U) << result.err;
    EXPECT_TRUE(result.err.starts_with("orvello game: ")) << result.err;
    if (!c.error.empty()) {
      EXPECT_EQ(result.err, c.error);
    }
    if (c.status == 2) {
      EXPECT_TRUE(result.err.ends_with("(see orvello game --help)\n")) << result.err;
    }
    EXPECT_EQ(read("GAMES.TXT"), games) << shown;
  }
  // The definition's own words in the message.
  EXPECT_NE(runOrvello({"game", "add", "BROKEN", "5/50+2/1000"}).err.find("BROKEN 5/50+2/1000"), std::string::npos);
}

TEST_F(GameCommandTest, ABadGamesFileIsNamedByItsLine) {
  write("GAMES.TXT", "# mine\nEUROMILLIONS 5/50+2/12\nnot a game\n");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"game", "list"}, {"game", "add", "LOTTO", "6/49"}, {"game", "remove", "EUROMILLIONS"}}) {
    const CommandResult result = runOrvello(arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.starts_with("orvello game: GAMES.TXT:3: ")) << result.err;
    EXPECT_EQ(linesOf(result.err).size(), 1U);
  }
  EXPECT_EQ(read("GAMES.TXT"), "# mine\nEUROMILLIONS 5/50+2/12\nnot a game\n");
}

TEST(GameHelp, NamesTheBonusCountAndTheSecondPool) {
  TemporaryDirectory directory;
  const CommandResult help = runOrvello({"game", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("+N: N bonus numbers"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("+N/HIGHEST: a second pool"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace orvello::testing
