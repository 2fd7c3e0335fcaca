// How the methods would have done on the player's own draws: each stored
// draw played against plays made from the draws before it only.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "commands/commands.h"
#include "console/numbers.h"
#include "picks/backtest_stats.h"
#include "picks/counts.h"
#include "picks/generator.h"

namespace orvello::commands {

namespace {

constexpr char kBacktestHelp[] =
    "usage: orvello backtest [--game GAME] [--last D] [--plays N] [--seed S]\n"
    "Plays each of the last D stored draws (default: every one with a draw before\n"
    "it) against N plays (default 10) of each method (random, hot, cool), each\n"
    "made as plays makes them from the draws before it only, and says how many\n"
    "numbers they matched: the spread, the mean with its 95% interval, the exact\n"
    "mean of random plays, and whether hot or cool did better than random beyond\n"
    "chance (the two compared together, with Holm's correction, at 1%; random\n"
    "plays are the control). Each line says how many draws were tested and the\n"
    "smallest edge over random they would show nine times in ten.\n"
    "Lotto and keno games; the bonus numbers are not matched.\n"
    "  --game GAME     3-DIGIT, 4-DIGIT or NAME:PICKS/HIGHEST[+BONUS] (default: SETUP's)\n"
    "  --last D        the newest D draws (2 or more)\n"
    "  --plays N       plays per method and draw, 1 to 200\n"
    "  --seed S        0 to 4294967295 (default: chosen at random)\n";

struct Method {
  const char* name;
  PickMethod method;
};
constexpr Method kMethods[] = {{"random", PickMethod::MonteCarlo},
                               {"hot", PickMethod::HotNumbers},
                               {"cool", PickMethod::CoolButDue}};

// The stored draws, newest first: each whole record's numbers (the bonus
// numbers left out), and where the older records' values begin.
struct StoredDraw {
  std::vector<int> numbers;
  std::size_t olderFrom = 0;
};

std::vector<StoredDraw> storedDraws(const std::vector<float>& values, const GameDefinition& game) {
  std::vector<StoredDraw> draws;
  const std::size_t size = static_cast<std::size_t>(drawSize(game));
  const std::size_t picks = static_cast<std::size_t>(wholeNumber(game.pickCount));
  std::size_t start = 0;
  for (std::size_t at = 0; at < values.size(); ++at) {
    if (values[at] != kRecordEndMarker) continue;
    if (at - start == size) {
      StoredDraw draw;
      for (std::size_t i = start; i < start + picks; ++i) draw.numbers.push_back(wholeNumber(values[i]));
      draw.olderFrom = at + 1;
      draws.push_back(std::move(draw));
    }
    start = at + 1;
  }
  return draws;
}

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
  if (!plays) throw UsageError{"--plays " + *arguments.value("--plays") + ": give a whole number from 1 to 200"};
  std::optional<long long> last;
  if (const auto text = arguments.value("--last")) {
    last = wholeNumberIn(*text, 2, 100000);
    if (!last) throw UsageError{"--last " + *text + ": give a whole number of draws, 2 or more"};
  }
  const std::uint32_t seed = seedFrom(arguments);

  CommandState command;
  selectGame(command, arguments.value("--game"));
  ProgramState& state = command.state;
  const GameDefinition game = state.game;
  if (isDigitGame(game)) throw UsageError{"the backtest is for lotto and keno games"};
  const int stored = readStoredValues(command);
  const std::vector<float> values(state.values.begin() + 1, state.values.begin() + 1 + stored);
  const std::vector<StoredDraw> draws = storedDraws(values, game);
  // A draw is tested only with a draw before it to count.
  const long long testable = static_cast<long long>(draws.size()) - 1;
  if (testable < 2) {
    throw DataError{datafileLabel(game) + ": " + counted(static_cast<long long>(draws.size()), "whole draw", "whole draws") +
                    ", and the backtest needs 3 or more (each draw tested against the ones before it)"};
  }
  if (last && *last > testable) {
    throw DataError{datafileLabel(game) + ": " + std::to_string(testable) + " of its draws have a draw before them, fewer than --last " +
                    std::to_string(*last)};
  }
  const std::size_t tested = static_cast<std::size_t>(last.value_or(testable));

  const int highest = wholeNumber(game.highestNumber);
  const int picks = slotsInPlay(game);
  const std::vector<OddsPool> pools{{1, highest, picks, picks}};
  state.random.seed(seed);
  std::vector<MethodSample> samples;
  // Random plays are the control, shown beside the others; the claims are
  // hot's and cool's.
  for (const Method& method : kMethods) samples.push_back({method.name, {}, {}, method.method == PickMethod::MonteCarlo});
  for (std::size_t d = 0; d < tested; ++d) {
    const StoredDraw& draw = draws[d];
    // The draws before this one, as the method screen would count them.
    const std::size_t older = values.size() - draw.olderFrom;
    std::copy(values.begin() + static_cast<std::ptrdiff_t>(draw.olderFrom), values.end(), state.values.begin() + 1);
    countNumbers(state, static_cast<int>(older));
    for (std::size_t m = 0; m < std::size(kMethods); ++m) {
      state.method = kMethods[m].method;
      std::vector<int> matches;
      std::vector<PooledPlay> made;
      for (long long p = 0; p < *plays; ++p) {
        drawPlay(state);
        std::vector<int> play;
        for (int slot = 1; slot <= picks; ++slot) play.push_back(wholeNumber(state.run.picks[static_cast<std::size_t>(slot)]));
        clearPicks(state);
        matches.push_back(static_cast<int>(std::count_if(play.begin(), play.end(), [&](int n) {
          return std::find(draw.numbers.begin(), draw.numbers.end(), n) != draw.numbers.end();
        })));
        made.push_back({play});
      }
      samples[m].matches.push_back(std::move(matches));
      samples[m].fair.push_back(fairMoments(pools, made));
    }
  }
  const RandomMatches random = randomMatches(pools);
  const std::vector<MethodReport> reports = backtestReports(random, samples);

  io.out << "# orvello backtest --game " << gameOptionText(game) << " --last " << tested << " --plays " << *plays
         << " --seed " << seed << "\n";
  io.out << "The newest " << counted(static_cast<long long>(tested), "draw", "draws") << " of " << datafileLabel(game)
         << ", each against " << counted(*plays, "play", "plays") << " of each method\n"
         << "made from the draws before it only, and how many of the " << picks << " numbers drawn\n"
         << "each play matched:\n\n";
  auto right = [](const std::string& text, std::size_t width) {
    return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
  };
  io.out << "method ";
  for (int m = 0; m <= picks; ++m) io.out << right(std::to_string(m), 7);
  io.out << right("mean", 8) << "   95% interval" << right("p", 10) << right("draws", 7) << "  detectable\n";
  for (const MethodReport& report : reports) {
    std::string name = report.name;
    name.resize(7, ' ');
    io.out << name;
    for (int m = 0; m <= picks; ++m) {
      const std::size_t at = static_cast<std::size_t>(m);
      io.out << right(std::to_string(at < report.distribution.size() ? report.distribution[at] : 0), 7);
    }
    io.out << right(fixed(report.mean, 3), 8) << "   " << fixed(report.low, 3) << " to " << fixed(report.high, 3)
           << right(report.control ? "control" : pValueText(report.pValue), 10) << right(std::to_string(report.draws), 7)
           << (report.control ? "" : "  ") << (report.control ? "" : detectableText(report)) << "\n";
  }
  io.out << "\n" << detectableNote(reports);
  io.out << "\nA random play matches " << random.mean.text() << " = " << fixed(random.mean.value(), 3)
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
                              {"--game", "--last", "--plays", "--seed"}, kBacktestHelp, runBacktest};

}  // namespace orvello::commands
