#pragma once

// The tests' own proof of a wheel, sharing no code with the program's
// search or prover: every draw of m of the numbers 0..v-1 must be among
// those the tickets hold, each ticket's made by plain recursion. The tests use it on every
// wheel they make, and bench/run's table of wheels on every wheel in it.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvello::testing {

// Calls f for every draw of m of the numbers 0..v-1.
inline void eachDraw(int v, int m, const std::function<void(const std::vector<int>&)>& f) {
  std::vector<int> draw;
  std::function<void(int)> extend = [&](int from) {
    if (static_cast<int>(draw.size()) == m) {
      f(draw);
      return;
    }
    for (int n = from; n < v; ++n) {
      draw.push_back(n);
      extend(n + 1);
      draw.pop_back();
    }
  };
  extend(0);
}

inline int common(const std::vector<int>& draw, const std::vector<int>& ticket) {
  return static_cast<int>(std::count_if(draw.begin(), draw.end(), [&](int n) {
    return std::find(ticket.begin(), ticket.end(), n) != ticket.end();
  }));
}

// The draws of m of 0..v-1 as bits, each at its place in lexicographic
// order, counted out by plain recursion.
class DrawMarks {
 public:
  DrawMarks(int v, int m) : v_(v), m_(m), ways_(static_cast<std::size_t>(v + 2) * (m + 1), 0) {
    // ways(n, r): the draws of r numbers from n numbers, by Pascal's rule.
    for (int n = 0; n <= v + 1; ++n) {
      for (int r = 0; r <= m; ++r) {
        ways(n, r) = r == 0 ? 1 : n == 0 ? 0 : ways(n - 1, r - 1) + ways(n - 1, r);
      }
    }
    marked_.assign(static_cast<std::size_t>(ways(v, m)), false);
  }
  // The draw's place: the draws before it are those with a smaller number
  // where it has its i-th.
  std::uint64_t place(const std::vector<int>& draw) const {
    std::uint64_t before = 0;
    int next = 0;
    for (int i = 0; i < m_; ++i) {
      for (int n = next; n < draw[static_cast<std::size_t>(i)]; ++n) before += ways(v_ - n - 1, m_ - i - 1);
      next = draw[static_cast<std::size_t>(i)] + 1;
    }
    return before;
  }
  void mark(const std::vector<int>& draw) { marked_[place(draw)] = true; }
  // The first draw not marked, or none.
  std::optional<std::vector<int>> firstUnmarked() const {
    const auto at = std::find(marked_.begin(), marked_.end(), false);
    if (at == marked_.end()) return std::nullopt;
    std::uint64_t rest = static_cast<std::uint64_t>(at - marked_.begin());
    std::vector<int> draw;
    for (int n = 0, i = 0; i < m_; ++n) {
      const std::uint64_t with = ways(v_ - n - 1, m_ - i - 1);
      if (rest < with) {
        draw.push_back(n);
        ++i;
      } else {
        rest -= with;
      }
    }
    return draw;
  }

 private:
  std::uint64_t& ways(int n, int r) { return ways_[static_cast<std::size_t>(n) * (m_ + 1) + r]; }
  std::uint64_t ways(int n, int r) const { return ways_[static_cast<std::size_t>(n) * (m_ + 1) + r]; }
  int v_, m_;
  std::vector<std::uint64_t> ways_;
  std::vector<bool> marked_;
};

// Why the tickets are no wheel of v numbers in tickets of k holding t of
// any m; nothing when they are one. Each ticket marks every draw holding t
// or more of its numbers (j of them with m - j of the numbers outside, in
// ascending order), and then every draw must be marked.
inline std::optional<std::string> whyNoWheel(int v, int k, int t, int m, const std::vector<std::vector<int>>& tickets) {
  for (const auto& ticket : tickets) {
    const std::set<int> numbers(ticket.begin(), ticket.end());
    if (static_cast<int>(numbers.size()) != k || *numbers.begin() < 0 || *numbers.rbegin() >= v) {
      std::string why = "a ticket is not ";
      why += std::to_string(k);
      why += " numbers of 0..";
      why += std::to_string(v - 1);
      return why;
    }
  }
  DrawMarks marks(v, m);
  for (const auto& ticket : tickets) {
    std::vector<int> outside;
    for (int n = 0; n < v; ++n) {
      if (std::find(ticket.begin(), ticket.end(), n) == ticket.end()) outside.push_back(n);
    }
    for (int j = t; j <= std::min(k, m); ++j) {
      eachDraw(k, j, [&](const std::vector<int>& in) {
        eachDraw(static_cast<int>(outside.size()), m - j, [&](const std::vector<int>& out) {
          std::vector<int> draw;
          for (int i : in) draw.push_back(ticket[static_cast<std::size_t>(i)]);
          for (int i : out) draw.push_back(outside[static_cast<std::size_t>(i)]);
          std::sort(draw.begin(), draw.end());
          marks.mark(draw);
        });
      });
    }
  }
  if (const auto missed = marks.firstUnmarked()) {
    std::string text = "the draw";
    for (int n : *missed) {
      text += ' ';
      text += std::to_string(n);
    }
    text += " is missed";
    return text;
  }
  return std::nullopt;
}

}  // namespace orvello::testing
