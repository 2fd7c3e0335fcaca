#include "commands/game_data.h"

#include "files/failure.h"
#include "files/file_names.h"
#include "files/files.h"
#include "draws/draw_store.h"
#include "games/games_file.h"
#include "games/setup_file.h"

namespace orvello::commands {

const char kGameOptionHelp[] =
    "  --game GAME     a game of GAMES.TXT, NAME:DEFINITION (LOTTO:6/49+1,\n"
    "                  EURO:5/50+2/12), 3-DIGIT or 4-DIGIT (default: SETUP's)\n";

namespace {

[[noreturn]] void noSuchGame(const std::string& option) {
  throw UsageError{"--game " + shown(option) +
                   ": no such game: give a game of GAMES.TXT (orvello game list), NAME:DEFINITION as LOTTO:6/49+1, "
                   "3-DIGIT or 4-DIGIT"};
}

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
  if (const auto digits = consoleDigitGame(game.name); digits && formatDefinition(*digits) == formatDefinition(game)) {
    return digits->name;
  }
  return shellWord(shown(formatGameOption(game)));
}

std::string drawsFileLabel(const GameModel& game) { return shown(historyFileName(game)); }

std::vector<Draw> storedDraws(const GameModel& game, Io& io, bool noneIsFine) {
  FileChannels files;
  GameDraws read;
  try {
    read = readGameDraws(files, game);
  } catch (const GameTextError& error) {
    throw DataError{shown(error.what())};
  } catch (const DatafileFailure& failure) {
    throw DataError{shown(failure.file()) + ": cannot be read (" + failure.what() + ")"};
  } catch (const Failure& failure) {
    throw DataError{drawsFileLabel(game) + ": cannot be read (" + failure.what() + ")"};
  }
  for (const std::string& line : read.leftOut) io.err << "orvello: " << shown(line) << "\n";
  if (read.draws.empty() && !noneIsFine) {
    throw DataError{drawsFileLabel(game) + ": no draws stored (orvello import adds them)"};
  }
  return std::move(read.draws);
}

const char kNumbersOfHelp[] =
    "  --numbers-of DAY  for a game whose numbers changed: count the draws of\n"
    "                  the numbers of that day (YYYY-MM-DD), not the current ones\n";

DayNumbers numbersOf(const GameModel& game, const std::optional<std::string>& day) {
  if (game.earlier.empty()) {
    if (day) throw UsageError{"--numbers-of: the numbers of " + shown(game.name) + " never changed"};
    return {game, 0, 0};
  }
  int asked = 0;
  if (day) {
    const auto date = parseDrawDate(*day);
    if (!date) throw UsageError{"--numbers-of " + shown(*day) + ": give a day as YYYY-MM-DD"};
    asked = date->year * 10000 + date->month * 100 + date->day;
  }
  const auto numbers = numbersOnDay(game, asked);
  if (!numbers) throw UsageError{"--numbers-of " + shown(*day) + ": " + shown(game.name) + " had no numbers yet"};
  return {numbers->game, numbers->since, numbers->until};
}

PeriodDraws periodDraws(const GameModel& game, std::vector<Draw> draws, const std::optional<std::string>& day, Io& io) {
  if (game.earlier.empty()) {
    numbersOf(game, day);
    return {game, std::move(draws)};
  }
  const DayNumbers numbers = numbersOf(game, day);
  const bool current = numbers.until == 0;
  const std::size_t all = draws.size();
  std::erase_if(draws, [&](const Draw& draw) {
    if (!draw.date) return !current;
    const int drawn = draw.date->year * 10000 + draw.date->month * 100 + draw.date->day;
    return drawn < numbers.since || (numbers.until != 0 && drawn >= numbers.until);
  });
  std::string period = "the numbers ";
  if (numbers.since != 0) period += "since " + dayText(numbers.since);
  if (numbers.until != 0) period += std::string(numbers.since != 0 ? " and " : "") + "before " + dayText(numbers.until);
  period += ", " + formatDefinition(numbers.game);
  const std::string label = drawsFileLabel(game);
  if (draws.empty()) throw DataError{label + ": no draws of " + shown(period)};
  io.err << label << ": " << draws.size() << " of " << counted(static_cast<long long>(all), "draw", "draws")
         << " counted, those of " << shown(period)
         << (current ? " (--numbers-of DAY counts the draws of earlier numbers)" : "") << "\n";
  return {numbers.game, std::move(draws)};
}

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

std::string joinedNumbers(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) {
    if (!text.empty()) text += ' ';
    text += std::to_string(n);
  }
  return text;
}

std::vector<int> picksPerPool(const GameModel& game, int spots) {
  std::vector<int> picks;
  for (const NumberPool& pool : game.pools) picks.push_back(pool.drawn);
  if (game.style == GameStyle::Keno) picks.front() = spots;
  return picks;
}

int spotsOf(const GameModel& game, const Arguments& arguments) {
  const auto text = arguments.value("--spots");
  if (game.style != GameStyle::Keno) {
    if (text) throw UsageError{"--spots is for keno games, and " + shown(game.name) + " is none"};
    return 0;
  }
  if (!text) return game.mostSpots;
  const auto spots = wholeNumberIn(*text, game.fewestSpots, game.mostSpots);
  if (!spots) {
    throw UsageError{"--spots " + shown(*text) + ": a ticket of " + shown(game.name) + " has " +
                     std::to_string(game.fewestSpots) + " to " + std::to_string(game.mostSpots) + " spots"};
  }
  return static_cast<int>(*spots);
}

std::optional<int> lastOf(const Arguments& arguments) {
  const auto text = arguments.value("--last");
  if (!text) return std::nullopt;
  const auto last = wholeNumberIn(*text, 1, 100000000);
  if (!last) throw UsageError{"--last " + shown(*text) + ": give a whole number of draws, 1 or more"};
  return static_cast<int>(*last);
}

}  // namespace orvello::commands
