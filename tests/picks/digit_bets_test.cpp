/*
 * Checks straight, box, front-pair and back-pair bets on digit tickets. The kind of a box is
 * compared with a count of distinct orders found by brute force, and the bets with a written-out
 * table of tickets and draws. The key that makes two tickets the same box, their digits in sorted
 * order, is tested last.
 */
#include "picks/digit_bets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace orvello {
namespace {

// Each kind of box of 3 and 4 digits, and the count of orders the test
// finds by trying every permutation.
TEST(DigitBets, TheBoxKindIsTheCountOfDistinctOrders) {
  const std::vector<std::pair<std::vector<int>, std::string>> cases{
      {{1, 2, 3}, "6-way box"}, {{1, 1, 3}, "3-way box"}, {{7, 7, 7}, ""},
      {{1, 2, 3, 4}, "24-way box"}, {{1, 1, 3, 4}, "12-way box"}, {{1, 1, 3, 3}, "6-way box"},
      {{1, 1, 1, 4}, "4-way box"}, {{9, 9, 9, 9}, ""}, {{0, 5}, "2-way box"},
  };
  for (const auto& [digits, kind] : cases) {
    std::vector<int> order = digits;
    // next_permutation returns false once it wraps past the highest order, so the walk has to
    // start from the lowest: from 3 2 1 it would stop after one order.
    std::sort(order.begin(), order.end());
    std::set<std::vector<int>> orders;
    // The insert comes before the first step, so 7 7 7, which has no next order, still counts as
    // one: boxWays gives 1 and the kind is empty.
    do orders.insert(order);
    while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(boxWays(digits), static_cast<int>(orders.size()));
    EXPECT_EQ(boxKindText(digits), kind);
  }
}

TEST(DigitBets, EachBetOnATableOfDraws) {
  struct Case {
    std::vector<int> ticket, draw;
    // A ticket of one repeated digit has box false even on an exact match, as 7 7 7 has no second
    // order.
    bool straight, box, front, back;
    std::string text;
  };
  const std::vector<Case> cases{
      {{1, 2, 3}, {1, 2, 3}, true, true, true, true, "straight, 6-way box, front pair, back pair"},
      {{1, 2, 3}, {3, 2, 1}, false, true, false, false, "6-way box"},
      {{1, 2, 3}, {1, 2, 9}, false, false, true, false, "front pair"},
      {{1, 2, 3}, {9, 2, 3}, false, false, false, true, "back pair"},
      {{1, 2, 3}, {1, 9, 3}, false, false, false, false, ""},
      {{1, 1, 3}, {1, 3, 1}, false, true, false, false, "3-way box"},
      {{1, 1, 3}, {1, 3, 3}, false, false, false, false, ""},  // the same digits, not as often
      {{7, 7, 7}, {7, 7, 7}, true, false, true, true, "straight, front pair, back pair"},
      {{1, 2, 3, 4}, {4, 3, 2, 1}, false, true, false, false, "24-way box"},
      {{1, 1, 2, 2}, {2, 1, 2, 1}, false, true, false, false, "6-way box"},
      {{1, 1, 2, 3}, {1, 1, 3, 2}, false, true, true, false, "12-way box, front pair"},
      {{5, 5, 5, 6}, {5, 6, 5, 5}, false, true, false, false, "4-way box"},
      {{5, 5, 5, 6}, {9, 9, 5, 6}, false, false, false, true, "back pair"},
      {{0, 0, 0, 0}, {0, 0, 0, 0}, true, false, true, true, "straight, front pair, back pair"},
  };
  for (const Case& c : cases) {
    const DigitBets bets = digitBets(c.ticket, c.draw);
    EXPECT_EQ(bets.straight, c.straight) << c.text;
    EXPECT_EQ(bets.box, c.box) << c.text;
    EXPECT_EQ(bets.frontPair, c.front) << c.text;
    EXPECT_EQ(bets.backPair, c.back) << c.text;
    EXPECT_EQ(digitBetsText(bets, c.ticket), c.text);
  }
}

TEST(DigitBets, TwoTicketsAreOneBoxWhenTheirDigitsSortAlike) {
  EXPECT_EQ(boxOf({3, 1, 2}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(boxOf({2, 1, 2, 1}), boxOf({1, 1, 2, 2}));
  // Both hold the digits 1 and 2, but how often each occurs is part of the box.
  EXPECT_NE(boxOf({1, 1, 2}), boxOf({1, 2, 2}));
}

}  // namespace
}  // namespace orvello
