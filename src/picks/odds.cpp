#include "picks/odds.h"

#include <stdexcept>

namespace orvello {

namespace {

// Far beyond any lottery; keeps the binomials quick.
constexpr long kMostNumbersInAPool = 10'000;

long poolSize(const TicketPool& pool) {
  return static_cast<long>(pool.highest) - static_cast<long>(pool.lowest) + 1;
}

void checkPool(const TicketPool& pool) {
  const long size = poolSize(pool);
  const std::string range = std::to_string(pool.lowest) + " to " + std::to_string(pool.highest);
  if (size < 1 || size > kMostNumbersInAPool) {
    throw std::invalid_argument("a pool of " + range + " must hold 1 to " +
                                std::to_string(kMostNumbersInAPool) + " numbers");
  }
  if (pool.drawn < 1 || pool.drawn > size) {
    throw std::invalid_argument("cannot draw " + std::to_string(pool.drawn) + " numbers of " + range);
  }
  if (pool.picked < 1 || pool.picked > size) {
    throw std::invalid_argument("a ticket cannot pick " + std::to_string(pool.picked) +
                                " numbers of " + range);
  }
}

std::string lineLabel(const std::vector<TicketPool>& pools, const std::vector<int>& matched) {
  if (pools.size() == 1) {
    const std::string k = std::to_string(matched[0]);
    return pools[0].picked == pools[0].drawn ? k : k + " of " + std::to_string(pools[0].picked);
  }
  std::string label;
  for (std::size_t p = 0; p < matched.size(); ++p) {
    if (p != 0) label += '+';
    label += std::to_string(matched[p]);
  }
  return label;
}

}  // namespace

GameOdds gameOdds(const std::vector<TicketPool>& pools) {
  if (pools.empty()) throw std::invalid_argument("a game has at least one pool");
  for (const TicketPool& pool : pools) checkPool(pool);

  // ways[p][k]: the draws of pool p that match exactly k of the ticket's numbers.
  std::vector<std::vector<BigUnsigned>> ways(pools.size());
  GameOdds odds{.total = BigUnsigned(1), .lines = {}};
  for (std::size_t p = 0; p < pools.size(); ++p) {
    const TicketPool& pool = pools[p];
    const int size = static_cast<int>(poolSize(pool));
    for (int k = 0; k <= pool.picked; ++k) {
      ways[p].push_back(binomial(pool.picked, k) * binomial(size - pool.picked, pool.drawn - k));
    }
    odds.total *= binomial(size, pool.drawn);
  }

  // Every combination of per-pool matches, the first pool's most significant.
  std::vector<int> matched;
  for (const TicketPool& pool : pools) matched.push_back(pool.picked);
  while (true) {
    BigUnsigned lineWays(1);
    for (std::size_t p = 0; p < pools.size(); ++p) lineWays *= ways[p][matched[p]];
    if (!lineWays.isZero()) {
      odds.lines.push_back({.matched = matched, .label = lineLabel(pools, matched), .ways = lineWays});
    }
    std::size_t p = pools.size();
    while (p > 0 && matched[p - 1] == 0) {
      matched[p - 1] = pools[p - 1].picked;
      --p;
    }
    if (p == 0) break;
    matched[p - 1] -= 1;
  }
  return odds;
}

std::string oneInText(const BigUnsigned& total, const BigUnsigned& ways) {
  if (ways.isZero()) throw std::domain_error("no way to win a line has no odds");
  const auto [whole, rest] = BigUnsigned::divMod(total, ways);
  return "1 in " + (rest.isZero() ? groupedDigits(whole.toString()) : decimalRatio(total, ways, 2));
}

}  // namespace orvello
