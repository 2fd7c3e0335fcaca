#include "picks/play_filters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <functional>
#include <set>
#include <stdexcept>

namespace orvello {

namespace {

// Far beyond any lottery; keeps the counting table small.
constexpr int kHighestNumber = 10'000;
constexpr double kMostTableCells = 8'000'000;

std::string rangeText(const PlayShape& shape) {
  return std::to_string(shape.lowest) + " to " + std::to_string(shape.highest);
}

// "play of 6 numbers from 1 to 49"
std::string playText(const PlayShape& shape) {
  return "play of " + std::to_string(shape.picked) + " numbers from " + rangeText(shape);
}

std::string rangeText(const InclusiveRange& range) {
  return range.from == range.to ? std::to_string(range.from)
                                : std::to_string(range.from) + " to " + std::to_string(range.to);
}

int size(const PlayShape& shape) { return shape.highest - shape.lowest + 1; }

// The sums of the `picked` smallest and largest numbers.
long smallestSum(const PlayShape& shape) {
  const long k = shape.picked;
  return k * shape.lowest + k * (k - 1) / 2;
}
long largestSum(const PlayShape& shape) {
  const long k = shape.picked;
  return k * shape.highest - k * (k - 1) / 2;
}

int oddNumbersIn(const PlayShape& shape) {
  // Odd numbers of 0..n are (n + 1) / 2.
  return (shape.highest + 1) / 2 - shape.lowest / 2;
}

// The layout of the counting table: a cell for each number of chosen
// numbers, sum, odd count and length of the run that ends at the number
// just passed; a filter that is absent needs no dimension.
struct Table {
  int picks = 1;
  int sums = 1;
  int odds = 1;
  int runs = 1;
  bool sumKept = false;
  bool oddKept = false;
  bool runKept = false;

  double cells() const { return static_cast<double>(picks) * sums * odds * runs; }
  std::size_t at(int c, int s, int o) const {
    return ((static_cast<std::size_t>(c) * sums + s) * odds + o) * runs;
  }
};

Table tableFor(const PlayShape& shape, const PlayFilters& filters) {
  Table table;
  table.picks = shape.picked + 1;
  if (filters.sum) {
    table.sumKept = true;
    table.sums = static_cast<int>(std::min<long>(filters.sum->to, largestSum(shape))) + 1;
  }
  if (filters.odd) {
    table.oddKept = true;
    table.odds = std::min(filters.odd->to, shape.picked) + 1;
  }
  // A run can be no longer than the play.
  if (filters.consecutiveAtMost && *filters.consecutiveAtMost < shape.picked) {
    table.runKept = true;
    table.runs = *filters.consecutiveAtMost + 1;
  }
  return table;
}

// The numbers a play may and must take.
struct Numbers {
  std::set<int> include;
  std::set<int> exclude;
};

// Layer v of the table counts, for each cell (numbers chosen, their sum,
// their odd count, the run ending just before v), the ways the numbers
// v..highest complete the play so that it passes. Layer highest + 1 holds
// 1 in each cell that passes; each layer below is worked out from the one
// above. Counting and drawing go through this one step.
template <class Count>
void finalLayer(const PlayShape& shape, const PlayFilters& filters, const Table& table, std::vector<Count>& layer) {
  layer.assign(table.at(table.picks, 0, 0), Count(0));
  const int sumFrom = table.sumKept ? std::max(filters.sum->from, 0) : 0;
  const int oddFrom = table.oddKept ? std::max(filters.odd->from, 0) : 0;
  for (int s = sumFrom; s < table.sums; ++s) {
    for (int o = oddFrom; o < table.odds; ++o) {
      Count* cell = &layer[table.at(shape.picked, s, o)];
      for (int r = 0; r < table.runs; ++r) cell[r] = Count(1);
    }
  }
}

template <class Count>
void layerBelow(const Table& table, const Numbers& numbers, int v, const std::vector<Count>& above,
                std::vector<Count>& layer) {
  layer.assign(above.size(), Count(0));
  const bool mustTake = numbers.include.contains(v);
  const bool mayTake = !numbers.exclude.contains(v);
  const int sumStep = table.sumKept ? v : 0;
  const int oddStep = table.oddKept ? v % 2 : 0;
  const int longest = table.runs - 1;
  for (int c = 0; c < table.picks; ++c) {
    for (int s = 0; s < table.sums; ++s) {
      for (int o = 0; o < table.odds; ++o) {
        Count* cell = &layer[table.at(c, s, o)];
        const Count* passed = mustTake ? nullptr : &above[table.at(c, s, o)];
        const bool canTake = mayTake && c + 1 < table.picks && s + sumStep < table.sums && o + oddStep < table.odds;
        const Count* taken = canTake ? &above[table.at(c + 1, s + sumStep, o + oddStep)] : nullptr;
        for (int r = 0; r < table.runs; ++r) {
          if (passed) cell[r] = passed[0];
          if (taken) {
            if (!table.runKept) {
              cell[r] += taken[0];
            } else if (r < longest) {
              cell[r] += taken[r + 1];
            }
          }
        }
      }
    }
  }
}

template <class Count>
Count countInTable(const PlayShape& shape, const PlayFilters& filters, const Table& table) {
  const Numbers numbers{{filters.include.begin(), filters.include.end()},
                        {filters.exclude.begin(), filters.exclude.end()}};
  std::vector<Count> above, layer;
  finalLayer(shape, filters, table, above);
  for (int v = shape.highest; v >= shape.lowest; --v) {
    layerBelow(table, numbers, v, above, layer);
    std::swap(above, layer);
  }
  return above[table.at(0, 0, 0)];
}

using Wide = unsigned __int128;

BigUnsigned wideToBig(const Wide& value) {
  return BigUnsigned(static_cast<std::uint64_t>(value >> 64)) * (BigUnsigned(1) + BigUnsigned(UINT64_MAX)) +
         BigUnsigned(static_cast<std::uint64_t>(value));
}

// The play at `index` among those the table counts, for every index at
// once: each play goes up through the numbers, passing a number while its
// index falls among the plays that pass it and taking it otherwise. The
// layers are kept only at every `step`th number and worked out again a
// block at a time, so memory grows with the root of the numbers.
std::vector<std::vector<int>> unrank(const PlayShape& shape, const PlayFilters& filters, const Table& table,
                                     std::vector<std::uint64_t> indices) {
  using Count = std::uint64_t;
  const Numbers numbers{{filters.include.begin(), filters.include.end()},
                        {filters.exclude.begin(), filters.exclude.end()}};
  const int n = size(shape);
  const int step = static_cast<int>(std::ceil(std::sqrt(n + 1.0)));
  // Layer j is the layer of the number lowest + j; layer n the last.
  std::vector<std::vector<Count>> kept((n + step - 1) / step + 1);
  std::vector<Count> layer, below;
  finalLayer(shape, filters, table, layer);
  kept.back() = layer;
  for (int j = n - 1; j >= 0; --j) {
    layerBelow(table, numbers, shape.lowest + j, layer, below);
    std::swap(layer, below);
    if (j % step == 0) kept[static_cast<std::size_t>(j / step)] = layer;
  }
  struct Walk {
    int chosen = 0, sum = 0, odd = 0, run = 0;
  };
  std::vector<Walk> walks(indices.size());
  std::vector<std::vector<int>> plays(indices.size());
  std::vector<std::vector<Count>> block;
  for (int from = 0; from < n; from += step) {
    const int top = std::min(from + step, n);
    // block[k] is layer from + 1 + k, worked out down from layer top.
    block.assign(static_cast<std::size_t>(top - from), {});
    block.back() = top == n ? kept.back() : kept[static_cast<std::size_t>(top / step)];
    for (int j = top - 1; j > from; --j) {
      layerBelow(table, numbers, shape.lowest + j, block[static_cast<std::size_t>(j - from)],
                 block[static_cast<std::size_t>(j - from - 1)]);
    }
    for (int j = from; j < top; ++j) {
      const int v = shape.lowest + j;
      const std::vector<Count>& above = block[static_cast<std::size_t>(j - from)];
      const bool mustTake = numbers.include.contains(v);
      for (std::size_t p = 0; p < walks.size(); ++p) {
        Walk& w = walks[p];
        const Count passing = mustTake ? 0 : above[table.at(w.chosen, w.sum, w.odd)];
        if (indices[p] < passing) {
          w.run = 0;
          continue;
        }
        indices[p] -= passing;
        w.chosen += 1;
        if (table.sumKept) w.sum += v;
        if (table.oddKept) w.odd += v % 2;
        if (table.runKept) w.run += 1;
        plays[p].push_back(v);
      }
    }
  }
  return plays;
}

}  // namespace

bool passesFilters(const PlayFilters& filters, const std::vector<int>& play) {
  std::vector<int> sorted = play;
  std::sort(sorted.begin(), sorted.end());
  if (filters.sum) {
    long sum = 0;
    for (int number : sorted) sum += number;
    if (sum < filters.sum->from || sum > filters.sum->to) return false;
  }
  if (filters.odd) {
    const auto odd = std::count_if(sorted.begin(), sorted.end(), [](int n) { return n % 2 != 0; });
    if (odd < filters.odd->from || odd > filters.odd->to) return false;
  }
  if (filters.consecutiveAtMost) {
    int run = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      run = i > 0 && sorted[i] == sorted[i - 1] + 1 ? run + 1 : 1;
      if (run > *filters.consecutiveAtMost) return false;
    }
  }
  for (int number : filters.include) {
    if (!std::binary_search(sorted.begin(), sorted.end(), number)) return false;
  }
  for (int number : filters.exclude) {
    if (std::binary_search(sorted.begin(), sorted.end(), number)) return false;
  }
  return true;
}

std::string filterProblem(const PlayShape& shape, const PlayFilters& filters) {
  if (shape.lowest < 0 || shape.highest > kHighestNumber || shape.highest < shape.lowest ||
      shape.picked < 1 || shape.picked > size(shape)) {
    return "a " + playText(shape) + " cannot be made";
  }
  const int numbers = size(shape);
  if (filters.sum && filters.sum->from > filters.sum->to) {
    return "the sums " + std::to_string(filters.sum->from) + " to " + std::to_string(filters.sum->to) +
           " are the wrong way round";
  }
  if (filters.odd && filters.odd->from > filters.odd->to) {
    return "the odd counts " + std::to_string(filters.odd->from) + " to " +
           std::to_string(filters.odd->to) + " are the wrong way round";
  }
  if (filters.consecutiveAtMost && *filters.consecutiveAtMost < 1) {
    return "every number is a run of at least 1 consecutive number";
  }
  for (const auto* numbers : {&filters.include, &filters.exclude}) {
    for (int number : *numbers) {
      if (number < shape.lowest || number > shape.highest) {
        return std::to_string(number) + " is not a number of the game (" + rangeText(shape) + ")";
      }
    }
  }
  const std::set<int> include(filters.include.begin(), filters.include.end());
  const std::set<int> exclude(filters.exclude.begin(), filters.exclude.end());
  for (int number : include) {
    if (exclude.contains(number)) return std::to_string(number) + " is both included and excluded";
  }
  if (static_cast<int>(include.size()) > shape.picked) {
    return std::to_string(include.size()) + " numbers are included, more than a " + playText(shape) +
           " holds";
  }
  const int left = numbers - static_cast<int>(exclude.size());
  if (left < shape.picked) {
    return "with " + std::to_string(exclude.size()) + " numbers excluded, " + std::to_string(left) +
           " are left, fewer than a " + playText(shape) + " needs";
  }
  if (filters.sum && (filters.sum->to < smallestSum(shape) || filters.sum->from > largestSum(shape))) {
    return "no " + playText(shape) + " sums to " + rangeText(*filters.sum) + " (the sums run from " +
           std::to_string(smallestSum(shape)) + " to " + std::to_string(largestSum(shape)) + ")";
  }
  if (filters.odd) {
    const int fewest = std::max(0, shape.picked - (size(shape) - oddNumbersIn(shape)));
    const int most = std::min(shape.picked, oddNumbersIn(shape));
    if (filters.odd->to < fewest || filters.odd->from > most) {
      return "no " + playText(shape) + " has " + rangeText(*filters.odd) +
             " odd numbers (it has " + std::to_string(fewest) + " to " + std::to_string(most) + ")";
    }
  }
  if (tableFor(shape, filters).cells() > kMostTableCells) {
    return "the plays these filters keep are too many to count for a " + playText(shape);
  }
  return "";
}

BigUnsigned countPassingPlays(const PlayShape& shape, const PlayFilters& filters) {
  if (const std::string problem = filterProblem(shape, filters); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
  const Table table = tableFor(shape, filters);
  // 128 bits hold every count of any real game; beyond, big counts.
  const BigUnsigned all = binomial(size(shape), shape.picked);
  if (all < wideToBig(~Wide(0))) return wideToBig(countInTable<Wide>(shape, filters, table));
  return countInTable<BigUnsigned>(shape, filters, table);
}

namespace {

// The plays of each sum, or each odd count, in turn: each the one filter
// of a count, so that one counting rule serves both.
std::vector<BigUnsigned> playsBy(const PlayShape& shape, bool bySum) {
  PlayFilters whole;
  if (bySum) {
    whole.sum = InclusiveRange{static_cast<int>(smallestSum(shape)), static_cast<int>(largestSum(shape))};
  } else {
    whole.odd = InclusiveRange{0, shape.picked};
  }
  if (const std::string problem = filterProblem(shape, whole); !problem.empty()) throw std::invalid_argument(problem);
  const InclusiveRange range = bySum ? *whole.sum : *whole.odd;
  std::vector<BigUnsigned> plays;
  for (int value = range.from; value <= range.to; ++value) {
    PlayFilters one;
    (bySum ? one.sum : one.odd) = InclusiveRange{value, value};
    plays.push_back(countPassingPlays(shape, one));
  }
  return plays;
}

}  // namespace

std::vector<BigUnsigned> playsBySum(const PlayShape& shape) { return playsBy(shape, true); }
std::vector<BigUnsigned> playsByOddCount(const PlayShape& shape) { return playsBy(shape, false); }

FilterVerdict filterVerdict(const PlayShape& shape, const PlayFilters& filters,
                            std::uint64_t playsWanted) {
  FilterVerdict verdict;
  verdict.problem = filterProblem(shape, filters);
  if (!verdict.problem.empty()) return verdict;
  verdict.all = binomial(size(shape), shape.picked);
  verdict.kept = countPassingPlays(shape, filters);
  if (verdict.kept.isZero()) {
    verdict.problem = "no " + playText(shape) + " passes these filters";
  } else if (verdict.kept < BigUnsigned(playsWanted)) {
    verdict.problem = "these filters keep " + verdict.kept.toString() +
                      (verdict.kept == BigUnsigned(1) ? " play" : " plays") + ", fewer than the " +
                      std::to_string(playsWanted) + " asked for";
  }
  return verdict;
}

std::vector<std::vector<int>> drawPassingPlays(const PlayShape& shape, const PlayFilters& filters,
                                               std::uint64_t plays, const std::function<std::uint64_t(std::uint64_t)>& below) {
  if (const std::string problem = filterProblem(shape, filters); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
  if (!(binomial(size(shape), shape.picked) <= BigUnsigned(std::numeric_limits<std::uint64_t>::max()))) {
    throw std::invalid_argument("the plays of a " + playText(shape) + " are too many to draw from");
  }
  const Table table = tableFor(shape, filters);
  const std::uint64_t kept = countInTable<std::uint64_t>(shape, filters, table);
  if (kept < plays) {
    throw std::invalid_argument("these filters keep " + std::to_string(kept) + " plays, fewer than the " +
                                std::to_string(plays) + " asked for");
  }
  // Distinct indices in the order drawn: each one uniform among those not
  // yet drawn, found by stepping over the drawn ones below it.
  std::vector<std::uint64_t> drawn, ascending;
  for (std::uint64_t t = 0; t < plays; ++t) {
    std::uint64_t index = below(kept - t);
    for (std::uint64_t earlier : ascending) {
      if (earlier > index) break;
      ++index;
    }
    ascending.insert(std::upper_bound(ascending.begin(), ascending.end(), index), index);
    drawn.push_back(index);
  }
  return unrank(shape, filters, table, std::move(drawn));
}

}  // namespace orvello
