#pragma once

// What a game's prize table makes of a ticket: the prize of each match, a
// digit ticket's prizes for its bets, and the odds of the lines as the
// operator counts them, with the chance of any prize and the average
// return of one ticket.

#include <optional>
#include <string>
#include <vector>

#include "games/game_model.h"
#include "picks/big_unsigned.h"
#include "picks/digit_bets.h"

namespace orvello {

// The table's line a lotto or keno ticket's match meets: each pool's
// matches (a keno ticket's one count, with its spots), and whether a
// same-range bonus number is among its numbers, which counts only for the
// lines that name it. Nothing when it wins nothing.
const PrizeTableLine* prizeOf(const GameModel& game, const std::vector<int>& matched, bool bonus, int spots);

// The table's lines a digit ticket's bets win, as digitBets gives them.
std::vector<const PrizeTableLine*> digitPrizes(const GameModel& game, const DigitBets& bets,
                                               const std::vector<int>& ticket);

// The lines of a ticket as the operator counts them: with a same-range
// bonus, "K+bonus" apart from "K" only for the matches the table names
// so; every line of the game, the prize of each that wins. A keno game
// has a group for each ticket size.
struct OperatorLine {
  std::string label;
  BigUnsigned ways;
  const PrizeTableLine* prize = nullptr;
};
struct OperatorGroup {
  int spots = 0;  // keno
  BigUnsigned total;
  std::vector<OperatorLine> lines;  // adding up to total
  BigUnsigned prizeWays;            // of the lines that win
};
// The game's groups; without a table, the lines that tell a bonus apart
// wherever it can be matched. Throws std::invalid_argument for a digit
// game, whose bets are each a ticket of its own.
std::vector<OperatorGroup> operatorOdds(const GameModel& game);

// The average return of one ticket of the group, exactly: the sum of each
// winning line's ways times what it pays, over the group's draws. The
// jackpot is `jackpotCents` split among `jackpotWinners`; every prize is
// then cut by `taxBasisPoints` (of 10,000), where stated. A share without a stated
// amount pays nothing here, and no multiplier is applied: `leftOut` says
// so, one phrase each.
struct AverageReturn {
  BigUnsigned numerator;  // in cents, over denominator
  BigUnsigned denominator;
  std::vector<std::string> leftOut;
};
AverageReturn averageReturn(const GameModel& game, const OperatorGroup& group, std::optional<long long> jackpotCents,
                            int jackpotWinners, std::optional<int> taxBasisPoints);

}  // namespace orvello
