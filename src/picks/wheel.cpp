#include "picks/wheel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "picks/popcount_dispatch.h"
#include "picks/wheel_bounds.h"
#include "picks/wheel_proof.h"

namespace orvello {

namespace {

using Mask = std::uint64_t;
using Clock = std::chrono::steady_clock;

Mask bit(int point) { return Mask{1} << point; }

// splitmix64: the same numbers from a seed with every compiler and library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>((next() >> 32) * n >> 32); }
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }
  int pointOf(Mask set) {  // one of the set's points, each as likely
    for (std::size_t skip = below(static_cast<std::size_t>(std::popcount(set))); skip > 0; --skip) set &= set - 1;
    return std::countr_zero(set);
  }
  Mask subsetOf(Mask set, int size) {
    Mask chosen = 0;
    for (int i = 0; i < size; ++i) {
      const int point = pointOf(set & ~chosen);
      chosen |= bit(point);
    }
    return chosen;
  }

 private:
  std::uint64_t state_;
};

void collectSubsets(const int* points, int n, int size, Mask chosen, std::vector<Mask>& out) {
  if (size == 0) {
    out.push_back(chosen);
    return;
  }
  for (int i = size - 1; i < n; ++i) collectSubsets(points, i, size - 1, chosen | bit(points[i]), out);
}

// Every subset of `size` points of `set`.
void subsetsOf(Mask set, int size, std::vector<Mask>& out) {
  out.clear();
  int points[64];
  int n = 0;
  for (; set != 0; set &= set - 1) points[n++] = std::countr_zero(set);
  if (size <= n) collectSubsets(points, n, size, 0, out);
}

// The effort, the deadline, the stop flag, and the progress shown now and
// then (reading the clock changes nothing the search does).
class Budget {
 public:
  Budget(std::uint64_t effort, const WheelControl& control, std::uint64_t lowerBound)
      : effort_(effort), control_(control), lowerBound_(lowerBound) {}
  void spend(std::uint64_t work) { used_ += work; }
  bool over() {
    if (used_ >= effort_ || cut_) return true;
    if (control_.stop != nullptr && control_.stop->load(std::memory_order_relaxed)) cut_ = true;
    if (++sinceClock_ >= 1024 && (control_.deadline || control_.progress)) {
      sinceClock_ = 0;
      const Clock::time_point now = Clock::now();
      if (control_.deadline && now >= *control_.deadline) cut_ = true;
      if (now - lastReport_ >= std::chrono::milliseconds(500)) report(now);
    }
    return cut_;
  }
  bool cut() const { return cut_; }
  // The same, with the clock read at every call: where a wheel is cut
  // short, the effort spent up to the call remakes it.
  bool overNow() {
    if (used_ >= effort_ || cut_) return true;
    if (control_.stop != nullptr && control_.stop->load(std::memory_order_relaxed)) cut_ = true;
    if (control_.deadline && Clock::now() >= *control_.deadline) cut_ = true;
    return cut_;
  }
  std::uint64_t used() const { return used_; }
  // A smaller wheel found, to be shown at once.
  void found(std::size_t tickets) {
    best_ = tickets;
    report(Clock::now());
  }

 private:
  void report(Clock::time_point now) {
    lastReport_ = now;
    if (!control_.progress) return;
    WheelProgress progress{best_, lowerBound_, std::nullopt};
    if (control_.deadline) {
      progress.secondsLeft = std::max(0.0, std::chrono::duration<double>(*control_.deadline - now).count());
    }
    control_.progress(progress);
  }

  std::uint64_t effort_;
  std::uint64_t used_ = 0;
  const WheelControl& control_;
  std::uint64_t lowerBound_;
  std::size_t best_ = 0;
  bool cut_ = false;
  int sinceClock_ = 0;
  Clock::time_point lastReport_{};
};

// The tickets that hold the most of the draw's numbers.
ORVELLO_POPCOUNT_CLONES
void nearestTickets(Mask draw, const std::vector<Mask>& tickets, std::vector<std::size_t>& nearest) {
  nearest.clear();
  int most = -1;
  for (std::size_t i = 0; i < tickets.size(); ++i) {
    const int meet = std::popcount(draw & tickets[i]);
    if (meet > most) {
      most = meet;
      nearest.clear();
    }
    if (meet == most) nearest.push_back(i);
  }
}

// The tickets with, for every draw of m numbers (by its colex rank), how
// many tickets hold t of it, and the draws no ticket holds.
class Search {
 public:
  Search(const WheelAsk& ask, Budget& budget)
      : v_(ask.numbers), k_(ask.ticketSize), t_(ask.t), m_(ask.m), budget_(budget) {
    all_ = v_ == 64 ? ~Mask{0} : bit(v_) - 1;
    binomials_.assign(static_cast<std::size_t>(v_ + 1) * static_cast<std::size_t>(m_ + 1), 0);
    for (int n = 0; n <= v_; ++n) {
      for (int r = 0; r <= m_; ++r) binomials_[index(n, r)] = subsetCount(n, r);
    }
    const std::size_t draws = static_cast<std::size_t>(subsetCount(v_, m_));
    held_.assign(draws, 0);
    where_.resize(draws);
    for (int j = std::max(t_, m_ - (v_ - k_)); j <= std::min(k_, m_); ++j) {
      drawsPerTicket_ += subsetCount(k_, j) * subsetCount(v_ - k_, m_ - j);
    }
    restart({});
  }

  // These tickets alone.
  void restart(const std::vector<Mask>& tickets) {
    std::fill(held_.begin(), held_.end(), 0);
    missed_.resize(held_.size());
    for (std::size_t rank = 0; rank < held_.size(); ++rank) {
      missed_[rank] = where_[rank] = static_cast<std::uint32_t>(rank);
    }
    budget_.spend(held_.size());
    tickets_.clear();
    for (Mask ticket : tickets) add(ticket);
  }

  const std::vector<Mask>& tickets() const { return tickets_; }
  bool holds() const { return missed_.empty(); }

  void add(Mask ticket) {
    forEachDrawHeld(ticket, [&](std::uint32_t rank) {
      if (held_[rank]++ == 0) unmiss(rank);
    });
    tickets_.push_back(ticket);
  }

  void removeAt(std::size_t i) {
    forEachDrawHeld(tickets_[i], [&](std::uint32_t rank) {
      if (--held_[rank] == 0) miss(rank);
    });
    tickets_.erase(tickets_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  // Tickets added until every draw is held, each grown from a draw still
  // missed, or until there are `most` tickets; false where the budget ran
  // out first.
  bool complete(Random& random, std::size_t most = std::numeric_limits<std::size_t>::max()) {
    while (!holds() && tickets_.size() < most) {
      if (budget_.overNow()) return false;
      const Mask draw = unrank(missed_[random.below(missed_.size())]);
      add(m_ == t_ ? grownAround(draw, random) : bestOfSomeAround(draw, random));
    }
    return true;
  }

  // For a covering: the draw, then one number at a time, the one that
  // completes the most draws missed with t - 1 of the ticket so far.
  Mask grownAround(Mask ticket, Random& random) {
    for (int size = t_; size < k_; ++size) {
      subsetsOf(ticket, t_ - 1, inside_);
      int best = -1;
      std::uint64_t bestGain = 0, ties = 0;
      for (Mask rest = all_ & ~ticket; rest != 0; rest &= rest - 1) {
        const int point = std::countr_zero(rest);
        std::uint64_t gain = 0;
        for (Mask a : inside_) gain += held_[rank(a | bit(point))] == 0;
        // Among equals, each as likely (reservoir sampling).
        if (best < 0 || gain > bestGain) {
          best = point;
          bestGain = gain;
          ties = 1;
        } else if (gain == bestGain && random.below(++ties) == 0) {
          best = point;
        }
      }
      budget_.spend(inside_.size() * static_cast<std::size_t>(v_ - size));
      ticket |= bit(best);
    }
    return ticket;
  }

  // Otherwise the best of a few tickets holding t of the draw.
  Mask bestOfSomeAround(Mask draw, Random& random) {
    // Eight tries where a ticket holds few draws, fewer where each costs
    // more (a ticket of 6 holds 260 624 of the draws of 6 of 49 in 3).
    constexpr std::uint64_t kMostVisits = 500'000;
    const int tries = static_cast<int>(std::clamp<std::uint64_t>(kMostVisits / drawsPerTicket_, 1, 8));
    Mask best = 0;
    std::uint64_t bestGain = 0;
    for (int i = 0; i < tries; ++i) {
      const Mask core = random.subsetOf(draw, t_);
      const Mask ticket = core | random.subsetOf(all_ & ~core, k_ - t_);
      std::uint64_t gain = 0;
      forEachDrawHeld(ticket, [&](std::uint32_t rank) { gain += held_[rank] == 0; });
      if (gain > bestGain) {
        best = ticket;
        bestGain = gain;
      }
    }
    return best;
  }

  // Takes out the ticket that alone holds the fewest draws.
  void dropWeakest() {
    std::size_t weakest = 0;
    std::uint64_t fewest = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t i = 0; i < tickets_.size(); ++i) {
      std::uint64_t alone = 0;
      forEachDrawHeld(tickets_[i], [&](std::uint32_t rank) { alone += held_[rank] == 1; });
      if (alone < fewest) {
        fewest = alone;
        weakest = i;
      }
    }
    removeAt(weakest);
  }

  // Simulated annealing over the tickets, as Nurmela and Östergård do for
  // coverings: take a draw no ticket holds, one of the tickets nearest to
  // holding it, and swap one of the ticket's numbers outside the draw for
  // one of the draw's outside the ticket; the cost is the draws missed.
  // Until every draw is held (true), or the steps or the budget are spent.
  // With `best`, the tickets that missed the fewest draws on the way are
  // kept there.
  bool anneal(Random& random, std::uint64_t steps, std::vector<Mask>* best = nullptr) {
    std::size_t fewest = missed_.size();
    // Cooled from where one step in seven that loses a draw is taken to one
    // in 22 000, over 8000 steps, then again: warmer lets a large wheel
    // drift, colder sticks.
    constexpr double kStartTemperature = 0.5;
    constexpr double kCooling = 0.9998;
    constexpr double kColdest = 0.1;
    double temperature = kStartTemperature;
    std::vector<std::size_t> nearest;
    for (std::uint64_t step = 0; !holds(); ++step) {
      if (step == steps || budget_.over()) return false;
      const Mask draw = unrank(missed_[random.below(missed_.size())]);
      nearestTickets(draw, tickets_, nearest);
      budget_.spend(2 + tickets_.size() / 4 + static_cast<std::size_t>(v_) / 2);
      const std::size_t i = nearest[random.below(nearest.size())];
      const int out = random.pointOf(tickets_[i] & ~draw);
      const int in = random.pointOf(draw & ~tickets_[i]);
      const std::int64_t delta = weighSwap(i, out, in);
      if (delta <= 0 || random.unit() < std::exp(static_cast<double>(-delta) / temperature)) makeSwap(i, out, in);
      if (best != nullptr && missed_.size() < fewest) {
        fewest = missed_.size();
        *best = tickets_;
      }
      temperature *= kCooling;
      if (temperature < kColdest) temperature = kStartTemperature;
    }
    return true;
  }

 private:
  std::size_t index(int n, int r) const { return static_cast<std::size_t>(n * (m_ + 1) + r); }

  std::uint32_t rank(Mask draw) const {
    std::uint64_t rank = 0;
    for (int r = 1; draw != 0; draw &= draw - 1, ++r) rank += binomials_[index(std::countr_zero(draw), r)];
    return static_cast<std::uint32_t>(rank);
  }

  Mask unrank(std::uint64_t rank) const {
    Mask draw = 0;
    int n = v_;
    for (int r = m_; r >= 1; --r) {
      do --n;
      while (binomials_[index(n, r)] > rank);
      draw |= bit(n);
      rank -= binomials_[index(n, r)];
    }
    return draw;
  }

  void miss(std::uint32_t rank) {
    where_[rank] = static_cast<std::uint32_t>(missed_.size());
    missed_.push_back(rank);
  }
  void unmiss(std::uint32_t rank) {
    const std::uint32_t last = missed_.back();
    missed_[where_[rank]] = last;
    where_[last] = where_[rank];
    missed_.pop_back();
  }

  // f(rank) for every draw that holds t or more of the ticket's numbers.
  template <class F>
  void forEachDrawHeld(Mask ticket, F f) {
    for (int j = std::max(t_, m_ - (v_ - k_)); j <= std::min(k_, m_); ++j) {
      subsetsOf(ticket, j, inside_);
      subsetsOf(all_ & ~ticket, m_ - j, outside_);
      for (Mask a : inside_) {
        for (Mask b : outside_) f(rank(a | b));
      }
      budget_.spend(inside_.size() * outside_.size());
    }
  }

  // The change in draws missed if ticket i had `in` instead of `out`: the
  // draws holding `out` and exactly t of the ticket drop to t - 1, those
  // holding `in` but not `out` and t - 1 of it rise to t. Both kinds are
  // t - 1 other numbers of the ticket with m - t numbers from outside it.
  std::int64_t weighSwap(std::size_t i, int out, int in) {
    subsetsOf(tickets_[i] & ~bit(out), t_ - 1, inside_);
    subsetsOf(all_ & ~tickets_[i] & ~bit(in), m_ - t_, outside_);
    lost_.clear();
    gained_.clear();
    std::int64_t delta = 0;
    for (Mask a : inside_) {
      for (Mask b : outside_) {
        const std::uint32_t lost = rank(a | b | bit(out));
        const std::uint32_t gained = rank(a | b | bit(in));
        delta += (held_[lost] == 1) - (held_[gained] == 0);
        lost_.push_back(lost);
        gained_.push_back(gained);
      }
    }
    budget_.spend(lost_.size());
    return delta;
  }

  // The swap weighSwap weighed last.
  void makeSwap(std::size_t i, int out, int in) {
    for (std::uint32_t rank : lost_) {
      if (--held_[rank] == 0) miss(rank);
    }
    for (std::uint32_t rank : gained_) {
      if (held_[rank]++ == 0) unmiss(rank);
    }
    tickets_[i] ^= bit(out) | bit(in);
    budget_.spend(lost_.size());
  }

  int v_, k_, t_, m_;
  std::uint64_t drawsPerTicket_ = 0;  // the draws one ticket holds
  Budget& budget_;
  Mask all_ = 0;
  std::vector<std::uint64_t> binomials_;
  std::vector<Mask> tickets_;
  std::vector<std::uint32_t> held_;    // by draw
  std::vector<std::uint32_t> missed_;  // draws no ticket holds
  std::vector<std::uint32_t> where_;   // by draw: its place in missed_
  std::vector<Mask> inside_, outside_;
  std::vector<std::uint32_t> lost_, gained_;
};

Mask maskOf(const Ticket& ticket) {
  Mask mask = 0;
  for (int point : ticket) mask |= bit(point);
  return mask;
}

Ticket ticketOf(Mask mask) {
  Ticket ticket;
  for (; mask != 0; mask &= mask - 1) ticket.push_back(std::countr_zero(mask));
  return ticket;
}

std::vector<Ticket> ticketsOf(const std::vector<Mask>& masks) {
  std::vector<Ticket> tickets;
  for (Mask mask : masks) tickets.push_back(ticketOf(mask));
  std::sort(tickets.begin(), tickets.end());
  return tickets;
}

}  // namespace

namespace {

// What every wheel starts from: the request checked, its lower bound, and
// the known construction that fits it, if any.
struct WheelStart {
  WheelResult result;
  std::optional<Construction> built;
  // The construction as the wheel, where it holds no more than `most` tickets.
  bool builtWithin(std::size_t most) {
    if (!built || built->tickets.size() > most) return false;
    result.tickets = built->tickets;
    result.madeBy = built->name;
    return true;
  }
};

WheelStart wheelStart(const WheelAsk& ask) {
  if (const std::optional<std::string> refusal = wheelRefusal(ask)) throw std::invalid_argument(*refusal);
  WheelStart start;
  start.result.lowerBound = wheelLowerBound(ask.numbers, ask.ticketSize, ask.t, ask.m);
  start.built = knownConstruction(ask.numbers, ask.ticketSize, ask.t, ask.m);
  return start;
}

}  // namespace

WheelResult wheelOfTickets(const WheelAsk& ask, std::size_t tickets, const WheelControl& control) {
  WheelStart start = wheelStart(ask);
  if (tickets == 0) throw std::invalid_argument("a wheel needs at least 1 ticket");
  WheelResult& result = start.result;
  if (start.builtWithin(tickets)) return result;
  Budget budget(ask.effort, control, result.lowerBound);
  Search search(ask, budget);
  Random random(ask.seed);
  result.madeBy = "search";
  if (search.complete(random, tickets) && !search.holds()) {
    std::vector<Mask> best = search.tickets();
    search.anneal(random, std::numeric_limits<std::uint64_t>::max(), &best);
    result.tickets = ticketsOf(search.holds() ? search.tickets() : best);
  } else {
    result.tickets = ticketsOf(search.tickets());
  }
  result.cutShort = budget.cut();
  result.effortUsed = budget.used();
  return result;
}

std::optional<std::string> wheelRefusal(const WheelAsk& ask) {
  const int v = ask.numbers, k = ask.ticketSize, t = ask.t, m = ask.m;
  if (t < 1) return "the guarantee needs at least 1 number matched";
  if (t > m) return "a guarantee of " + std::to_string(t) + " if " + std::to_string(m) +
                    " cannot hold: no more than " + std::to_string(m) + " can be matched";
  if (t > k) return "a ticket of " + std::to_string(k) + " numbers cannot match " + std::to_string(t);
  if (k > v) return "a ticket of " + std::to_string(k) + " numbers needs at least " + std::to_string(k) +
                    " numbers to wheel, not " + std::to_string(v);
  if (m > v) return "a draw cannot put " + std::to_string(m) + " numbers among " + std::to_string(v);
  if (v > kMaxWheelNumbers) return "at most " + std::to_string(kMaxWheelNumbers) + " numbers can be wheeled";
  if (subsetCount(v, m) > kMaxWheelDraws) {
    return "too many draws of " + std::to_string(m) + " of " + std::to_string(v) + " numbers to prove (" +
           std::to_string(subsetCount(v, m)) + ", at most " + std::to_string(kMaxWheelDraws) + ")";
  }
  return wheelProofRefusal(v, t, m);
}

WheelResult makeWheel(const WheelAsk& ask, const WheelControl& control) {
  WheelStart start = wheelStart(ask);
  WheelResult& result = start.result;
  const std::optional<Construction>& built = start.built;
  if (start.builtWithin(result.lowerBound)) return result;

  Budget budget(ask.effort, control, result.lowerBound);
  Search search(ask, budget);
  Random random(ask.seed);
  // The greedy start, given up once it is no smaller than the construction.
  const std::size_t most = built ? built->tickets.size() : std::numeric_limits<std::size_t>::max();
  if (!search.complete(random, most)) {
    // Cut short before the first wheel was whole: the smaller of the
    // construction and the tickets so far filled up without a search.
    std::vector<Ticket> filled = filledWheel(ask.numbers, ask.ticketSize, ask.t, ask.m, ticketsOf(search.tickets()));
    std::sort(filled.begin(), filled.end());
    if (!start.builtWithin(filled.size())) {
      result.tickets = std::move(filled);
      result.madeBy = "search, filled up when the work ran out";
    }
    result.cutShort = budget.cut();
    result.effortUsed = budget.used();
    return result;
  }
  result.madeBy = "search";
  if (built && (!search.holds() || built->tickets.size() < search.tickets().size())) {
    std::vector<Mask> tickets;
    for (const Ticket& ticket : built->tickets) tickets.push_back(maskOf(ticket));
    search.restart(tickets);
    result.madeBy = built->name;
  }
  std::vector<Mask> best = search.tickets();
  const std::size_t started = best.size();
  budget.found(best.size());
  // A try at one ticket less starts from the best wheel without its
  // weakest ticket; when it gets stuck, the next without one at random.
  constexpr std::uint64_t kStepsPerTry = 100'000;
  bool stuck = false;
  while (best.size() > result.lowerBound && !budget.over()) {
    if (stuck) {
      search.restart(best);
      search.removeAt(random.below(best.size()));
    } else {
      search.dropWeakest();
    }
    stuck = !search.anneal(random, kStepsPerTry);
    if (!stuck) {
      best = search.tickets();
      budget.found(best.size());
    }
  }
  if (result.madeBy != "search" && best.size() < started) result.madeBy += ", bettered by search";
  result.tickets = ticketsOf(best);
  result.cutShort = budget.cut();
  result.effortUsed = budget.used();
  return result;
}

}  // namespace orvello
