#pragma once

// Where a game's draws are kept: one complete list of every draw it was
// given, newest first, with its date where one is known, in the game's
// history file (history.h). For a game the screens play, its datafile is
// the screens' window on that same list: the newest draws, in the screens'
// format, as many as the screens keep.
//
// Every change of the list goes through here and saves both: the history
// first, marked with the datafile it is about to be in step with and the
// one it replaces, then the datafile. So a reader tells the three cases
// apart by the datafile's digest: in step; the change cut short before the
// datafile was saved (the history holds it whole, and the datafile is
// written anew from it); or a datafile changed by something else, as the
// screens do, whose draws are then taken into the list: new draws in front
// of the draws it held, or, where the draws it held were edited or deleted,
// its draws in place of those. A datafile made before the history is the
// start of the list; a datafile removed by hand is written anew.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "files/change_lock.h"
#include "files/failure.h"
#include "files/files.h"
#include "draws/history.h"
#include "games/game_model.h"
#include "games/console_game.h"

namespace orvello {

// A failure to read or save the game's datafile, named: a plain Failure
// is the history's. Saved, the history holds the change already, and the
// next reading writes the datafile from it.
class DatafileFailure : public Failure {
 public:
  DatafileFailure(std::string file, const std::string& text) : Failure(text), file_(std::move(file)) {}
  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

// The screens' datafile of the game, for a game the screens play.
std::optional<std::string> windowFileName(const GameModel& game);

// The newest values the datafile gets from the list: whole draws, each with
// its end marker, as many as fit the values the screens keep.
std::vector<float> windowValues(const DrawList& newestFirst);

// Why a datafile's values are no records of the game (the end marker 99
// after every draw); nothing when they are.
std::optional<std::string> windowShapeRefusal(const GameModel& game, std::span<const float> values);

// The game's list as the two files give it, the datafile's changes taken
// in. `leftOut` says, one line each, which records of a datafile changed by
// something else were no draws of the game and are not in the list.
struct GameDraws {
  DrawList draws;
  std::vector<std::string> leftOut;
};

// Reads the list; where the datafile is out of step, takes it in and saves
// both when no other instance is changing them (else the list is what it
// would be). Throws GameTextError for a history line or a datafile that is
// no game's, Failure when a file cannot be read (DatafileFailure for the
// datafile).
GameDraws readGameDraws(FileChannels& files, const GameModel& game);

// How many draws the list holds: counted without building them where the
// two files are in step, else as readGameDraws gives them.
std::size_t countGameDraws(FileChannels& files, const GameModel& game);

// A change of the list from its reading to its save, under the change
// locks of both files: the datafile's, which the screens take too, then
// the history's. Throws FileInUse when another instance holds either,
// GameTextError or Failure as readGameDraws.
class GameDrawsChange {
 public:
  GameDrawsChange(FileChannels& files, const GameModel& game);
  GameDrawsChange(const GameDrawsChange&) = delete;
  GameDrawsChange& operator=(const GameDrawsChange&) = delete;

  const DrawList& draws() const { return saved_ ? history_.draws() : list_.draws; }
  const std::vector<std::string>& leftOut() const { return list_.leftOut; }
  // The name the messages give the list: its history file.
  const std::string& fileName() const { return history_.fileName(); }
  // Whether the two files were in step when read: else a save puts them so.
  bool inStep() const { return inStep_; }

  // The draws as the whole list: the history, then the datafile's window
  // on it. Failure, with what was saved before it kept: DatafileFailure
  // when the history is saved and the datafile is not. The draws are
  // taken, not copied: a million-draw list is held once more at most.
  void save(DrawList draws);
  void save(DrawList draws, FileFaults& faults);

 private:
  void heldByHistory();

  FileChannels& files_;
  GameModel game_;
  ChangeLock windowLock_;
  HistoryChange history_;
  GameDraws list_;
  bool saved_ = false;  // the list is the history's as saved, held there alone
  std::optional<std::uint64_t> windowDigest_;
  bool inStep_ = true;
};

// The screens' save of their datafile has been made: the list takes its
// change in (the draws typed in front, or the records edited or deleted)
// under the lock the screens hold. A failure here loses nothing: the next
// reading takes the datafile in.
void takeInScreensSave(FileChannels& files, const GameDefinition& game);

// The screens delete the game's datafile: the game's draws go with it.
void removeGameDraws(FileChannels& files, const GameDefinition& game);

}  // namespace orvello
