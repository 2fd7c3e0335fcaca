// backtest as a process, on histories made in the test: a fair one, where
// no method may be called better than random beyond chance, and a rigged
// one, where the hot numbers really do come up more often.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

using Backtest = CommandTest;

// 38 draws of 6 of 49 and a bonus number, one line each; a rigged history
// draws three of its six from 1 to 8.
std::string history(std::uint32_t seed, bool rigged) {
  std::mt19937 random(seed);
  std::string lines;
  for (int draw = 0; draw < 38; ++draw) {
    std::vector<int> numbers;
    auto add = [&](int lowest, int highest) {
      for (;;) {
        const int n = lowest + static_cast<int>(random() % static_cast<unsigned>(highest - lowest + 1));
        if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) {
          numbers.push_back(n);
          return;
        }
      }
    };
    for (int i = 0; i < 7; ++i) add(1, rigged && i < 3 ? 8 : 49);
    for (std::size_t i = 0; i < numbers.size(); ++i) lines += (i ? "," : "") + std::to_string(numbers[i]);
    lines += "\n";
  }
  return lines;
}

const std::string kNoneBetter = "No method did better than random beyond chance";

TEST_F(Backtest, OnFairHistoriesNoMethodIsCalledBetterInAtLeast95Of100) {
  write("SETUP", kLottoSetup);
  int falseClaims = 0;
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    // Each seed's history alone: the datafile and the list it is a window on.
    std::filesystem::remove("LOTTO.DAT");
    std::filesystem::remove("LOTTO.history");
    write("draws.csv", history(seed, false));
    ASSERT_EQ(runOrvello({"import", "draws.csv"}).status, 0);
    const CommandResult result = runOrvello({"backtest", "--plays", "10", "--seed", std::to_string(seed)});
    ASSERT_EQ(result.status, 0) << result.err;
    if (result.out.find(kNoneBetter) == std::string::npos) ++falseClaims;
  }
  EXPECT_LE(falseClaims, 5);
}

TEST_F(Backtest, OnARiggedHistoryHotIsCalledBetter) {
  write("SETUP", kLottoSetup);
  write("draws.csv", history(7, true));
  ASSERT_EQ(runOrvello({"import", "draws.csv"}).status, 0);
  const CommandResult result = runOrvello({"backtest", "--plays", "20", "--seed", "7"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("On these draws hot did better than random beyond chance"), std::string::npos)
      << result.out;
  // Random is the control, no claim; each method's line says the draws
  // tested and the edge they would show nine times in ten.
  std::string randomLine, hotLine;
  for (const std::string& line : linesOf(result.out)) {
    if (line.starts_with("random ")) randomLine = line;
    if (line.starts_with("hot ")) hotLine = line;
  }
  EXPECT_TRUE(randomLine.ends_with("   control     37")) << randomLine;
  EXPECT_NE(hotLine.find("     37  +"), std::string::npos) << hotLine;
  EXPECT_TRUE(hotLine.ends_with("%")) << hotLine;
  // The same seed, the same report.
  EXPECT_EQ(runOrvello({"backtest", "--plays", "20", "--seed", "7"}).out, result.out);
}

TEST_F(Backtest, RefusesWhatItCannotTest) {
  write("SETUP", kLottoSetup);
  const CommandResult none = runOrvello({"backtest"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "orvello backtest: LOTTO.history: no draws stored (orvello import adds them)\n");
  write("draws.csv", "1,2,3,4,5,6,7\n8,9,10,11,12,13,14\n");
  ASSERT_EQ(runOrvello({"import", "draws.csv"}).status, 0);
  const CommandResult few = runOrvello({"backtest"});
  EXPECT_EQ(few.status, 1);
  EXPECT_EQ(few.err, "orvello backtest: LOTTO.history: 2 draws, and the backtest needs 3 or more (each draw tested "
                     "against the ones before it)\n");
  EXPECT_EQ(few.out, "");
  write("draws.csv", "15,16,17,18,19,20,21\n");
  ASSERT_EQ(runOrvello({"import", "draws.csv"}).status, 0);
  const CommandResult tooMany = runOrvello({"backtest", "--last", "3"});
  EXPECT_EQ(tooMany.status, 1);
  EXPECT_EQ(tooMany.err, "orvello backtest: LOTTO.history: 2 of its draws have a draw before them, fewer than --last 3\n");
  // A digit game is refused for its kind, with the reason.
  const CommandResult digits = runOrvello({"backtest", "--game", "3-DIGIT"});
  EXPECT_EQ(digits.status, 2);
  EXPECT_EQ(digits.err, "orvello backtest: the backtest is for lotto and keno games: a digit game matches digit by digit "
                        "in place, which its count of numbers matched does not measure (see orvello backtest --help)\n");
  EXPECT_EQ(runOrvello({"backtest", "--plays", "0"}).status, 2);
  EXPECT_EQ(runOrvello({"backtest", "--last", "1"}).status, 2);
}

}  // namespace
}  // namespace orvello::testing
