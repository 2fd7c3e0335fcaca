#pragma once

// The options several commands take, each defined once with its one
// reader. An option of one command only is defined beside it.

#include <cstdint>
#include <optional>
#include <string>

#include "commands/arguments.h"
#include "games/game_model.h"

namespace orvello::commands {

// --game GAME: a game of GAMES.TXT by its name, any NAME:DEFINITION
// (LOTTO:6/49+1, EUROMILLIONS:5/50+2/12), 3-DIGIT or 4-DIGIT, or the name of
// SETUP's game; SETUP's game when none is given. UsageError for a
// definition or a name that names no game, DataError for a GAMES.TXT or
// SETUP that cannot be read.
extern const Option kGame;
GameModel gameOf(const std::optional<std::string>& option);
inline GameModel gameOf(const Arguments& arguments) { return gameOf(arguments.value(kGame)); }
// The game as --game takes it back to the same game, shell-quoted where it
// must be: 3-DIGIT, LOTTO:6/49+1, 'MEGA MILLIONS:5/70+1/24'.
std::string gameOptionText(const GameModel& game);

// --seed S (0 to 4294967295): nothing when not given. UsageError for
// another value.
extern const Option kSeed;  // its default chosen at random, as seedFrom gives it
std::optional<std::uint32_t> seedOf(const Arguments& arguments);
// The seed given, else one chosen at random.
std::uint32_t seedFrom(const Arguments& arguments);

// --last N: the newest N draws; nothing when not given.
extern const Option kLast;
std::optional<int> lastOf(const Arguments& arguments);

// --spots N for a keno game (default: the most it has); UsageError for
// another game or a count it has not.
extern const Option kSpots;
int spotsOf(const GameModel& game, const Arguments& arguments);

// --numbers-of DAY, read by numbersOf and periodDraws (game_data.h).
extern const Option kNumbersOf;

// The flags of the commands that write for scripts or for the printer.
extern const Option kCsv;
extern const Option kListing;

}  // namespace orvello::commands
