#include "commands/game_data.h"

#include "commands/exit_status.h"
#include "files/failure.h"
#include "files/files.h"
#include "draws/draw_store.h"
#include "text/numbers.h"
#include "text/shown_text.h"

namespace orvello::commands {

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

}  // namespace orvello::commands
