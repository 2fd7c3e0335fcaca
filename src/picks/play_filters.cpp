#include "picks/play_filters.h"

#include <algorithm>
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

// Goes through the numbers in order, each taken or passed; the cells of
// `chosen` are worked out from the old cells of `chosen` and `chosen - 1`,
// so going down from the most chosen needs one table only.
template <class Count>
std::vector<Count> filledTable(const PlayShape& shape, const PlayFilters& filters, const Table& table) {
  const std::set<int> include(filters.include.begin(), filters.include.end());
  const std::set<int> exclude(filters.exclude.begin(), filters.exclude.end());
  std::vector<Count> cells(table.at(table.picks, 0, 0), Count(0));
  cells[table.at(0, 0, 0)] = Count(1);
  const int longest = table.runs - 1;
  for (int v = shape.lowest; v <= shape.highest; ++v) {
    const bool mustTake = include.contains(v);
    const bool mayTake = !exclude.contains(v);
    const int sumStep = table.sumKept ? v : 0;
    const int oddStep = table.oddKept ? v % 2 : 0;
    for (int c = table.picks - 1; c >= 0; --c) {
      for (int s = 0; s < table.sums; ++s) {
        for (int o = 0; o < table.odds; ++o) {
          Count* cell = &cells[table.at(c, s, o)];
          const bool canTake = mayTake && c > 0 && s >= sumStep && o >= oddStep;
          const Count* before = canTake ? &cells[table.at(c - 1, s - sumStep, o - oddStep)] : nullptr;
          Count passed(0);
          if (!mustTake) {
            for (int r = 0; r < table.runs; ++r) passed += cell[r];
          }
          if (table.runKept) {
            for (int r = longest; r >= 1; --r) cell[r] = before ? before[r - 1] : Count(0);
            cell[0] = passed;
          } else {
            if (before) passed += before[0];
            cell[0] = passed;
          }
        }
      }
    }
  }
  return cells;
}

// The plays of every cell the filters keep.
template <class Count>
BigUnsigned countInTable(const PlayShape& shape, const PlayFilters& filters, const Table& table,
                         BigUnsigned (*toBig)(const Count&)) {
  const std::vector<Count> cells = filledTable<Count>(shape, filters, table);
  BigUnsigned kept;
  const int sumFrom = table.sumKept ? std::max(filters.sum->from, 0) : 0;
  const int oddFrom = table.oddKept ? std::max(filters.odd->from, 0) : 0;
  for (int s = sumFrom; s < table.sums; ++s) {
    for (int o = oddFrom; o < table.odds; ++o) {
      const Count* cell = &cells[table.at(shape.picked, s, o)];
      for (int r = 0; r < table.runs; ++r) kept += toBig(cell[r]);
    }
  }
  return kept;
}

using Wide = unsigned __int128;

BigUnsigned wideToBig(const Wide& value) {
  return BigUnsigned(static_cast<std::uint64_t>(value >> 64)) * (BigUnsigned(1) + BigUnsigned(UINT64_MAX)) +
         BigUnsigned(static_cast<std::uint64_t>(value));
}

BigUnsigned bigToBig(const BigUnsigned& value) { return value; }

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
  if (all < wideToBig(~Wide(0))) return countInTable<Wide>(shape, filters, table, wideToBig);
  return countInTable<BigUnsigned>(shape, filters, table, bigToBig);
}

namespace {

// The plays by one value the table keeps: the sum, or the odd count.
template <class Count>
std::vector<BigUnsigned> playsByValue(const PlayShape& shape, const PlayFilters& filters, bool bySum,
                                      BigUnsigned (*toBig)(const Count&)) {
  const Table table = tableFor(shape, filters);
  const std::vector<Count> cells = filledTable<Count>(shape, filters, table);
  std::vector<BigUnsigned> plays;
  const int from = bySum ? filters.sum->from : 0;
  const int to = bySum ? table.sums - 1 : table.odds - 1;
  for (int value = from; value <= to; ++value) {
    const Count* cell = &cells[bySum ? table.at(shape.picked, value, 0) : table.at(shape.picked, 0, value)];
    BigUnsigned count;
    for (int r = 0; r < table.runs; ++r) count += toBig(cell[r]);
    plays.push_back(count);
  }
  return plays;
}

std::vector<BigUnsigned> playsBy(const PlayShape& shape, bool bySum) {
  PlayFilters filters;
  if (bySum) {
    filters.sum = InclusiveRange{static_cast<int>(smallestSum(shape)), static_cast<int>(largestSum(shape))};
  } else {
    filters.odd = InclusiveRange{0, shape.picked};
  }
  if (const std::string problem = filterProblem(shape, filters); !problem.empty()) {
    throw std::invalid_argument(problem);
  }
  if (binomial(size(shape), shape.picked) < wideToBig(~Wide(0))) return playsByValue<Wide>(shape, filters, bySum, wideToBig);
  return playsByValue<BigUnsigned>(shape, filters, bySum, bigToBig);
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

}  // namespace orvello
