#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "picks/wheel_constructions.h"

namespace orvello {

// What the tickets make of every draw of m of the v numbers 0..v-1 (v <=
// 64): how many draws meet no ticket in t or more, and the first of them
// in lexicographic order.
struct WheelCover {
  std::uint64_t draws = 0;   // C(v, m)
  std::uint64_t missed = 0;  // of those
  std::optional<std::vector<int>> firstMissed;
};

// Every draw is counted, but not one by one: the tickets' (t-1)-subsets are
// indexed with the numbers that complete each to a t-subset of a ticket,
// and the draws are walked as a tree of their smallest numbers, a whole
// branch counted at once where its numbers so far already hold a t-subset
// of a ticket. The cost grows with C(v, m-1), not with draws times tickets.
// Refuses (std::invalid_argument) what wheelProofRefusal refuses.
WheelCover wheelCover(int v, int t, int m, const std::vector<Ticket>& tickets);

// The tickets with more added where draws are missed, so that every draw
// of m of the v numbers meets one in t or more: the draws walked as
// wheelCover walks them, each found missed given a ticket of k numbers
// through it. Fast (no search) but far from the smallest: for a wheel that
// must be ready by a deadline. Requires t <= k <= v.
std::vector<Ticket> filledWheel(int v, int k, int t, int m, std::vector<Ticket> tickets);

// Why wheelCover cannot count the draws of m of v for t, or none: the
// index of (t-1)-subsets would pass kMaxProofIndex.
inline constexpr std::uint64_t kMaxProofIndex = 16'000'000;
std::optional<std::string> wheelProofRefusal(int v, int t, int m);

// A draw of m of the v numbers that no ticket meets in t or more, or none.
inline std::optional<std::vector<int>> drawTheWheelMisses(int v, int t, int m, const std::vector<Ticket>& tickets) {
  return wheelCover(v, t, m, tickets).firstMissed;
}

// Whether every draw of m of the v numbers meets a ticket in t or more.
inline bool wheelHolds(int v, int t, int m, const std::vector<Ticket>& tickets) {
  return wheelCover(v, t, m, tickets).missed == 0;
}

}  // namespace orvello
