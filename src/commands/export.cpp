// The stored draws out, one a line.
#include "commands/command.h"
#include "commands/game_data.h"
#include "commands/options.h"

namespace orvello::commands {

namespace {

constexpr char kExportAbout[] =
    "Writes every stored draw of the game on standard output, newest first, one\n"
    "draw a line as its history keeps it: the date (empty where none is known;\n"
    "with the draw's time, draw number and multiplier where known: 2026-12-23\n"
    "19:00 draw 3012 x3), then each group of numbers (2026-12-23,3 7 12 25 31,4\n"
    "9), as import reads them back. --csv writes a header line, then the date and\n"
    "one number a column.\n";

// date,number1,...,bonus1 / first1,...,second1 / digit1,...
std::string csvHeader(const GameModel& game) {
  std::string header = "date";
  const std::vector<NumberGroup> groups = drawGroups(game);
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const char* word = groups[g].bonus                       ? "bonus"
                       : game.style == GameStyle::Digits      ? "digit"
                       : game.pools.size() == 1               ? "number"
                       : g == 0                               ? "first"
                                                              : "second";
    for (int i = 1; i <= groups[g].count; ++i) {
      header += ',';
      header += word;
      header += std::to_string(i);
    }
  }
  return header + "\n";
}

// The draws one a line, after the header of --csv.
std::string drawsText(const GameModel& game, const std::vector<Draw>& draws, bool csv) {
  std::string text = csv ? csvHeader(game) : std::string();
  for (const Draw& draw : draws) {
    text += drawWhenText(draw);
    for (const std::vector<int>& group : draw.groups) {
      text += ',';
      for (std::size_t i = 0; i < group.size(); ++i) {
        if (i > 0) text += csv ? ',' : ' ';
        text += std::to_string(group[i]);
      }
    }
    text += '\n';
  }
  return text;
}

int runExport(const Arguments& arguments, Io& io) {
  if (!arguments.rest().empty()) throw UsageError{"takes no file: the draws go to standard output"};
  const GameModel game = gameOf(arguments);
  const bool csv = arguments.has(kCsv);
  const std::vector<Draw> draws = storedDraws(game, io);
  io.out << drawsText(game, draws, csv);
  return kDone;
}

}  // namespace

const Command exportCommand{"export",          "write the stored draws, one a line", {"[--game] [--csv]"},
                            kExportAbout,      {{"", {&kGame, &kCsv}, ""}},
                            runExport};

}  // namespace orvello::commands
