// How the methods would have done on the player's own draws: each stored
// draw played against plays made from the draws before it only.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>

#include "commands/command.h"
#include "commands/game_data.h"
#include "commands/options.h"
#include "picks/backtest_stats.h"
#include "picks/generator.h"
#include "text/numbers.h"
#include "text/shown_text.h"

namespace orvello::commands {

namespace {

constexpr char kBacktestAbout[] =
    "Plays each of the last D stored draws (default: every one with a draw before\n"
    "it) against N plays (default 10) of each method (random, hot, cool), each\n"
    "made as plays makes them from the draws before it only, and says how many\n"
    "numbers they matched, every pool's added up: the spread, the mean with its\n"
    "95% interval, the exact mean of random plays, and whether hot or cool did\n"
    "better than random beyond chance (the two compared together, with Holm's\n"
    "correction, at 1%; random plays are the control). Each line says how many\n"
    "draws were tested and the smallest edge over random they would show nine\n"
    "times in ten. Lotto and keno games; bonus numbers are not matched.\n";

// Not stats' --last: the draws tested, each with the draws before it.
constexpr Option kTestedDraws{"--last", "D", "test the newest D draws (2 or more)"};
constexpr Option kPlaysPerDraw{"--plays", "N", "plays per method and draw, 1 to 200 (default 10)"};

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

// What backtest is asked for.
struct BacktestAsk {
  long long plays = 0;
  std::optional<long long> last;
  std::uint32_t seed = 0;
  GameModel game;
  int spots = 0;
  std::optional<std::string> numbersOf;
};

BacktestAsk backtestAsk(const Arguments& arguments) {
  if (!arguments.rest().empty()) throw UsageError{"unknown argument " + shown(arguments.rest().front())};
  BacktestAsk ask;
  const auto plays = wholeNumberIn(arguments.value(kPlaysPerDraw).value_or("10"), 1, kMostPlays);
  if (!plays) throw UsageError{"--plays " + shown(*arguments.value(kPlaysPerDraw)) + ": give a whole number from 1 to 200"};
  ask.plays = *plays;
  if (const auto text = arguments.value(kTestedDraws)) {
    ask.last = wholeNumberIn(*text, 2, 100000000);
    if (!ask.last) throw UsageError{"--last " + shown(*text) + ": give a whole number of draws, 2 or more"};
  }
  ask.seed = seedFrom(arguments);
  ask.game = gameOf(arguments);
  if (ask.game.style == GameStyle::Digits) {
    throw UsageError{"the backtest is for lotto and keno games: a digit game matches digit by digit in place, "
                     "which its count of numbers matched does not measure"};
  }
  ask.spots = spotsOf(ask.game, arguments);
  ask.numbersOf = arguments.value(kNumbersOf);
  return ask;
}

// What the backtest found: each method's matches, draw by draw.
struct Backtest {
  GameModel game;
  std::string label;
  std::size_t tested = 0;
  int picked = 0;  // the numbers a play takes, every pool's
  RandomMatches randomMean;
  std::vector<MethodReport> reports;
};

// Plays of one method against a draw, added to its sample: the numbers
// each matched, and the moments of their total under a fair draw.
void playAgainst(const Draw& draw, const std::vector<PoolShape>& shapes, const std::vector<MethodCounts>& methods,
                 long long plays, RandomSource& random, const std::vector<OddsPool>& pools, MethodSample& sample) {
  std::vector<int> matches;
  std::vector<PooledPlay> made;
  for (long long p = 0; p < plays; ++p) {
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
  sample.matches.push_back(std::move(matches));
  sample.fair.push_back(fairMoments(pools, made));
}

// The newest draws tested, each against plays made from the draws before it.
Backtest backtest(const BacktestAsk& ask, Io& io) {
  const PeriodDraws period = periodDraws(ask.game, storedDraws(ask.game, io), ask.numbersOf, io);
  Backtest result{period.game, drawsFileLabel(period.game), 0, 0, {}, {}};
  const GameModel& game = result.game;
  const std::vector<Draw>& draws = period.draws;
  // A draw is tested only with a draw before it to count.
  const long long testable = static_cast<long long>(draws.size()) - 1;
  if (testable < 2) {
    throw DataError{result.label + ": " + counted(static_cast<long long>(draws.size()), "draw", "draws") +
                    ", and the backtest needs 3 or more (each draw tested against the ones before it)"};
  }
  if (ask.last && *ask.last > testable) {
    throw DataError{result.label + ": " + std::to_string(testable) +
                    " of its draws have a draw before them, fewer than --last " + std::to_string(*ask.last)};
  }
  const std::size_t tested = static_cast<std::size_t>(ask.last.value_or(testable));
  result.tested = tested;

  const std::vector<int> picks = picksPerPool(game, ask.spots);
  std::vector<OddsPool> pools;
  for (std::size_t p = 0; p < game.pools.size(); ++p) {
    const NumberPool& pool = game.pools[p];
    pools.push_back({pool.lowest, pool.highest, pool.drawn, picks[p]});
    result.picked += picks[p];
  }
  RandomSource random;
  random.seed(ask.seed);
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
      playAgainst(draw, shapes, methods, ask.plays, random, pools, samples[m]);
    }
  }
  // The newest draw first, as the draws are listed.
  for (MethodSample& sample : samples) {
    std::reverse(sample.matches.begin(), sample.matches.end());
    std::reverse(sample.fair.begin(), sample.fair.end());
  }
  result.randomMean = randomMatches(pools);
  result.reports = backtestReports(result.randomMean, samples);
  return result;
}

// The command that runs it again, the table of the methods and what it says.
std::string backtestText(const BacktestAsk& ask, const Backtest& result) {
  const GameModel& game = result.game;
  const int picked = result.picked;
  std::ostringstream out;
  out << "# orvello backtest --game " << gameOptionText(game) << " --last " << result.tested << " --plays " << ask.plays;
  if (game.style == GameStyle::Keno) out << " --spots " << ask.spots;
  out << " --seed " << ask.seed << "\n";
  out << "The newest " << counted(static_cast<long long>(result.tested), "draw", "draws") << " of " << result.label
      << ", each against " << counted(ask.plays, "play", "plays") << " of each method\n"
      << "made from the draws before it only, and how many of the " << picked << " numbers played\n"
      << "each play matched:\n\n";
  auto right = [](const std::string& text, std::size_t width) {
    return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
  };
  out << "method ";
  for (int m = 0; m <= picked; ++m) out << right(std::to_string(m), 7);
  out << right("mean", 8) << "   95% interval" << right("p", 10) << right("draws", 7) << "  detectable\n";
  for (const MethodReport& report : result.reports) {
    std::string name = report.name;
    name.resize(7, ' ');
    out << name;
    for (int m = 0; m <= picked; ++m) {
      const std::size_t at = static_cast<std::size_t>(m);
      out << right(std::to_string(at < report.distribution.size() ? report.distribution[at] : 0), 7);
    }
    out << right(fixed(report.mean, 3), 8) << "   " << fixed(report.low, 3) << " to " << fixed(report.high, 3)
        << right(report.control ? "control" : pValueText(report.pValue), 10) << right(std::to_string(report.draws), 7)
        << (report.control ? "" : "  ") << (report.control ? "" : detectableText(report)) << "\n";
  }
  out << "\n" << detectableNote(result.reports);
  out << "\nA random play matches " << result.randomMean.mean.text() << " = " << fixed(result.randomMean.mean.value(), 3)
      << " numbers on average, exactly.\n";
  std::vector<std::string> better;
  for (const MethodReport& report : result.reports) {
    if (report.betterThanRandom) better.push_back(report.name);
  }
  if (better.empty()) {
    out << "No method did better than random beyond chance on these draws (hot and cool compared together\n"
           "against random play, with Holm's correction, at 1%): nothing here says that hot or cool picks\n"
           "beat random ones.\n";
  } else {
    std::string names;
    for (std::size_t i = 0; i < better.size(); ++i) names += (i == 0 ? "" : i + 1 == better.size() ? " and " : ", ") + better[i];
    out << "On these draws " << names << " did better than random beyond chance (hot and cool compared together\n"
           "against random play, with Holm's correction, at 1%). That is what these draws show; it promises\n"
           "nothing of the next.\n";
  }
  return out.str();
}

int runBacktest(const Arguments& arguments, Io& io) {
  const BacktestAsk ask = backtestAsk(arguments);
  const Backtest result = backtest(ask, io);
  io.out << backtestText(ask, result);
  return kDone;
}

}  // namespace

const Command backtestCommand{"backtest",
                              "how the methods would have done on the stored draws",
                              {"[--game] [--last] [--plays] [--spots] [--seed] [--numbers-of]"},
                              kBacktestAbout,
                              {{"", {&kGame, &kTestedDraws, &kPlaysPerDraw, &kSpots, &kSeed, &kNumbersOf}, ""}},
                              runBacktest};

}  // namespace orvello::commands
