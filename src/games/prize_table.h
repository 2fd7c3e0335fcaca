#pragma once

// A game's prize lines, as its operator publishes them: which match lines
// win and what, given in GAMES.TXT on lines of their own after the game's
// line, so that the game's line reads as it always has:
//
//   POWERBALL 5/69+1/26
//   POWERBALL prizes: 5+1 jackpot, 5+0 1000000, 4+1 50000, 4+0 100, 3+1 100, 3+0 7, 2+1 7, 1+1 4, 0+1 4
//   POWERBALL multiplier: 2 3 4 5 10
//
// A line is a match as the game's results name it: two pools as 3+1, one
// pool as 4, with a same-range bonus 5+bonus (the bonus then counts with
// that match only: 5 is five without it, 4 is four with or without it), a
// keno ticket's 7 of 10, a digit ticket's straight, its box by kind
// (6-way box) and front pair or back pair. What it wins: an amount (2.50),
// the jackpot, or a share of a pool of prizes (share, or share 140 with
// the amount the user expects). A multiplier's values multiply the fixed
// amounts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvello {

struct GameModel;

struct PrizeAmount {
  enum class Kind { Fixed, Jackpot, Share } kind = Kind::Fixed;
  long long cents = 0;  // a fixed amount, or a share's stated amount
  bool stated = false;  // a share's amount is given
  bool operator==(const PrizeAmount&) const = default;
};

struct PrizeTableLine {
  std::string label;          // as written: "5+1", "5+bonus", "7 of 10", "6-way box"
  std::vector<int> matched;   // each pool's matches; a keno ticket's one count
  int spots = 0;              // a keno ticket's
  bool withBonus = false;     // 5+bonus
  std::string bet;            // a digit ticket's: "straight", "6-way box", "front pair", "back pair"
  PrizeAmount amount;
  bool operator==(const PrizeTableLine&) const = default;
};

struct PrizeTable {
  std::vector<PrizeTableLine> lines;   // as given
  std::vector<int> multipliers;   // the values a draw's multiplier takes; none when the game has none
  bool operator==(const PrizeTable&) const = default;

  // The matches with which a same-range bonus counts (5 for 5+bonus).
  bool bonusCounts(int matched) const;
};

// The text after "prizes:" for the game: "5+1 jackpot, 5+0 1000000, ...".
// Throws GameTextError naming the item that is no prize line of the game.
std::vector<PrizeTableLine> parsePrizeLines(const GameModel& game, std::string_view text);
// The text after "multiplier:": "2 3 4 5 10".
std::vector<int> parseMultipliers(std::string_view text);

// "1,000,000", "2.50", "the jackpot", "a share", "a share (about 140)".
std::string amountText(const PrizeAmount& amount);
// A fixed amount times a multiplier; nothing for the jackpot or a share.
std::optional<std::string> multipliedText(const PrizeAmount& amount, int multiplier);

// 1000000, 2.5, 2.50, 1,000,000 in cents (at most two decimals); nothing
// for anything else.
std::optional<long long> parseCents(std::string_view text);

// "1000000", "2.5": an amount as the table writes it.
std::string centsText(long long cents, bool grouped);

// The lines of the game's prizes and multiplier in the games file, after
// the name ("POWERBALL prizes: ..."): how a prize line begins, and how the
// games file tells one from a game's line.
inline constexpr std::string_view kPrizesWord = " prizes:";
inline constexpr std::string_view kMultiplierWord = " multiplier:";

}  // namespace orvello
