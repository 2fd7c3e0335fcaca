#pragma once

// The draws of the game a command works on, the one list the store keeps
// for it, and how the game and its plays are named.

#include <optional>
#include <string>
#include <vector>

#include "commands/io.h"
#include "draws/history.h"
#include "games/game_model.h"

namespace orvello::commands {

// Where the game's draws are kept, for messages: its history file.
std::string drawsFileLabel(const GameModel& game);

// The game's draws, newest first, the screens' changes taken in; what of a
// datafile is no draw is said on io.err. DataError when they cannot be read,
// or, unless `noneIsFine`, when there are none.
std::vector<Draw> storedDraws(const GameModel& game, Io& io, bool noneIsFine = false);

// The draws counted of a game whose numbers changed: those of the current
// numbers (and the undated, checked under them), or with --numbers-of DAY
// those of the numbers in force that day; the game with those numbers. Said
// on io.err ("POWERBALL.history: 2 of 3 draws counted, those of the
// numbers since 2015-10-07, 5/69+1/26"). Any other game's draws are
// all counted, as they are. UsageError for a DAY that is none, or before
// the game's first numbers; DataError when the period has no draw.
struct PeriodDraws {
  GameModel game;
  std::vector<Draw> draws;
};
// The game with the numbers in force on DAY (YYYY-MM-DD), as --numbers-of
// names it; the game as it is without one. UsageError as periodDraws.
struct DayNumbers {
  GameModel game;
  int since = 0;  // the period's first day and the next one's (YYYYMMDD, 0: none)
  int until = 0;
};
DayNumbers numbersOf(const GameModel& game, const std::optional<std::string>& day);
PeriodDraws periodDraws(const GameModel& game, std::vector<Draw> draws, const std::optional<std::string>& day, Io& io);

// How the game's pools and plays are named: "numbers", "first pool", "5 of
// 1 to 50", "EUROMILLIONS: 5 of 1 to 50 and 2 of 1 to 12", "3 7 12 + 4 9".
std::string poolTitle(const GameModel& game, std::size_t pool);
std::string poolShape(const NumberPool& pool);
std::string gameShape(const GameModel& game);
std::string playText(const std::vector<std::vector<int>>& groups);
// "3 7 12 25": numbers parted by blanks.
std::string joinedNumbers(const std::vector<int>& numbers);

// How many numbers a play takes from each pool: a keno ticket its spots.
std::vector<int> picksPerPool(const GameModel& game, int spots);
}  // namespace orvello::commands
