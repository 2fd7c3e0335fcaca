// Plays from the generator, as a run makes them.
#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "commands/commands.h"
#include "commands/pool_commands.h"
#include "commands/pool_game.h"
#include "commands/play_filter_options.h"
#include "console/numbers.h"
#include "console/ascii.h"
#include "picks/counts.h"
#include "picks/generator.h"
#include "picks/listing_text.h"
#include "console/shown_text.h"

namespace orvello::commands {

namespace {

constexpr char kPlaysHelp[] =
    "usage: orvello plays N [--game GAME] [--method random|hot|cool] [--seed S] [--listing]\n"
    "                       [--sum A-B] [--odd N|A-B] [--consecutive-at-most N]\n"
    "                       [--include LIST] [--exclude LIST]\n"
    "Makes N plays (1 to 200) as a run of the program makes them and writes them\n"
    "on standard output, one play a line, after a comment line that names the\n"
    "seed: the same seed gives the same plays again.\n"
    "  --game GAME     3-DIGIT, 4-DIGIT or NAME:PICKS/HIGHEST[+BONUS] (default: SETUP's)\n"
    "  --method M      random (default), hot or cool, the last two from the stored draws\n"
    "  --seed S        0 to 4294967295 (default: chosen at random)\n"
    "  --listing       write the printed listing instead, byte for byte as the printer\n"
    "                  gets it (headings, pages, form feeds, closing line)\n"
    "For a game of GAMES.TXT (orvello game add), a play takes numbers from each\n"
    "pool (\"3 7 12 25 31 + 4 9\"), hot and cool from each pool's counts:\n"
    "  --spots N       a keno ticket's spots (default: the most the game has)\n"
    "  --last N        hot and cool from the newest N draws\n";

std::string playText(const GenerationRun& run, int picks) {
  std::string text;
  for (int slot = 1; slot <= picks; ++slot) {
    if (slot > 1) text += " ";
    text += valueText(run.picks[static_cast<std::size_t>(slot)]);
  }
  return text;
}

// The filter options as given, for the line that makes the same plays again.
std::string filterWords(const Arguments& arguments) {
  std::string words;
  for (const std::string& option : kFilterOptions) {
    if (auto value = arguments.value(option)) words += " " + option + " " + shellWord(*value);
  }
  return words;
}

// What the method draws its numbers from, and what it puts in every play.
void methodNumbers(const ProgramState& state, std::vector<int>& allowed, std::vector<int>& required) {
  const PickPool pool = pickPool(state);
  if (!pool.widened) {
    allowed = pool.passing;
    return;
  }
  allowed = pool.sure;
  allowed.insert(allowed.end(), pool.ties.begin(), pool.ties.end());
  required = pool.sure;
}

int runPlays(const Arguments& arguments, Io& io) {
  if (auto game = commandLineGame(arguments.value("--game"))) return poolPlays(*game, arguments, io);
  if (arguments.value("--spots") || arguments.value("--last")) {
    throw UsageError{"--spots and --last are for the command line's own games"};
  }
  if (arguments.rest().size() != 1) throw UsageError{"give the number of plays, 1 to 200"};
  const auto plays = wholeNumberIn(arguments.rest().front(), 1, kMostPlays);
  if (!plays) throw UsageError{arguments.rest().front() + ": the number of plays is a whole number from 1 to 200"};
  const std::string methodName = arguments.value("--method").value_or("random");
  PickMethod method = PickMethod::MonteCarlo;
  if (methodName == "hot") {
    method = PickMethod::HotNumbers;
  } else if (methodName == "cool") {
    method = PickMethod::CoolButDue;
  } else if (methodName != "random") {
    throw UsageError{"--method " + methodName + ": give random, hot or cool"};
  }
  const std::uint32_t seed = seedFrom(arguments);

  const PlayFilters filters = filtersFrom(arguments);
  const bool filtering = anyFilter(filters);

  CommandState command;
  selectGame(command, arguments.value("--game"));
  ProgramState& state = command.state;
  if (filtering && isDigitGame(state.game)) throw UsageError{"the filters are for lotto and keno games"};
  state.method = method;
  if (method != PickMethod::MonteCarlo) {
    try {
      countNumbers(state, readStoredValues(command));
    } catch (const DataError& error) {
      throw DataError{error.text + ": " + methodName + " plays are drawn from the stored draws"};
    }
  }
  state.random.seed(seed);
  GenerationRun& run = state.run;
  run.playsWanted = static_cast<float>(*plays);
  const int picks = slotsInPlay(state.game);
  const bool listing = arguments.has("--listing");
  std::vector<std::vector<int>> filtered;
  if (filtering) {
    std::vector<int> allowed, required;
    methodNumbers(state, allowed, required);
    const PlayShape shape{1, wholeNumber(state.game.highestNumber), picks};
    const std::string share =
        checkedFilterShare(shape, filters, allowed, required, static_cast<std::uint64_t>(*plays), methodName);
    io.err << "orvello plays: " << share << "\n" << std::flush;
    filtered = drawFilteredPlays(state, methodFilters(shape, filters, allowed, required), static_cast<int>(*plays));
  }

  // The run's own order: heading, then each play drawn and written, then
  // the closing lines.
  // A name from SETUP is printed as the screens would print it, but
  // nothing in it that a terminal would obey.
  GameDefinition printedGame = state.game;
  printedGame.gameName = shownText(state.game.gameName, ShownAs::PrinterBytes);
  std::string text;
  if (listing) {
    text = printedText(listingHeading(printedGame.gameName));
  } else {
    text = "# orvello plays " + std::to_string(*plays) + " --game " + shellWord(gameOptionText(state.game)) +
           " --method " + methodName + " --seed " + std::to_string(seed) + filterWords(arguments) + "\n";
  }
  std::size_t next = 0;
  const auto made = [&] {
    text += listing ? printedText(playLines(printedGame, run)) : playText(run, picks) + "\n";
    return true;
  };
  if (filtering) {
    makePlays(state, made, [&] { setPicks(state, filtered[next++]); });
  } else {
    makePlays(state, made);
  }
  if (listing) text += printedText(closingLines());
  (listing ? io.exact : io.out) << text;
  return kDone;
}

const std::set<std::string> kPlaysValued = [] {
  std::set<std::string> valued = kFilterOptions;
  valued.insert({"--game", "--method", "--seed", "--spots", "--last"});
  return valued;
}();

const std::string kPlaysHelpWithFilters = std::string(kPlaysHelp) + kFilterHelp;

}  // namespace

const Command playsCommand{"plays", "make plays, or their printed listing", {"--listing"}, kPlaysValued,
                           kPlaysHelpWithFilters.c_str(), runPlays};

}  // namespace orvello::commands
