// The exact odds of each prize line of a game.
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "commands/command.h"
#include "commands/game_data.h"
#include "commands/options.h"
#include "picks/odds.h"
#include "picks/prizes.h"
#include "text/numbers.h"
#include "text/shown_text.h"

namespace orvello::commands {

namespace {

constexpr char kOddsAbout[] =
    "Shows, for each prize line a ticket can match, how many of the game's\n"
    "possible draws give it (its ways) and the odds, 1 in (draws / ways), exact:\n"
    "whole when the ways divide the draws, otherwise to two decimals. The game\n"
    "is --game's, or the one word given.\n"
    "  two pools     5+2, 5+1, ... 0+0: the first pool's matches, then the second's\n"
    "  one pool      6, 5, ... 0; with same-range bonus numbers, 5+bonus beside 5:\n"
    "                the bonus matches one of the ticket's numbers the draw missed\n"
    "  keno          for each ticket size, 7 of 10: 7 of the ticket's 10 spots drawn\n"
    "  digits        the digits matched in place (all of them: the straight); then\n"
    "                a box ticket of each pattern (abc: three different digits, aab:\n"
    "                one twice), won by any order of its digits: these box lines are\n"
    "                each ticket's own chance, not a split of the draws\n"
    "Each group of lines but the box lines adds up to the possible draws.\n"
    "With the game's prize table in GAMES.TXT (NAME prizes: 5+1 jackpot, 5+0 1000000,\n"
    "...), the lines are the operator's (a same-range bonus apart only where the\n"
    "table names K+bonus), each with its odds rounded as players read them (to\n"
    "a whole number, below 10 to one decimal) and its prize, then the chance of\n"
    "any prize and, with --jackpot, the average return of one ticket and what\n"
    "it leaves out. Without a table the prizes are unknown, as the last line\n"
    "says. --csv writes line,ways,one_in (and prize, with a prize table), the\n"
    "ways and N plain.\n";

constexpr Option kLines{"--lines", "LIST", "the chance of matching at least one of these lines (3+1,5+0)"};
constexpr Option kJackpot{"--jackpot", "AMOUNT", "the jackpot, for the average return"};
constexpr Option kJackpotWinners{"--jackpot-winners", "N", "the jackpot split among N winners (default: 1)"};
constexpr Option kTax{"--tax", "PERCENT", "taken off every prize (default: none)"};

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

// A line for each count of matches of each ticket size: a table past this
// is no table anyone reads, and its sums take minutes. Asked before any
// line of a keno game is worked out.
void refuseHugeKenoTable(const GameModel& game) {
  constexpr long long kMostLines = 10000;
  if (game.style != GameStyle::Keno) return;
  long long lines = 0;
  for (int spots = game.fewestSpots; spots <= game.mostSpots; ++spots) lines += spots + 1;
  if (lines > kMostLines) {
    throw std::invalid_argument("its table would have " + groupedDigits(std::to_string(lines)) +
                                " lines, more than the " + groupedDigits(std::to_string(kMostLines)) +
                                " odds writes; give it fewer spots");
  }
}

OddsTable kenoOdds(const GameModel& game) {
  const NumberPool& pool = game.pools.front();
  refuseHugeKenoTable(game);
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
  std::optional<std::string> option = arguments.value(kGame);
  if (!arguments.rest().empty()) {
    if (option || arguments.rest().size() > 1) throw UsageError{"give one game, with --game or as the one word"};
    option = arguments.rest().front();
  }
  return numbersOf(gameOf(option), arguments.value(kNumbersOf)).game;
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

// "1 in 2,180", or below 10 "1 in 1.5": the odds rounded as players read them.
std::string aboutText(const BigUnsigned& total, const BigUnsigned& ways) {
  const bool small = total < ways * BigUnsigned(10);
  std::string text = "1 in ";
  return text.append(decimalRatio(total, ways, small ? 1 : 0));
}

// What --jackpot, --jackpot-winners and --tax ask; refused for a game
// without a table.
struct ReturnOptions {
  std::optional<long long> jackpotCents;
  int winners = 1;
  std::optional<int> taxBasisPoints;
};

ReturnOptions returnOptionsOf(const Arguments& arguments) {
  ReturnOptions options;
  if (const auto jackpot = arguments.value(kJackpot)) {
    options.jackpotCents = parseCents(*jackpot);
    if (!options.jackpotCents) throw UsageError{"--jackpot " + shown(*jackpot) + ": give an amount, as 100000000 or 2.50"};
  }
  if (const auto winners = arguments.value(kJackpotWinners)) {
    const auto n = wholeNumberIn(*winners, 1, 1000);
    if (!n) throw UsageError{"--jackpot-winners " + shown(*winners) + ": give a count of 1 to 1000"};
    options.winners = static_cast<int>(*n);
  }
  if (const auto tax = arguments.value(kTax)) {
    const auto basisPoints = parseCents(*tax);
    if (!basisPoints || *basisPoints >= 10000) throw UsageError{"--tax " + shown(*tax) + ": give a percent below 100, as 24 or 37.5"};
    options.taxBasisPoints = static_cast<int>(*basisPoints);
  }
  return options;
}

// The chance of at least one of the lines named, of each group that has
// them all.
std::string namedLinesText(const std::vector<OperatorGroup>& groups, const std::string& list) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at <= list.size()) {
    const auto comma = list.find(',', at);
    std::string name = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (!name.empty()) names.push_back(name);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  if (names.empty()) throw UsageError{"--lines: give the lines, as 3+1,5+0"};
  std::string text;
  bool anyGroup = false;
  for (const OperatorGroup& group : groups) {
    BigUnsigned ways;
    std::size_t found = 0;
    for (const std::string& name : names) {
      for (const OperatorLine& line : group.lines) {
        if (line.label == name) {
          ways += line.ways;
          ++found;
        }
      }
    }
    if (found == 0) continue;
    if (found != names.size()) {
      throw UsageError{"--lines " + shown(list) + ": each line is one of the game's, as odds lists them, in one ticket size"};
    }
    anyGroup = true;
    text += "at least one of ";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i > 0 ? ", " : "") + names[i];
    text.append(": ").append(oneInText(group.total, ways)).append(" (about ").append(aboutText(group.total, ways)).append(")\n");
  }
  if (!anyGroup) throw UsageError{"--lines " + shown(list) + ": each line is one of the game's, as odds lists them"};
  return text;
}

std::string prizeText(const OperatorLine& line) { return line.prize ? amountText(line.prize->amount) : "-"; }

std::string prizesCsv(const std::vector<OperatorGroup>& groups) {
  std::string text = "line,ways,one_in,prize\n";
  for (const OperatorGroup& group : groups) {
    for (const OperatorLine& line : group.lines) {
      text.append(line.label).append(",").append(line.ways.toString()).append(",");
      text.append(plainOneIn(group.total, line.ways)).append(",");
      if (line.prize) {
        const PrizeAmount& amount = line.prize->amount;
        if (amount.kind == PrizeAmount::Kind::Jackpot) {
          text += "jackpot";
        } else if (amount.kind == PrizeAmount::Kind::Share) {
          text += "share";
          if (amount.stated) text.append(" ").append(centsText(amount.cents, false));
        } else {
          text += centsText(amount.cents, false);
        }
      }
      text += "\n";
    }
  }
  return text;
}

// "average return of a ticket at a jackpot of ...: 0.52 (left out: ...)";
// nothing where the group has a jackpot and --jackpot gave none.
std::string averageReturnLine(const GameModel& game, const OperatorGroup& group, const ReturnOptions& options) {
  const AverageReturn average = averageReturn(game, group, options.jackpotCents, options.winners, options.taxBasisPoints);
  const bool jackpotAsked = std::any_of(group.lines.begin(), group.lines.end(), [](const OperatorLine& line) {
    return line.prize && line.prize->amount.kind == PrizeAmount::Kind::Jackpot;
  });
  if (jackpotAsked && !options.jackpotCents) return "";
  std::string text = "average return of a ticket";
  if (group.spots > 0) text.append(" of ").append(std::to_string(group.spots)).append(" spots");
  if (options.jackpotCents) text.append(" at a jackpot of ").append(centsText(*options.jackpotCents, true));
  if (options.winners > 1) text.append(" split ").append(std::to_string(options.winners)).append(" ways");
  if (options.taxBasisPoints) text.append(", less ").append(centsText(*options.taxBasisPoints, false)).append("% tax");
  text.append(": ").append(decimalRatio(average.numerator, average.denominator * BigUnsigned(100), 2));
  if (!average.leftOut.empty()) {
    text += " (left out: ";
    for (std::size_t i = 0; i < average.leftOut.size(); ++i) text += (i > 0 ? ", " : "") + average.leftOut[i];
    text += ")";
  }
  return text + "\n";
}

std::string prizesTableText(const GameModel& game, const std::vector<OperatorGroup>& groups, const ReturnOptions& options) {
  std::string text = shown(formatGameLine(game));
  text.append(": ").append(groupedDigits(groups.front().total.toString())).append(" possible draws");
  if (game.bonusDrawn > 0) text.append(", the bonus number counted as the prize table counts it");
  text += '\n';
  std::size_t labelWidth = 9, waysWidth = 4, oneInWidth = 0, aboutWidth = 0;
  for (const OperatorGroup& group : groups) {
    for (const OperatorLine& line : group.lines) {
      labelWidth = std::max(labelWidth, line.label.size());
      waysWidth = std::max(waysWidth, groupedDigits(line.ways.toString()).size());
      oneInWidth = std::max(oneInWidth, oneInText(group.total, line.ways).size() - 5);
      aboutWidth = std::max(aboutWidth, aboutText(group.total, line.ways).size() - 5);
    }
  }
  const auto row = [&](const std::string& label, const BigUnsigned& total, const BigUnsigned& ways, const std::string& prize) {
    std::string line = padded(label, labelWidth, false) + "  " + padded(groupedDigits(ways.toString()), waysWidth, true);
    line.append("  1 in ").append(padded(oneInText(total, ways).substr(5), oneInWidth, true));
    line.append("  1 in ").append(padded(aboutText(total, ways).substr(5), aboutWidth, true));
    line.append("  ").append(prize);
    while (line.back() == ' ') line.pop_back();
    return line + "\n";
  };
  text += padded("line", labelWidth, false) + "  " + padded("ways", waysWidth, true) + "  " +
          padded("odds", oneInWidth + 5, false) + "  " + padded("about", aboutWidth + 5, false) + "  prize\n";
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const OperatorGroup& group = groups[g];
    if (g > 0) text += '\n';
    for (const OperatorLine& line : group.lines) text += row(line.label, group.total, line.ways, prizeText(line));
    if (group.prizeWays.isZero()) {
      if (group.spots > 0) {
        text.append("no prize for a ticket of ").append(std::to_string(group.spots)).append(" spots\n");
      } else {
        text += "no line wins a prize\n";
      }
      continue;
    }
    std::string any = "any prize";
    if (group.spots > 0) any.append(", ").append(std::to_string(group.spots)).append(" spots");
    text += row(any, group.total, group.prizeWays, "");
    text += averageReturnLine(game, group, options);
  }
  if (game.prizes->multipliers.size() > 0) {
    text += "multiplier:";
    for (int value : game.prizes->multipliers) text.append(" ").append(std::to_string(value)).append("x");
    text += " (of the fixed amounts)\n";
  }
  return text;
}

// What odds is asked for.
struct OddsAsk {
  GameModel game;
  ReturnOptions options;
  bool csv = false;
  std::optional<std::string> lines;
};

OddsAsk oddsAsk(const Arguments& arguments) {
  OddsAsk ask;
  ask.game = chosenGame(arguments);
  const GameModel& game = ask.game;
  const bool asksReturn = arguments.given(kJackpot) || arguments.given(kJackpotWinners) || arguments.given(kTax);
  ask.lines = arguments.value(kLines);
  if ((asksReturn || ask.lines) && game.style == GameStyle::Digits) {
    throw UsageError{std::string(ask.lines ? "--lines" : "--jackpot") +
                     " is for lotto and keno games: a digit game's bets are each a ticket of its own"};
  }
  if (asksReturn && !game.prizes) {
    throw UsageError{"the average return needs the prizes of " + shown(game.name) +
                     ": give them in GAMES.TXT, as NAME prizes: 5+1 jackpot, 5+0 1000000, ..."};
  }
  ask.options = returnOptionsOf(arguments);
  ask.csv = arguments.has(kCsv);
  return ask;
}

// The operator's lines where the game has a prize table, the plain ones
// where it has none (and for a digit game's bets).
struct OddsFigures {
  std::vector<OperatorGroup> groups;
  OddsTable table;
};

OddsFigures oddsFigures(const GameModel& game) {
  const bool digits = game.style == GameStyle::Digits;
  OddsFigures figures;
  try {
    refuseHugeKenoTable(game);
    if (!digits) figures.groups = operatorOdds(game);
    if (!game.prizes || digits) figures.table = oddsOf(game);
  } catch (const std::invalid_argument& error) {
    std::string text = shown(formatGameLine(game));
    text.append(": ").append(error.what());
    throw DataError{text};
  }
  return figures;
}

std::string oddsText(const OddsAsk& ask, const OddsFigures& figures) {
  const GameModel& game = ask.game;
  const bool digits = game.style == GameStyle::Digits;
  std::string text;
  if (game.prizes && !digits) {
    text = ask.csv ? prizesCsv(figures.groups) : prizesTableText(game, figures.groups, ask.options);
  } else {
    text = ask.csv ? csvText(figures.table) : tableText(game, figures.table);
  }
  if (ask.lines) text += namedLinesText(figures.groups, *ask.lines);
  if (!ask.csv && !game.prizes) {
    text.append("prizes: unknown (GAMES.TXT gives no prizes line for ").append(shown(game.name)).append(")\n");
  } else if (!ask.csv && digits) {
    text += "prizes: a digit game's bets are each a ticket of its own; check names their prizes\n";
  }
  return text;
}

int runOdds(const Arguments& arguments, Io& io) {
  const OddsAsk ask = oddsAsk(arguments);
  io.out << oddsText(ask, oddsFigures(ask.game));
  return kDone;
}

}  // namespace

const Command oddsCommand{
    "odds",
    "the exact odds of each prize line",
    {"[--game] [--numbers-of] [--csv] [--lines] [--jackpot] [--jackpot-winners] [--tax] [GAME]"},
    kOddsAbout,
    {{"", {&kGame, &kNumbersOf, &kCsv, &kLines, &kJackpot, &kJackpotWinners, &kTax}, ""}},
    runOdds};

}  // namespace orvello::commands
