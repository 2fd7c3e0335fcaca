#include "commands/pool_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "commands/play_filter_options.h"
#include "commands/text_columns.h"
#include "console/failure.h"
#include "console/shown_text.h"
#include "picks/listing_text.h"
#include "picks/pool_counts.h"

namespace orvello::commands {

std::string poolTitle(const GameModel& game, std::size_t pool) {
  if (game.style == GameStyle::Digits) return "digits";
  if (game.pools.size() == 1) return "numbers";
  return pool == 0 ? "first pool" : "second pool";
}

std::string poolShape(const NumberPool& pool) {
  return std::to_string(pool.drawn) + " of " + std::to_string(pool.lowest) + " to " + std::to_string(pool.highest);
}

std::string gameShape(const GameModel& game) {
  std::string text = shown(game.name) + ": ";
  if (game.style == GameStyle::Digits) return text + std::to_string(game.pools.front().drawn) + " digits a draw";
  for (std::size_t i = 0; i < game.pools.size(); ++i) {
    if (i > 0) text += " and ";
    text += poolShape(game.pools[i]);
  }
  if (game.bonusDrawn > 0) text += " and " + counted(game.bonusDrawn, "bonus number", "bonus numbers");
  if (game.style == GameStyle::Keno) {
    text += ", tickets of " + std::to_string(game.fewestSpots) + " to " + std::to_string(game.mostSpots) + " spots";
  }
  return text;
}

std::string playText(const std::vector<std::vector<int>>& groups) {
  std::string text;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (g > 0) text += " +";
    for (int n : groups[g]) {
      if (!text.empty()) text += ' ';
      text += std::to_string(n);
    }
  }
  return text;
}


namespace {

// How many numbers a play takes from each pool: a keno ticket its spots.
std::vector<int> picksPerPool(const GameModel& game, int spots) {
  std::vector<int> picks;
  for (const NumberPool& pool : game.pools) picks.push_back(pool.drawn);
  if (game.style == GameStyle::Keno) picks.front() = spots;
  return picks;
}

int spotsOf(const GameModel& game, const Arguments& arguments) {
  const auto text = arguments.value("--spots");
  if (game.style != GameStyle::Keno) {
    if (text) throw UsageError{"--spots is for keno games"};
    return 0;
  }
  if (!text) return game.mostSpots;
  const auto spots = wholeNumberIn(*text, game.fewestSpots, game.mostSpots);
  if (!spots) {
    throw UsageError{"--spots " + *text + ": a ticket of " + shown(game.name) + " has " +
                     std::to_string(game.fewestSpots) + " to " + std::to_string(game.mostSpots) + " spots"};
  }
  return static_cast<int>(*spots);
}

std::optional<int> lastOf(const Arguments& arguments) {
  const auto text = arguments.value("--last");
  if (!text) return std::nullopt;
  const auto last = wholeNumberIn(*text, 1, 100000000);
  if (!last) throw UsageError{"--last " + *text + ": give a whole number of draws, 1 or more"};
  return static_cast<int>(*last);
}

// A play's numbers, pool by pool, as plays writes them: "3 7 12 25 31 + 4 9".
// Uniform in 0..range-1, from the same random source as the console's plays.
int randomBelow(RandomSource& random, int range) {
  return static_cast<int>(std::floor(static_cast<double>(random.next()) * range));
}

// The numbers a pool's play is drawn from: all of them, or the hot or cool
// ones; where fewer pass than a play takes, those next in line by count
// (nearest the average first) make up the rest.
std::vector<int> candidates(const PoolCount& count, const std::string& method, int picks) {
  std::vector<int> all;
  for (int n = count.lowest; n <= count.highest; ++n) all.push_back(n);
  if (method == "random") return all;
  const bool hot = method == "hot";
  std::vector<int> chosen = hot ? count.hot() : count.cool();
  if (static_cast<int>(chosen.size()) >= picks) return chosen;
  std::vector<int> rest;
  for (int n : all) {
    if (std::find(chosen.begin(), chosen.end(), n) == chosen.end()) rest.push_back(n);
  }
  std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) {
    return hot ? count.count(a) > count.count(b) : count.count(a) < count.count(b);
  });
  chosen.insert(chosen.end(), rest.begin(), rest.begin() + (picks - static_cast<int>(chosen.size())));
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

std::vector<int> drawnFrom(RandomSource& random, std::vector<int> from, int picks, bool repeats) {
  std::vector<int> play;
  for (int i = 0; i < picks; ++i) {
    const auto at = from.begin() + randomBelow(random, static_cast<int>(from.size()));
    play.push_back(*at);
    if (!repeats) from.erase(at);
  }
  if (!repeats) std::sort(play.begin(), play.end());
  return play;
}

}  // namespace

std::vector<Draw> historyDraws(const GameModel& game) {
  std::vector<Draw> draws;
  try {
    draws = readHistory(game);
  } catch (const GameTextError& error) {
    throw DataError{shown(error.what())};
  } catch (const Failure& failure) {
    throw DataError{historyFileName(game) + ": cannot be read (" + failure.what() + ")"};
  }
  if (draws.empty()) throw DataError{historyFileName(game) + ": no draws stored (orvello import adds them)"};
  return draws;
}

int poolStats(const GameModel& game, const Arguments& arguments, Io& io) {
  const std::optional<int> last = lastOf(arguments);
  const std::vector<Draw> draws = historyDraws(game);
  const std::vector<PoolCount> counts = countPools(game, draws, last);
  if (arguments.has("--csv")) {
    io.out << "pool,number,count,draws_since,hot,cool\n";
    for (std::size_t p = 0; p < counts.size(); ++p) {
      const std::vector<int> hot = counts[p].hot(), cool = counts[p].cool();
      for (int n = counts[p].lowest; n <= counts[p].highest; ++n) {
        const auto since = counts[p].drawsSince(n);
        io.out << p + 1 << ',' << n << ',' << counts[p].count(n) << ',' << (since ? std::to_string(*since) : "") << ','
               << (contains(hot, n) ? '1' : '0') << ',' << (contains(cool, n) ? '1' : '0') << '\n';
      }
    }
    return kDone;
  }
  const BarBlocks blocks = barBlocks();
  const int countedDraws = counts.front().draws;
  std::string text = gameShape(game) + "\n" + historyFileName(game) + ": " +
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
    const std::vector<int> hot = count.hot(), cool = count.cool();
    text += "hot (count at the average or above): " + numberList(hot) + "\n";
    text += "cool but due (count at the average or below): " + numberList(cool) + "\n";
    int most = 0;
    for (int n = count.lowest; n <= count.highest; ++n) most = std::max(most, count.count(n));
    text += "number  count  since\n";
    for (int n = count.lowest; n <= count.highest; ++n) {
      const auto since = count.drawsSince(n);
      const bool isHot = contains(hot, n), isCool = contains(cool, n);
      text += tableRow(n, count.count(n), since, isHot ? (isCool ? "both" : "hot ") : isCool ? "cool" : "    ",
                       barEighths(count.count(n), most), blocks);
    }
  }
  io.out << text;
  return kDone;
}

int poolExport(const GameModel& game, const Arguments& arguments, Io& io) {
  if (!arguments.rest().empty()) throw UsageError{"takes no file: it writes the game's history"};
  const std::vector<Draw> draws = historyDraws(game);
  // The history's own lines, which import reads back to the same history.
  std::string text = historyText(game, draws);
  std::istringstream lines(text);
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.front() == '#') continue;
    out += line;
    out += '\n';
  }
  io.out << out;
  return kDone;
}

int poolPlays(const GameModel& game, const Arguments& arguments, Io& io) {
  if (arguments.rest().size() != 1) throw UsageError{"give the number of plays, 1 to 200"};
  const auto plays = wholeNumberIn(arguments.rest().front(), 1, kMostPlays);
  if (!plays) throw UsageError{arguments.rest().front() + ": the number of plays is a whole number from 1 to 200"};
  const std::string method = arguments.value("--method").value_or("random");
  if (method != "random" && method != "hot" && method != "cool") {
    throw UsageError{"--method " + method + ": give random, hot or cool"};
  }
  for (const std::string& option : kFilterOptions) {
    if (arguments.value(option)) throw UsageError{option + ": the filters are for the console's lotto and keno games"};
  }
  const int spots = spotsOf(game, arguments);
  const std::uint32_t seed = seedFrom(arguments);
  const std::vector<int> picks = picksPerPool(game, spots);
  std::vector<std::vector<int>> from;
  if (method == "random") {
    for (const NumberPool& pool : game.pools) {
      std::vector<int> all;
      for (int n = pool.lowest; n <= pool.highest; ++n) all.push_back(n);
      from.push_back(all);
    }
  } else {
    const std::vector<PoolCount> counts = countPools(game, historyDraws(game), lastOf(arguments));
    for (std::size_t p = 0; p < counts.size(); ++p) from.push_back(candidates(counts[p], method, picks[p]));
  }
  RandomSource random;
  random.seed(seed);
  std::vector<std::string> lines;
  for (long long p = 0; p < *plays; ++p) {
    std::vector<std::vector<int>> play;
    for (std::size_t pool = 0; pool < from.size(); ++pool) {
      play.push_back(drawnFrom(random, from[pool], picks[pool], game.style == GameStyle::Digits));
    }
    lines.push_back(playText(play));
  }
  if (arguments.has("--listing")) {
    const std::string name = shownText(game.name, ShownAs::PrinterBytes);
    std::string text = printedText(listingHeading(name));
    for (std::size_t p = 0; p < lines.size(); ++p) {
      text += printedText(playLinesOf(name, static_cast<int>(p + 1), static_cast<int>(lines.size()),
                                      numberedPlayLine(static_cast<int>(p + 1), lines[p])));
    }
    io.exact << text << printedText(closingLines());
    return kDone;
  }
  std::string text = "# orvello plays " + std::to_string(*plays) + " --game " + shellWord(formatGameOption(game)) +
                     " --method " + method + " --seed " + std::to_string(seed);
  if (game.style == GameStyle::Keno) text += " --spots " + std::to_string(spots);
  if (const auto last = arguments.value("--last")) text += " --last " + *last;
  text += "\n";
  for (const std::string& line : lines) text += line + "\n";
  io.out << text;
  return kDone;
}

}  // namespace orvello::commands
