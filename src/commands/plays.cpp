// Plays from the generator, as a run makes them.
#include <set>
#include <vector>

#include "commands/commands.h"
#include "commands/game_data.h"
#include "commands/play_filter_options.h"
#include "console/shown_text.h"
#include "picks/generator.h"
#include "picks/listing_text.h"
#include "picks/pool_counts.h"

namespace orvello::commands {

namespace {

const std::string kPlaysHelp = std::string(
    "usage: orvello plays N [--game GAME] [--method random|hot|cool] [--last N] [--spots N]\n"
    "                       [--seed S] [--listing] [--sum A-B] [--odd N|A-B]\n"
    "                       [--consecutive-at-most N] [--include LIST] [--exclude LIST]\n"
    "Makes N plays (1 to 200) as a run of the program makes them and writes them\n"
    "on standard output, one play a line, after a comment line that is the\n"
    "command making the same plays again. A play takes numbers from each pool\n"
    "of the game (\"3 7 12 25 31 + 4 9\"), hot and cool from each pool's counts.\n") +
    kGameOptionHelp +
    "  --method M      random (default), hot or cool, the last two from the stored draws\n"
    "  --last N        hot and cool from the newest N draws (default: every stored draw)\n"
    "  --spots N       a keno ticket's spots (default: the most the game has)\n"
    "  --seed S        0 to 4294967295 (default: chosen at random)\n"
    "  --listing       write the printed listing instead, byte for byte as the printer\n"
    "                  gets it (headings, pages, form feeds, closing line)\n";

struct Method {
  PickMethod method;
  std::string name;
};

Method methodOf(const Arguments& arguments) {
  const std::string name = arguments.value("--method").value_or("random");
  if (name == "random") return {PickMethod::MonteCarlo, name};
  if (name == "hot") return {PickMethod::HotNumbers, name};
  if (name == "cool") return {PickMethod::CoolButDue, name};
  throw UsageError{"--method " + shown(name) + ": give random, hot or cool"};
}

// What each pool's plays are drawn from, and how.
struct PoolDraw {
  PoolShape shape;
  MethodCounts counts;
  PlayFilters filters;
  bool filtering = false;
};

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
    draw.filters = filters[p];
    draw.filtering = anyFilter(filters[p]);
    if (draw.filtering) {
      const PickPool from = pickPool(draw.shape, draw.counts);
      std::vector<int> allowed = from.widened ? from.sure : from.passing;
      if (from.widened) allowed.insert(allowed.end(), from.ties.begin(), from.ties.end());
      const std::vector<int> required = from.widened ? from.sure : std::vector<int>();
      const PlayShape shape{pool.lowest, pool.highest, picks[p]};
      const std::string share = checkedFilterShare(shape, draw.filters, allowed, required,
                                                   static_cast<std::uint64_t>(plays), method.name);
      io.err << "orvello plays: " << (game.pools.size() > 1 ? poolTitle(game, p) + ": " : "") << share << "\n"
             << std::flush;
    }
    draws.push_back(std::move(draw));
  }
  return draws;
}

// Far more draws than any filter that keeps a play in a few million needs.
constexpr long long kMostDraws = 50'000'000;

std::vector<std::vector<int>> makePlay(std::vector<PoolDraw>& pools, RandomSource& random,
                                       std::vector<std::set<std::vector<int>>>& made) {
  std::vector<std::vector<int>> play;
  for (std::size_t p = 0; p < pools.size(); ++p) {
    PoolDraw& pool = pools[p];
    std::vector<int> numbers = drawPoolPlay(pool.shape, pool.counts, random);
    // A play that fails the filters, or came before, is drawn again.
    long long draws = 0;
    while (pool.filtering && (!passesFilters(pool.filters, numbers) || made[p].contains(numbers))) {
      if (++draws > kMostDraws) {
        throw DataError{"no play passing the filters was found in " + groupedDigits(std::to_string(kMostDraws)) +
                        " draws: they keep too few plays for drawing"};
      }
      numbers = drawPoolPlay(pool.shape, pool.counts, random);
    }
    if (pool.filtering) made[p].insert(numbers);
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
  for (const char* option : {"--last", "--sum", "--odd", "--consecutive-at-most", "--include", "--exclude"}) {
    if (auto value = arguments.value(option)) text += std::string(" ") + option + " " + shellWord(shown(*value));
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
      GameDefinition printed = *console;
      printed.gameName = name;
      GenerationRun run;
      run.playsWanted = static_cast<float>(count);
      run.playNumber = static_cast<float>(p + 1);
      for (std::size_t slot = 0; slot < play.front().size(); ++slot) {
        run.picks[slot + 1] = static_cast<float>(play.front()[slot]);
      }
      text += printedText(playLines(printed, run));
    } else {
      text += printedText(playLinesOf(name, p + 1, count, numberedPlayLine(p + 1, playText(play))));
    }
  }
  return text + printedText(closingLines());
}

int runPlays(const Arguments& arguments, Io& io) {
  if (arguments.rest().size() != 1) throw UsageError{"give the number of plays, 1 to 200"};
  const auto plays = wholeNumberIn(arguments.rest().front(), 1, kMostPlays);
  if (!plays) throw UsageError{shown(arguments.rest().front()) + ": the number of plays is a whole number from 1 to 200"};
  const Method method = methodOf(arguments);
  const std::uint32_t seed = seedFrom(arguments);
  const GameModel game = gameOf(arguments);
  const std::vector<PlayFilters> filters = filtersFrom(arguments, game.pools.size());
  if (anyFilter(filters) && game.style == GameStyle::Digits) {
    throw UsageError{"the filters are for lotto and keno games: a digit game's digits may repeat and count in place"};
  }
  std::vector<PoolDraw> pools = poolDraws(game, arguments, method, io, filters, *plays);

  RandomSource random;
  random.seed(seed);
  std::vector<std::set<std::vector<int>>> made(pools.size());
  std::vector<std::vector<std::vector<int>>> allPlays;
  for (long long p = 0; p < *plays; ++p) allPlays.push_back(makePlay(pools, random, made));
  if (arguments.has("--listing")) {
    io.exact << listingText(game, allPlays);
    return kDone;
  }
  std::string text = replayLine(game, arguments, *plays, method, seed);
  for (const auto& play : allPlays) text += playText(play) + "\n";
  io.out << text;
  return kDone;
}

const std::set<std::string> kPlaysValued = [] {
  std::set<std::string> valued = kFilterOptions;
  valued.insert({"--game", "--method", "--seed", "--spots", "--last"});
  return valued;
}();

const std::string kPlaysHelpWithFilters = kPlaysHelp + kFilterHelp;

}  // namespace

const Command playsCommand{"plays", "make plays, or their printed listing", {"--listing"}, kPlaysValued,
                           kPlaysHelpWithFilters.c_str(), runPlays};

}  // namespace orvello::commands
