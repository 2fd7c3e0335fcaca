// Digit games as they are played: check names the straight, the box by
// its kind and the front and back pairs; plays --box never repeats a box;
// stats counts place by place.
#include <algorithm>
#include <set>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

using DigitBetsCommandTest = CommandTest;

TEST_F(DigitBetsCommandTest, CheckNamesEveryBetOfThreeAndFourDigitTickets) {
  struct Case {
    std::string game, draw, ticket, line;
  };
  // The ways of a box are the different orders of the ticket's digits: 123 has 6, 112 has 3, 1123
  // has 4!/2! = 12, 1122 has 6 and 5556 has 4. 777 has a single order, so only the straight and
  // the pairs are named. A pair needs the ticket's first two or last two digits in place: 1122
  // against 2121 matches in the two middle places and wins neither.
  const std::vector<Case> cases{
      {"3-DIGIT", "123", "1 2 3", "1 2 3: 3 matches (1 2 3); straight, 6-way box, front pair, back pair"},
      {"3-DIGIT", "123", "3 1 2", "3 1 2: no match (- - -); 6-way box"},
      {"3-DIGIT", "121", "1 1 2", "1 1 2: 1 match (1 - -); 3-way box"},
      {"3-DIGIT", "129", "1 2 3", "1 2 3: 2 matches (1 2 -); front pair"},
      {"3-DIGIT", "923", "1 2 3", "1 2 3: 2 matches (- 2 3); back pair"},
      {"3-DIGIT", "777", "7 7 7", "7 7 7: 3 matches (7 7 7); straight, front pair, back pair"},
      {"4-DIGIT", "4321", "1 2 3 4", "1 2 3 4: no match (- - - -); 24-way box"},
      {"4-DIGIT", "1132", "1 1 2 3", "1 1 2 3: 2 matches (1 1 - -); 12-way box, front pair"},
      {"4-DIGIT", "2121", "1 1 2 2", "1 1 2 2: 2 matches (- 1 2 -); 6-way box"},
      {"4-DIGIT", "5655", "5 5 5 6", "5 5 5 6: 2 matches (5 - 5 -); 4-way box"},
      {"4-DIGIT", "9956", "5 5 5 6", "5 5 5 6: 2 matches (- - 5 6); back pair"},
  };
  for (const Case& c : cases) {
    // The draw is given as an argument and the ticket on standard input.
    const CommandResult result = runOrvello({"check", "--game", c.game, c.draw}, c.ticket + "\n");
    EXPECT_EQ(result.status, 0) << result.err;
    // One line for the ticket and one for the summary; the check stops the test before front()
    // could be called on an empty list.
    ASSERT_EQ(linesOf(result.out).size(), 2U) << result.out;
    EXPECT_EQ(linesOf(result.out).front(), c.line);
  }
  // The summary counts each kind of win apart.
  const CommandResult many = runOrvello({"check", "--game", "3-DIGIT", "123"}, "3 2 1\n1 3 2\n1 2 9\n");
  // Against 123, both 3 2 1 and 1 3 2 have one digit in place and the same three digits, so they
  // fall together; 1 2 9 has the first two in place.
  EXPECT_EQ(linesOf(many.out).back(), "3 plays: 1 with 2 matches (front pair), 2 with 1 match (6-way box)");
}

// Each box as its digits sorted, the test's own.
std::vector<std::string> boxesOf(const std::string& plays) {
  std::vector<std::string> boxes;
  for (const std::string& line : linesOf(plays)) {
    // The replay line is no play.
    if (line.starts_with("#")) continue;
    std::string digits;
    for (char c : line) {
      if (c != ' ') digits += c;
    }
    std::sort(digits.begin(), digits.end());
    boxes.push_back(digits);
  }
  return boxes;
}

TEST_F(DigitBetsCommandTest, BoxPlaysNeverRepeatABoxAndReplayTheirLine) {
  for (const std::string game : {"3-DIGIT", "4-DIGIT"}) {
    // 200 is close to all there is for three digits. Boxes with two different digits number 90 and
    // those with three 120, 210 in all, so the plays cannot avoid repeats by luck.
    const CommandResult result = runOrvello({"plays", "200", "--game", game, "--box", "--seed", "5"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> boxes = boxesOf(result.out);
    ASSERT_EQ(boxes.size(), 200U);
    EXPECT_EQ(std::set<std::string>(boxes.begin(), boxes.end()).size(), 200U) << game;
    // The digits are sorted, so the first equals the last only when all of them are the same.
    for (const std::string& box : boxes) EXPECT_NE(box.front(), box.back()) << "a box of one digit: " << box;
    const std::string replay = linesOf(result.out).front();
    EXPECT_EQ(replay, "# orvello plays 200 --game " + game + " --method random --seed 5 --box");
    // These are the words of the replay line, and the whole output must come back, that line
    // included.
    EXPECT_EQ(runOrvello({"plays", "200", "--game", game, "--method", "random", "--seed", "5", "--box"}).out, result.out);
  }
  // Without --box, 200 plays of 3 digits repeat boxes: the option is what keeps them apart.
  const std::vector<std::string> plain = boxesOf(runOrvello({"plays", "200", "--game", "3-DIGIT", "--seed", "5"}).out);
  EXPECT_LT(std::set<std::string>(plain.begin(), plain.end()).size(), 200U);
}

TEST_F(DigitBetsCommandTest, BoxPlaysAreRefusedWhereTheyCannotBeMade) {
  // Hot digits of one draw: 1, 2 and 3 make 7 boxes.
  write("results.csv", "2026-01-01,1 2 3\n");
  ASSERT_EQ(runOrvello({"import", "--game", "3-DIGIT", "results.csv"}).status, 0);
  // Three digits give 10 boxes of three, less 111, 222 and 333, which leaves 112, 113, 122, 133,
  // 223, 233 and 123. Asking for seven therefore needs every one of them.
  const CommandResult seven = runOrvello({"plays", "7", "--game", "3-DIGIT", "--box", "--method", "hot", "--seed", "1"});
  EXPECT_EQ(seven.status, 0) << seven.err;
  const std::vector<std::string> boxes = boxesOf(seven.out);
  EXPECT_EQ(std::set<std::string>(boxes.begin(), boxes.end()).size(), 7U);
  // Status 1, because the usage is good and only the stored draws leave too few boxes. The lotto
  // game below gets status 2, since --box never fits it.
  const CommandResult eight = runOrvello({"plays", "8", "--game", "3-DIGIT", "--box", "--method", "hot"});
  EXPECT_EQ(eight.status, 1);
  EXPECT_EQ(eight.err, "orvello plays: the 3 digits hot plays are drawn from make 7 boxes, fewer than the 8 plays asked for\n");
  const CommandResult lotto = runOrvello({"plays", "3", "--game", "LOTTO:6/49", "--box"});
  EXPECT_EQ(lotto.status, 2);
  EXPECT_EQ(lotto.err,
            "orvello plays: --box is for digit games: a lotto or keno play's numbers are in no order already (see orvello plays --help)\n");
}

TEST_F(DigitBetsCommandTest, StatsCountsEachPlaceBesideEveryPlace) {
  write("results.csv", "2026-01-03,1 2 1\n2026-01-02,1 1 9\n2026-01-01,0 2 1\n");
  ASSERT_EQ(runOrvello({"import", "--game", "3-DIGIT", "results.csv"}).status, 0);
  const CommandResult result = runOrvello({"stats", "--game", "3-DIGIT", "--by-place"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string out = result.out;
  // The search text begins with the newline before the table, so the part up to it is the output
  // without the option, and the rows start one character later.
  const std::size_t at = out.find("\nby place (count, draws since):\n");
  ASSERT_NE(at, std::string::npos) << out;
  // The counts over all places come first, as without the option.
  EXPECT_EQ(out.substr(0, at), runOrvello({"stats", "--game", "3-DIGIT"}).out);
  const std::vector<std::string> rows = linesOf(out.substr(at + 1));
  // The heading, the column names and ten digits, so the row of digit d is rows[d + 2].
  ASSERT_EQ(rows.size(), 12U);
  EXPECT_EQ(rows[1], "digit        1st        2nd        3rd");
  // digit 1: places 1st twice (newest 0), 2nd once (draw 1), 3rd twice (newest 0).
  EXPECT_EQ(rows[2], "    0      1   2      0   -      0   -");
  EXPECT_EQ(rows[3], "    1      2   0      1   1      2   0");
  EXPECT_EQ(rows[4], "    2      0   -      2   0      0   -");
  // Digit 9 came once, in 3rd place of the middle draw, with one newer draw since. A dash marks a
  // place where the digit never came.
  EXPECT_EQ(rows[11], "    9      0   -      0   -      1   1");
  const CommandResult lotto = runOrvello({"stats", "--game", "LOTTO:6/49", "--by-place"});
  EXPECT_EQ(lotto.status, 2);
}

}  // namespace
}  // namespace orvello::testing
