/*
 * Turns the text of shared command options into checked values: a game, a seed, a number of draws,
 * a keno ticket's spots. A reader takes its option's text from Arguments, falls back to a default
 * or to nothing when it is absent, and throws UsageError for text it cannot accept. A game is
 * sought in a fixed order, the digit games, a typed definition, the games file and last SETUP,
 * with DataError when stored data cannot be used. gameOptionText goes the other way, from a game
 * to command-line text.
 */
#include "commands/options.h"

#include <random>

#include "commands/exit_status.h"
#include "files/failure.h"
#include "files/file_names.h"
#include "files/files.h"
#include "games/games_file.h"
#include "games/setup_file.h"
#include "text/numbers.h"
#include "text/shown_text.h"

namespace orvello::commands {

// The extern declarations in options.h give these constants external linkage; without them a
// constexpr would be private to this file and other users would not link.
constexpr Option kGame{"--game", "GAME",
                   "a game of GAMES.TXT, NAME:DEFINITION (LOTTO:6/49+1, EURO:5/50+2/12), 3-DIGIT or 4-DIGIT "
                   "(default: SETUP's)"};
constexpr Option kSeed{"--seed", "S", "0 to 4294967295 (default: chosen at random); the same seed, the same result"};
constexpr Option kLast{"--last", "N", "count the newest N draws only (default: every stored draw)"};
constexpr Option kSpots{"--spots", "N", "a keno ticket's spots (default: the most the game has)"};
constexpr Option kNumbersOf{"--numbers-of", "DAY",
                        "for a game whose numbers changed: the numbers in force on DAY (YYYY-MM-DD), not the "
                        "current ones"};
constexpr Option kCsv{"--csv", "", "comma-separated values for scripts instead, under a header line naming the columns"};
constexpr Option kListing{"--listing", "",
                      "write the printed listing instead, byte for byte as the printer gets it (headings, pages, "
                      "form feeds, closing line)"};

namespace {

[[noreturn]] void noSuchGame(const std::string& option) {
  throw UsageError{"--game " + shown(option) +
                   ": no such game: give a game of GAMES.TXT (orvello game list), NAME:DEFINITION as LOTTO:6/49+1, "
                   "3-DIGIT or 4-DIGIT"};
}

// Nothing means the list was read and lacks the name, so gameOf goes on to SETUP; a list that
// fails to read throws and ends the search. The game is returned by value because the list dies
// with this call.
std::optional<GameModel> definedGame(const std::string& name) {
  try {
    const GamesList games = readGamesFile();
    if (const GameModel* found = games.find(name)) return *found;
  } catch (const GameTextError& error) {
    throw DataError{shown(error.what())};
  } catch (const Failure& failure) {
    throw DataError{std::string(kGamesFileName) + ": cannot be read (" + failure.what() + ")"};
  }
  return std::nullopt;
}

}  // namespace

GameModel gameOf(const std::optional<std::string>& option) {
  if (option) {
    if (auto digits = consoleDigitGame(*option)) return *digits;
    // A colon settles that the text is a definition: it is parsed or refused, never looked up as a
    // name.
    if (option->find(':') != std::string::npos) {
      try {
        return parseGameOption(*option);
      } catch (const GameTextError& error) {
        throw UsageError{"--game " + shown(error.what())};
      }
    }
    if (auto defined = definedGame(*option)) return *defined;
  }
  FileChannels files;
  GameDefinition setup;
  try {
    readSetup(files, setup);
  } catch (const Failure&) {
    // With a name given, SETUP was only the last place to look, so its failure is reported as an
    // unknown game.
    if (option) noSuchGame(*option);
    throw DataError{"no current game: SETUP is missing or unusable (choose a game in orvello, or give --game)"};
  }
  // A bare name stands for the game in SETUP of that name.
  if (option && !file_names::sameIgnoringCase(*option, setup.gameName)) noSuchGame(*option);
  try {
    return fromConsoleGame(setup);
  } catch (const GameTextError& error) {
    throw DataError{"SETUP: " + shown(error.what())};
  }
}

std::string gameOptionText(const GameModel& game) {
  // The short name serves only if the digit game's definition matches this one; otherwise the bare
  // name would bring back a different game.
  if (const auto digits = consoleDigitGame(game.name); digits && formatDefinition(*digits) == formatDefinition(game)) {
    return digits->name;
  }
  return shellWord(shown(formatGameOption(game)));
}

std::optional<std::uint32_t> seedOf(const Arguments& arguments) {
  const auto text = arguments.value(kSeed);
  if (!text) return std::nullopt;
  // The upper bound is the largest 32-bit value, so the cast below loses nothing.
  const auto value = wholeNumberIn(*text, 0, 4294967295LL);
  if (!value) throw UsageError{"--seed " + *text + ": give a whole number from 0 to 4294967295"};
  return static_cast<std::uint32_t>(*value);
}

// Without --seed each call draws afresh, so a caller that needs the seed twice must keep the first
// result.
std::uint32_t seedFrom(const Arguments& arguments) {
  if (const auto seed = seedOf(arguments)) return *seed;
  return std::random_device{}();
}

std::optional<int> lastOf(const Arguments& arguments) {
  const auto text = arguments.value(kLast);
  if (!text) return std::nullopt;
  const auto last = wholeNumberIn(*text, 1, 100000000);
  if (!last) throw UsageError{"--last " + shown(*text) + ": give a whole number of draws, 1 or more"};
  return static_cast<int>(*last);
}

int spotsOf(const GameModel& game, const Arguments& arguments) {
  const auto text = arguments.value(kSpots);
  if (game.style != GameStyle::Keno) {
    if (text) throw UsageError{"--spots is for keno games, and " + shown(game.name) + " is none"};
    return 0;
  }
  if (!text) return game.mostSpots;
  // Both ends count: with 1 to 10 spots, 10 passes and 11 is refused.
  const auto spots = wholeNumberIn(*text, game.fewestSpots, game.mostSpots);
  if (!spots) {
    throw UsageError{"--spots " + shown(*text) + ": a ticket of " + shown(game.name) + " has " +
                     std::to_string(game.fewestSpots) + " to " + std::to_string(game.mostSpots) + " spots"};
  }
  return static_cast<int>(*spots);
}

}  // namespace orvello::commands
