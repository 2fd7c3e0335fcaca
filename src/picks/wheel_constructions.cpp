#include "picks/wheel_constructions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <set>
#include <string>

namespace orvello {

namespace {

// The extended ternary Golay code [12,6,6] has the generator [I | A] with
// this A (a Paley matrix of order 5, bordered). The supports of its 264
// words of weight 6 are the 132 blocks of S(5,6,12), each twice (w and -w).
constexpr std::array<std::array<int, 6>, 6> kTernaryA = {{
    {0, 1, 1, 1, 1, 1},
    {1, 0, 1, 2, 2, 1},
    {1, 1, 0, 1, 2, 2},
    {1, 2, 1, 0, 1, 2},
    {1, 2, 2, 1, 0, 1},
    {1, 1, 2, 2, 1, 0},
}};

// The binary Golay code [23,12,7] is cyclic with this generator polynomial
// (bit i is x^i); with a parity bit it is the extended code [24,12,8],
// whose 759 words of weight 8 are the blocks of S(5,8,24).
constexpr std::uint32_t kGolayPolynomial = 0b110001110101;  // x^11+x^10+x^6+x^5+x^4+x^2+1

Ticket ticketOf(std::uint32_t support) {
  Ticket ticket;
  for (int point = 0; point < 32; ++point) {
    if (support >> point & 1U) ticket.push_back(point);
  }
  return ticket;
}

// The blocks through every point of `through`, with those points taken
// out and the rest renumbered from 0.
std::vector<Ticket> derived(const std::vector<Ticket>& blocks, int points, std::uint32_t through) {
  std::vector<Ticket> result;
  for (const Ticket& block : blocks) {
    std::uint32_t support = 0;
    for (int point : block) support |= 1U << point;
    if ((support & through) != through) continue;
    Ticket kept;
    for (int point = 0, renumbered = 0; point < points; ++point) {
      if (through >> point & 1U) continue;
      if (support >> point & 1U) kept.push_back(renumbered);
      ++renumbered;
    }
    result.push_back(kept);
  }
  return result;
}

std::vector<Ticket> octads() {
  std::vector<Ticket> result;
  for (std::uint32_t message = 0; message < 1U << 12; ++message) {
    std::uint32_t word = 0;  // message(x) * g(x) over GF(2)
    for (int i = 0; i < 12; ++i) {
      if (message >> i & 1U) word ^= kGolayPolynomial << i;
    }
    if (std::popcount(word) % 2 != 0) word |= 1U << 23;
    if (std::popcount(word) == 8) result.push_back(ticketOf(word));
  }
  return result;
}

// Tickets over the first `covered` numbers in turn, the last one filled up
// from the start.
std::vector<Ticket> sharedOut(int v, int k, int tickets) {
  std::vector<Ticket> result;
  for (int i = 0; i < tickets; ++i) {
    std::set<int> ticket;
    for (int point = std::min(i * k, v - k); static_cast<int>(ticket.size()) < k; ++point) ticket.insert(point);
    result.emplace_back(ticket.begin(), ticket.end());
  }
  return result;
}

// GF(q) for the prime powers q the planes need (2, 3, 4, 5, 7, 8, 16, 25): elements
// 0..q-1 as the coefficients of a polynomial over GF(p), base p, reduced
// by an irreducible polynomial of degree e (its lower coefficients here).
class Field {
 public:
  explicit Field(int q) : q_(q) {
    struct Form {
      int q, p, e;
      std::array<int, 4> low;  // x^e = -(low[0] + low[1] x + ...)
    };
    constexpr std::array<Form, 8> kForms = {{
        {2, 2, 1, {0}}, {3, 3, 1, {0}}, {4, 2, 2, {1, 1}},         // x^2 + x + 1
        {5, 5, 1, {0}}, {7, 7, 1, {0}}, {8, 2, 3, {1, 1, 0}},      // x^3 + x + 1
        {16, 2, 4, {1, 1, 0, 0}},                                  // x^4 + x + 1
        {25, 5, 2, {3, 0}},                                        // x^2 + 3
    }};
    const Form* form = nullptr;
    for (const Form& f : kForms) {
      if (f.q == q) form = &f;
    }
    p_ = form->p;
    e_ = form->e;
    low_ = form->low;
    sum_.resize(static_cast<std::size_t>(q * q));
    product_.resize(static_cast<std::size_t>(q * q));
    for (int a = 0; a < q; ++a) {
      for (int b = 0; b < q; ++b) {
        sum_[index(a, b)] = fromDigits(addDigits(digits(a), digits(b)));
        product_[index(a, b)] = multiply(a, b);
      }
    }
  }
  int size() const { return q_; }
  int plus(int a, int b) const { return sum_[index(a, b)]; }
  int times(int a, int b) const { return product_[index(a, b)]; }
  int negative(int a) const {
    for (int b = 0; b < q_; ++b) {
      if (plus(a, b) == 0) return b;
    }
    return 0;
  }
  int inverse(int a) const {
    for (int b = 1; b < q_; ++b) {
      if (times(a, b) == 1) return b;
    }
    return 0;
  }

 private:
  using Digits = std::array<int, 8>;
  std::size_t index(int a, int b) const { return static_cast<std::size_t>(a * q_ + b); }
  Digits digits(int a) const {
    Digits d{};
    for (int i = 0; i < e_; ++i, a /= p_) d[static_cast<std::size_t>(i)] = a % p_;
    return d;
  }
  int fromDigits(const Digits& d) const {
    int a = 0;
    for (int i = e_ - 1; i >= 0; --i) a = a * p_ + d[static_cast<std::size_t>(i)];
    return a;
  }
  Digits addDigits(const Digits& a, const Digits& b) const {
    Digits d{};
    for (std::size_t i = 0; i < 8; ++i) d[i] = (a[i] + b[i]) % p_;
    return d;
  }
  int multiply(int a, int b) const {
    const Digits x = digits(a), y = digits(b);
    std::array<int, 16> full{};
    for (int i = 0; i < e_; ++i) {
      for (int j = 0; j < e_; ++j) full[static_cast<std::size_t>(i + j)] += x[static_cast<std::size_t>(i)] * y[static_cast<std::size_t>(j)];
    }
    // x^i for i >= e through x^e = -low.
    for (int i = 2 * e_ - 2; i >= e_; --i) {
      const int c = full[static_cast<std::size_t>(i)] % p_;
      full[static_cast<std::size_t>(i)] = 0;
      for (int j = 0; j < e_; ++j) {
        full[static_cast<std::size_t>(i - e_ + j)] += (p_ - low_[static_cast<std::size_t>(j)]) % p_ * c;
      }
    }
    Digits d{};
    for (int i = 0; i < e_; ++i) d[static_cast<std::size_t>(i)] = full[static_cast<std::size_t>(i)] % p_;
    return fromDigits(d);
  }

  int q_, p_ = 0, e_ = 0;
  std::array<int, 4> low_{};
  std::vector<int> sum_, product_;
};

// PG(2, q): the points and lines are the 1- and 2-dimensional subspaces
// of GF(q)^3; a line's points are those whose vectors its vector is
// orthogonal to. S(2, q+1, q^2+q+1).
std::vector<Ticket> projectivePlane(int q) {
  const Field field(q);
  std::vector<std::array<int, 3>> points;  // first nonzero coordinate 1
  for (int x = 0; x < q; ++x) {
    for (int y = 0; y < q; ++y) points.push_back({1, x, y});
  }
  for (int y = 0; y < q; ++y) points.push_back({0, 1, y});
  points.push_back({0, 0, 1});
  std::vector<Ticket> lines;
  for (const auto& line : points) {
    Ticket ticket;
    for (std::size_t i = 0; i < points.size(); ++i) {
      int dot = 0;
      for (std::size_t c = 0; c < 3; ++c) dot = field.plus(dot, field.times(line[c], points[i][c]));
      if (dot == 0) ticket.push_back(static_cast<int>(i));
    }
    lines.push_back(ticket);
  }
  return lines;
}

// AG(2, q): the points (x, y), lines y = s x + b and x = c. S(2, q, q^2),
// the residual of the projective plane at a line.
std::vector<Ticket> affinePlane(int q) {
  const Field field(q);
  std::vector<Ticket> lines;
  for (int slope = 0; slope < q; ++slope) {
    for (int b = 0; b < q; ++b) {
      Ticket ticket;
      for (int x = 0; x < q; ++x) ticket.push_back(x * q + field.plus(field.times(slope, x), b));
      std::sort(ticket.begin(), ticket.end());
      lines.push_back(ticket);
    }
  }
  for (int c = 0; c < q; ++c) {
    Ticket ticket;
    for (int y = 0; y < q; ++y) ticket.push_back(c * q + y);
    lines.push_back(ticket);
  }
  return lines;
}

// The inversive (Möbius) plane of order q: the points of the projective
// line over GF(q^2) (q^2 of them and infinity, numbered q^2), the circles
// the images of the line over GF(q) under z -> (a z + b) / (c z + d).
// S(3, q+1, q^2+1).
std::vector<Ticket> inversivePlane(int q) {
  const Field field(q * q);
  const int n = q * q, infinity = n;
  std::vector<int> base{infinity};
  for (int z = 0; z < n; ++z) {
    int power = 1;  // z^q == z: the subfield GF(q)
    for (int i = 0; i < q; ++i) power = field.times(power, z);
    if (power == z) base.push_back(z);
  }
  std::set<Ticket> circles;
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) {
      for (int c = 0; c < n; ++c) {
        for (int d = 0; d < n; ++d) {
          if (field.plus(field.times(a, d), field.negative(field.times(b, c))) == 0) continue;
          Ticket circle;
          for (int z : base) {
            int image = infinity;
            if (z == infinity) {
              if (c != 0) image = field.times(a, field.inverse(c));
            } else {
              const int below = field.plus(field.times(c, z), d);
              if (below != 0) image = field.times(field.plus(field.times(a, z), b), field.inverse(below));
            }
            circle.push_back(image);
          }
          std::sort(circle.begin(), circle.end());
          circles.insert(circle);
        }
      }
    }
  }
  return {circles.begin(), circles.end()};
}

std::string steinerName(int t, int k, int v) {
  return "S(" + std::to_string(t) + "," + std::to_string(k) + "," + std::to_string(v) + ")";
}

}  // namespace

const std::vector<Design>& knownDesigns() {
  static const std::vector<Design> designs = [] {
    std::vector<Design> base = {
        {5, 8, 24, "the octads of the binary Golay code", octads()},
        {5, 6, 12, "the hexads of the ternary Golay code", steiner5612()},
        {3, 6, 26, "the inversive plane of order 5", inversivePlane(5)},
        {3, 5, 17, "the inversive plane of order 4", inversivePlane(4)},
    };
    for (int q : {2, 3, 4, 5, 7}) {
      base.push_back({2, q + 1, q * q + q + 1, "the projective plane of order " + std::to_string(q), projectivePlane(q)});
    }
    for (int q : {3, 4, 5, 7, 8}) {
      base.push_back({2, q, q * q, "the affine plane of order " + std::to_string(q), affinePlane(q)});
    }
    std::vector<Design> all;
    for (Design design : base) {
      const std::string family = design.family;
      all.push_back(design);
      while (design.t > 2) {
        design = {design.t - 1, design.k - 1, design.v - 1, "derived from " + family,
                  derived(design.blocks, design.v, 1U << (design.v - 1))};
        all.push_back(design);
      }
    }
    return all;
  }();
  return designs;
}

namespace {

// The design's blocks on its first v points, each filled up to k numbers
// from the lowest: every t-set of those points is still in a ticket.
std::vector<Ticket> cutDown(const Design& design, int v, int k, int t) {
  std::set<Ticket> tickets;
  for (const Ticket& block : design.blocks) {
    std::set<int> ticket;
    for (int point : block) {
      if (point < v) ticket.insert(point);
    }
    if (static_cast<int>(ticket.size()) < t) continue;
    for (int point = 0; static_cast<int>(ticket.size()) < k; ++point) ticket.insert(point);
    tickets.emplace(ticket.begin(), ticket.end());
  }
  return {tickets.begin(), tickets.end()};
}

}  // namespace

std::vector<Ticket> steiner5612() {
  std::set<Ticket> hexads;
  std::array<int, 6> message{};
  for (int code = 0; code < 729; ++code) {
    for (int i = 0, rest = code; i < 6; ++i, rest /= 3) message[static_cast<std::size_t>(i)] = rest % 3;
    std::uint32_t support = 0;
    for (std::size_t column = 0; column < 12; ++column) {
      int symbol = 0;
      for (std::size_t row = 0; row < 6; ++row) {
        const int entry = column < 6 ? (row == column ? 1 : 0) : kTernaryA[row][column - 6];
        symbol += message[row] * entry;
      }
      if (symbol % 3 != 0) support |= 1U << column;
    }
    if (std::popcount(support) == 6) hexads.insert(ticketOf(support));
  }
  return {hexads.begin(), hexads.end()};
}

std::vector<Ticket> steiner4511() { return derived(steiner5612(), 12, 1U << 11); }

std::vector<Ticket> steiner3622() { return derived(octads(), 24, 3U << 22); }

std::optional<Construction> knownConstruction(int v, int k, int t, int m) {
  std::optional<Construction> best;
  const auto consider = [&](std::string name, std::vector<Ticket> tickets) {
    if (!best || tickets.size() < best->tickets.size()) best = Construction{std::move(name), std::move(tickets)};
  };
  // A Steiner system S(t,k,v) holds every t numbers, so t of every draw of
  // m >= t; none is smaller, as each t-set lies in exactly one ticket. One
  // on more numbers, with smaller blocks or holding more than t, still
  // holds every t of the numbers it is cut down to.
  for (const Design& design : knownDesigns()) {
    if (design.t < t || design.k > k || design.v < v) continue;
    const std::string name = "Steiner system " + steinerName(design.t, design.k, design.v);
    if (design.t == t && design.k == k && design.v == v) {
      consider(name + ", " + design.family, design.blocks);
    } else {
      consider("cut down from the " + name, cutDown(design, v, k, t));
    }
  }
  // The numbers in p groups, each with a wheel of t if ceil(m / p) of its
  // own: a draw of m puts that many into one of them. A group no larger
  // than a ticket is one ticket.
  for (int p = 2; p <= v && (m + p - 1) / p >= t; ++p) {
    const int drawnInOne = (m + p - 1) / p;
    std::set<Ticket> tickets;
    bool made = true;
    for (int g = 0, first = 0; g < p && made; ++g) {
      const int size = v / p + (g < v % p ? 1 : 0);
      std::vector<Ticket> group;
      if (size <= k) {
        group.push_back({});
        for (int i = 0; i < size; ++i) group.back().push_back(i);
      } else if (size < drawnInOne) {
        // No draw puts as many into it.
      } else if (const auto wheel = knownConstruction(size, k, t, drawnInOne)) {
        group = wheel->tickets;
      } else {
        made = false;
      }
      for (const Ticket& ticket : group) {
        std::set<int> numbers;
        for (int point : ticket) numbers.insert(first + point);
        for (int point = 0; static_cast<int>(numbers.size()) < k; ++point) numbers.insert(point);
        tickets.emplace(numbers.begin(), numbers.end());
      }
      first += size;
    }
    if (made) consider(std::to_string(p) + " groups of the numbers, each wheeled", {tickets.begin(), tickets.end()});
  }
  // p tickets sharing out min(v, p k) of the numbers: a draw puts at least
  // m - (v - p k) numbers into them, so t into one when that is more than
  // p (t - 1).
  for (int p = 1; p <= v; ++p) {
    const int outside = std::max(0, v - p * k);
    if (m - outside >= p * (t - 1) + 1) {
      consider("numbers shared out", sharedOut(v, k, p));
      break;
    }
    if (outside == 0) break;
  }
  return best;
}

}  // namespace orvello
