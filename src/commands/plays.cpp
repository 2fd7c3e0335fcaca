// Plays from the generator, as a run makes them.
#include <set>
#include <vector>

#include "commands/command.h"
#include "commands/game_data.h"
#include "commands/options.h"
#include "commands/play_filter_options.h"
#include "text/shown_text.h"
#include "picks/digit_bets.h"
#include "picks/generator.h"
#include "picks/listing_text.h"
#include "picks/pool_counts.h"
#include "text/numbers.h"

namespace orvello::commands {

namespace {

constexpr char kPlaysAbout[] =
    "Makes N plays (1 to 200) as a run of the program makes them and writes them\n"
    "on standard output, one play a line, after a comment line that is the\n"
    "command making the same plays again. A play takes numbers from each pool\n"
    "of the game (\"3 7 12 25 31 + 4 9\"), hot and cool from each pool's counts\n"
    "(of the newest N draws with --last).\n";

constexpr Option kMethod{"--method", "random|hot|cool",
                         "random (default), hot or cool, the last two from the stored draws"};
constexpr Option kBox{"--box", "",
                      "a digit game's plays for box bets: no two of them the same digits in another order, and none "
                      "one digit throughout"};

struct Method {
  PickMethod method;
  std::string name;
};

Method methodOf(const Arguments& arguments) {
  const std::string name = arguments.value(kMethod).value_or("random");
  if (name == "random") return {PickMethod::MonteCarlo, name};
  if (name == "hot") return {PickMethod::HotNumbers, name};
  if (name == "cool") return {PickMethod::CoolButDue, name};
  throw UsageError{"--method " + shown(name) + ": give random, hot or cool"};
}

// What each pool's plays are drawn from, and how.
struct PoolDraw {
  PoolShape shape;
  MethodCounts counts;
  bool filtering = false;
  PlayShape filteredShape;
  PlayFilters filters;  // with the method's numbers as filters of their own
  std::vector<std::vector<int>> filtered;  // the plays drawn from those that pass
  bool boxes = false;  // no two plays the same box
};

// The digits a play of the method draws from: the passing ones, or a thin
// history's digits next in line.
std::size_t digitsDrawnFrom(const PoolDraw& draw) {
  const PickPool from = pickPool(draw.shape, draw.counts);
  return from.widened ? from.sure.size() : from.passing.size();
}

// Box plays: refused where the digits drawn from make fewer boxes than plays.
void checkBoxes(const PoolDraw& draw, long long plays, const std::string& method) {
  const auto digits = static_cast<int>(digitsDrawnFrom(draw));
  const long long boxes = distinctBoxes(digits, draw.shape.picks);
  if (boxes >= plays) return;
  throw DataError{"the " + std::to_string(digits) + " digits " + method + " plays are drawn from make " +
                  counted(boxes, "box", "boxes") + ", fewer than the " + std::to_string(plays) + " plays asked for"};
}

std::vector<PoolDraw> poolDraws(const GameModel& game, const Arguments& arguments, const Method& method, Io& io,
                                const std::vector<PlayFilters>& filters, long long plays) {
  const std::vector<int> picks = picksPerPool(game, spotsOf(game, arguments));
  std::vector<PoolCount> counts;
  if (method.method != PickMethod::MonteCarlo) {
    try {
      // A play is for the next draw: of the current numbers.
      counts = countPools(game, periodDraws(game, storedDraws(game, io), std::nullopt, io).draws, lastOf(arguments));
    } catch (const DataError& error) {
      throw DataError{error.text + ": " + method.name + " plays are drawn from the stored draws"};
    }
  }
  std::vector<PoolDraw> draws;
  for (std::size_t p = 0; p < game.pools.size(); ++p) {
    const NumberPool& pool = game.pools[p];
    PoolDraw draw;
    draw.shape = {pool.lowest, pool.size(), picks[p], game.style == GameStyle::Digits};
    draw.counts = counts.empty() ? methodCounts(PickMethod::MonteCarlo, pool.lowest, std::vector<int>(static_cast<std::size_t>(pool.size()), 0))
                                 : methodCounts(method.method, pool.lowest, counts[p].counts);
    draw.filtering = anyFilter(filters[p]);
    if (draw.filtering) {
      const PickPool from = pickPool(draw.shape, draw.counts);
      std::vector<int> allowed = from.widened ? from.sure : from.passing;
      if (from.widened) allowed.insert(allowed.end(), from.ties.begin(), from.ties.end());
      const std::vector<int> required = from.widened ? from.sure : std::vector<int>();
      const PlayShape shape{pool.lowest, pool.highest, picks[p]};
      const std::string share = checkedFilterShare(shape, filters[p], allowed, required,
                                                   static_cast<std::uint64_t>(plays), method.name);
      draw.filteredShape = shape;
      draw.filters = methodFilters(shape, filters[p], allowed, required);
      io.err << "orvello plays: " << (game.pools.size() > 1 ? poolTitle(game, p) + ": " : "") << share << "\n"
             << std::flush;
    }
    draws.push_back(std::move(draw));
  }
  return draws;
}

// Far more draws than a box play of any digit game needs.
constexpr long long kMostDraws = 50'000'000;

// A play of each pool: a filtered pool's drawn exactly beforehand, from the
// plays that pass, none twice; a box play drawn again where it came before
// as a box (in any order), or is a box of one digit, which is none.
std::vector<std::vector<int>> makePlay(const std::vector<PoolDraw>& pools, RandomSource& random, std::size_t number,
                                       std::vector<std::set<std::vector<int>>>& boxes) {
  std::vector<std::vector<int>> play;
  for (std::size_t p = 0; p < pools.size(); ++p) {
    const PoolDraw& pool = pools[p];
    if (pool.filtering) {
      play.push_back(pool.filtered[number]);
      continue;
    }
    std::vector<int> numbers = drawPoolPlay(pool.shape, pool.counts, random);
    if (pool.boxes) {
      long long draws = 0;
      while (boxWays(numbers) == 1 || boxes[p].contains(boxOf(numbers))) {
        if (++draws > kMostDraws) {
          throw DataError{"no box play not made before was found in " + groupedDigits(std::to_string(kMostDraws)) +
                          " draws"};
        }
        numbers = drawPoolPlay(pool.shape, pool.counts, random);
      }
      boxes[p].insert(boxOf(numbers));
    }
    play.push_back(std::move(numbers));
  }
  return play;
}

// The options as given, for the line that makes the same plays again.
std::string replayLine(const GameModel& game, const Arguments& arguments, long long plays, const Method& method,
                       std::uint32_t seed) {
  std::string text = "# orvello plays " + std::to_string(plays) + " --game " + gameOptionText(game) + " --method " +
                     method.name + " --seed " + std::to_string(seed);
  if (game.style == GameStyle::Keno) text += " --spots " + std::to_string(spotsOf(game, arguments));
  if (arguments.has(kBox)) text += " --box";
  for (const Option* option : {&kLast, &kSum, &kOdd, &kConsecutiveAtMost, &kInclude, &kExclude}) {
    if (auto value = arguments.value(*option)) text.append(" ").append(option->name).append(" ").append(shellWord(shown(*value)));
  }
  return text + "\n";
}

// The printed listing: the console's layout for the games the screens
// play, so that it is byte for byte what the printer gets from a run.
std::string listingText(const GameModel& game, const std::vector<std::vector<std::vector<int>>>& plays) {
  const std::string name = shownText(game.name, ShownAs::PrinterBytes);
  std::string text = printedText(listingHeading(name));
  const auto console = toConsoleGame(game);
  const int count = static_cast<int>(plays.size());
  for (int p = 0; p < count; ++p) {
    const auto& play = plays[static_cast<std::size_t>(p)];
    if (console) {
      text += printedText(playLines(name, slotsInPlay(*console), p + 1, count, play.front()));
    } else {
      text += printedText(playLinesOf(name, p + 1, count, numberedPlayLine(p + 1, playText(play))));
    }
  }
  return text + printedText(closingLines());
}

// What plays is asked for, the filters and --box checked against the game.
struct PlaysAsk {
  long long plays = 0;
  Method method;
  std::uint32_t seed = 0;
  GameModel game;
  std::vector<PlayFilters> filters;
  bool boxes = false;
};

PlaysAsk playsAsk(const Arguments& arguments) {
  if (arguments.rest().size() != 1) throw UsageError{"give the number of plays, 1 to 200"};
  const auto plays = wholeNumberIn(arguments.rest().front(), 1, kMostPlays);
  if (!plays) throw UsageError{shown(arguments.rest().front()) + ": the number of plays is a whole number from 1 to 200"};
  PlaysAsk ask{*plays, methodOf(arguments), seedFrom(arguments), gameOf(arguments), {}, arguments.has(kBox)};
  ask.filters = filtersFrom(arguments, ask.game.pools.size());
  if (anyFilter(ask.filters) && ask.game.style == GameStyle::Digits) {
    throw UsageError{"the filters are for lotto and keno games: a digit game's digits may repeat and count in place"};
  }
  if (ask.boxes && ask.game.style != GameStyle::Digits) {
    throw UsageError{"--box is for digit games: a lotto or keno play's numbers are in no order already"};
  }
  return ask;
}

// The plays, each pool's drawn as the method and the filters say.
std::vector<std::vector<std::vector<int>>> madePlays(const PlaysAsk& ask, const Arguments& arguments, Io& io) {
  std::vector<PoolDraw> pools = poolDraws(ask.game, arguments, ask.method, io, ask.filters, ask.plays);
  if (ask.boxes) {
    pools.front().boxes = true;
    checkBoxes(pools.front(), ask.plays, ask.method.name);
  }
  RandomSource random;
  random.seed(ask.seed);
  for (PoolDraw& pool : pools) {
    if (!pool.filtering) continue;
    pool.filtered = drawPassingPlays(pool.filteredShape, pool.filters, static_cast<std::uint64_t>(ask.plays),
                                     [&](std::uint64_t range) { return randomIndexBelow(random, range); });
  }
  std::vector<std::set<std::vector<int>>> boxes(pools.size());
  std::vector<std::vector<std::vector<int>>> plays;
  for (long long p = 0; p < ask.plays; ++p) plays.push_back(makePlay(pools, random, static_cast<std::size_t>(p), boxes));
  return plays;
}

int runPlays(const Arguments& arguments, Io& io) {
  const PlaysAsk ask = playsAsk(arguments);
  const auto plays = madePlays(ask, arguments, io);
  if (arguments.has(kListing)) {
    io.exact << listingText(ask.game, plays);
    return kDone;
  }
  std::string text = replayLine(ask.game, arguments, ask.plays, ask.method, ask.seed);
  for (const auto& play : plays) text += playText(play) + "\n";
  io.out << text;
  return kDone;
}

}  // namespace

const Command playsCommand{
    "plays",
    "make plays, or their printed listing",
    {"N [--game] [--method] [--last] [--spots] [--seed] [--listing] [--box] [--sum] [--odd] [--consecutive-at-most] "
     "[--include] [--exclude]"},
    kPlaysAbout,
    {{"", {&kGame, &kMethod, &kLast, &kSpots, &kSeed, &kListing, &kBox}, ""}, filterSection()},
    runPlays};

}  // namespace orvello::commands
