// The exact odds of each prize line of a game.
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "commands/commands.h"
#include "commands/game_data.h"
#include "picks/odds.h"

namespace orvello::commands {

namespace {

constexpr char kOddsHelp[] =
    "usage: orvello odds [--game GAME] [--numbers-of DAY] [--csv]\n"
    "Shows, for each prize line a ticket can match, how many of the game's\n"
    "possible draws give it (its ways) and the odds, 1 in (draws / ways), exact:\n"
    "whole when the ways divide the draws, otherwise to two decimals.\n"
    "  two pools     5+2, 5+1, ... 0+0: the first pool's matches, then the second's\n"
    "  one pool      6, 5, ... 0; with same-range bonus numbers, 5+bonus beside 5:\n"
    "                the bonus matches one of the ticket's numbers the draw missed\n"
    "  keno          for each ticket size, 7 of 10: 7 of the ticket's 10 spots drawn\n"
    "  digits        the digits matched in place (all of them: the straight); then\n"
    "                a box ticket of each pattern (abc: three different digits, aab:\n"
    "                one twice), won by any order of its digits: these box lines are\n"
    "                each ticket's own chance, not a split of the draws\n"
    "Each group of lines but the box lines adds up to the possible draws.\n"
    "  --game GAME   a game of GAMES.TXT, NAME:5/50+2/12, 3-DIGIT, 4-DIGIT or\n"
    "                NAME:PICKS/HIGHEST[+BONUS] (default: SETUP's)\n"
    "  --csv         line,ways,one_in for scripts: the ways and N plain\n"
    "  --numbers-of DAY  for a game whose numbers changed: the odds of the numbers\n"
    "                of that day (YYYY-MM-DD), not the current ones\n";

struct OddsLine {
  std::string label;
  BigUnsigned ways;
  int group = 0;  // the table leaves a blank line between groups
};

struct OddsTable {
  BigUnsigned total;
  std::vector<OddsLine> lines;
};

void addLines(OddsTable& table, const GameOdds& odds, int group) {
  for (const PrizeLine& line : odds.lines) table.lines.push_back({line.label, line.ways, group});
}

// A ticket of as many numbers as are drawn, a pool at a time.
OddsTable poolsOdds(const GameModel& game) {
  std::vector<OddsPool> pools;
  for (const NumberPool& pool : game.pools) pools.push_back({pool.lowest, pool.highest, pool.drawn, pool.drawn});
  const GameOdds odds = gameOdds(pools);
  OddsTable table{odds.total, {}};
  addLines(table, odds, 0);
  return table;
}

OddsTable kenoOdds(const GameModel& game) {
  const NumberPool& pool = game.pools.front();
  OddsTable table;
  for (int spots = game.fewestSpots; spots <= game.mostSpots; ++spots) {
    const GameOdds odds = gameOdds({{pool.lowest, pool.highest, pool.drawn, spots}});
    table.total = odds.total;
    addLines(table, odds, spots);
  }
  return table;
}

// D numbers of N drawn, then B bonus numbers of the N - D left. A ticket of
// D numbers matching k of the draw's numbers has its D - k others among
// those N - D, so the bonus numbers match j of them in
// C(D - k, j) * C(N - 2D + k, B - j) ways.
OddsTable bonusOdds(const GameModel& game) {
  const NumberPool& pool = game.pools.front();
  const int n = pool.size(), d = pool.drawn, b = game.bonusDrawn;
  OddsTable table{binomial(n, d) * binomial(n - d, b), {}};
  for (int k = d; k >= 0; --k) {
    const BigUnsigned mainWays = binomial(d, k) * binomial(n - d, d - k);
    for (int j = std::min(b, d - k); j >= 0; --j) {
      const BigUnsigned ways = mainWays * binomial(d - k, j) * binomial(n - 2 * d + k, b - j);
      if (ways.isZero()) continue;
      std::string label = std::to_string(k);
      if (j > 0) {
        label += '+';
        if (b > 1) label.append(std::to_string(j)).append(" ");
        label += "bonus";
      }
      table.lines.push_back({label, ways, 0});
    }
  }
  return table;
}

BigUnsigned power(int base, int exponent) {
  BigUnsigned result(1);
  for (int i = 0; i < exponent; ++i) result *= BigUnsigned(static_cast<std::uint64_t>(base));
  return result;
}

// Digits in place: k of D in C(D, k) * (S - 1)^(D - k) of the S^D draws.
// A box ticket wins on any order of its digits: D! / (m1! m2! ...) draws
// for digits repeated m1, m2, ... times.
OddsTable digitOdds(const GameModel& game) {
  const NumberPool& pool = game.pools.front();
  const int d = pool.drawn, s = pool.size();
  OddsTable table{power(s, d), {}};
  for (int k = d; k >= 0; --k) {
    std::string label = std::to_string(k);
    label += " in place";
    if (k == d) label += " (straight)";
    table.lines.push_back({label, binomial(d, k) * power(s - 1, d - k), 0});
  }
  // Each pattern as the repeats of its digits, most first.
  std::vector<int> repeats;
  const std::function<void(int, int)> patterns = [&](int left, int largest) {
    if (left == 0) {
      if (static_cast<int>(repeats.size()) > s) return;
      BigUnsigned arrangements(1);
      for (int i = 2; i <= d; ++i) arrangements *= BigUnsigned(static_cast<std::uint64_t>(i));
      std::string label = "box ";
      for (std::size_t digit = 0; digit < repeats.size(); ++digit) {
        BigUnsigned same(1);
        for (int i = 2; i <= repeats[digit]; ++i) same *= BigUnsigned(static_cast<std::uint64_t>(i));
        arrangements = arrangements / same;
        label.append(static_cast<std::size_t>(repeats[digit]), static_cast<char>('a' + digit));
      }
      table.lines.push_back({label, arrangements, 1});
      return;
    }
    for (int m = std::min(left, largest); m >= 1; --m) {
      repeats.push_back(m);
      patterns(left - m, m);
      repeats.pop_back();
    }
  };
  patterns(d, d);
  // Fewest arrangements last, as the odds grow.
  std::stable_sort(table.lines.begin() + d + 1, table.lines.end(),
                   [](const OddsLine& a, const OddsLine& b) { return a.ways > b.ways; });
  return table;
}

OddsTable oddsOf(const GameModel& game) {
  switch (game.style) {
    case GameStyle::Keno: return kenoOdds(game);
    case GameStyle::Digits: return digitOdds(game);
    case GameStyle::Lotto: break;
  }
  return game.bonusDrawn > 0 ? bonusOdds(game) : poolsOdds(game);
}

// The game that --game, or the one word given, names.
GameModel chosenGame(const Arguments& arguments) {
  std::optional<std::string> option = arguments.value("--game");
  if (!arguments.rest().empty()) {
    if (option || arguments.rest().size() > 1) throw UsageError{"give one game, with --game or as the one word"};
    option = arguments.rest().front();
  }
  return numbersOf(gameOf(option), arguments.value("--numbers-of")).game;
}

std::string padded(std::string text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  const std::string fill(width - text.size(), ' ');
  return right ? fill + text : text + fill;
}

std::string plainOneIn(const BigUnsigned& total, const BigUnsigned& ways) {
  std::string text;
  for (char c : oneInText(total, ways).substr(5)) {
    if (c != ',') text += c;
  }
  return text;
}

std::string csvText(const OddsTable& table) {
  std::string text = "line,ways,one_in\n";
  for (const OddsLine& line : table.lines) {
    text.append(line.label).append(",").append(line.ways.toString()).append(",");
    text.append(plainOneIn(table.total, line.ways)).append("\n");
  }
  return text;
}

std::string tableText(const GameModel& game, const OddsTable& table) {
  std::string text = shown(formatGameLine(game));
  text.append(": ").append(groupedDigits(table.total.toString())).append(" possible draws");
  if (game.style == GameStyle::Lotto && game.bonusDrawn > 0) {
    const NumberPool& pool = game.pools.front();
    text.append(" (").append(std::to_string(pool.drawn)).append(" numbers, then ");
    text.append(counted(game.bonusDrawn, "bonus number", "bonus numbers")).append(" of the ");
    text.append(std::to_string(pool.size() - pool.drawn)).append(" left)");
  }
  text += '\n';
  std::vector<std::string> ways, oneIn;
  std::size_t labelWidth = 4, waysWidth = 4, oneInWidth = 0;
  for (const OddsLine& line : table.lines) {
    ways.push_back(groupedDigits(line.ways.toString()));
    oneIn.push_back(oneInText(table.total, line.ways).substr(5));
    labelWidth = std::max(labelWidth, line.label.size());
    waysWidth = std::max(waysWidth, ways.back().size());
    oneInWidth = std::max(oneInWidth, oneIn.back().size());
  }
  text.append(padded("line", labelWidth, false)).append("  ").append(padded("ways", waysWidth, true));
  text.append("  odds\n");
  for (std::size_t i = 0; i < table.lines.size(); ++i) {
    if (i > 0 && table.lines[i].group != table.lines[i - 1].group) text += '\n';
    text.append(padded(table.lines[i].label, labelWidth, false)).append("  ");
    text.append(padded(ways[i], waysWidth, true)).append("  1 in ");
    text.append(padded(oneIn[i], oneInWidth, true)).append("\n");
  }
  return text;
}

int runOdds(const Arguments& arguments, Io& io) {
  const GameModel game = chosenGame(arguments);
  OddsTable table;
  try {
    table = oddsOf(game);
  } catch (const std::invalid_argument& error) {
    std::string text = shown(formatGameLine(game));
    text.append(": ").append(error.what());
    throw DataError{text};
  }
  io.out << (arguments.has("--csv") ? csvText(table) : tableText(game, table));
  return kDone;
}

}  // namespace

const Command oddsCommand{"odds", "the exact odds of each prize line", {"--csv"}, {"--game", "--numbers-of"}, kOddsHelp,
                           runOdds};

}  // namespace orvello::commands
