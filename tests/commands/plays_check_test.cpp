#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "commands/commands_support.h"
#include "picks/picks_support.h"
#include "support/flow_runner.h"

namespace orvello::testing {
namespace {

using PlaysTest = CommandTest;

std::vector<Play> playsOf(const std::string& text) {
  std::vector<Play> plays;
  for (const std::string& line : linesOf(text)) {
    if (line.starts_with("#")) continue;
    std::istringstream numbers(line);
    Play play;
    for (int number; numbers >> number;) play.push_back(number);
    plays.push_back(play);
  }
  return plays;
}

TEST_F(PlaysTest, TheSeedGivesTheSamePlaysAgainAndNamesItFirst) {
  write("SETUP", kLottoSetup);
  const CommandResult first = runOrvello({"plays", "12", "--seed", "42"});
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(linesOf(first.out).front(), "# orvello plays 12 --game LOTTO:6/49+1 --method random --seed 42");
  EXPECT_EQ(runOrvello({"plays", "12", "--seed", "42"}).out, first.out);
  // The plays a run of the screens makes from the same seed.
  EXPECT_EQ(playsOf(first.out), monteCarloPlays(lottoGame("LOTTO", 6, 49, 1), 42, 12));
  EXPECT_NE(runOrvello({"plays", "12", "--seed", "43"}).out, first.out);

  // Without --seed, the comment line's command makes the same plays.
  const CommandResult chosen = runOrvello({"plays", "5", "--game", "3-DIGIT"});
  std::istringstream comment(linesOf(chosen.out).front());
  std::vector<std::string> words;
  for (std::string word; comment >> word;) words.push_back(word);
  ASSERT_EQ(words.size(), 10U) << chosen.out;
  EXPECT_EQ(runOrvello(std::vector<std::string>(words.begin() + 2, words.end())).out, chosen.out);
  EXPECT_EQ(playsOf(chosen.out), monteCarloPlays(digitGameDefinition(3), static_cast<std::uint32_t>(std::stoul(words[9])), 5));
}

TEST_F(PlaysTest, HotAndCoolNeedTheStoredDraws) {
  write("SETUP", kLottoSetup);
  const CommandResult result = runOrvello({"plays", "3", "--method", "cool"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "orvello plays: LOTTO.history: no draws stored (orvello import adds them): cool plays are drawn from the "
            "stored draws\n");
  EXPECT_EQ(result.out, "");
  // One stored draw: every hot play holds six of its seven numbers, the
  // bonus number counted as the method screen counts it.
  write("LOTTO.DAT", valueLines({44, 3, 25, 7, 31, 12, 9, 99}));
  const std::set<int> drawn{3, 7, 9, 12, 25, 31, 44};
  std::set<int> seen;
  for (const Play& play : playsOf(runOrvello({"plays", "20", "--method", "hot", "--seed", "1"}).out)) {
    ASSERT_EQ(play.size(), 6U);
    for (int number : play) EXPECT_TRUE(drawn.contains(number)) << number;
    seen.insert(play.begin(), play.end());
  }
  EXPECT_EQ(seen, drawn);
}

// The listing as a run of the screens prints it, for the same game,
// method, plays and seed (the seconds of the time a run starts).
TEST(PlaysListing, IsByteForByteWhatARunOfTheScreensPrints) {
  struct Case {
    std::string setup;
    std::string datafile;
    std::string values;
    std::string methodKey;  // none: no datafile, no method screen
    std::string method;
    int plays;
    int second;
  };
  std::string kenoDraws;
  for (int i = 0; i < 30; ++i) {
    for (int n = 1; n <= 10; ++n) kenoDraws += valueLines({static_cast<float>((i * 3 + n * 7) % 80 + 1)});
    kenoDraws += valueLines({99});
  }
  const std::vector<Case> cases = {
      {kLottoSetup, "LOTTO.DAT", valueLines({3, 7, 12, 25, 31, 44, 9, 99, 7, 9, 12, 20, 33, 48, 1, 99}), "B", "hot",
       25, 37},
      {kThreeDigitSetup, "", "", "", "random", 21, 5},
      {"KENO, 10  80  0  0 \r\n", "KENO.DAT", kenoDraws, "C", "cool", 200, 59},
  };
  for (const Case& c : cases) {
    TestProgram t;
    t.writeFile("SETUP", c.setup);
    if (!c.datafile.empty()) t.writeFile(c.datafile, c.values);
    t.clock.setTimeOfDay({20, 15, c.second});
    // Generate, keep the game, the plays, the method, a fast dump.
    t.type("A").type("N").type(std::to_string(c.plays)).enter().type(c.methodKey).type("B");
    EXPECT_EQ(runFrom(t, Next::MainMenu), Next::MainMenu);
    ASSERT_FALSE(t.printer.printed.empty()) << c.setup;
    const CommandResult listing = runOrvello(
        {"plays", std::to_string(c.plays), "--method", c.method, "--seed", std::to_string(c.second), "--listing"});
    EXPECT_EQ(listing.status, 0) << listing.err;
    EXPECT_EQ(listing.out, t.printer.printed) << c.setup;
  }
}

using CheckTest = CommandTest;

TEST_F(CheckTest, ShowsTheMatchesOfEachPlayAndCountsThem) {
  write("SETUP", kLottoSetup);
  const std::string plays = "# orvello plays 3 --game LOTTO:6/49+1 --method random --seed 1\n"
                            "3 7 12 25 31 44\n1 2 9 10 11 13\n4 5 6 8 10 11\n7 12 13 14 15 16\n9 12 40 41 42 43\n";
  const CommandResult result = runOrvello({"check", "3", "7", "12", "25", "31", "44", "9"}, plays);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "3 7 12 25 31 44: 6 matches (3 7 12 25 31 44)\n"
            "1 2 9 10 11 13: no match and the bonus number (bonus 9)\n"
            "4 5 6 8 10 11: no match\n"
            "7 12 13 14 15 16: 2 matches (7 12)\n"
            "9 12 40 41 42 43: 1 match and the bonus number (12, bonus 9)\n"
            "5 plays: 1 with 6 matches, 1 with 2 matches, 1 with 1 match and the bonus number, 1 with no match and "
            "the bonus number, 1 with no match\n");
  // The draw as export writes it, the plays from a file.
  write("plays.txt", plays);
  EXPECT_EQ(runOrvello({"check", "--plays", "plays.txt", "3,7,12,25,31,44,9"}).out, result.out);
}

TEST_F(CheckTest, ReadsASavedListingAsItReadsThePlays) {
  write("SETUP", "SEVEN, 7  35  0  0 \r\n");
  write("listing.txt", runOrvello({"plays", "45", "--seed", "8", "--listing"}).out);
  const std::string plain = runOrvello({"plays", "45", "--seed", "8"}).out;
  const CommandResult fromListing = runOrvello({"check", "--plays", "listing.txt", "1", "5", "9", "13", "17", "21", "25"});
  EXPECT_EQ(fromListing.status, 0) << fromListing.err;
  EXPECT_EQ(linesOf(fromListing.out).size(), 46U);
  EXPECT_EQ(fromListing.out, runOrvello({"check", "1", "5", "9", "13", "17", "21", "25"}, plain).out);
}

TEST_F(CheckTest, ADigitGameMatchesDigitByDigitInPlace) {
  write("SETUP", kThreeDigitSetup);
  // A run of the game's digits is its digits, as players write them.
  const CommandResult result = runOrvello({"check", "707"}, "7 1 7\n070\n7 0 7\n");
  EXPECT_EQ(result.out,
            "7 1 7: 2 matches (7 - 7)\n0 7 0: no match (- - -)\n"
            "7 0 7: 3 matches (7 0 7); straight, 3-way box, front pair, back pair\n"
            "3 plays: 1 with 3 matches (straight, 3-way box, front pair, back pair), 1 with 2 matches, "
            "1 with no match\n");
}

// A play's result comes while the input is still open: check answers as
// it reads, so that `check ... | head -1` need not wait for the end.
TEST_F(CheckTest, EachPlayIsAnsweredBeforeTheInputEnds) {
  write("SETUP", kLottoSetup);
  int toCheck[2], fromCheck[2];
  ASSERT_EQ(pipe(toCheck), 0);
  ASSERT_EQ(pipe(fromCheck), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(toCheck[0], 0);
    dup2(fromCheck[1], 1);
    close(toCheck[1]);
    close(fromCheck[0]);
    execl(ORVELLO_BINARY, ORVELLO_BINARY, "check", "3", "7", "12", "25", "31", "44", "9", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toCheck[0]);
  close(fromCheck[1]);
  const std::string play = "1 2 3 4 5 6\n";
  ASSERT_EQ(::write(toCheck[1], play.data(), play.size()), static_cast<ssize_t>(play.size()));
  // The input stays open while the first answer is read; a check that
  // waited for the end of its input would never give it (the poll only
  // keeps the test from hanging then).
  std::string answer;
  char c = 0;
  pollfd ready{fromCheck[0], POLLIN, 0};
  while (answer.find('\n') == std::string::npos && poll(&ready, 1, 30000) == 1 && ::read(fromCheck[0], &c, 1) == 1) {
    answer += c;
  }
  EXPECT_EQ(answer, "1 2 3 4 5 6: 1 match (3)\n");
  close(toCheck[1]);
  std::string rest;
  while (::read(fromCheck[0], &c, 1) == 1) rest += c;
  close(fromCheck[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(rest, "1 play: 1 with 1 match\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(CheckTest, BadPlaysAreNamedByLine) {
  write("SETUP", kLottoSetup);
  const CommandResult result =
      runOrvello({"check", "3", "7", "12", "25", "31", "44", "9"}, "1 2 3 4 5 6\n1 2 3\n1 2 3 4 5 50\n1 1 2 3 4 5\nx 2 3 4 5 6\n");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(linesOf(result.err), (std::vector<std::string>{
                                     "(standard input):2: 3 numbers where a play of LOTTO has 6",
                                     "(standard input):3: 50 is not a number of the numbers (1 to 49)",
                                     "(standard input):4: 1 comes twice in the play",
                                     "(standard input):5: \"x\" is not a number",
                                     "orvello check: 4 bad lines in (standard input)",
                                 }));
  // Each good play is answered as it is read.
  EXPECT_EQ(result.out, "1 2 3 4 5 6: 1 match (3)\n1 play: 1 with 1 match\n");
}

}  // namespace
}  // namespace orvello::testing
