/*
 * Checks how prize text becomes prize lines and multipliers, first by itself and then inside a
 * games file. The text is read against a game, since the game decides which matches can exist: two
 * pools take A+B, a bonus game takes 5+bonus, keno takes 7 of 10, and digit games take named bets.
 * In the file, prizes and multipliers stand on their own lines below the game they belong to, and
 * are kept with that game.
 */
#include "games/prize_table.h"

#include <gtest/gtest.h>

#include "games/game_model.h"
#include "games/games_file.h"

namespace orvello {
namespace {

TEST(PrizeTable, EachKindOfLineAndAmountIsRead) {
  const GameModel powerball = parseGameLine("POWERBALL 5/69+1/26");
  // The comma both parts the lines and groups thousands. Splitting at each one would cut 1,000,000
  // in three and give eight pieces, not six lines.
  const auto lines = parsePrizeLines(powerball, " 5+1 jackpot, 5+0 1,000,000, 4+1 50000, 0+1 4, 2+0 share 3.5, 1+0 share");
  ASSERT_EQ(lines.size(), 6U);
  EXPECT_EQ(lines[0].matched, (std::vector<int>{5, 1}));
  EXPECT_EQ(lines[0].amount.kind, PrizeAmount::Kind::Jackpot);
  EXPECT_EQ(lines[1].label, "5+0");
  // Amounts are held in cents: 1,000,000 times 100.
  EXPECT_EQ(lines[1].amount.cents, 100000000);
  EXPECT_EQ(amountText(lines[1].amount), "1,000,000");
  EXPECT_EQ(lines[4].amount.kind, PrizeAmount::Kind::Share);
  EXPECT_EQ(amountText(lines[4].amount), "a share (about 3.50)");
  EXPECT_EQ(amountText(lines[5].amount), "a share");
  // 50,000 times 3. A jackpot has no fixed amount to multiply, so it gives no text at all.
  EXPECT_EQ(multipliedText(lines[2].amount, 3), "150,000");
  EXPECT_EQ(multipliedText(lines[0].amount, 3), std::nullopt);

  const GameModel uk = parseGameLine("UKLOTTO 6/59+1");
  const auto ukLines = parsePrizeLines(uk, "6 jackpot, 5+bonus 1000000, 5 1750, 4 140");
  // The bonus is a flag, and matched holds the 5 alone; in a two-pool game the second count is a
  // second entry instead.
  EXPECT_TRUE(ukLines[1].withBonus);
  EXPECT_EQ(ukLines[1].matched, std::vector<int>{5});
  const GameModel keno = parseGameLine("KENO 20/80 spots 1-10");
  const auto kenoLines = parsePrizeLines(keno, "10 of 10 jackpot, 7 of 10 40");
  EXPECT_EQ(kenoLines[1].matched, std::vector<int>{7});
  EXPECT_EQ(kenoLines[1].spots, 10);
  const auto digitLines = parsePrizeLines(*consoleDigitGame("4-DIGIT"), "straight 5000, 24-way box 200, back pair 50");
  // The bet's name may hold spaces and digits; the amount is what follows it.
  EXPECT_EQ(digitLines[1].bet, "24-way box");
  EXPECT_EQ(parseMultipliers("2 3x 10"), (std::vector<int>{2, 3, 10}));
}

TEST(PrizeTable, ALineThatIsNoPrizeOfTheGameIsNamed) {
  const GameModel powerball = parseGameLine("POWERBALL 5/69+1/26");
  const GameModel uk = parseGameLine("UKLOTTO 6/59+1");
  const GameModel six = parseGameLine("SIX 6/49");
  // In turn: more than the 5 drawn, more than the 1 drawn, no second count, no amount, a fraction
  // of a cent, the same line twice, an empty entry, a bonus on top of all six numbers, a bonus in
  // a game without one, and no text.
  const std::vector<std::pair<const GameModel*, std::string>> bad{
      {&powerball, "6+1 jackpot"},   {&powerball, "5+2 100"},       {&powerball, "5 100"},
      {&powerball, "5+1 lots"},      {&powerball, "5+1 1.005"},     {&powerball, "5+1 100, 5+1 200"},
      {&powerball, "5+1 100,, 4+1 2"}, {&uk, "6+bonus 10"},         {&six, "5+bonus 10"},
      {&powerball, ""},
  };
  for (const auto& [game, text] : bad) EXPECT_THROW(parsePrizeLines(*game, text), GameTextError) << text;
  EXPECT_THROW(parseMultipliers("1 2"), GameTextError);
  EXPECT_THROW(parseMultipliers(""), GameTextError);
}

TEST(PrizeTable, TheGamesFileKeepsPrizesOnLinesOfTheirOwn) {
  // The prizes line spells the name in lower case and comes after another game, yet still finds
  // POWERBALL.
  const std::string text =
      "# my games\nPOWERBALL 5/69+1/26\nEURO 5/50+2/12\npowerball prizes: 5+1 jackpot, 4+0 100\n"
      "POWERBALL multiplier: 2 3 4 5 10\n";
  GamesList list = GamesList::parse(text);
  ASSERT_EQ(list.games().size(), 2U);
  // Points at the list's game, so it is not used again once remove() has been called below.
  const GameModel* powerball = list.find("POWERBALL");
  ASSERT_TRUE(powerball->prizes);
  EXPECT_EQ(powerball->prizes->lines.size(), 2U);
  EXPECT_EQ(powerball->prizes->multipliers, (std::vector<int>{2, 3, 4, 5, 10}));
  EXPECT_FALSE(list.find("EURO")->prizes);
  // The game's line reads as it did: the same game, its prizes aside.
  GameModel plain = *powerball;
  plain.prizes.reset();
  EXPECT_EQ(plain, parseGameLine("POWERBALL 5/69+1/26"));
  // Removing the game takes its prizes with it, and leaves the rest.
  list.remove("POWERBALL");
  EXPECT_EQ(list.text(), "# my games\nEURO 5/50+2/12\n");

  // Order matters within the file: the game first, then its prizes, then its multiplier.
  const std::vector<std::pair<std::string, std::string>> bad{
      {"X prizes: 5+1 1\nX 5/69+1/26\n", "GAMES.TXT:1: prizes of X, which no line above defines"},
      {"XYZ 5/69+1/26\nXYZ prizes: 5+1 1\nXYZ prizes: 5+0 1\n", "GAMES.TXT:3: prizes of XYZ given twice"},
      {"XYZ 5/69+1/26\nXYZ multiplier: 2\n", "GAMES.TXT:2: a multiplier of XYZ without its prizes line"},
      {"XYZ 5/69+1/26\nXYZ prizes: 7+1 1\n",
       "GAMES.TXT:2: prize line \"7+1 1\": a two-pool line is A+B, A of the first pool's 5 and B of the second's 1"},
  };
  for (const auto& [file, why] : bad) {
    try {
      GamesList::parse(file);
      ADD_FAILURE() << file;
    } catch (const GameTextError& error) {
      EXPECT_EQ(std::string(error.what()), why);
    }
  }
}

}  // namespace
}  // namespace orvello
