// The counts behind the hot and the cool-but-due picks.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/command.h"
#include "commands/game_data.h"
#include "commands/options.h"
#include "commands/stats_company.h"
#include "commands/text_columns.h"
#include "picks/generator.h"
#include "picks/pool_counts.h"
#include "text/numbers.h"

namespace orvello::commands {

namespace {

constexpr char kStatsAbout[] =
    "Counts each number of the game's stored draws, each pool apart (bonus\n"
    "numbers in the pool they are drawn from), with the average count, the hot\n"
    "and the cool-but-due numbers the plays are drawn from, and the draws since\n"
    "each number last came up; then the sections asked for, each over the same\n"
    "draws. --csv writes one line a number instead, pool,number,count,draws_since,\n"
    "hot,cool, and no section goes with it.\n";

// The numbers a method's plays are drawn from.
std::vector<int> poolNumbers(const PickPool& pool) {
  if (!pool.widened) return pool.passing;
  std::vector<int> numbers = pool.sure;
  numbers.insert(numbers.end(), pool.ties.begin(), pool.ties.end());
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// The method's numbers in words, the thin-history widening said where it
// applies.
std::string poolLine(const char* title, const PickPool& pool, const PoolShape& shape) {
  std::string line = std::string(title) + ": " + numberList(pool.passing);
  if (!pool.widened) return line;
  if (shape.repeats) {
    return line + "\n  (a thin history: no digit reaches the average; the plays take the digits next in line, " +
           numberList(pool.sure) + ")";
  }
  std::vector<int> added;
  for (int number : pool.sure) {
    if (!contains(pool.passing, number)) added.push_back(number);
  }
  line += "\n  (a thin history: " + std::to_string(pool.passing.size()) + " pass the average where a play takes " +
          std::to_string(shape.picks) + "; every play holds " + numberList(pool.sure);
  if (!added.empty()) line += ", of which " + numberList(added) + " next in line";
  if (pool.fromTies > 0) {
    line += ", and " + std::to_string(pool.fromTies) + " chosen at random of " + numberList(pool.ties);
  }
  return line + ")";
}

struct PoolStats {
  PoolShape shape;
  PickPool hot;
  PickPool cool;
};

PoolStats poolStats(const PoolCount& count, const NumberPool& pool, int picks, bool repeats) {
  PoolStats stats;
  stats.shape = {pool.lowest, pool.size(), picks, repeats};
  stats.hot = pickPool(stats.shape, methodCounts(PickMethod::HotNumbers, count.lowest, count.counts));
  stats.cool = pickPool(stats.shape, methodCounts(PickMethod::CoolButDue, count.lowest, count.counts));
  return stats;
}

// What stats is asked for.
struct StatsAsk {
  GameModel game;
  std::vector<const Option*> sections;
  bool csv = false;
  std::optional<int> last;
  std::optional<std::string> numbersOf;
};

StatsAsk statsAsk(const Arguments& arguments) {
  if (!arguments.rest().empty()) throw UsageError{"takes no file: it counts the game's stored draws"};
  StatsAsk ask;
  ask.game = gameOf(arguments);
  for (const Option* section : kSections) {
    if (!arguments.has(*section)) continue;
    checkSection(ask.game, *section);
    ask.sections.push_back(section);
  }
  ask.csv = arguments.has(kCsv);
  if (!ask.sections.empty() && ask.csv) throw UsageError{"--csv writes the counts only, without the sections"};
  ask.last = lastOf(arguments);
  ask.numbersOf = arguments.value(kNumbersOf);
  return ask;
}

// The draws counted, each pool's counts and the numbers of each method.
struct Counted {
  GameModel game;
  std::vector<Draw> draws;
  std::vector<PoolCount> counts;
  std::vector<PoolStats> stats;
};

Counted countStats(const StatsAsk& ask, Io& io) {
  PeriodDraws period = periodDraws(ask.game, storedDraws(ask.game, io), ask.numbersOf, io);
  Counted tally{std::move(period.game), std::move(period.draws), {}, {}};
  const GameModel& game = tally.game;
  tally.counts = countPools(game, tally.draws, ask.last);
  const std::vector<int> picks = picksPerPool(game, game.mostSpots);
  const bool repeats = game.style == GameStyle::Digits;
  for (std::size_t p = 0; p < tally.counts.size(); ++p) {
    tally.stats.push_back(poolStats(tally.counts[p], game.pools[p], picks[p], repeats));
  }
  return tally;
}

std::string csvText(const Counted& tally) {
  std::string text = "pool,number,count,draws_since,hot,cool\n";
  for (std::size_t p = 0; p < tally.counts.size(); ++p) {
    const PoolCount& count = tally.counts[p];
    const std::vector<int> hot = poolNumbers(tally.stats[p].hot), cool = poolNumbers(tally.stats[p].cool);
    for (int n = count.lowest; n <= count.highest; ++n) {
      const auto since = count.drawsSince(n);
      text += std::to_string(p + 1) + ',' + std::to_string(n) + ',' + std::to_string(count.count(n)) + ',' +
              (since ? std::to_string(*since) : "") + ',' + (contains(hot, n) ? '1' : '0') + ',' +
              (contains(cool, n) ? '1' : '0') + '\n';
    }
  }
  return text;
}

// The game, the draws counted, and each pool's table of counts and bars.
std::string countsText(const Counted& tally) {
  const GameModel& game = tally.game;
  const BarBlocks blocks = barBlocks();
  const int countedDraws = tally.counts.front().draws;
  std::string text = gameShape(game) + "\n" + drawsFileLabel(game) + ": " +
                     counted(static_cast<long long>(tally.draws.size()), "draw", "draws");
  text += countedDraws < static_cast<int>(tally.draws.size())
              ? ", the newest " + std::to_string(countedDraws) + " counted"
              : ", all counted";
  if (game.bonusDrawn > 0) text += ", bonus numbers in the pool they are drawn from";
  text += "\n";
  for (std::size_t p = 0; p < tally.counts.size(); ++p) {
    const PoolCount& count = tally.counts[p];
    const PoolStats& stats = tally.stats[p];
    char average[32];
    std::snprintf(average, sizeof average, "%.2f", count.average());
    text += '\n';
    text += poolTitle(game, p);
    text += " (";
    text += poolShape(game.pools[p]);
    text += "): average count ";
    text += average;
    text += '\n';
    text += poolLine("hot (count at the average or above)", stats.hot, stats.shape) + "\n";
    text += poolLine("cool but due (count at the average or below)", stats.cool, stats.shape) + "\n";
    const std::vector<int> hot = poolNumbers(stats.hot), cool = poolNumbers(stats.cool);
    int most = 0;
    for (int n = count.lowest; n <= count.highest; ++n) most = std::max(most, count.count(n));
    text += "number  count  since\n";
    for (int n = count.lowest; n <= count.highest; ++n) {
      const bool isHot = contains(hot, n), isCool = contains(cool, n);
      text += tableRow(n, count.count(n), count.drawsSince(n), isHot ? (isCool ? "both" : "hot ") : isCool ? "cool" : "    ",
                       barEighths(count.count(n), most), blocks);
    }
  }
  return text;
}

int runStats(const Arguments& arguments, Io& io) {
  const StatsAsk ask = statsAsk(arguments);
  const Counted tally = countStats(ask, io);
  if (ask.csv) {
    io.out << csvText(tally);
    return kDone;
  }
  std::string text = countsText(tally);
  for (const Option* section : ask.sections) text += sectionText(tally.game, *section, tally.draws, ask.last);
  io.out << text;
  return kDone;
}

}  // namespace

const Command statsCommand{
    "stats",
    "the counts behind the hot and cool-but-due picks",
    {"[--game] [--last] [--numbers-of] [--csv] [--by-place] [--pairs] [--triples] [--gaps] [--sums]"},
    kStatsAbout,
    {{"", {&kGame, &kLast, &kNumbersOf, &kCsv, &kByPlace, &kPairs, &kTriples, &kGaps, &kSums}, ""}},
    runStats};

}  // namespace orvello::commands
