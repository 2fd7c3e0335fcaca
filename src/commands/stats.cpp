// The counts behind the hot and the cool-but-due picks.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/pool_commands.h"
#include "commands/pool_game.h"
#include "commands/text_columns.h"
#include "console/numbers.h"
#include "picks/counts.h"
#include "picks/generator.h"

namespace orvello::commands {

namespace {

constexpr char kStatsHelp[] =
    "usage: orvello stats [--game GAME] [--csv] [--last N]\n"
    "Counts each number in the game's stored draws as the method screen counts\n"
    "them (the newest 333 values, bonus numbers included), with the average\n"
    "count, the hot and the cool-but-due numbers the plays are drawn from, and\n"
    "the draws since each number last came up.\n"
    "  --game GAME   3-DIGIT, 4-DIGIT or NAME:PICKS/HIGHEST[+BONUS] (default: SETUP's)\n"
    "  --csv         one line a number: number,count,draws_since,hot,cool\n"
    "  --last N      for a game of GAMES.TXT (orvello game add): the newest N draws\n"
    "For such a game each pool is counted apart, over its whole history unless\n"
    "--last; --csv then writes pool,number,count,draws_since,hot,cool.\n";

struct NumberLine {
  int number = 0;
  int count = 0;
  std::optional<int> since;  // draws since it last came up; none when it never did
  bool hot = false;
  bool cool = false;
};

// The shortest text that reads back as the same single-precision number.
std::string floatText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::vector<int> poolNumbers(const PickPool& pool) {
  if (!pool.widened) return pool.passing;
  std::vector<int> numbers = pool.sure;
  numbers.insert(numbers.end(), pool.ties.begin(), pool.ties.end());
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

PickPool poolOf(ProgramState& state, PickMethod method) {
  state.method = method;
  return pickPool(state);
}

// What stats shows: the pools and each number's line, from the counts of
// the values read.
struct Stats {
  int valueCount = 0;
  float average = 0;
  PickPool hot;
  PickPool cool;
  std::vector<NumberLine> lines;
};

// The pool in words, the thin-history widening said where it applies.
std::string poolLine(const char* title, const PickPool& pool, const GameDefinition& game) {
  std::string line = std::string(title) + ": " + numberList(pool.passing);
  if (!pool.widened) return line;
  const std::string picks = valueText(game.pickCount);
  if (isDigitGame(game)) {
    return line + "\n  (a thin history: no digit reaches the average; the plays take the digits next in line, " +
           numberList(pool.sure) + ")";
  }
  std::vector<int> added;
  for (int number : pool.sure) {
    if (!contains(pool.passing, number)) added.push_back(number);
  }
  line += "\n  (a thin history: " + std::to_string(pool.passing.size()) + " pass the average where a play takes " +
          picks + "; every play holds " + numberList(pool.sure);
  if (!added.empty()) line += ", of which " + numberList(added) + " next in line";
  if (pool.fromTies > 0) {
    line += ", and " + std::to_string(pool.fromTies) + " chosen at random of " + numberList(pool.ties);
  }
  return line + ")";
}

Stats statsOf(ProgramState& state, int valueCount) {
  const GameDefinition& game = state.game;
  countNumbers(state, valueCount);
  Stats stats;
  stats.valueCount = valueCount;
  stats.average = state.counts.average;
  stats.hot = poolOf(state, PickMethod::HotNumbers);
  stats.cool = poolOf(state, PickMethod::CoolButDue);
  const std::vector<int> hotNumbers = poolNumbers(stats.hot);
  const std::vector<int> coolNumbers = poolNumbers(stats.cool);

  const bool digits = isDigitGame(game);
  const int first = digits ? 0 : 1;
  const int last = digits ? 9 : static_cast<int>(game.highestNumber);
  const int size = drawSize(game);
  const int record = size + 1;
  for (int number = first; number <= last; ++number) {
    NumberLine line;
    line.number = number;
    line.count = static_cast<int>(state.counts.count[static_cast<std::size_t>(number)]);
    line.hot = contains(hotNumbers, number);
    line.cool = contains(coolNumbers, number);
    stats.lines.push_back(line);
  }
  // The numbers of each draw, newest first; end markers are no draw's.
  for (int slot = 1; slot <= valueCount; ++slot) {
    const int position = (slot - 1) % record;
    if (position == size) continue;
    const int number = wholeNumber(state.values[static_cast<std::size_t>(slot)]);
    if (number < first || number > last) continue;
    NumberLine& line = stats.lines[static_cast<std::size_t>(number - first)];
    if (!line.since) line.since = (slot - 1) / record;
  }
  return stats;
}

std::string csvText(const Stats& stats) {
  std::string text = "number,count,draws_since,hot,cool\n";
  for (const NumberLine& line : stats.lines) {
    text += std::to_string(line.number) + "," + std::to_string(line.count) + "," +
            (line.since ? std::to_string(*line.since) : "") + "," + (line.hot ? "1" : "0") + "," +
            (line.cool ? "1" : "0") + "\n";
  }
  return text;
}

std::string tableText(const Stats& stats, const GameDefinition& game, const BarBlocks& blocks) {
  const bool digits = isDigitGame(game);
  const int record = drawSize(game) + 1;
  const int valueCount = stats.valueCount;
  const int draws = valueCount / record;
  std::string text = shown(game.gameName) + ": ";
  if (digits) {
    text += valueText(game.pickCount) + " digits a draw";
  } else {
    text += valueText(game.pickCount) + " numbers of 1 to " + valueText(game.highestNumber);
    if (game.bonusCount > 0) {
      text += " and " + counted(static_cast<long long>(game.bonusCount), "bonus number", "bonus numbers");
    }
  }
  text += '\n';
  text += datafileLabel(game);
  text += ": ";
  text += counted(valueCount, "value", "values");
  text += " counted (";
  text += counted(draws, "draw", "draws");
  if (valueCount % record != 0) text += " and part of one";
  text += ')';
  if (!digits && game.bonusCount > 0) text += ", bonus numbers included";
  text += "\naverage count: " + floatText(stats.average) + "\n";
  text += poolLine("hot (count at the average or above)", stats.hot, game) + "\n";
  text += poolLine("cool but due (count at the average or below)", stats.cool, game) + "\n\n";

  int most = 0;
  for (const NumberLine& line : stats.lines) most = std::max(most, line.count);
  text += "number  count  since\n";
  for (const NumberLine& line : stats.lines) {
    text += tableRow(line.number, line.count, line.since,
                     line.hot && line.cool ? "both" : line.hot ? "hot " : line.cool ? "cool" : "    ",
                     barEighths(line.count, most), blocks);
  }
  return text;
}

int runStats(const Arguments& arguments, Io& io) {
  if (!arguments.rest().empty()) throw UsageError{"takes no file: it counts the game's datafile"};
  if (auto game = commandLineGame(arguments.value("--game"))) return poolStats(*game, arguments, io);
  if (arguments.value("--last")) throw UsageError{"--last is for the command line's own games, which keep every draw"};
  CommandState command;
  selectGame(command, arguments.value("--game"));
  const Stats stats = statsOf(command.state, readStoredValues(command));
  if (arguments.has("--csv")) {
    io.out << csvText(stats);
  } else {
    const BarBlocks blocks = barBlocks();
    io.out << tableText(stats, command.game(), blocks);
  }
  return kDone;
}

}  // namespace

const Command statsCommand{"stats", "the counts behind the hot and cool-but-due picks", {"--csv"}, {"--game", "--last"},
                           kStatsHelp, runStats};

}  // namespace orvello::commands
