// How the methods would have done on the player's own draws: each stored
// draw played against plays made from the draws before it only.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "commands/commands.h"
#include "commands/game_data.h"
#include "picks/backtest_stats.h"
#include "picks/generator.h"

namespace orvello::commands {

namespace {

const std::string kBacktestHelp = std::string(
    "usage: orvello backtest [--game GAME] [--last D] [--plays N] [--spots N] [--seed S]\n"
    "                        [--numbers-of DAY]\n"
    "Plays each of the last D stored draws (default: every one with a draw before\n"
    "it) against N plays (default 10) of each method (random, hot, cool), each\n"
    "made as plays makes them from the draws before it only, and says how many\n"
    "numbers they matched, every pool's added up: the spread, the mean with its\n"
    "95% interval, the exact mean of random plays, and whether hot or cool did\n"
    "better than random beyond chance (the two compared together, with Holm's\n"
    "correction, at 1%; random plays are the control). Each line says how many\n"
    "draws were tested and the smallest edge over random they would show nine\n"
    "times in ten. Lotto and keno games; bonus numbers are not matched.\n") +
    kGameOptionHelp +
    "  --last D        the newest D draws (2 or more)\n"
    "  --plays N       plays per method and draw, 1 to 200\n"
    "  --spots N       a keno ticket's spots (default: the most the game has)\n"
    "  --seed S        0 to 4294967295 (default: chosen at random)\n" +
    std::string(kNumbersOfHelp);

struct Method {
  const char* name;
  PickMethod method;
};
constexpr Method kMethods[] = {{"random", PickMethod::MonteCarlo},
                               {"hot", PickMethod::HotNumbers},
                               {"cool", PickMethod::CoolButDue}};

// Each pool's counts of the draws older than the one tested, a draw added
// at a time from the oldest, so that the whole list costs one count.
struct RunningCounts {
  explicit RunningCounts(const GameModel& game) : game_(game) {
    for (const NumberPool& pool : game.pools) counts_.emplace_back(static_cast<std::size_t>(pool.size()), 0);
  }
  void add(const Draw& draw) {
    for (std::size_t g = 0; g < draw.groups.size(); ++g) {
      // The groups past the pools are the bonus numbers, of the main pool.
      const std::size_t p = g < counts_.size() ? g : 0;
      for (int n : draw.groups[g]) ++counts_[p][static_cast<std::size_t>(n - game_.pools[p].lowest)];
    }
  }
  const std::vector<int>& of(std::size_t pool) const { return counts_[pool]; }

 private:
  const GameModel& game_;
  std::vector<std::vector<int>> counts_;
};

std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string pValueText(double p) { return p < 0.0001 ? "< 0.0001" : fixed(p, 4); }

// "+12.6%": how much more than random's mean a method must match to be
// found nine times in ten by these draws.
std::string detectableText(const MethodReport& report) {
  std::string text = "+";
  text += fixed(report.detectableShare * 100, 1);
  text += "%";
  return text;
}

// What the detectable column means, with the largest of them.
std::string detectableNote(const std::vector<MethodReport>& reports) {
  double largest = 0;
  for (const MethodReport& report : reports) largest = std::max(largest, report.detectableShare);
  std::string text = "detectable: how much more than a random play a method's plays would have to match, on\n"
                     "average, for these draws to show it nine times in ten; a smaller edge (below +";
  text += fixed(largest * 100, 1);
  text += "% here)\ncould go unseen. More draws show smaller edges.\n";
  return text;
}

int runBacktest(const Arguments& arguments, Io& io) {
  if (!arguments.rest().empty()) throw UsageError{"unknown argument " + shown(arguments.rest().front())};
  const auto plays = wholeNumberIn(arguments.value("--plays").value_or("10"), 1, kMostPlays);
  if (!plays) throw UsageError{"--plays " + shown(*arguments.value("--plays")) + ": give a whole number from 1 to 200"};
  std::optional<long long> last;
  if (const auto text = arguments.value("--last")) {
    last = wholeNumberIn(*text, 2, 100000000);
    if (!last) throw UsageError{"--last " + shown(*text) + ": give a whole number of draws, 2 or more"};
  }
  const std::uint32_t seed = seedFrom(arguments);
  const GameModel asked = gameOf(arguments);
  if (asked.style == GameStyle::Digits) {
    throw UsageError{"the backtest is for lotto and keno games: a digit game matches digit by digit in place, "
                     "which its count of numbers matched does not measure"};
  }
  const int spots = spotsOf(asked, arguments);
  const PeriodDraws period = periodDraws(asked, storedDraws(asked, io), arguments.value("--numbers-of"), io);
  const GameModel& game = period.game;
  const std::vector<Draw>& draws = period.draws;
  const std::string label = drawsFileLabel(game);
  // A draw is tested only with a draw before it to count.
  const long long testable = static_cast<long long>(draws.size()) - 1;
  if (testable < 2) {
    throw DataError{label + ": " + counted(static_cast<long long>(draws.size()), "draw", "draws") +
                    ", and the backtest needs 3 or more (each draw tested against the ones before it)"};
  }
  if (last && *last > testable) {
    throw DataError{label + ": " + std::to_string(testable) + " of its draws have a draw before them, fewer than --last " +
                    std::to_string(*last)};
  }
  const std::size_t tested = static_cast<std::size_t>(last.value_or(testable));

  const std::vector<int> picks = picksPerPool(game, spots);
  std::vector<OddsPool> pools;
  int picked = 0;
  for (std::size_t p = 0; p < game.pools.size(); ++p) {
    const NumberPool& pool = game.pools[p];
    pools.push_back({pool.lowest, pool.highest, pool.drawn, picks[p]});
    picked += picks[p];
  }
  RandomSource random;
  random.seed(seed);
  std::vector<MethodSample> samples;
  // Random plays are the control, shown beside the others; the claims are
  // hot's and cool's.
  for (const Method& method : kMethods) samples.push_back({method.name, {}, {}, method.method == PickMethod::MonteCarlo});
  RunningCounts counts(game);
  for (std::size_t older = draws.size() - 1; older > tested; --older) counts.add(draws[older]);
  // Oldest tested draw first, its counts those of the draws before it.
  for (std::size_t d = tested; d-- > 0;) {
    counts.add(draws[d + 1]);
    const Draw& draw = draws[d];
    for (std::size_t m = 0; m < std::size(kMethods); ++m) {
      std::vector<PoolShape> shapes;
      std::vector<MethodCounts> methods;
      for (std::size_t p = 0; p < game.pools.size(); ++p) {
        const NumberPool& pool = game.pools[p];
        shapes.push_back({pool.lowest, pool.size(), picks[p], false});
        methods.push_back(methodCounts(kMethods[m].method, pool.lowest, counts.of(p)));
      }
      std::vector<int> matches;
      std::vector<PooledPlay> made;
      for (long long p = 0; p < *plays; ++p) {
        PooledPlay play;
        int matched = 0;
        for (std::size_t pool = 0; pool < shapes.size(); ++pool) {
          play.push_back(drawPoolPlay(shapes[pool], methods[pool], random));
          const std::vector<int>& drawn = draw.groups[pool];
          matched += static_cast<int>(std::count_if(play.back().begin(), play.back().end(), [&](int n) {
            return std::find(drawn.begin(), drawn.end(), n) != drawn.end();
          }));
        }
        matches.push_back(matched);
        made.push_back(std::move(play));
      }
      samples[m].matches.push_back(std::move(matches));
      samples[m].fair.push_back(fairMoments(pools, made));
    }
  }
  // The newest draw first, as the draws are listed.
  for (MethodSample& sample : samples) {
    std::reverse(sample.matches.begin(), sample.matches.end());
    std::reverse(sample.fair.begin(), sample.fair.end());
  }
  const RandomMatches randomMean = randomMatches(pools);
  const std::vector<MethodReport> reports = backtestReports(randomMean, samples);

  io.out << "# orvello backtest --game " << gameOptionText(game) << " --last " << tested << " --plays " << *plays;
  if (game.style == GameStyle::Keno) io.out << " --spots " << spots;
  io.out << " --seed " << seed << "\n";
  io.out << "The newest " << counted(static_cast<long long>(tested), "draw", "draws") << " of " << label
         << ", each against " << counted(*plays, "play", "plays") << " of each method\n"
         << "made from the draws before it only, and how many of the " << picked << " numbers played\n"
         << "each play matched:\n\n";
  auto right = [](const std::string& text, std::size_t width) {
    return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
  };
  io.out << "method ";
  for (int m = 0; m <= picked; ++m) io.out << right(std::to_string(m), 7);
  io.out << right("mean", 8) << "   95% interval" << right("p", 10) << right("draws", 7) << "  detectable\n";
  for (const MethodReport& report : reports) {
    std::string name = report.name;
    name.resize(7, ' ');
    io.out << name;
    for (int m = 0; m <= picked; ++m) {
      const std::size_t at = static_cast<std::size_t>(m);
      io.out << right(std::to_string(at < report.distribution.size() ? report.distribution[at] : 0), 7);
    }
    io.out << right(fixed(report.mean, 3), 8) << "   " << fixed(report.low, 3) << " to " << fixed(report.high, 3)
           << right(report.control ? "control" : pValueText(report.pValue), 10) << right(std::to_string(report.draws), 7)
           << (report.control ? "" : "  ") << (report.control ? "" : detectableText(report)) << "\n";
  }
  io.out << "\n" << detectableNote(reports);
  io.out << "\nA random play matches " << randomMean.mean.text() << " = " << fixed(randomMean.mean.value(), 3)
         << " numbers on average, exactly.\n";
  std::vector<std::string> better;
  for (const MethodReport& report : reports) {
    if (report.betterThanRandom) better.push_back(report.name);
  }
  if (better.empty()) {
    io.out << "No method did better than random beyond chance on these draws (hot and cool compared together\n"
              "against random play, with Holm's correction, at 1%): nothing here says that hot or cool picks\n"
              "beat random ones.\n";
  } else {
    std::string names;
    for (std::size_t i = 0; i < better.size(); ++i) names += (i == 0 ? "" : i + 1 == better.size() ? " and " : ", ") + better[i];
    io.out << "On these draws " << names << " did better than random beyond chance (hot and cool compared together\n"
              "against random play, with Holm's correction, at 1%). That is what these draws show; it promises\n"
              "nothing of the next.\n";
  }
  return kDone;
}

}  // namespace

const Command backtestCommand{"backtest", "how the methods would have done on the stored draws", {},
                              {"--game", "--last", "--plays", "--spots", "--seed", "--numbers-of"}, kBacktestHelp.c_str(), runBacktest};

}  // namespace orvello::commands
