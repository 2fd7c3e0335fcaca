#pragma once

// The command line's games, defined once by name in GAMES.TXT in the
// directory: one game a line as `game add` takes it
// ("EUROMILLIONS 5/50+2/12"), with blank lines and lines starting with #
// left alone; below a game's line, lines of its prizes and multiplier
// ("EUROMILLIONS prizes: 5+2 jackpot, ...", prize_table.h). A change keeps
// every other line as it was, the user's comments too.

#include <string>
#include <string_view>
#include <vector>

#include "files/atomic_save.h"
#include "files/change_lock.h"
#include "games/game_model.h"

namespace orvello {

inline constexpr char kGamesFileName[] = "GAMES.TXT";

struct DefinedGame {
  GameModel game;
  int line = 0;                 // in the file, from 1
  std::vector<int> prizeLines;  // its prizes' and multiplier's lines
};

class GamesList {
 public:
  // The file's text, `label` naming it in messages. Throws GameTextError
  // "GAMES.TXT:3: ..." for the first line that is no game, or names a game
  // defined on an earlier line.
  static GamesList parse(std::string_view text, std::string_view label = kGamesFileName);

  const std::vector<DefinedGame>& games() const { return games_; }
  // By name, letter case aside; nothing when it is not defined.
  const GameModel* find(std::string_view name) const;
  // The file's text as it is to be saved.
  const std::string& text() const { return text_; }

  // Adds the game's line at the end. Throws GameTextError for a name
  // defined already, for 3-DIGIT and 4-DIGIT unless as the console has
  // them, and for a name whose history would be another game's file.
  void add(const GameModel& game);
  // Takes the game's line out, and its prizes'; throws GameTextError when
  // none has the name.
  void remove(std::string_view name);

 private:
  std::string text_;
  std::string label_;
  std::vector<DefinedGame> games_;
};

// GAMES.TXT of the current directory; an empty list when there is none.
// Throws GameTextError for a bad line, Failure when it cannot be read.
GamesList readGamesFile();

// A change of GAMES.TXT from its reading to its save, under its change lock
// so that no other instance changes it meanwhile. Throws FileInUse when
// another holds it, GameTextError or Failure as readGamesFile.
class GamesFileChange {
 public:
  GamesFileChange();
  GamesList& games() { return list_; }
  // Writes the list whole, atomically; Failure, the old file kept.
  void save();
  void save(FileFaults& faults);

 private:
  ChangeLock lock_;
  GamesList list_;
};

}  // namespace orvello
