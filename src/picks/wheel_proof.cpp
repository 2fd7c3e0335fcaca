#include "picks/wheel_proof.h"

#include <bit>
#include <stdexcept>
#include <string>

#include "picks/popcount_dispatch.h"
#include "picks/wheel_bounds.h"

namespace orvello {

namespace {

using Mask = std::uint64_t;

Mask bit(int point) { return Mask{1} << point; }

// The numbers above `point`, below v.
Mask above(int point, int v) {
  const Mask below = v == 64 ? ~Mask{0} : bit(v) - 1;
  if (point < 0) return below;
  return point >= 63 ? 0 : below & ~((bit(point) << 1) - 1);
}

struct Walk {
  int v = 0, t = 0, m = 0;
  std::vector<std::uint64_t> binomials;  // C(n, r) at n * 65 + r
  // By the colex rank of a (t-1)-subset: the numbers that make it, with
  // one of them, a t-subset of some ticket.
  std::vector<Mask> completes;
  // subsets[d][j]: the ranks of the j-subsets (j < t) of the draw's first
  // d numbers; the j-subsets through its d-th number come last.
  std::vector<std::vector<std::vector<std::uint64_t>>> subsets;
  std::vector<int> draw;
  WheelCover cover;
  // Filling: each draw found missed gets a ticket of this many numbers.
  int fillSize = 0;
  std::vector<Ticket> added;

  std::uint64_t choose(int n, int r) const {
    return n < 0 || r < 0 ? 0 : binomials[static_cast<std::size_t>(n) * 65 + static_cast<std::size_t>(r)];
  }
  std::uint64_t rank(Mask set) const {
    std::uint64_t rank = 0;
    for (int r = 1; set != 0; set &= set - 1, ++r) rank += choose(std::countr_zero(set), r);
    return rank;
  }
  void missedDraw(int last) {
    if (cover.firstMissed) return;
    std::vector<int> missed = draw;
    missed.push_back(last);
    cover.firstMissed = missed;
  }
};

// Every (t-1)-subset of the ticket: the rest of the ticket completes it.
void indexTicket(Walk& walk, Mask ticket, Mask chosen, int size, Mask from) {
  if (size == walk.t - 1) {
    walk.completes[walk.rank(chosen)] |= ticket & ~chosen;
    return;
  }
  for (Mask rest = from; rest != 0; rest &= rest - 1) {
    const Mask next = rest & (~rest + 1);
    indexTicket(walk, ticket, chosen | next, size + 1, rest & ~next & ~(next - 1));
  }
}

// A ticket for each draw of the draw's numbers so far and one of
// `missed`: the draw, filled up with the numbers after it (or cut to its
// first numbers where tickets are smaller), indexed at once. The
// branches above know only the tickets before, so a draw they take for
// missed is looked at again here, against every ticket.
void fillMissed(Walk& walk, Mask& missed) {
  const int v = walk.v, t = walk.t, k = walk.fillSize;
  Mask prefix = 0;
  for (int point : walk.draw) prefix |= bit(point);
  const auto reachNow = [&] {
    Mask reach = 0;
    for (std::uint64_t r : walk.subsets[walk.draw.size()][static_cast<std::size_t>(t - 1)]) reach |= walk.completes[r];
    return reach;
  };
  Mask reach = reachNow();
  if (reach & prefix) {  // a ticket added since holds t of the numbers so far
    missed = 0;
    return;
  }
  missed &= ~reach;
  while (missed != 0) {
    const int x = std::countr_zero(missed);
    Mask ticket = 0;
    for (Mask rest = prefix | bit(x); rest != 0 && std::popcount(ticket) < k; rest &= rest - 1) {
      ticket |= rest & (~rest + 1);
    }
    for (int point = (x + 1) % v; std::popcount(ticket) < k; point = (point + 1) % v) ticket |= bit(point);
    indexTicket(walk, ticket, 0, 0, ticket);
    Ticket numbers;
    for (Mask rest = ticket; rest != 0; rest &= rest - 1) numbers.push_back(std::countr_zero(rest));
    walk.added.push_back(numbers);
    reach = reachNow();
    missed &= ~reach;
    if (reach & prefix) missed = 0;
  }
}

// The draws whose first `depth` numbers are walk.draw, where `reach` holds
// the numbers that would complete a t-subset of a ticket with them, and
// none is complete yet.
ORVELLO_POPCOUNT_CLONES
void extend(Walk& walk, int depth, Mask reach) {
  const int v = walk.v, m = walk.m, t = walk.t;
  const int last = depth == 0 ? -1 : walk.draw.back();
  if (depth == m - 1) {
    // One number to go: those in reach complete the draw met.
    const Mask left = above(last, v);
    Mask missed = left & ~reach;
    if (walk.fillSize > 0) fillMissed(walk, missed);
    walk.cover.missed += static_cast<std::uint64_t>(std::popcount(missed));
    if (missed != 0) walk.missedDraw(std::countr_zero(missed));
    return;
  }
  auto& here = walk.subsets[static_cast<std::size_t>(depth)];
  auto& next = walk.subsets[static_cast<std::size_t>(depth + 1)];
  for (int x = last + 1; x <= v - (m - depth); ++x) {
    if (reach & bit(x)) continue;  // met whatever follows
    Mask grown = reach;
    for (int j = 0; j < t; ++j) {
      next[static_cast<std::size_t>(j)] = here[static_cast<std::size_t>(j)];
      if (j == 0) continue;
      const std::uint64_t step = walk.choose(x, j);
      for (std::uint64_t r : here[static_cast<std::size_t>(j - 1)]) {
        next[static_cast<std::size_t>(j)].push_back(r + step);
        if (j == t - 1) grown |= walk.completes[r + step];
      }
    }
    walk.draw.push_back(x);
    extend(walk, depth + 1, grown);
    walk.draw.pop_back();
  }
}

}  // namespace

std::optional<std::string> wheelProofRefusal(int v, int t, int m) {
  if (v < 0 || v > 64 || t < 1 || t > m || m > v) return "no wheel of " + std::to_string(v) + " numbers holds " +
                                                        std::to_string(t) + " if " + std::to_string(m);
  if (subsetCount(v, t - 1) > kMaxProofIndex) {
    return "too many sets of " + std::to_string(t - 1) + " of " + std::to_string(v) + " numbers to prove a " +
           std::to_string(t) + " if " + std::to_string(m) + " wheel";
  }
  return std::nullopt;
}

namespace {

Walk walkOver(int v, int t, int m, const std::vector<Ticket>& tickets) {
  if (const auto refusal = wheelProofRefusal(v, t, m)) throw std::invalid_argument(*refusal);
  Walk walk;
  walk.v = v;
  walk.t = t;
  walk.m = m;
  walk.binomials.resize(65 * 65);
  for (int n = 0; n <= 64; ++n) {
    for (int r = 0; r <= 64; ++r) walk.binomials[static_cast<std::size_t>(n) * 65 + static_cast<std::size_t>(r)] = subsetCount(n, r);
  }
  walk.completes.assign(subsetCount(v, t - 1), 0);
  for (const Ticket& ticket : tickets) {
    Mask mask = 0;
    for (int point : ticket) {
      if (point < 0 || point >= v) throw std::invalid_argument("a ticket holds a number outside the wheel");
      mask |= bit(point);
    }
    indexTicket(walk, mask, 0, 0, mask);
  }
  walk.subsets.assign(static_cast<std::size_t>(m) + 1, std::vector<std::vector<std::uint64_t>>(static_cast<std::size_t>(t)));
  walk.subsets[0][0] = {0};
  for (int d = 0; d <= m; ++d) {
    for (int j = 0; j < t; ++j) walk.subsets[static_cast<std::size_t>(d)][static_cast<std::size_t>(j)].reserve(subsetCount(d, j));
  }
  walk.cover.draws = subsetCount(v, m);
  return walk;
}

}  // namespace

WheelCover wheelCover(int v, int t, int m, const std::vector<Ticket>& tickets) {
  Walk walk = walkOver(v, t, m, tickets);
  if (m > 0) extend(walk, 0, t == 1 ? walk.completes[0] : 0);
  return walk.cover;
}

std::vector<Ticket> filledWheel(int v, int k, int t, int m, std::vector<Ticket> tickets) {
  Walk walk = walkOver(v, t, m, tickets);
  walk.fillSize = k;
  if (m > 0) extend(walk, 0, t == 1 ? walk.completes[0] : 0);
  tickets.insert(tickets.end(), walk.added.begin(), walk.added.end());
  return tickets;
}

}  // namespace orvello
