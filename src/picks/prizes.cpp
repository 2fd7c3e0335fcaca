#include "picks/prizes.h"

#include <algorithm>
#include <stdexcept>

#include "picks/odds.h"

namespace orvello {

namespace {

const PrizeTable* tableOf(const GameModel& game) { return game.prizes ? &*game.prizes : nullptr; }

}  // namespace

const PrizeTableLine* prizeOf(const GameModel& game, const std::vector<int>& matched, bool bonus, int spots) {
  const PrizeTable* table = tableOf(game);
  if (!table) return nullptr;
  const bool withBonus = game.bonusDrawn > 0 && bonus && table->bonusCounts(matched.front());
  for (const PrizeTableLine& line : table->lines) {
    if (line.matched == matched && line.withBonus == withBonus && line.spots == (game.style == GameStyle::Keno ? spots : 0)) {
      return &line;
    }
  }
  return nullptr;
}

std::vector<const PrizeTableLine*> digitPrizes(const GameModel& game, const DigitBets& bets,
                                               const std::vector<int>& ticket) {
  std::vector<const PrizeTableLine*> prizes;
  const PrizeTable* table = tableOf(game);
  if (!table) return prizes;
  std::vector<std::string> won;
  if (bets.straight) won.push_back("straight");
  if (bets.box) won.push_back(boxKindText(ticket));
  if (bets.frontPair) won.push_back("front pair");
  if (bets.backPair) won.push_back("back pair");
  for (const std::string& bet : won) {
    for (const PrizeTableLine& line : table->lines) {
      if (line.bet == bet) prizes.push_back(&line);
    }
  }
  return prizes;
}

namespace {

void addWinning(const GameModel& game, OperatorGroup& group, std::vector<int> matched, bool bonus, int spots,
                std::string label, const BigUnsigned& ways) {
  if (ways.isZero()) return;
  const PrizeTableLine* prize = prizeOf(game, matched, bonus, spots);
  if (prize) group.prizeWays += ways;
  group.lines.push_back({std::move(label), ways, prize});
}

// D numbers of N drawn, then B bonus numbers of the N - D left. A ticket
// matching k of the draw's numbers has its D - k others among those N - D:
// the bonus numbers miss all of them in C(N - 2D + k, B) of the C(N - D, B)
// ways.
OperatorGroup bonusGroup(const GameModel& game) {
  const NumberPool& pool = game.pools.front();
  const int n = pool.size(), d = pool.drawn, b = game.bonusDrawn;
  OperatorGroup group;
  const BigUnsigned bonusDraws = binomial(n - d, b);
  group.total = binomial(n, d) * bonusDraws;
  const PrizeTable* table = tableOf(game);
  for (int k = d; k >= 0; --k) {
    const BigUnsigned mainWays = binomial(d, k) * binomial(n - d, d - k);
    const BigUnsigned missWays = mainWays * binomial(n - 2 * d + k, b);
    const bool apart = k < d && (!table || table->bonusCounts(k));
    const std::string count = std::to_string(k);
    if (apart) {
      addWinning(game, group, {k}, true, 0, count + "+bonus", mainWays * bonusDraws - missWays);
      addWinning(game, group, {k}, false, 0, count, missWays);
    } else {
      addWinning(game, group, {k}, false, 0, count, mainWays * bonusDraws);
    }
  }
  return group;
}

OperatorGroup poolsGroup(const GameModel& game, const std::vector<TicketPool>& pools, int spots) {
  const GameOdds odds = gameOdds(pools);
  OperatorGroup group;
  group.spots = spots;
  group.total = odds.total;
  for (const PrizeLine& line : odds.lines) addWinning(game, group, line.matched, false, spots, line.label, line.ways);
  return group;
}

}  // namespace

std::vector<OperatorGroup> operatorOdds(const GameModel& game) {
  std::vector<OperatorGroup> groups;
  const NumberPool& pool = game.pools.front();
  switch (game.style) {
    case GameStyle::Digits:
      throw std::invalid_argument("a digit game's bets are each a ticket of its own: check names their prizes");
    case GameStyle::Keno:
      for (int spots = game.fewestSpots; spots <= game.mostSpots; ++spots) {
        groups.push_back(poolsGroup(game, {{pool.lowest, pool.highest, pool.drawn, spots}}, spots));
      }
      return groups;
    case GameStyle::Lotto: break;
  }
  if (game.bonusDrawn > 0) return {bonusGroup(game)};
  std::vector<TicketPool> pools;
  for (const NumberPool& p : game.pools) pools.push_back({p.lowest, p.highest, p.drawn, p.drawn});
  return {poolsGroup(game, pools, 0)};
}

AverageReturn averageReturn(const GameModel& game, const OperatorGroup& group, std::optional<long long> jackpotCents,
                            int jackpotWinners, std::optional<int> taxBasisPoints) {
  AverageReturn result;
  const BigUnsigned winners(static_cast<std::uint64_t>(std::max(jackpotWinners, 1)));
  bool unstatedShare = false, jackpotUnknown = false;
  for (const OperatorLine& line : group.lines) {
    if (!line.prize) continue;
    const PrizeAmount& amount = line.prize->amount;
    switch (amount.kind) {
      case PrizeAmount::Kind::Jackpot:
        if (!jackpotCents) {
          jackpotUnknown = true;
          continue;
        }
        result.numerator += line.ways * BigUnsigned(static_cast<std::uint64_t>(*jackpotCents));
        continue;
      case PrizeAmount::Kind::Share:
        if (!amount.stated) {
          unstatedShare = true;
          continue;
        }
        break;
      case PrizeAmount::Kind::Fixed: break;
    }
    // Every amount but the jackpot is counted winners times over, as the
    // jackpot's split is the denominator's.
    result.numerator += line.ways * BigUnsigned(static_cast<std::uint64_t>(amount.cents)) * winners;
  }
  result.numerator *= BigUnsigned(static_cast<std::uint64_t>(10000 - taxBasisPoints.value_or(0)));
  result.denominator = group.total * winners * BigUnsigned(10000);
  if (jackpotUnknown) result.leftOut.push_back("the jackpot (give --jackpot AMOUNT)");
  if (jackpotWinners <= 1 && jackpotCents) result.leftOut.push_back("a jackpot shared with other winners");
  if (unstatedShare) result.leftOut.push_back("the shares without an amount");
  if (!taxBasisPoints) result.leftOut.push_back("taxes");
  if (game.prizes && !game.prizes->multipliers.empty()) result.leftOut.push_back("the multiplier");
  return result;
}

}  // namespace orvello
