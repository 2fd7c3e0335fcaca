#pragma once

// The bets a digit game's ticket is played as, and which of them a draw
// wins: the straight (every digit in place), the box (the same digits in
// any order), the front pair (the first two in place) and the back pair
// (the last two in place).

#include <string>
#include <vector>

namespace orvello {

// How many orders the ticket's digits have: D! / (m1! m2! ...) for digits
// repeated m1, m2, ... times. A 3-digit box is 3-way (aab) or 6-way (abc);
// a 4-digit one 4-way (aaab), 6-way (aabb), 12-way (aabc) or 24-way
// (abcd). One way (aaa) is no box: only the straight wins it.
int boxWays(const std::vector<int>& digits);
// "6-way box"; "" for one way.
std::string boxKindText(const std::vector<int>& digits);

struct DigitBets {
  bool straight = false;
  bool box = false;        // any order, for a ticket of more than one order
  bool frontPair = false;  // two digits or more
  bool backPair = false;
};
// Ticket and draw of the same count of digits.
DigitBets digitBets(const std::vector<int>& ticket, const std::vector<int>& draw);

// "straight, 6-way box, front pair": the bets won, in that order; "" for none.
std::string digitBetsText(const DigitBets& bets, const std::vector<int>& ticket);

// The ticket's digits in order, lowest first: two tickets are the same box
// when these are equal.
std::vector<int> boxOf(std::vector<int> digits);

// How many different boxes of `digits` digits can be made of `available`
// digits: the multisets, less the `available` that are one digit
// throughout and so no box.
long long distinctBoxes(int available, int digits);

}  // namespace orvello
