#include "picks/wheel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "picks/wheel_bounds.h"
#include "picks/wheel_constructions.h"
#include "picks/wheel_proof.h"
#include "support/wheel_check.h"

namespace orvello::testing {
namespace {

using Tickets = std::vector<std::vector<int>>;

// The tests' own proof, sharing nothing with the module.
::testing::AssertionResult isWheel(int v, int k, int t, int m, const Tickets& tickets) {
  if (const auto why = whyNoWheel(v, k, t, m, tickets)) return ::testing::AssertionFailure() << *why;
  return ::testing::AssertionSuccess();
}

// How many tickets hold each draw of t numbers, for the Steiner systems.
std::set<int> timesEachSetIsHeld(int v, int t, const Tickets& tickets) {
  std::set<int> times;
  eachDraw(v, t, [&](const std::vector<int>& draw) {
    times.insert(static_cast<int>(
        std::count_if(tickets.begin(), tickets.end(), [&](const auto& ticket) { return common(draw, ticket) == t; })));
  });
  return times;
}

WheelAsk ask(int v, int k, int t, int m) {
  WheelAsk a;
  a.numbers = v;
  a.ticketSize = k;
  a.t = t;
  a.m = m;
  return a;
}

struct Public {
  int v, k, t, m;
  std::size_t tickets;
};

// The default effort, stopped once `tickets` are reached: the search goes
// on the same way after it, only ever to smaller wheels.
WheelResult wheelStoppedAt(const WheelAsk& a, std::size_t tickets) {
  std::atomic<bool> stop = false;
  WheelControl control;
  control.stop = &stop;
  control.progress = [&](const WheelProgress& progress) {
    if (progress.tickets <= tickets) stop = true;
  };
  return makeWheel(a, control);
}

class PublicValues : public ::testing::TestWithParam<Public> {};

TEST_P(PublicValues, AreReachedByTheDefaultEffort) {
  const Public& value = GetParam();
  const WheelResult wheel = wheelStoppedAt(ask(value.v, value.k, value.t, value.m), value.tickets);
  EXPECT_LE(wheel.tickets.size(), value.tickets);
  EXPECT_GE(wheel.tickets.size(), wheel.lowerBound);
  EXPECT_TRUE(isWheel(value.v, value.k, value.t, value.m, wheel.tickets));
}

INSTANTIATE_TEST_SUITE_P(Wheels, PublicValues,
                         ::testing::Values(Public{8, 6, 4, 4, 7}, Public{10, 6, 4, 4, 20}, Public{12, 6, 3, 5, 2},
                                           Public{9, 6, 4, 6, 3}, Public{12, 6, 4, 6, 6}, Public{16, 6, 3, 6, 6},
                                           Public{10, 6, 4, 5, 7}),
                         [](const ::testing::TestParamInfo<Public>& info) {
                           const Public& p = info.param;
                           return std::to_string(p.t) + "if" + std::to_string(p.m) + "of" + std::to_string(p.v) +
                                  "in" + std::to_string(p.tickets);
                         });

TEST(Wheels, SteinerSystemsAreBuiltAndMeetTheBound) {
  struct Case {
    int v, k, t;
    std::size_t tickets;
    std::function<Tickets()> build;
  };
  const std::vector<Case> cases = {
      {11, 5, 4, 66, steiner4511},
      {12, 6, 5, 132, steiner5612},
      {22, 6, 3, 77, steiner3622},
  };
  for (const Case& c : cases) {
    const std::string what = "S(" + std::to_string(c.t) + "," + std::to_string(c.k) + "," + std::to_string(c.v) + ")";
    // Every t-set in exactly one block.
    EXPECT_EQ(timesEachSetIsHeld(c.v, c.t, c.build()), std::set<int>{1}) << what;
    const WheelResult wheel = makeWheel(ask(c.v, c.k, c.t, c.t));
    EXPECT_EQ(wheel.tickets.size(), c.tickets) << what;
    EXPECT_EQ(wheel.lowerBound, c.tickets) << what;
    EXPECT_TRUE(wheel.madeBy.starts_with("Steiner system " + what + ", ")) << wheel.madeBy;
    EXPECT_TRUE(isWheel(c.v, c.k, c.t, c.t, wheel.tickets)) << what;
  }
}

// Every design holds every t-set (the tests' own proof) in C(v,t)/C(k,t)
// blocks of k points: so each t-set exactly once.
TEST(Wheels, EveryKnownDesignIsASteinerSystem) {
  std::set<std::string> built;
  for (const Design& design : knownDesigns()) {
    const std::string what = "S(" + std::to_string(design.t) + "," + std::to_string(design.k) + "," +
                             std::to_string(design.v) + "), " + design.family;
    built.insert(what.substr(0, what.find(')') + 1));
    EXPECT_EQ(design.blocks.size(), subsetCount(design.v, design.t) / subsetCount(design.k, design.t)) << what;
    EXPECT_EQ(subsetCount(design.v, design.t) % subsetCount(design.k, design.t), 0U) << what;
    EXPECT_TRUE(isWheel(design.v, design.k, design.t, design.t, design.blocks)) << what;
  }
  for (const char* needed : {"S(5,8,24)", "S(4,7,23)", "S(3,6,22)", "S(5,6,12)", "S(4,5,11)", "S(3,6,26)", "S(3,5,17)",
                             "S(2,3,7)", "S(2,4,13)", "S(2,5,21)", "S(2,6,31)", "S(2,8,57)", "S(2,3,9)", "S(2,4,16)",
                             "S(2,5,25)", "S(2,7,49)", "S(2,8,64)"}) {
    EXPECT_TRUE(built.contains(needed)) << needed;
  }
}

// The designs where they fit, at once; cut down where the numbers are
// fewer, with the search going on from them.
TEST(Wheels, KnownDesignsAreTheWheelsTheyFit) {
  struct Case {
    int v, k, t, m;
    std::size_t tickets;
  };
  const std::vector<Case> cases = {
      {24, 8, 5, 5, 759}, {23, 7, 4, 4, 253}, {26, 6, 3, 3, 130}, {17, 5, 3, 3, 68},
      {49, 7, 2, 2, 56},  {57, 8, 2, 2, 57},  {13, 4, 2, 2, 13},
  };
  for (const Case& c : cases) {
    const WheelResult wheel = makeWheel(ask(c.v, c.k, c.t, c.m));
    EXPECT_EQ(wheel.tickets.size(), c.tickets) << c.v << " " << c.t << "if" << c.m;
    EXPECT_EQ(wheel.lowerBound, c.tickets);
    EXPECT_TRUE(wheel.madeBy.starts_with("Steiner system")) << wheel.madeBy;
    EXPECT_TRUE(isWheel(c.v, c.k, c.t, c.m, wheel.tickets));
  }
  // 25 of the 26 numbers: no ticket lost, none grown past the design's.
  const std::optional<Construction> cut = knownConstruction(25, 6, 3, 3);
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(cut->name, "cut down from the Steiner system S(3,6,26)");
  EXPECT_EQ(cut->tickets.size(), 130U);
  EXPECT_TRUE(isWheel(25, 6, 3, 3, cut->tickets));
  // Two groups of 15, each the cut-down S(3,5,17): 5 drawn put 3 into one.
  const std::optional<Construction> halves = knownConstruction(30, 5, 3, 5);
  ASSERT_TRUE(halves.has_value());
  EXPECT_EQ(halves->name, "2 groups of the numbers, each wheeled");
  EXPECT_LE(halves->tickets.size(), 2 * 68U);
  EXPECT_TRUE(isWheel(30, 5, 3, 5, halves->tickets));
  const std::optional<Construction> thirds = knownConstruction(20, 4, 2, 5);
  ASSERT_TRUE(thirds.has_value());
  EXPECT_TRUE(isWheel(20, 4, 2, 5, thirds->tickets)) << thirds->name;
  // A covering is a wheel for more drawn: 3 if 5 of 17 in tickets of 5.
  const std::optional<Construction> more = knownConstruction(17, 5, 3, 5);
  ASSERT_TRUE(more.has_value());
  EXPECT_TRUE(isWheel(17, 5, 3, 5, more->tickets));
}

TEST(Wheels, SimpleCasesAreBuiltAtTheirBound) {
  struct Case {
    int v, k, t, m;
    std::uint64_t tickets;  // by hand
  };
  const std::vector<Case> cases = {
      {6, 6, 3, 4, 1},    // one ticket of every number
      {20, 6, 1, 6, 3},   // 15 of the numbers in 3 tickets: a draw of 6 has one of them
      {12, 6, 3, 5, 2},   // two halves: 5 numbers put 3 into one
      {15, 5, 2, 4, 3},   // three fifths: 4 numbers put 2 into one
  };
  for (const Case& c : cases) {
    const WheelResult wheel = makeWheel(ask(c.v, c.k, c.t, c.m));
    EXPECT_EQ(wheel.lowerBound, c.tickets) << c.v << " " << c.t << "if" << c.m;
    EXPECT_EQ(wheel.tickets.size(), c.tickets) << c.v << " " << c.t << "if" << c.m;
    EXPECT_TRUE(isWheel(c.v, c.k, c.t, c.m, wheel.tickets));
  }
}

// The fewest tickets by trying every set of b tickets, b = 1, 2, ...
std::size_t fewestTickets(int v, int k, int t, int m) {
  Tickets all;
  eachDraw(v, k, [&](const std::vector<int>& ticket) { all.push_back(ticket); });
  for (std::size_t b = 1;; ++b) {
    bool found = false;
    std::vector<std::size_t> chosen;
    std::function<void(std::size_t)> choose = [&](std::size_t from) {
      if (found) return;
      if (chosen.size() == b) {
        Tickets tickets;
        for (std::size_t i : chosen) tickets.push_back(all[i]);
        found = isWheel(v, k, t, m, tickets);
        return;
      }
      for (std::size_t i = from; i < all.size(); ++i) {
        chosen.push_back(i);
        choose(i + 1);
        chosen.pop_back();
      }
    };
    choose(0);
    if (found) return b;
  }
}

TEST(Wheels, SmallWheelsAreAsSmallAsPossibleAndTheBoundsBelowThem) {
  struct Case {
    int v, k, t, m;
  };
  const std::vector<Case> cases = {{6, 3, 2, 2}, {6, 4, 3, 3}, {6, 3, 2, 3}, {7, 3, 2, 4}, {7, 4, 3, 4}, {8, 4, 2, 3}};
  for (const Case& c : cases) {
    const std::size_t fewest = fewestTickets(c.v, c.k, c.t, c.m);
    const WheelResult wheel = wheelStoppedAt(ask(c.v, c.k, c.t, c.m), fewest);
    EXPECT_EQ(wheel.tickets.size(), fewest) << c.v << " " << c.k << " " << c.t << "if" << c.m;
    EXPECT_LE(wheel.lowerBound, fewest) << c.v << " " << c.k << " " << c.t << "if" << c.m;
    EXPECT_TRUE(isWheel(c.v, c.k, c.t, c.m, wheel.tickets));
  }
}

TEST(WheelBounds, SchoenheimAsInTheLiterature) {
  struct Case {
    int v, k, t;
    std::uint64_t bound;
  };
  const std::vector<Case> cases = {
      {7, 3, 2, 7},      // the Fano plane
      {9, 3, 2, 12},     // the affine plane of order 3
      {10, 6, 4, 19},
      {12, 6, 5, 132},
      {49, 6, 2, 82},
      {49, 6, 3, 948},
      {49, 6, 4, 14741},  // 16, 188, 1805, then ceil(49/6 * 1805)
  };
  for (const Case& c : cases) {
    EXPECT_EQ(schoenheimBound(c.v, c.k, c.t), c.bound) << "C(" << c.v << "," << c.k << "," << c.t << ")";
    EXPECT_EQ(wheelLowerBound(c.v, c.k, c.t, c.t), c.bound);
  }
  EXPECT_EQ(subsetCount(49, 6), 13983816U);
  EXPECT_EQ(subsetCount(64, 32), 1832624140942590534U);
}

TEST(WheelBounds, ForMoreDrawnThanMatched) {
  EXPECT_EQ(wheelLowerBound(12, 6, 3, 5), 2U);  // 792 draws, 396 met by a ticket
  EXPECT_EQ(wheelLowerBound(20, 6, 1, 6), 3U);  // the 15 numbers a draw cannot all miss
  EXPECT_EQ(wheelLowerBound(9, 6, 4, 6), 2U);   // 84 draws, 64 met by a ticket
  EXPECT_EQ(wheelLowerBound(8, 6, 3, 5), 1U);   // a draw puts 3 into the ticket
}

TEST(Wheels, RefusalsSayWhyInOneLine) {
  struct Case {
    WheelAsk ask;
    std::string says;
  };
  const std::vector<Case> cases = {
      {ask(12, 6, 4, 3), "a guarantee of 4 if 3 cannot hold"},
      {ask(12, 3, 4, 6), "a ticket of 3 numbers cannot match 4"},
      {ask(5, 6, 3, 3), "needs at least 6 numbers"},
      {ask(10, 6, 3, 11), "cannot put 11 numbers among 10"},
      {ask(10, 6, 0, 6), "at least 1 number"},
      {ask(65, 6, 2, 2), "at most 64 numbers"},
      {ask(60, 7, 5, 7), "(386206920, at most 16000000)"},
      {ask(64, 60, 7, 61), "too many sets of 6 of 64 numbers to prove"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> refusal = wheelRefusal(c.ask);
    ASSERT_TRUE(refusal.has_value()) << c.says;
    EXPECT_NE(refusal->find(c.says), std::string::npos) << *refusal;
    EXPECT_EQ(refusal->find('\n'), std::string::npos) << *refusal;
    EXPECT_THROW(makeWheel(c.ask), std::invalid_argument) << c.says;
  }
  for (const WheelAsk& fine : {ask(30, 6, 3, 6), ask(49, 6, 3, 3), ask(6, 6, 6, 6), ask(40, 5, 5, 5),
                               ask(49, 6, 3, 6), ask(49, 6, 4, 6), ask(49, 6, 1, 6)}) {
    EXPECT_EQ(wheelRefusal(fine), std::nullopt) << fine.numbers << " " << fine.t << "if" << fine.m;
  }
}

TEST(Wheels, TheSameSeedAndEffortGiveTheSameWheel) {
  WheelAsk a = ask(14, 6, 3, 6);
  a.effort = 20'000'000;
  for (std::uint64_t seed : {1U, 99U}) {
    a.seed = seed;
    const WheelResult first = makeWheel(a);
    const WheelResult second = makeWheel(a);
    EXPECT_EQ(first.tickets, second.tickets) << "seed " << seed;
    EXPECT_FALSE(first.cutShort);
    EXPECT_TRUE(isWheel(14, 6, 3, 6, first.tickets));
  }
}

TEST(Wheels, LargerWheelsAPlayerAsksForHold) {
  struct Case {
    int v, k, t, m;
  };
  for (const Case& c : std::vector<Case>{{20, 6, 3, 6}, {25, 5, 3, 5}, {24, 6, 2, 2}, {18, 6, 4, 5}}) {
    WheelAsk a = ask(c.v, c.k, c.t, c.m);
    a.effort = 20'000'000;
    const WheelResult wheel = makeWheel(a);
    EXPECT_GE(wheel.tickets.size(), wheel.lowerBound);
    EXPECT_TRUE(isWheel(c.v, c.k, c.t, c.m, wheel.tickets)) << c.v << " " << c.k << " " << c.t << "if" << c.m;
  }
}

TEST(Wheels, StoppedOrPastTheDeadlineTheBestWheelSoFarIsValid) {
  const WheelAsk a = ask(20, 6, 4, 6);
  std::atomic<bool> stop = true;
  WheelControl stopped;
  stopped.stop = &stop;
  WheelControl late;
  late.deadline = std::chrono::steady_clock::now();
  std::atomic<int> reports = 0;
  std::atomic<bool> stopLater = false;
  WheelControl stoppedAfterTwo;  // at the second smaller wheel
  stoppedAfterTwo.stop = &stopLater;
  stoppedAfterTwo.progress = [&](const WheelProgress& progress) {
    EXPECT_GT(progress.tickets, 0U);
    EXPECT_EQ(progress.lowerBound, wheelLowerBound(20, 6, 4, 6));
    if (++reports == 2) stopLater = true;
  };
  for (const WheelControl* control : {&stopped, &late, &stoppedAfterTwo}) {
    const WheelResult wheel = makeWheel(a, *control);
    EXPECT_TRUE(wheel.cutShort);
    EXPECT_FALSE(wheel.tickets.empty());
    EXPECT_TRUE(isWheel(20, 6, 4, 6, wheel.tickets));
  }
  EXPECT_EQ(reports, 2);
}

// Three lines of the Fano plane hold 9 of the 21 pairs of 7 numbers, the
// most three triples can; seven hold them all, and more are not needed.
TEST(Wheels, AFewTicketsHoldAsManyDrawsAsTheyCan) {
  // A small effort: short of a full wheel the search spends all it is given.
  const auto ask = [](int v, int k, int t, int m) {
    WheelAsk a = testing::ask(v, k, t, m);
    a.effort = 2'000'000;
    return a;
  };
  const WheelResult three = wheelOfTickets(ask(7, 3, 2, 2), 3);
  ASSERT_EQ(three.tickets.size(), 3U);
  EXPECT_EQ(wheelCover(7, 2, 2, three.tickets).missed, 21U - 9U);
  for (const std::size_t tickets : {std::size_t{7}, std::size_t{10}}) {
    const WheelResult all = wheelOfTickets(ask(7, 3, 2, 2), tickets);
    EXPECT_EQ(all.tickets.size(), 7U);
    EXPECT_TRUE(isWheel(7, 3, 2, 2, all.tickets));
  }
  const WheelResult some = wheelOfTickets(ask(14, 6, 4, 6), 3);
  EXPECT_EQ(some.tickets.size(), 3U);
  EXPECT_GT(wheelCover(14, 4, 6, some.tickets).missed, 0U);
  EXPECT_THROW(wheelOfTickets(ask(7, 3, 2, 2), 0), std::invalid_argument);
}

// Filled up from any start, the tickets become a wheel and keep the start.
TEST(WheelProof, FillingUpMakesAWheelOfTheTicketsGiven) {
  struct Shape {
    int v, k, t, m;
  };
  const std::vector<Shape> shapes = {{12, 6, 3, 6}, {14, 5, 4, 4}, {10, 3, 2, 5}, {9, 4, 1, 3},
                                     {11, 6, 6, 6}, {16, 6, 4, 6}, {8, 2, 2, 2}};
  for (const auto& [v, k, t, m] : shapes) {
    Tickets given = {{}};
    for (int n = 0; n < k; ++n) given.front().push_back(v - 1 - n);
    std::sort(given.front().begin(), given.front().end());
    const Tickets filled = filledWheel(v, k, t, m, given);
    EXPECT_TRUE(isWheel(v, k, t, m, filled)) << v << " " << k << " " << t << "if" << m;
    ASSERT_FALSE(filled.empty());
    EXPECT_EQ(filled.front(), given.front());
    EXPECT_EQ(filledWheel(v, k, t, m, filled), filled) << "a wheel needs nothing more";
  }
}

TEST(WheelProof, CountsTheDrawsMissedAsAPlainCheckDoesAndNamesTheFirst) {
  std::mt19937 random(5);
  struct Shape {
    int v, k, t, m;
  };
  std::vector<Shape> shapes;
  for (int trial = 0; trial < 40; ++trial) {
    shapes.push_back({8 + trial % 5, 4 + trial % 3, 2 + trial % 2, 2 + trial % 2 + trial % 3});
  }
  // One in common, all drawn, the whole ticket matched, and 64 numbers.
  shapes.insert(shapes.end(), {{9, 3, 1, 4}, {7, 4, 2, 7}, {9, 4, 4, 5}, {64, 5, 2, 2}, {64, 8, 2, 3}, {10, 1, 1, 1}});
  for (std::size_t trial = 0; trial < shapes.size(); ++trial) {
    const int v = shapes[trial].v, k = shapes[trial].k, t = shapes[trial].t, m = shapes[trial].m;
    Tickets tickets(2 + trial % 6 + (v == 64 ? 60 : 0));
    for (auto& ticket : tickets) {
      std::vector<int> numbers(static_cast<std::size_t>(v));
      for (int n = 0; n < v; ++n) numbers[static_cast<std::size_t>(n)] = n;
      std::shuffle(numbers.begin(), numbers.end(), random);
      ticket.assign(numbers.begin(), numbers.begin() + k);
      std::sort(ticket.begin(), ticket.end());
    }
    std::uint64_t draws = 0, missedByHand = 0;
    std::optional<std::vector<int>> firstByHand;
    eachDraw(v, m, [&](const std::vector<int>& draw) {
      ++draws;
      if (std::none_of(tickets.begin(), tickets.end(), [&](const auto& ticket) { return common(draw, ticket) >= t; })) {
        ++missedByHand;
        if (!firstByHand) firstByHand = draw;
      }
    });
    const WheelCover cover = wheelCover(v, t, m, tickets);
    EXPECT_EQ(cover.draws, draws) << "trial " << trial;
    EXPECT_EQ(cover.missed, missedByHand) << "trial " << trial;
    EXPECT_EQ(cover.firstMissed, firstByHand) << "trial " << trial;
    EXPECT_EQ(wheelHolds(v, t, m, tickets), static_cast<bool>(isWheel(v, k, t, m, tickets))) << "trial " << trial;
  }
  Tickets lessOne = steiner5612();
  const std::vector<int> removed = lessOne.back();
  lessOne.pop_back();
  const std::optional<std::vector<int>> missed = drawTheWheelMisses(12, 5, 5, lessOne);
  ASSERT_TRUE(missed.has_value());
  EXPECT_EQ(common(*missed, removed), 5);
}

}  // namespace
}  // namespace orvello::testing
