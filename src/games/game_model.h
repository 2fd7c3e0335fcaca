#pragma once

// The games of the command line: one or two pools of numbers, a lotto's
// bonus numbers drawn from its own numbers, the digit games, and keno with
// tickets of their own number of spots. The console's games are the
// special cases they have always been; the rest live on the command line
// only, in files of their own.
//
// A definition as text (the games file, `game add`, `--game NAME:...`),
// the current numbers first, then, where they changed, the date they took
// effect and the earlier numbers, each with its first day but perhaps the
// first (`5/69+1/26 since 2015-10-07, 5/59+1/39 since 2012-01-15, 5/55+1/42`):
//   6/49        6 numbers drawn of 1 to 49
//   6/49+1      and 1 bonus number drawn from the same 1 to 49
//   5/50+2/12   5 of 1 to 50 and 2 of a second pool, 1 to 12
//   5/0-49      a pool that starts at 0 (a pool starts at 0 or 1)
//   3/0-9 digits   3 digits, each 0 to 9, which may repeat
//   20/80 spots 1-10   keno: 20 drawn of 80, tickets of 1 to 10 spots
// So `+N` alone is always a count of bonus numbers, `+N/HIGHEST` always a
// second pool.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "games/prize_table.h"
#include "games/console_game.h"

namespace orvello {

// A game's text, or a line of one of the games' files, that cannot be
// read: the text is one line, naming the limit broken.
class GameTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Numbers drawn from lowest..highest.
struct NumberPool {
  int drawn = 0;
  int lowest = 1;
  int highest = 0;
  int size() const { return highest - lowest + 1; }
  bool operator==(const NumberPool&) const = default;
};

enum class GameStyle {
  Lotto,   // every number of a draw different, bonus numbers too
  Digits,  // one pool of digits 0 to 9, which may repeat
  Keno,    // one pool; a ticket has fewestSpots..mostSpots numbers
};

// The numbers a game drew before they changed: its pools' ranges from the
// first day of the period (a date as YYYYMMDD; 0 for the game's first
// draws). The pools draw as many numbers as the current ones.
struct NumbersPeriod {
  int since = 0;
  std::vector<NumberPool> pools;
  bool operator==(const NumbersPeriod&) const = default;
};

struct GameModel {
  std::string name;
  GameStyle style = GameStyle::Lotto;
  std::vector<NumberPool> pools;  // the main pool first; a second pool beside it
  int bonusDrawn = 0;             // drawn from the main pool after its numbers
  int fewestSpots = 0;            // keno only
  int mostSpots = 0;
  std::optional<PrizeTable> prizes = std::nullopt;  // where the games file gives them
  // Where the numbers changed: the first day of the current ones
  // (YYYYMMDD), and the earlier ones, the latest first.
  int since = 0;
  std::vector<NumbersPeriod> earlier = {};
  bool operator==(const GameModel&) const = default;
};

// The numbers of a draw fall into groups, each written apart in a history:
// one a pool, then the bonus numbers.
struct NumberGroup {
  int count = 0;
  int lowest = 1;
  int highest = 0;
  bool repeats = false;   // digits
  bool bonus = false;     // differs from the main pool's numbers too
  std::string label;      // "the numbers", "the bonus numbers", "the second pool", "the digits"
};
std::vector<NumberGroup> drawGroups(const GameModel& game);
int drawSize(const GameModel& game);  // every number of one draw

// The game with the numbers it drew on a day (YYYYMMDD), no earlier ones
// kept; nothing for a day before its first numbers. `since` and `until`
// say the period: its first day (0: the game's first draws) and the first
// day of the next (0: none, the current numbers).
struct NumbersOnDay {
  GameModel game;
  int since = 0;
  int until = 0;
};
std::optional<NumbersOnDay> numbersOnDay(const GameModel& game, int day);
// "2015-10-07" for 20151007.
std::string dayText(int day);

// Limits of a definition.
inline constexpr int kHighestNumberLimit = 999;
inline constexpr int kMostDigits = 10;
inline constexpr std::size_t kLongestGameName = 40;

// The game of that name and definition ("5/50+2/12"). Throws GameTextError
// "EUROMILLIONS 5/50+2/1000: ..." (the text, then the limit broken).
GameModel parseDefinition(std::string_view name, std::string_view definition);
// "EUROMILLIONS 5/50+2/12", a line of the games file: the definition is the
// last word with a slash and what follows it; the name (which has no
// slash) everything before.
GameModel parseGameLine(std::string_view line);
// "EUROMILLIONS:5/50+2/12" as --game takes it (the last colon splits).
GameModel parseGameOption(std::string_view option);

std::string formatDefinition(const GameModel& game);  // "5/50+2/12"
std::string formatGameLine(const GameModel& game);    // "EUROMILLIONS 5/50+2/12"
std::string formatGameOption(const GameModel& game);  // "EUROMILLIONS:5/50+2/12"

// Why a name cannot be a game's (3 to 40 characters, none the console's
// files refuse, no blank at either end, no '#' first); nothing when it can.
std::optional<std::string> nameRefusal(std::string_view name);

// The file that keeps the game's draws: its name with what could lead out
// of the directory, or trouble a shell, as "_", and ".history"
// ("EUROMILLIONS.history", "MEGA_MILLIONS.history"); never a console file.
std::string historyFileName(const GameModel& game);

// The console's games: its lotto or keno game with same-range bonus
// numbers, 3-DIGIT and 4-DIGIT. Throws GameTextError for a definition the
// console itself would not play (a damaged SETUP).
GameModel fromConsoleGame(const GameDefinition& game);
// The console's 3-DIGIT or 4-DIGIT, by name letter case aside.
std::optional<GameModel> consoleDigitGame(std::string_view name);
// Why the screens cannot play the game, as one line for `game list` and
// for the error of an action the screens alone have; nothing when they
// can.
std::optional<std::string> screenRefusal(const GameModel& game);
// The game as the screens play it; nothing where screenRefusal says why.
std::optional<GameDefinition> toConsoleGame(const GameModel& game);

// For an import whose last numbers break a same-range bonus game's rules
// (out of range, or equal to a main number): the two-pool form the user may
// have meant, with the largest such number seen as the second pool's
// highest. Nothing for a game without bonus numbers.
std::optional<std::string> secondPoolHint(const GameModel& game, int largestBonusSeen);

}  // namespace orvello
