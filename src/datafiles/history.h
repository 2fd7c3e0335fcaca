#pragma once

// The history of a command-line game: every draw, in a plain-text file of
// its own (historyFileName: "EUROMILLIONS.history"), newest draw first, one
// draw a line: its date, then each group of numbers (each pool, then the
// bonus numbers), separated by commas, the numbers of a group by blanks:
//
//   # EUROMILLIONS 5/50+2/12, newest draw first: date,first pool,second pool
//   2026-12-24,3 7 12 25 31,4 9
//   ,3 7 12 25 31,4 9            a draw whose date is not known
//
// Lines starting with # and blank lines are no draws; lines end with LF
// (CR LF read too). No cap on the number of draws; the console's datafiles
// are not touched.

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/atomic_save.h"
#include "console/change_lock.h"
#include "games/game_model.h"

namespace orvello {

struct DrawDate {
  int year = 0;
  int month = 0;
  int day = 0;
  auto operator<=>(const DrawDate&) const = default;
};

// YYYY-MM-DD, a day of the calendar; nothing otherwise.
std::optional<DrawDate> parseDrawDate(std::string_view text);
std::string drawDateText(const DrawDate& date);

struct Draw {
  std::optional<DrawDate> date;
  std::vector<std::vector<int>> groups;  // as drawGroups(game) lists them
  bool operator==(const Draw&) const = default;
};

// The numbers of a draw as a results file gives them, in a row, split into
// the game's groups; nothing when they are not as many as a draw has.
std::optional<Draw> drawOfNumbers(const GameModel& game, std::optional<DrawDate> date, const std::vector<int>& numbers);

// Why the game cannot have drawn it (a group's count, a number out of its
// range, a number twice in a pool, a bonus number among the numbers),
// as one line, and the group it is about, as drawGroups(game) lists them:
// where that is a same-range game's bonus numbers, secondPoolHint tells
// what the user may have meant. Nothing when the game can have drawn it.
struct DrawRefusal {
  std::string text;
  std::size_t group = 0;
};
std::optional<DrawRefusal> drawRefusal(const GameModel& game, const Draw& draw);

// The same numbers: each group the same set, or for digits the same digits
// in the same order.
bool sameNumbers(const GameModel& game, const Draw& a, const Draw& b);

// The history file's bytes for the draws, newest first.
std::string historyText(const GameModel& game, const std::vector<Draw>& draws);
// The draws of a history file's text. Throws GameTextError
// "EUROMILLIONS.history:7: 51 is not a number of the first pool (1 to 50)"
// for the first line that is no draw of the game.
std::vector<Draw> parseHistory(const GameModel& game, std::string_view text, std::string_view label);

// The game's history in the current directory; none when it has no file.
// Throws GameTextError for a bad line, Failure when it cannot be read.
std::vector<Draw> readHistory(const GameModel& game);
// How many draws readHistory would give, without holding them all.
std::size_t countHistoryDraws(const GameModel& game);

// A change of the game's history, from its reading to its save, under its
// change lock. Throws FileInUse when another holds it, GameTextError or
// Failure as readHistory, so that no save replaces draws never read.
class HistoryChange {
 public:
  explicit HistoryChange(const GameModel& game);
  const std::vector<Draw>& draws() const { return draws_; }
  bool existed() const { return existed_; }
  const std::string& fileName() const { return name_; }
  // Writes the draws as the whole history, atomically; Failure, the old
  // file kept.
  void save(const std::vector<Draw>& draws);
  void save(const std::vector<Draw>& draws, FileFaults& faults);

 private:
  GameModel game_;
  std::string name_;
  ChangeLock lock_;
  std::vector<Draw> draws_;
  bool existed_ = false;
};

// New draws merged into a history, both newest first, so that a download
// that overlaps what is stored adds each draw once:
// - a dated draw is already stored when a stored draw has its date and its
//   numbers (each stored draw stands for one incoming draw: a game that
//   draws the same numbers twice on a day keeps both when the file has
//   both); the others go in by date, before the stored draws of the same
//   date, in the order given; an undated stored draw keeps its place ahead
//   of the dated draws that follow it;
// - undated draws go in front, in the order given, except the oldest of
//   them where they repeat, one for one, the numbers of the newest draws
//   of the history (a download that overlaps the last one).
struct MergedHistory {
  std::vector<Draw> draws;
  int added = 0;
  int known = 0;  // incoming draws found stored already
};
MergedHistory mergeDraws(const GameModel& game, const std::vector<Draw>& stored, const std::vector<Draw>& incoming);

}  // namespace orvello
