#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "results/results_error.h"
#include "results/fields.h"
#include "draws/history.h"

namespace orvello {

// A results file as lottery operators publish them: one draw a line, the
// numbers then the bonus numbers, with title and header lines and a date
// field if the file has them, or in the columns the user names.

struct BadLine {
  int line;
  std::string why;
};

// What the file's draws show of a game whose bonus numbers are a second
// pool's, given as bonus numbers of the same range: the game meant, and why.
struct SecondPoolMeant {
  GameModel game;
  std::string why;
};

struct ReadResults {
  DrawList draws;                 // the newest draws, newest first, as many as asked for
  long long drawCount = 0;        // the file's good draws, a dated line that repeats one left out
  std::vector<BadLine> bad;       // the first kShownBadLines, in line order
  long long badCount = 0;
  long long lines = 0;            // every line read, blank ones too
  bool empty = false;             // no line but blank ones and comments
  std::string columnsFound;       // which columns the header named, when it did
  bool columnsWouldHelp = false;  // a line held words that --columns could leave out
  std::optional<SecondPoolMeant> secondPool;
  // Lines whose multiplier column holds no multiplier, their draws kept
  // without one, and the first of them.
  long long multipliersLeftOut = 0;
  BadLine firstMultiplierLeftOut{0, {}};
};

inline constexpr std::size_t kShownBadLines = 100;

// How the file lists its draws where its dates do not tell (the file's own
// order, read from its dates, settles draws of one date), how to read dates
// such as 01/06/2024 (nothing: as the file's dates show), which columns
// hold the numbers (--columns), the date (--date-columns) and the draw's
// multiplier (--multiplier-column), and how many
// of the newest draws to keep: however long the file, no more is held.
struct ResultsOptions {
  bool oldestFirst = false;
  std::optional<bool> dayFirst;
  std::optional<std::string> columns;
  std::optional<std::string> dateColumns;
  std::size_t keep = 0;
  std::optional<std::string> multiplierColumn = std::nullopt;
};

// Each draw checked as every draw of the game is (drawRefusal). Throws
// ResultsError: Data when the file cannot be read, its dates cannot be
// told apart or the columns named are none of the file's, Option for a
// --columns that says nothing. The draws are held once each, compactly, and their dates'
// reading and order decided when the file is read.
ReadResults readResults(std::istream& in, const GameModel& game, const ResultsOptions& options,
                        const std::string& label);

}  // namespace orvello
