// Every shape of game, defined in GAMES.TXT, given inline and as SETUP's
// game where the screens play it, through every command as a process: one
// game model and one list of draws behind all of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "commands/commands_support.h"
#include "games/game_model.h"

namespace orvello::testing {
namespace {

enum class Defined { GamesFile, Inline, Setup };

struct Case {
  const char* label;
  const char* name;
  const char* definition;
  Defined defined;
  bool dated;
  const char* setupLine = "";  // for Defined::Setup
};

constexpr Case kCases[] = {
    {"one pool, GAMES.TXT, dated", "LOTTO", "6/49", Defined::GamesFile, true},
    {"one pool, inline, undated", "LOTTO", "6/49", Defined::Inline, false},
    {"one pool, SETUP, dated", "LOTTO", "6/49", Defined::Setup, true, "LOTTO, 6  49  0  0 \r\n"},
    {"same-range bonus, GAMES.TXT, undated", "UKLOTTO", "6/59+1", Defined::GamesFile, false},
    {"same-range bonus, inline, dated", "UKLOTTO", "6/59+1", Defined::Inline, true},
    {"same-range bonus, SETUP, undated", "UKLOTTO", "6/59+1", Defined::Setup, false, "UKLOTTO, 6  59  0  1 \r\n"},
    {"two pools, GAMES.TXT, dated", "EUROMILLIONS", "5/50+2/12", Defined::GamesFile, true},
    {"two pools, inline, undated", "EUROMILLIONS", "5/50+2/12", Defined::Inline, false},
    {"keno, GAMES.TXT, undated", "KENO", "20/80 spots 1-10", Defined::GamesFile, false},
    {"keno, inline, dated", "KENO", "20/80 spots 1-10", Defined::Inline, true},
    {"digits, inline, dated", "3-DIGIT", "3/0-9 digits", Defined::Inline, true},
    {"digits, SETUP, undated", "3-DIGIT", "3/0-9 digits", Defined::Setup, false, "3-DIGIT, 3  10  1  0 \r\n"},
    {"beyond the screens, GAMES.TXT, dated", "BIG", "6/100", Defined::GamesFile, true},
    {"beyond the screens, inline, undated", "BIG", "12/60", Defined::Inline, false},
};

using Groups = std::vector<std::vector<int>>;

// Forty random draws of the game, newest first, one a day back from
// 2026-12-24.
std::vector<Groups> randomDraws(const GameModel& game, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Groups> draws;
  for (int d = 0; d < 40; ++d) {
    Groups draw;
    std::vector<int> main;
    for (const NumberGroup& group : drawGroups(game)) {
      std::vector<int> numbers;
      if (group.repeats) {
        for (int i = 0; i < group.count; ++i) numbers.push_back(static_cast<int>(random() % 10));
      } else {
        std::vector<int> all(static_cast<std::size_t>(group.highest - group.lowest + 1));
        std::iota(all.begin(), all.end(), group.lowest);
        // The bonus numbers come from the numbers the main pool left.
        if (group.bonus) {
          all.erase(std::remove_if(all.begin(), all.end(), [&](int n) { return std::count(main.begin(), main.end(), n) > 0; }),
                    all.end());
        }
        std::shuffle(all.begin(), all.end(), random);
        numbers.assign(all.begin(), all.begin() + group.count);
      }
      if (draw.empty()) main = numbers;
      draw.push_back(numbers);
    }
    draws.push_back(draw);
  }
  return draws;
}

std::string dateOf(int daysBack) {
  // December 2026 has 31 days; 40 days back reach November.
  const int day = 24 - daysBack;
  const int inMonth = day >= 1 ? day : 30 + day;
  std::string text = day >= 1 ? "2026-12-" : "2026-11-";
  if (inMonth < 10) text += '0';
  text += std::to_string(inMonth);
  return text;
}

// A results file of draws first..last-1, as operators publish them: the
// date, then every number in a column.
std::string resultsFile(const std::vector<Groups>& draws, int first, int last, bool dated) {
  std::string text;
  for (int d = first; d < last; ++d) {
    std::string line = dated ? dateOf(d) : std::string();
    for (const auto& group : draws[static_cast<std::size_t>(d)]) {
      for (int n : group) {
        if (!line.empty()) line += ',';
        line += std::to_string(n);
      }
    }
    text += line + "\n";
  }
  return text;
}

// The history line export writes of draw d.
std::string exportLine(const Groups& draw, const std::string& date) {
  std::string line = date;
  for (const auto& group : draw) {
    line += ',';
    for (std::size_t i = 0; i < group.size(); ++i) line += (i > 0 ? " " : "") + std::to_string(group[i]);
  }
  return line;
}

// The words of a replay line, "# orvello plays 5 --game 'A B:6/49' ...".
std::vector<std::string> replayWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : line.substr(std::string("# orvello ").size())) {
    if (c == '\'') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

class EveryGame : public CommandTest, public ::testing::WithParamInterface<Case> {};

TEST_P(EveryGame, EveryCommandServesItFromTheOneListOfDraws) {
  const Case& c = GetParam();
  const GameModel game = parseDefinition(c.name, c.definition);
  std::vector<std::string> gameOption;
  switch (c.defined) {
    case Defined::GamesFile:
      write("GAMES.TXT", std::string(c.name) + " " + c.definition + "\n");
      gameOption = {"--game", c.name};
      break;
    case Defined::Inline: gameOption = {"--game", std::string(c.name) + ":" + c.definition}; break;
    case Defined::Setup: write("SETUP", c.setupLine); break;
  }
  const auto run = [&](std::vector<std::string> words, const std::string& input = "") {
    words.insert(words.begin() + 1, gameOption.begin(), gameOption.end());
    return runOrvello(words, input);
  };
  const std::vector<Groups> draws = randomDraws(game, 2027);

  // An older file, the same again, a later one that overlaps it, and the
  // older one once more: every draw stored once.
  write("older.csv", resultsFile(draws, 10, 40, c.dated));
  write("later.csv", resultsFile(draws, 0, 20, c.dated));
  CommandResult result = run({"import", "older.csv"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.out.find(": 30 draws stored, 30 draws in all") != std::string::npos) << result.out;
  for (const char* file : {"older.csv", "later.csv", "older.csv", "later.csv"}) {
    result = run({"import", file});
    ASSERT_EQ(result.status, 0) << file << result.err;
  }
  const std::string file = historyFileName(game);
  // The second file's ten new draws went in front at its first import.
  std::string exported;
  for (int d = 0; d < 40; ++d) exported += exportLine(draws[static_cast<std::size_t>(d)], c.dated ? dateOf(d) : "") + "\n";
  result = run({"export"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, exported);
  // Export's lines import back as the same list.
  write("exported.txt", result.out);
  result = run({"import", "exported.txt"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.out.find("no new draws, 40 already stored") != std::string::npos) << result.out;

  // The screens' window, for a game they play.
  if (auto console = toConsoleGame(game)) {
    std::string datafile;
    const int record = drawSize(game) + 1;
    for (int d = 0; d < 40 && (d + 1) * record <= 312; ++d) {
      for (const auto& group : draws[static_cast<std::size_t>(d)]) {
        for (int n : group) datafile += valueLines({static_cast<float>(n)});
      }
      datafile += valueLines({99});
    }
    EXPECT_EQ(read(console->gameName.substr(0, 6) + ".DAT"), datafile);
  }

  // stats: each pool's counts over every draw, the bonus numbers in theirs.
  result = run({"stats", "--csv"});
  ASSERT_EQ(result.status, 0) << result.err;
  std::map<std::pair<int, int>, int> counts;
  for (const Groups& draw : draws) {
    for (std::size_t g = 0; g < draw.size(); ++g) {
      for (int n : draw[g]) ++counts[std::make_pair(g < game.pools.size() ? static_cast<int>(g) + 1 : 1, n)];
    }
  }
  const std::vector<std::string> lines = linesOf(result.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "pool,number,count,draws_since,hot,cool");
  std::size_t numbers = 0;
  for (const NumberPool& pool : game.pools) numbers += static_cast<std::size_t>(pool.size());
  ASSERT_EQ(lines.size(), numbers + 1);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    int pool = 0, number = 0, count = 0;
    ASSERT_EQ(std::sscanf(lines[i].c_str(), "%d,%d,%d", &pool, &number, &count), 3) << lines[i];
    const int expected = counts[std::make_pair(pool, number)];
    EXPECT_EQ(count, expected) << lines[i];
  }

  // plays: the replay line makes the same plays again.
  for (const char* method : {"random", "hot", "cool"}) {
    result = run({"plays", "5", "--method", method, "--seed", "7"});
    ASSERT_EQ(result.status, 0) << method << result.err;
    const CommandResult again = runOrvello(replayWords(linesOf(result.out).front()));
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, result.out) << method;
  }

  // check: the newest draw's own numbers against it match wholly.
  const Groups& newest = draws.front();
  std::vector<std::string> drawWords{"check"};
  for (std::size_t g = 0; g < newest.size(); ++g) {
    if (g > 0 && !drawGroups(game)[g].bonus) drawWords.push_back("+");
    for (int n : newest[g]) drawWords.push_back(std::to_string(n));
  }
  std::string play;
  for (std::size_t p = 0; p < game.pools.size(); ++p) {
    const std::size_t picks = game.style == GameStyle::Keno ? 10 : newest[p].size();
    if (p > 0) play += " +";
    for (std::size_t i = 0; i < picks; ++i) play += (play.empty() ? "" : " ") + std::to_string(newest[p][i]);
  }
  result = run(drawWords, play + "\n");
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string whole = game.style == GameStyle::Keno      ? "10 of 10"
                            : game.pools.size() > 1             ? "5+2"
                                                                : std::to_string(newest[0].size()) + " matches";
  EXPECT_TRUE(result.out.starts_with(play + ": " + whole + " (")) << result.out;
  // A digit ticket's straight also names the bets it wins.
  const std::string bets = game.style == GameStyle::Digits ? " (straight, " : "\n";
  EXPECT_NE(result.out.find("1 play: 1 with " + whole + bets), std::string::npos) << result.out;

  // backtest and wheel: every lotto and keno game, on the whole list; a
  // digit game refused with the reason.
  result = run({"backtest", "--plays", "2", "--seed", "3"});
  const CommandResult wheel = run({"wheel", "--count", "12", "--guarantee", "2if2", "--size", "3", "--seed", "1"});
  if (game.style == GameStyle::Digits) {
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.find("a digit game matches digit by digit in place") != std::string::npos) << result.err;
    EXPECT_EQ(wheel.status, 2);
    EXPECT_TRUE(wheel.err.find("a digit game's digits may repeat") != std::string::npos) << wheel.err;
  } else {
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.out.find("--last 39 --plays 2") != std::string::npos) << result.out;
    EXPECT_TRUE(result.out.find("The newest 39 draws of " + file) != std::string::npos) << result.out;
    const CommandResult again = runOrvello(replayWords(linesOf(result.out).front()));
    EXPECT_EQ(again.out, result.out);
    ASSERT_EQ(wheel.status, 0) << wheel.err;
    const std::string first = linesOf(wheel.out).front();
    const CommandResult remade = runOrvello(replayWords(first.substr(0, first.find("  # "))));
    EXPECT_EQ(remade.out, wheel.out);
  }

  // odds: the game's lines.
  result = run({"odds"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_FALSE(result.out.empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, EveryGame, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (const char* c = info.param.label; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});

}  // namespace
}  // namespace orvello::testing
