// A game's prize table through odds and check.
#include <filesystem>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

using PrizesTest = CommandTest;

// Three kinds of game: POWERBALL has two pools, a prize table and a multiplier, UKLOTTO one pool
// with a bonus number and a table, and EURO no table at all. Amounts are whole units of currency,
// and the expected figures below are worked out from these lines, so a change here must be carried
// into them.
const std::string kGames =
    "POWERBALL 5/69+1/26\n"
    "POWERBALL prizes: 5+1 jackpot, 5+0 1000000, 4+1 50000, 4+0 100, 3+1 100, 3+0 7, 2+1 7, 1+1 4, 0+1 4\n"
    "POWERBALL multiplier: 2 3 4 5 10\n"
    "UKLOTTO 6/59+1\n"
    "UKLOTTO prizes: 6 jackpot, 5+bonus 1000000, 5 1750, 4 140, 3 30, 2 2\n"
    "EURO 5/50+2/12\n";

// Returns the first line that starts so, or an empty string if there is none, which lets a test
// expect a line to be absent. Callers end a short name with a space, as in "4 ", so that it cannot
// pick up "4+bonus".
std::string lineOf(const std::string& out, const std::string& start) {
  for (const std::string& line : linesOf(out)) {
    if (line.starts_with(start)) return line;
  }
  return "";
}

TEST_F(PrizesTest, OddsMarksTheWinningLinesAndGivesTheChanceOfAnyPrize) {
  write("GAMES.TXT", kGames);
  const CommandResult powerball = runOrvello({"odds", "POWERBALL"});
  ASSERT_EQ(powerball.status, 0) << powerball.err;
  EXPECT_EQ(lineOf(powerball.out, "5+1 "), "5+1                  1  1 in   292,201,338  1 in 292,201,338  the jackpot");
  // C(5, 2) × C(64, 3) × 25 = 10 × 41,664 × 25 = 10,416,000 ways. The table gives 2+0 no prize, so
  // the line ends in a dash.
  EXPECT_EQ(lineOf(powerball.out, "2+0 "), "2+0         10,416,000  1 in         28.05  1 in          28  -");
  // The sum of the ways of the nine lines with a prize, from 1 for 5+1 to 7,624,512 for 0+1. Lines
  // such as 2+0 stay out of it.
  EXPECT_EQ(lineOf(powerball.out, "any prize"), "any prize   11,750,538  1 in         24.87  1 in          25");
  EXPECT_EQ(linesOf(powerball.out).back(), "multiplier: 2x 3x 4x 5x 10x (of the fixed amounts)");
  // No average return without the jackpot's amount.
  EXPECT_EQ(lineOf(powerball.out, "average return"), "");

  // UK Lotto: match 4 with or without the bonus, as its operator counts it.
  const CommandResult uk = runOrvello({"odds", "--game", "UKLOTTO"});
  // Ways are counted over the six numbers and the bonus together: C(6, 4) × C(53, 2) = 20,670 sets
  // of six, each with 53 possible bonus numbers, gives 1,095,510.
  EXPECT_EQ(lineOf(uk.out, "4 "), "4              1,095,510  1 in   2,179.85  1 in      2,180  140");
  // Six ways to miss one number of the play, times 53 for the drawn number that is not in it; the
  // bonus must then be the missed one, so 6 × 53 = 318.
  EXPECT_EQ(lineOf(uk.out, "5+bonus"), "5+bonus              318  1 in  7,509,579  1 in  7,509,579  1,000,000");
  // The table names no 4+bonus prize, so those draws are counted in the "4" line and get no line
  // of their own.
  EXPECT_EQ(lineOf(uk.out, "4+bonus"), "");
}

TEST_F(PrizesTest, TheAverageReturnIsTheTestsOwnArithmetic) {
  write("GAMES.TXT", kGames);
  // Each line's ways times its prize, over 292,201,338 draws, in cents.
  const unsigned long long jackpot = 20000000000ULL;  // 200,000,000.00
  // The terms follow the table from 5+1 to 0+1, each prize written in cents: 5+0 has 25 ways, one
  // for each wrong second number, at 1,000,000.00. They add up to 29,346,604,800, beyond 32 bits,
  // hence the ULL.
  const unsigned long long cents =
      1 * jackpot + 25ULL * 100000000 + 320ULL * 5000000 + 8000ULL * 10000 + 20160ULL * 10000 + 504000ULL * 700 +
      416640ULL * 700 + 3176880ULL * 400 + 7624512ULL * 400;
  // C(69, 5) × 26, every possible draw.
  const unsigned long long total = 292201338ULL;
  // Rounded half up to cents of the currency.
  const unsigned long long rounded = (2 * cents + total) / (2 * total);
  // Cents below 10 need a leading zero: 100 gives "1." then "0" then "0", so 1.00.
  const std::string expected = std::to_string(rounded / 100) + "." + (rounded % 100 < 10 ? "0" : "") +
                               std::to_string(rounded % 100);
  const CommandResult result = runOrvello({"odds", "POWERBALL", "--jackpot", "200000000"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(lineOf(result.out, "average return"),
            "average return of a ticket at a jackpot of 200,000,000: " + expected +
                " (left out: a jackpot shared with other winners, taxes, the multiplier)");
  // Split two ways and less 30%: what each pays, halved for the jackpot.
  const unsigned long long splitCents = (cents - jackpot / 2) * 7;
  const unsigned long long splitRounded = (2 * splitCents + 10 * total) / (2 * 10 * total);
  const CommandResult split = runOrvello({"odds", "POWERBALL", "--jackpot", "200000000", "--jackpot-winners", "2", "--tax", "30"});
  EXPECT_EQ(lineOf(split.out, "average return"),
            "average return of a ticket at a jackpot of 200,000,000 split 2 ways, less 30% tax: " +
                std::to_string(splitRounded / 100) + "." + (splitRounded % 100 < 10 ? "0" : "") +
                std::to_string(splitRounded % 100) + " (left out: the multiplier)");
}

TEST_F(PrizesTest, WithoutATablePrizesAreUnknownAndNamedLinesHaveTheirChance) {
  write("GAMES.TXT", kGames);
  // The list mixes ", " and "," on purpose: both are accepted, and the answer writes them all as
  // ", ".
  const CommandResult euro = runOrvello({"odds", "EURO", "--lines", "5+2, 5+1,5+0"});
  ASSERT_EQ(euro.status, 0) << euro.err;
  // (1 + 20 + 45) of C(50, 5) C(12, 2) = 139,838,160 draws.
  EXPECT_EQ(lineOf(euro.out, "at least one of"), "at least one of 5+2, 5+1, 5+0: 1 in 2,118,760 (about 1 in 2,118,760)");
  EXPECT_EQ(linesOf(euro.out).back(), "prizes: unknown (GAMES.TXT gives no prizes line for EURO)");
  // Each entry pairs a command with the reason it is refused. A tax of exactly 100 is already out
  // of range, and 6+2 fails because EURO draws only five main numbers.
  const std::vector<std::pair<std::vector<std::string>, std::string>> refused{
      {{"odds", "EURO", "--jackpot", "1000"},
       "the average return needs the prizes of EURO: give them in GAMES.TXT, as NAME prizes: 5+1 jackpot, 5+0 1000000, ..."},
      {{"odds", "EURO", "--lines", "6+2"}, "--lines 6+2: each line is one of the game's, as odds lists them"},
      {{"odds", "POWERBALL", "--jackpot", "lots"}, "--jackpot lots: give an amount, as 100000000 or 2.50"},
      {{"odds", "POWERBALL", "--tax", "100"}, "--tax 100: give a percent below 100, as 24 or 37.5"},
      {{"odds", "3-DIGIT", "--lines", "straight"}, "--lines is for lotto and keno games: a digit game's bets are each a ticket of its own"},
  };
  for (const auto& [words, why] : refused) {
    const CommandResult result = runOrvello(words);
    EXPECT_EQ(result.status, 2) << why;
    // The whole of stderr is compared, so one message is given and nothing else beside it.
    EXPECT_EQ(result.err, "orvello odds: " + why + " (see orvello odds --help)\n");
  }
}

TEST_F(PrizesTest, CheckNamesThePrizeOfEachWinningLine) {
  write("GAMES.TXT", kGames);
  const CommandResult result =
      runOrvello({"check", "--game", "POWERBALL", "3", "7", "12", "40", "50", "+", "4"}, "3 7 12 25 31 + 4\n1 2 3 4 5 + 26\n");
  ASSERT_EQ(result.status, 0) << result.err;
  // The first play has 3, 7, 12 and the 4 after the plus, so 3+1 pays 100. The draw is typed in
  // with no multiplier of its own, so the range from 2x to 10x is shown. 1+0 is in no prize line
  // and shows no win.
  EXPECT_EQ(result.out,
            "3 7 12 25 31 + 4: 3+1 (3 7 12 + 4); wins 100 (200 to 1,000 with the multiplier)\n"
            "1 2 3 4 5 + 26: 1+0 (3)\n"
            "2 plays: 1 with 3+1, winning 100 (200 to 1,000 with the multiplier), 1 with 1+0\n");
  // Against the stored draws, a line is a prize won: 5 with the bonus, and
  // 4 with or without it.
  write("results.csv", "2026-01-02,1 2 3 4 5 8,6\n2026-01-01,1 2 3 4 5 6,7\n");
  // The file lists the later draw first, yet the results below come out by date.
  ASSERT_EQ(runOrvello({"import", "--game", "UKLOTTO", "results.csv"}).status, 0);
  const CommandResult uk = runOrvello({"check", "--game", "UKLOTTO", "--all"}, "1 2 3 4 5 7\n1 2 3 4 6 10\n1 2 40 41 42 43\n");
  // 1 2 3 4 6 10 against the second draw has four numbers and its bonus 6. The table has no such
  // prize, so it wins the 140 of a plain 4, though the line and the count still name the bonus
  // number. UKLOTTO has no multiplier, so no range follows.
  EXPECT_EQ(uk.out,
            "2026-01-01  1 2 3 4 5 7: 5 matches and the bonus number (1 2 3 4 5, bonus 7); wins 1,000,000\n"
            "2026-01-01  1 2 3 4 6 10: 5 matches (1 2 3 4 6); wins 1,750\n"
            "2026-01-01  1 2 40 41 42 43: 2 matches (1 2); wins 2\n"
            "2026-01-02  1 2 3 4 5 7: 5 matches (1 2 3 4 5); wins 1,750\n"
            "2026-01-02  1 2 3 4 6 10: 4 matches and the bonus number (1 2 3 4, bonus 6); wins 140\n"
            "2026-01-02  1 2 40 41 42 43: 2 matches (1 2); wins 2\n"
            "2 draws checked (2026-01-01 to 2026-01-02) against 3 plays: 1 with 5 matches and the bonus number, winning "
            "1,000,000, 2 with 5 matches, winning 1,750, 1 with 4 matches and the bonus number, winning 140, 2 with 2 "
            "matches, winning 2\n");
}

// An amount as check writes it: thousands parted by commas.
std::string amountText(long long amount) {
  std::string digits = std::to_string(amount);
  // From the right, so that earlier positions stay valid: 10000000 gets a comma at 5, then at 2,
  // and becomes 10,000,000. Amounts must not be negative, as a minus sign would count as a digit.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

TEST_F(PrizesTest, CheckAgainstAStoredDrawNamesThePrizeWithTheDrawsOwnMultiplier) {
  write("GAMES.TXT", kGames);
  // Power Play of 3 on 2026-12-23 and of 10 on 2026-12-16, as the file gives them.
  std::filesystem::copy_file(std::filesystem::path(ORVELLO_RESULTS_FILES) / "powerball_by_column.csv", "powerball.csv");
  // Both imports go into the same stored draws of POWERBALL, and the counts below depend on the
  // two together.
  ASSERT_EQ(runOrvello({"import", "--game", "POWERBALL", "powerball.csv"}).status, 0);
  // One draw stored without a multiplier.
  write("older.csv", "2026-12-10,5 17 28 40 41,12\n");
  ASSERT_EQ(runOrvello({"import", "--game", "POWERBALL", "older.csv"}).status, 0);
  // Copied from the POWERBALL prizes line in kGames; the expected texts multiply them, so the two
  // must agree.
  const long long threePlusOne = 100, threePlusZero = 7, zeroPlusOne = 4, fivePlusZero = 1000000;

  // One date means one draw. The third play matches nothing that pays: it gets no line of its own,
  // yet still counts among the 3 plays.
  const CommandResult date =
      runOrvello({"check", "--game", "POWERBALL", "--date", "2026-12-23"}, "5 17 28 1 2 + 11\n5 17 28 44 1 + 3\n60 61 62 64 65 + 1\n");
  ASSERT_EQ(date.status, 0) << date.err;
  const std::string withThree = ", " + amountText(threePlusOne * 3) + " with the draw's 3x multiplier";
  // 3+1 and 4+0 both pay 100, tripled to 300, but they are different lines of the table and are
  // counted apart, the one with more main numbers first.
  EXPECT_EQ(date.out, "2026-12-23  5 17 28 1 2 + 11: 3+1 (5 17 28 + 11); wins 100" + withThree +
                          "\n"
                          "2026-12-23  5 17 28 44 1 + 3: 4+0 (5 17 28 44); wins 100" + withThree +
                          "\n"
                          "1 draw checked against 3 plays: 1 with 4+0, winning 100" + withThree + ", 1 with 3+1, winning 100" +
                          withThree + "\n");

  // Over every draw: each draw's own multiplier, the range where a draw has
  // none, and a line won at two multipliers counted apart.
  const CommandResult all = runOrvello({"check", "--game", "POWERBALL", "--all"}, "5 17 28 2 3 + 25\n9 10 22 30 51 + 1\n");
  ASSERT_EQ(all.status, 0) << all.err;
  const std::string withTen = ", " + amountText(fivePlusZero * 10) + " with the draw's 10x multiplier";
  // The ends are the lowest and highest values of the multiplier line, 2 and 10, so 7 becomes 14
  // to 70.
  const std::string range =
      "7 (" + amountText(threePlusZero * 2) + " to " + amountText(threePlusZero * 10) + " with the multiplier)";
  const std::string threeWithThree = "7, " + amountText(threePlusZero * 3) + " with the draw's 3x multiplier";
  const std::string oneWithTwo = "4, " + amountText(zeroPlusOne * 2) + " with the draw's 2x multiplier";
  // The draw imported last comes first, since results go by date. 5 17 28 2 3 + 25 wins 3+0 twice,
  // once with the range and once at 3x for 21, so the closing count has two 3+0 entries. On
  // 2026-12-20 only the number after the plus matches, which is why nothing stands before it in
  // the brackets.
  EXPECT_EQ(all.out, "2026-12-10  5 17 28 2 3 + 25: 3+0 (5 17 28); wins " + range +
                         "\n"
                         "2026-12-16  9 10 22 30 51 + 1: 5+0 (9 10 22 30 51); wins " +
                         amountText(fivePlusZero) + withTen +
                         "\n"
                         "2026-12-20  5 17 28 2 3 + 25: 0+1 (+ 25); wins " + oneWithTwo +
                         "\n"
                         "2026-12-23  5 17 28 2 3 + 25: 3+0 (5 17 28); wins " + threeWithThree +
                         "\n"
                         "4 draws checked (2026-12-10 to 2026-12-23) against 2 plays: 1 with 5+0, winning " +
                         amountText(fivePlusZero) + withTen + ", 1 with 3+0, winning " + threeWithThree +
                         ", 1 with 3+0, winning " + range + ", 1 with 0+1, winning " + oneWithTwo + "\n");
}

}  // namespace
}  // namespace orvello::testing
