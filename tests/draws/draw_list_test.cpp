#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "draws/draw_list.h"

namespace orvello {
namespace {

// Draws of every kind a list holds: plain ones in its shape, with a time,
// draw number or multiplier, undated, and those it keeps whole (a number
// beyond a byte, a date beyond four-digit years, another shape).
std::vector<Draw> mixedDraws() {
  std::vector<Draw> draws;
  for (int i = 0; i < 12; ++i) {
    Draw draw{DrawDate{2026, 12, 24 - i}, {{1 + i, 2 + i, 3 + i, 4 + i, 5 + i}, {1 + i % 11, 12}}};
    if (i % 4 == 1) draw.minutes = 19 * 60 + i;
    if (i % 4 == 2) draw.number = 3000 + i;
    if (i % 5 == 3) draw.multiplier = 1 + i;
    if (i == 5) draw.date = std::nullopt;
    if (i == 7) draw.groups[0][2] = 300;
    if (i == 9) draw.date = DrawDate{12026, 1, 1};
    if (i == 10) draw.groups.pop_back();
    draws.push_back(draw);
  }
  return draws;
}

std::vector<Draw> whole(const DrawList& list) {
  std::vector<Draw> draws;
  for (std::size_t i = 0; i < list.size(); ++i) draws.push_back(list[i]);
  return draws;
}

TEST(DrawList, GivesBackEachDrawAsItWasPutIn) {
  const std::vector<Draw> draws = mixedDraws();
  const DrawList list(draws);
  ASSERT_EQ(list.size(), draws.size());
  EXPECT_EQ(whole(list), draws);
  EXPECT_EQ(std::vector<Draw>(list), draws);
  EXPECT_EQ(std::vector<Draw>(list.begin(), list.end()), draws);
  for (std::size_t i = 0; i < draws.size(); ++i) {
    EXPECT_EQ(list.date(i), draws[i].date) << i;
    EXPECT_EQ(list.minutes(i), draws[i].minutes) << i;
    EXPECT_EQ(list.drawNumber(i), draws[i].number) << i;
  }
  EXPECT_TRUE(list.plain(0));
  EXPECT_FALSE(list.plain(1));  // a time
  EXPECT_FALSE(list.plain(7));  // 300 is beyond a byte
  EXPECT_EQ(list.shape(), (std::vector<std::uint8_t>{5, 2}));
}

TEST(DrawList, ChangesAsAVectorOfTheSameDrawsWould) {
  const std::vector<Draw> draws = mixedDraws();
  {
    DrawList list(draws);
    list.reverse();
    EXPECT_EQ(whole(list), std::vector<Draw>(draws.rbegin(), draws.rend()));
  }
  {
    DrawList list(draws);
    list.truncate(8);
    EXPECT_EQ(whole(list), std::vector<Draw>(draws.begin(), draws.begin() + 8));
    list.truncate(20);
    EXPECT_EQ(list.size(), 8U);
  }
  {
    DrawList list(draws);
    list.eraseIf([](std::size_t i) { return i % 3 == 1; });
    std::vector<Draw> kept;
    for (std::size_t i = 0; i < draws.size(); ++i) {
      if (i % 3 != 1) kept.push_back(draws[i]);
    }
    EXPECT_EQ(whole(list), kept);
  }
  {
    const DrawList list(draws);
    const std::vector<std::uint32_t> order = {11, 0, 7, 7, 3, 10, 5, 9, 1};
    std::vector<Draw> expected;
    for (std::uint32_t i : order) expected.push_back(draws[i]);
    EXPECT_EQ(whole(list.permuted(order)), expected);
  }
  {
    DrawList list(draws);
    list.setDate(0, DrawDate{2027, 1, 6});
    list.setDate(5, DrawDate{2026, 12, 19});
    list.setDate(7, std::nullopt);
    list.setDate(2, DrawDate{10000, 2, 3});
    std::vector<Draw> expected = draws;
    expected[0].date = DrawDate{2027, 1, 6};
    expected[5].date = DrawDate{2026, 12, 19};
    expected[7].date = std::nullopt;
    expected[2].date = DrawDate{10000, 2, 3};
    EXPECT_EQ(whole(list), expected);
  }
}

TEST(DrawList, AppendsAListOfItsShapeOrOfAnother) {
  const std::vector<Draw> draws = mixedDraws();
  const std::vector<Draw> front(draws.begin(), draws.begin() + 6), back(draws.begin() + 6, draws.end());
  DrawList list(front);
  list.append(DrawList(back));
  EXPECT_EQ(whole(list), draws);

  const std::vector<Draw> digits = {{DrawDate{2026, 12, 24}, {{7, 0, 7}}}, {std::nullopt, {{1, 2, 3}}, 720}};
  list.append(DrawList(digits));
  std::vector<Draw> all = draws;
  all.insert(all.end(), digits.begin(), digits.end());
  EXPECT_EQ(whole(list), all);

  DrawList empty;
  empty.append(DrawList(digits));
  EXPECT_EQ(whole(empty), digits);
}

TEST(DrawList, ReadsDrawsOfItsShapeGivenAsNumbersInARow) {
  DrawList list(std::vector<std::uint8_t>{5, 2});
  const std::vector<int> numbers = {3, 7, 12, 25, 31, 4, 9};
  list.push_back(DrawDate{2026, 12, 24}, numbers, std::nullopt, 3012LL, 3);
  const std::vector<int> large = {3, 7, 12, 25, 310, 4, 9};
  list.push_back(std::nullopt, large, 1200, std::nullopt, std::nullopt);
  const std::vector<Draw> expected = {
      {DrawDate{2026, 12, 24}, {{3, 7, 12, 25, 31}, {4, 9}}, std::nullopt, 3012, 3},
      {std::nullopt, {{3, 7, 12, 25, 310}, {4, 9}}, 1200, std::nullopt, std::nullopt}};
  EXPECT_EQ(whole(list), expected);
  EXPECT_TRUE(list.sameNumbersAt(0, 0));
  EXPECT_FALSE(list.sameNumbersAt(0, 1));
}

}  // namespace
}  // namespace orvello
