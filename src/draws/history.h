#pragma once

// The history of a game: every draw it was given, in a plain-text file of
// its own (historyFileName: "EUROMILLIONS.history"), newest draw first, one
// draw a line: its date, then each group of numbers (each pool, then the
// bonus numbers), separated by commas, the numbers of a group by blanks:
//
//   # EUROMILLIONS 5/50+2/12, newest draw first: date,first pool,second pool
//   2026-12-24,3 7 12 25 31,4 9
//   2026-12-24 19:00 draw 3012,1 2 3   its time of day and draw number too
//   2026-12-24 x3,3 7 12 25 31,4 9     the draw's multiplier (Power Play)
//   ,3 7 12 25 31,4 9            a draw whose date is not known
//
// The dated draws stand in date order; a history edited by hand with a
// dated line out of its place is read in date order, a line's draws of one
// date as it lists them, unless undated draws stand among them: that is
// refused, naming the line.
//
// Lines starting with # and blank lines are no draws; lines end with LF
// (CR LF read too). No cap on the number of draws. For a game the screens
// play, a second comment line names the datafile the history is in step
// with (draw_store.h): the screens' window on the same list.

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "draws/draw_list.h"
#include "files/atomic_save.h"
#include "files/change_lock.h"
#include "games/game_model.h"

namespace orvello {

// YYYY-MM-DD, a day of the calendar; nothing otherwise.
std::optional<DrawDate> parseDrawDate(std::string_view text);
std::string drawDateText(const DrawDate& date);

// "2026-12-24 19:00 draw 3012 x3", "2026-12-24", "draw 3012" or nothing:
// the draw's date, time, number and multiplier as the history and export
// write them.
std::string drawWhenText(const Draw& draw);

// The largest multiplier a draw is taken to have.
inline constexpr int kMostMultiplier = 1000;
// "x3" as the history writes a multiplier, or "3", "3x", "3X": its value
// (1 to kMostMultiplier); nothing otherwise.
std::optional<int> parseMultiplier(std::string_view text);

// Whether `a` was drawn after `b`, as far as their dates, times and draw
// numbers tell; nothing when they do not (no date, or one date and
// nothing else to tell them apart).
std::optional<bool> drawnAfter(const Draw& a, const Draw& b);

// The numbers of a draw as a results file gives them, in a row, split into
// the game's groups; nothing when they are not as many as a draw has.
std::optional<Draw> drawOfNumbers(const GameModel& game, std::optional<DrawDate> date, const std::vector<int>& numbers);

// Why the game cannot have drawn it (a group's count, a number out of its
// range, a number twice in a pool, a bonus number among the numbers),
// as one line, and the group it is about, as drawGroups(game) lists them.
// A dated draw of a game whose numbers changed is checked under the numbers
// of its date. Nothing when the game can have drawn it.
struct DrawRefusal {
  std::string text;
  std::size_t group = 0;
};
std::optional<DrawRefusal> drawRefusal(const GameModel& game, const Draw& draw);
// The same, given drawGroups(game), for a caller that checks many draws.
std::optional<DrawRefusal> drawRefusal(const GameModel& game, const std::vector<NumberGroup>& groups, const Draw& draw);

// The same numbers: each group the same set, or for digits the same digits
// in the same order.
bool sameNumbers(const GameModel& game, const Draw& a, const Draw& b);

// The screens' datafile as the history last saw it: the whole draws it
// held, a digest of its bytes and, while a change of both is under way,
// the digest of the datafile before it (so that a change cut short between
// the two saves is told from a datafile changed by something else).
struct WindowMark {
  int draws = 0;
  std::uint64_t digest = 0;
  std::optional<std::uint64_t> before;
  bool operator==(const WindowMark&) const = default;
};

struct HistoryFile {
  DrawList draws;
  std::optional<WindowMark> window;
};

// The history file's bytes for the draws, newest first; given a piece at a
// time to `write`, or whole.
void writeHistoryText(const GameModel& game, const DrawList& draws, const std::optional<WindowMark>& window,
                      const std::function<void(std::string_view)>& write);
std::string historyText(const GameModel& game, const DrawList& draws,
                        const std::optional<WindowMark>& window = std::nullopt);
// The draws of a history file's text. Throws GameTextError
// "EUROMILLIONS.history:7: 51 is not a number of the first pool (1 to 50)"
// for the first line that is no draw of the game.
HistoryFile parseHistoryFile(const GameModel& game, std::string_view text, std::string_view label);
std::vector<Draw> parseHistory(const GameModel& game, std::string_view text, std::string_view label);

// The game's history in the current directory; none when it has no file.
// Throws GameTextError for a bad line, Failure when it cannot be read.
std::vector<Draw> readHistory(const GameModel& game);
HistoryFile readHistoryFile(const GameModel& game);
// How many draws the history holds, and its window mark: each line read as
// readHistory reads it, a piece of lines at a time, so that no more than a
// piece's draws are ever built.
struct HistoryCount {
  std::size_t draws = 0;
  std::optional<WindowMark> window;
};
HistoryCount countHistoryDraws(const GameModel& game);

// A change of the game's history, from its reading to its save, under its
// change lock. Throws FileInUse when another holds it, GameTextError or
// Failure as readHistory, so that no save replaces draws never read.
class HistoryChange {
 public:
  explicit HistoryChange(const GameModel& game);
  // For a change that holds the lock guarding the history already: the
  // screens' datafile's, which every change of a game the screens play
  // takes first (two locks of files yet to be made would both be the
  // directory's).
  struct GuardedElsewhere {};
  HistoryChange(const GameModel& game, GuardedElsewhere);
  const DrawList& draws() const { return file_.draws; }
  const std::optional<WindowMark>& window() const { return file_.window; }
  bool existed() const { return existed_; }
  const std::string& fileName() const { return name_; }
  // Writes the draws as the whole history, atomically; Failure, the old
  // file kept.
  void save(DrawList draws, const std::optional<WindowMark>& window = std::nullopt);
  void save(DrawList draws, const std::optional<WindowMark>& window, FileFaults& faults);

 private:
  void read();

  GameModel game_;
  std::string name_;
  ChangeLock lock_;
  HistoryFile file_;
  bool existed_ = false;
};

// New draws merged into a history, both newest first, so that no file
// imported in any order stores a draw twice:
// - a dated draw is already stored when a stored draw has its date and its
//   numbers (each stored draw stands for one incoming draw: a game that
//   draws the same numbers twice on a day keeps both when the file has
//   both); the others go in by date, before the stored draws of the same
//   date, in the order given; an undated stored draw keeps its place ahead
//   of the dated draws that follow it, unless the file's dated draws repeat
//   it where the two overlap: then it takes the file's date (a datafile made
//   before its history, or draws typed on the screens, then a dated
//   download), and one without a multiplier that the file repeats with one
//   takes it: a multiplier tells draws apart only where both have one. Where
//   the file's draws of a date
//   leave stored draws of that date unrepeated and bring others, the file
//   corrects or contradicts them: that date is named in `conflicts` and
//   none of its other draws is stored. Draws of one date with times or draw
//   numbers are told apart by them: a draw of a time or number the date
//   holds with other numbers is a correction, one of another time or
//   number a draw of its own, and it goes in its place among them;
// - undated draws that the history holds already, one after the other, are
//   known (an older file imported again, wherever its draws stand); else
//   where the whole history stands among them, one after the other, it is
//   known and the file's draws newer and older than it go in front and at
//   the end (a longer download); else
//   the oldest of them where they repeat the newest of the history (a later
//   download) are known and the rest go in front; else where the newest of
//   them repeat the oldest of the history (an earlier download), the rest
//   go at the end; else all go in front. A run found further in than the
//   newest draw takes two draws at least, so that a draw repeated by chance
//   is not taken for a file read before.
struct MergedHistory {
  DrawList draws;
  int added = 0;
  int known = 0;  // incoming draws found stored already
  int completed = 0;  // stored draws given the file's date or multiplier
  std::vector<DrawDate> conflicts;
  int conflicting = 0;  // incoming draws of those dates, not stored
};
MergedHistory mergeDraws(const GameModel& game, const DrawList& stored, DrawList incoming);

}  // namespace orvello
