// The counts behind the hot and the cool-but-due picks.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/game_data.h"
#include "commands/stats_company.h"
#include "commands/text_columns.h"
#include "picks/generator.h"
#include "picks/pool_counts.h"

namespace orvello::commands {

namespace {

const std::string kStatsHelp = std::string(
    "usage: orvello stats [--game GAME] [--last N] [--numbers-of DAY] [--csv]\n"
    "                     [--by-place] [--pairs] [--triples] [--gaps] [--sums]\n"
    "Counts each number of the game's stored draws, each pool apart (bonus\n"
    "numbers in the pool they are drawn from), with the average count, the hot\n"
    "and the cool-but-due numbers the plays are drawn from, and the draws since\n"
    "each number last came up; then the sections asked for, each over the same\n"
    "draws.\n") + kGameOptionHelp +
    "  --last N        the newest N draws (default: every stored draw)\n"
    "  --csv           one line a number: pool,number,count,draws_since,hot,cool\n"
    "                  (no section goes with it)\n" + std::string(kNumbersOfHelp) + kCompanyHelp;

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

int runStats(const Arguments& arguments, Io& io) {
  if (!arguments.rest().empty()) throw UsageError{"takes no file: it counts the game's stored draws"};
  const GameModel asked = gameOf(arguments);
  bool sections = false;
  for (const std::string& option : kCompanyOptions) {
    if (!arguments.has(option)) continue;
    sections = true;
    checkSection(asked, option);
  }
  if (sections && arguments.has("--csv")) throw UsageError{"--csv writes the counts only, without the sections"};
  const std::optional<int> last = lastOf(arguments);
  const PeriodDraws period = periodDraws(asked, storedDraws(asked, io), arguments.value("--numbers-of"), io);
  const GameModel& game = period.game;
  const std::vector<Draw>& draws = period.draws;
  const std::vector<PoolCount> counts = countPools(game, draws, last);
  const std::vector<int> picks = picksPerPool(game, game.mostSpots);
  const bool repeats = game.style == GameStyle::Digits;
  std::vector<PoolStats> stats;
  for (std::size_t p = 0; p < counts.size(); ++p) stats.push_back(poolStats(counts[p], game.pools[p], picks[p], repeats));

  std::string sectionsText;
  for (const std::string& option : kCompanyOptions) {
    if (arguments.has(option)) sectionsText += sectionText(game, option, draws, last);
  }
  if (arguments.has("--csv")) {
    std::string text = "pool,number,count,draws_since,hot,cool\n";
    for (std::size_t p = 0; p < counts.size(); ++p) {
      const std::vector<int> hot = poolNumbers(stats[p].hot), cool = poolNumbers(stats[p].cool);
      for (int n = counts[p].lowest; n <= counts[p].highest; ++n) {
        const auto since = counts[p].drawsSince(n);
        text += std::to_string(p + 1) + ',' + std::to_string(n) + ',' + std::to_string(counts[p].count(n)) + ',' +
                (since ? std::to_string(*since) : "") + ',' + (contains(hot, n) ? '1' : '0') + ',' +
                (contains(cool, n) ? '1' : '0') + '\n';
      }
    }
    io.out << text;
    return kDone;
  }
  const BarBlocks blocks = barBlocks();
  const int countedDraws = counts.front().draws;
  std::string text = gameShape(game) + "\n" + drawsFileLabel(game) + ": " +
                     counted(static_cast<long long>(draws.size()), "draw", "draws");
  text += countedDraws < static_cast<int>(draws.size()) ? ", the newest " + std::to_string(countedDraws) + " counted"
                                                          : ", all counted";
  if (game.bonusDrawn > 0) text += ", bonus numbers in the pool they are drawn from";
  text += "\n";
  for (std::size_t p = 0; p < counts.size(); ++p) {
    const PoolCount& count = counts[p];
    char average[32];
    std::snprintf(average, sizeof average, "%.2f", count.average());
    text += '\n';
    text += poolTitle(game, p);
    text += " (";
    text += poolShape(game.pools[p]);
    text += "): average count ";
    text += average;
    text += '\n';
    text += poolLine("hot (count at the average or above)", stats[p].hot, stats[p].shape) + "\n";
    text += poolLine("cool but due (count at the average or below)", stats[p].cool, stats[p].shape) + "\n";
    const std::vector<int> hot = poolNumbers(stats[p].hot), cool = poolNumbers(stats[p].cool);
    int most = 0;
    for (int n = count.lowest; n <= count.highest; ++n) most = std::max(most, count.count(n));
    text += "number  count  since\n";
    for (int n = count.lowest; n <= count.highest; ++n) {
      const bool isHot = contains(hot, n), isCool = contains(cool, n);
      text += tableRow(n, count.count(n), count.drawsSince(n), isHot ? (isCool ? "both" : "hot ") : isCool ? "cool" : "    ",
                       barEighths(count.count(n), most), blocks);
    }
  }
  io.out << text << sectionsText;
  return kDone;
}

}  // namespace

const Command statsCommand{"stats", "the counts behind the hot and cool-but-due picks",
                           {"--csv", "--by-place", "--pairs", "--triples", "--gaps", "--sums"},
                           {"--game", "--last", "--numbers-of"},
                           kStatsHelp.c_str(), runStats};

}  // namespace orvello::commands
