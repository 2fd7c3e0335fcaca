#pragma once

#include <string>
#include <vector>

#include "picks/big_unsigned.h"

namespace orvello {

// One pool of a game as a ticket plays it: `drawn` numbers drawn from
// lowest..highest, and `picked` numbers of it on the ticket (a lotto
// ticket picks as many as are drawn; a keno ticket has its spots, 20 of 80
// being drawn).
struct TicketPool {
  int lowest = 1;
  int highest = 0;
  int drawn = 0;
  int picked = 0;
};

// A prize line: how many of the ticket's numbers each pool matched, and
// how many of the possible draws give exactly that.
struct PrizeLine {
  std::vector<int> matched;  // one count a pool, main pool first
  std::string label;         // "6", "5+1", or for a keno ticket "7 of 10"
  BigUnsigned ways;
};

// Every draw counts once: for a fixed ticket, the pools' draws are
// C(size, drawn) each and a line's ways are the product over the pools of
// C(picked, matched) * C(size - picked, drawn - matched).
struct GameOdds {
  BigUnsigned total;             // the possible draws of the game
  std::vector<PrizeLine> lines;  // most matches first, pool by pool; no line that cannot happen
};

// Throws std::invalid_argument (with a readable text) for no pool, or a
// pool whose numbers, draw or ticket do not fit.
GameOdds gameOdds(const std::vector<TicketPool>& pools);

// "1 in N" where N = total / ways, exact: whole when ways divides total,
// otherwise to two decimals rounded half up, so "1 in 2" and
// "1 in 2.00" never stand for the same thing. Digits grouped by three.
// Throws std::domain_error for ways 0.
std::string oneInText(const BigUnsigned& total, const BigUnsigned& ways);

}  // namespace orvello
