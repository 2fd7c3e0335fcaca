// Draws in from a results file, merged into the game's one list.
#include <algorithm>

#include "commands/command.h"
#include "commands/game_data.h"
#include "commands/options.h"
#include "results/results_file.h"
#include "files/failure.h"
#include "files/files.h"
#include "draws/draw_store.h"
#include "text/numbers.h"
#include "text/shown_text.h"

namespace orvello::commands {

namespace {

// The draws import takes from one results file: no more is held in memory.
constexpr std::size_t kMostDrawsRead = 1'000'000;

constexpr char kImportAbout[] =
    "Stores the draws of a results file (- for standard input) in the game's\n"
    "history, which keeps every draw the game is given, newest first, each once:\n"
    "the file's draws are merged in by date, or where they have none by where\n"
    "they overlap the stored ones. For a game the screens play, its datafile\n"
    "holds the newest of them for the screens.\n"
    "One draw a line: the numbers, then the bonus numbers or the second pool's,\n"
    "separated by commas, semicolons, tabs or blanks (fields in quotes as CSV\n"
    "writes them, numbers inside one field parted by blanks); title and header\n"
    "lines and one date a line may stand in it. Lines starting with # are left out.\n"
    "Where a header line names the columns (Ball 1, Num1, n1, Winning Numbers,\n"
    "Lucky Star 1, Powerball, Mega Ball, Bonus Ball, Extra; Date or Month, Day\n"
    "and Year; Draw Number; Draw Time; Multiplier, Power Play, Megaplier), those\n"
    "are taken, and said on standard error; other columns are left out. A file\n"
    "that holds no draw fails.\n";

constexpr Option kColumns{"--columns", "LIST",
                          "the columns holding the numbers, in order: positions as cut -f takes them (2-8, 1,3,5-) "
                          "or the header's names (\"Ball 1-Ball 6,Bonus Ball\"); other columns are left out, but for "
                          "the date; a date among them is the date"};
constexpr Option kDateColumns{"--date-columns", "LIST",
                              "the date's column, or three: the year's, the month's and the day's (positions or the "
                              "header's names); without --columns, the numbers are all the others"};
constexpr Option kMultiplierColumn{"--multiplier-column", "COLUMN",
                                   "the column of the multiplier drawn with each draw (a position or the header's "
                                   "name); without --columns, the numbers are all the others"};
constexpr Option kOldestFirst{"--oldest-first", "", "the file lists the oldest draw first"};
constexpr Option kNewestFirst{"--newest-first", "",
                              "the file lists the newest draw first (the default); with dates, the dates give the "
                              "order"};
constexpr Option kDayFirst{"--day-first", "",
                           "read dates such as 01/06/2024 day first (by default as the file's own dates show)"};
constexpr Option kMonthFirst{"--month-first", "",
                             "read dates such as 01/06/2024 month first (by default as the file's own dates show)"};
constexpr Option kReplace{"--replace", "", "the file's draws replace the stored ones"};
constexpr Option kSkipBad{"--skip-bad", "", "store the good lines when some are bad (default: store nothing)"};

// What import is asked for.
struct ImportAsk {
  GameModel game;
  std::string file;
  ResultsOptions options;
  bool replace = false;
  bool skipBad = false;
};

ImportAsk importAsk(const Arguments& arguments) {
  if (arguments.rest().size() != 1) throw UsageError{"give one results file, or - for standard input"};
  if (arguments.has(kOldestFirst) && arguments.has(kNewestFirst)) {
    throw UsageError{"--oldest-first and --newest-first contradict each other"};
  }
  if (arguments.has(kDayFirst) && arguments.has(kMonthFirst)) {
    throw UsageError{"--day-first and --month-first contradict each other"};
  }
  ImportAsk ask;
  ask.game = gameOf(arguments);
  ask.file = arguments.rest().front();
  ask.options.oldestFirst = arguments.has(kOldestFirst);
  if (arguments.has(kDayFirst)) ask.options.dayFirst = true;
  if (arguments.has(kMonthFirst)) ask.options.dayFirst = false;
  ask.options.columns = arguments.value(kColumns);
  ask.options.dateColumns = arguments.value(kDateColumns);
  ask.options.multiplierColumn = arguments.value(kMultiplierColumn);
  ask.options.keep = kMostDrawsRead;
  ask.replace = arguments.has(kReplace);
  ask.skipBad = arguments.has(kSkipBad);
  return ask;
}

// The first word on what the file holds: a second pool given as bonus
// numbers, before any line's error it causes.
void refuseSecondPoolAsBonus(const GameModel& game, const std::string& label, const ReadResults& results) {
  if (!results.secondPool) return;
  const std::string pool = formatDefinition(results.secondPool->game);
  throw DataError{label + ": " + results.secondPool->why + ": for a game of a second pool, define it with orvello game add " +
                  shellWord(shown(game.name)) + " " + pool + " (or give --game " + shellWord(shown(game.name) + ":" + pool) +
                  "); nothing was stored"};
}

// "LOTTO.history: 3 draws stored, ..., 40 draws in all; LOTTO.DAT holds
// the newest 39 for the screens".
std::string storedLine(const GameModel& game, const std::string& name, const MergedHistory& merged, bool replace,
                       std::size_t replaced, const std::string& skipped) {
  // Nothing new but the dates or multipliers of stored draws.
  const bool completedOnly = merged.added == 0 && !replace;
  std::string text = name + ": " + (completedOnly ? "no new draws" : counted(merged.added, "draw", "draws") + " stored");
  if (replace) {
    text += ", " + counted(static_cast<long long>(replaced), "old draw", "old draws") + " replaced";
  } else if (merged.known > 0) {
    text += ", " + std::to_string(merged.known) + " already stored";
  }
  if (completedOnly) text += ", " + std::to_string(merged.completed) + " given the file's date or multiplier";
  text += skipped + ", " + counted(static_cast<long long>(merged.draws.size()), "draw", "draws") + " in all";
  if (const auto window = windowFileName(game)) {
    const std::size_t held = windowValues(merged.draws).size() / static_cast<std::size_t>(drawSize(game) + 1);
    text += "; " + shown(*window) + " holds the newest " + std::to_string(held) + " for the screens";
  }
  return text + "\n";
}

// What the reading found to say: the columns the header named, the bad
// lines, the multipliers left out.
void reportReading(const ReadResults& results, const std::string& label, Io& io) {
  if (!results.columnsFound.empty()) io.err << label << ": columns named by the header: " << shown(results.columnsFound) << "\n";
  for (const BadLine& bad : results.bad) io.err << label << ":" << bad.line << ": " << bad.why << "\n";
  if (results.badCount > static_cast<long long>(results.bad.size())) {
    io.err << label << ": the first " << results.bad.size() << " bad lines are shown\n";
  }
  if (results.multipliersLeftOut > 0) {
    io.err << label << ":" << results.firstMultiplierLeftOut.line << ": " << results.firstMultiplierLeftOut.why
           << "; the draw is kept without one";
    if (results.multipliersLeftOut > 1) io.err << " (" << results.multipliersLeftOut - 1 << " more lines the same)";
    io.err << "\n";
  }
  if (results.columnsWouldHelp) io.err << label << ": --columns says which columns hold the numbers\n";
}

// The status of a reading that leaves nothing to store (no draw of the
// game, bad lines without --skip-bad); nothing when its draws go on to
// be stored. DataError for a file that is no results file, or too long.
std::optional<int> unstoredStatus(const ImportAsk& ask, const ReadResults& results, const std::string& label, Io& io) {
  if (results.draws.empty() && !results.empty) {
    const std::string read = counted(results.lines, "line", "lines");
    if (results.badCount == 0) throw DataError{label + ": " + read + ", none with numbers: is it a results file?"};
    io.err << "orvello import: " << label << ": " << read << ", none a draw of " << shown(ask.game.name)
           << "; nothing stored\n";
    return kBadData;
  }
  if (results.badCount > 0 && !ask.skipBad) {
    io.err << "orvello import: " << counted(results.badCount, "bad line", "bad lines") << " in " << label
           << ", nothing stored (--skip-bad stores the good ones)\n";
    return kBadData;
  }
  if (results.drawCount > static_cast<long long>(results.draws.size())) {
    throw DataError{label + ": more than " + std::to_string(kMostDrawsRead) + " draws; import it in parts"};
  }
  return std::nullopt;
}

// The file's draws merged into the game's history (or replacing it) and
// saved, what was stored said on io.out; the status.
int storeDraws(const ImportAsk& ask, DrawList incoming, const std::string& skipped, Io& io) {
  const GameModel& game = ask.game;
  const std::string name = drawsFileLabel(game);
  FileChannels files;
  bool saving = false;
  try {
    GameDrawsChange change(files, game);
    for (const std::string& line : change.leftOut()) io.err << "orvello import: " << shown(line) << "\n";
    const bool replace = ask.replace;
    const int given = static_cast<int>(incoming.size());
    MergedHistory merged = replace ? MergedHistory{std::move(incoming), given, 0, 0, {}, 0}
                                   : mergeDraws(game, change.draws(), std::move(incoming));
    for (const DrawDate& date : merged.conflicts) {
      io.err << "orvello import: " << drawDateText(date) << ": the file's draws of that date differ from the stored "
             << "ones, which are kept (--replace stores the file's draws instead)\n";
    }
    if (merged.added == 0 && merged.completed == 0 && !replace) {
      // What a reading would do all the same: the files put in step.
      const bool inStep = change.inStep();
      saving = true;
      if (!inStep) change.save(change.draws());
      io.out << name << ": no new draws, " << merged.known << " already stored" << skipped
             << (inStep ? "; the history is unchanged\n" : "\n");
      return merged.conflicts.empty() ? kDone : kBadData;
    }
    const std::size_t replaced = change.draws().size();
    const std::string stored = storedLine(game, name, merged, replace, replaced, skipped);
    saving = true;
    change.save(std::move(merged.draws));
    io.out << stored;
    return merged.conflicts.empty() ? kDone : kBadData;
  } catch (const FileInUse& inUse) {
    const std::string holder = inUse.holder().empty() ? "another orvello is changing it" : "held by " + inUse.holder();
    throw DataError{name + ": in use elsewhere (" + holder + "); nothing was changed"};
  } catch (const DatafileFailure& failure) {
    if (!saving) throw DataError{shown(failure.file()) + ": cannot be read (" + failure.what() + "); nothing was changed"};
    throw DataError{shown(failure.file()) + ": cannot be saved (" + failure.what() + "); the draws are stored in " + name +
                    ", from which the next command writes it"};
  } catch (const GameTextError& error) {
    throw DataError{shown(error.what()) + "; nothing was changed"};
  } catch (const Failure& failure) {
    if (!saving) throw DataError{name + ": cannot be read (" + failure.what() + "); nothing was changed"};
    throw DataError{name + ": cannot be saved (" + failure.what() + "); the old file is kept"};
  }
}

int runImport(const Arguments& arguments, Io& io) {
  const ImportAsk ask = importAsk(arguments);
  InputText input(ask.file, io.in);
  const std::string& label = input.label();
  ReadResults results = readResults(input.stream(), ask.game, ask.options, label);
  refuseSecondPoolAsBonus(ask.game, label, results);
  reportReading(results, label, io);
  if (const auto status = unstoredStatus(ask, results, label, io)) return *status;
  if (results.draws.empty()) {
    io.out << label << ": empty, no draws to store; the history is unchanged\n";
    return kDone;
  }
  const std::string skipped =
      results.badCount == 0 ? "" : ", " + counted(results.badCount, "bad line", "bad lines") + " skipped";
  return storeDraws(ask, std::move(results.draws), skipped, io);
}

}  // namespace

const Command importCommand{
    "import",
    "store the draws of a results file",
    {"[--game] [--columns] [--date-columns] [--multiplier-column] [--oldest-first|--newest-first] "
     "[--day-first|--month-first] [--replace] [--skip-bad] FILE|-"},
    kImportAbout,
    {{"",
      {&kGame, &kColumns, &kDateColumns, &kMultiplierColumn, &kOldestFirst, &kNewestFirst, &kDayFirst, &kMonthFirst,
       &kReplace, &kSkipBad},
      ""}},
    runImport};

}  // namespace orvello::commands
