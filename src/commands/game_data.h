#pragma once

// The game a command works on and its draws: one reader of --game for every
// command, and the one list of draws the store keeps for it.

#include <optional>
#include <string>
#include <vector>

#include "commands/command.h"
#include "draws/history.h"
#include "games/game_model.h"

namespace orvello::commands {

// The game --game names: a game of GAMES.TXT by its name, any
// NAME:DEFINITION (LOTTO:6/49+1, EUROMILLIONS:5/50+2/12), 3-DIGIT or
// 4-DIGIT, or the name of SETUP's game; SETUP's game when none is given.
// UsageError for a definition or a name that names no game, DataError for
// a GAMES.TXT or SETUP that cannot be read.
GameModel gameOf(const std::optional<std::string>& option);
inline GameModel gameOf(const Arguments& arguments) { return gameOf(arguments.value("--game")); }

// The game as --game takes it back to the same game, shell-quoted where it
// must be: 3-DIGIT, LOTTO:6/49+1, 'MEGA MILLIONS:5/70+1/24'.
std::string gameOptionText(const GameModel& game);

// The --game line of every command's help.
extern const char kGameOptionHelp[];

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
extern const char kNumbersOfHelp[];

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
// The spots of --spots for a keno game (default: the most it has);
// UsageError for another game or a count it has not.
int spotsOf(const GameModel& game, const Arguments& arguments);
// --last N: the newest N draws; nothing when not given.
std::optional<int> lastOf(const Arguments& arguments);

}  // namespace orvello::commands
