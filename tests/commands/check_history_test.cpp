// check against the stored draws: by date, an advance play, a period and
// the whole history, each compared with the test's own matching.
#include <algorithm>
#include <numeric>
#include <random>
#include <set>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

using CheckHistoryTest = CommandTest;

// Both ends belong to the range, so {0, 9, 3} is ten possible digits with three drawn.
struct Pool {
  int lowest, highest, drawn;
};

// A fixture game: its --game, its pools, a same-range bonus, and whether it
// is a digit game (numbers may repeat) or keno (tickets of `spots`).
struct FixtureGame {
  // Handed to --game as it stands, and used as the label in failure messages.
  std::string option;
  std::vector<Pool> pools;
  // How many extra numbers come from what the first pool has left. They are stored with the draw,
  // but expectedLine never counts them as matches.
  int bonus = 0;
  bool digits = false;
  // Zero means the game is not keno. Otherwise a play holds this many numbers while a draw still
  // holds the pool's full count.
  int spots = 0;
};

using Numbers = std::vector<int>;
using Groups = std::vector<Numbers>;

// Takes count numbers from the pool, unsorted. Without repeats it shuffles the whole range and
// keeps the front, so count must not exceed the size of the pool.
Numbers drawnOf(const Pool& pool, int count, bool repeats, std::mt19937& random) {
  Numbers all(static_cast<std::size_t>(pool.highest - pool.lowest + 1));
  std::iota(all.begin(), all.end(), pool.lowest);
  if (repeats) {
    Numbers digits;
    // Each digit is picked from the full range again, so 7 7 2 can come up, and the order picked
    // is kept because digit games match by position.
    for (int i = 0; i < count; ++i) digits.push_back(all[random() % all.size()]);
    return digits;
  }
  std::shuffle(all.begin(), all.end(), random);
  return Numbers(all.begin(), all.begin() + count);
}

std::string joined(const Numbers& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : " ") + std::to_string(n);
  return text;
}

std::string dayOf(int i) {  // 56 days from 2026-01-01
  // Both months are given 28 days, so that every date exists in February too: day 27 is 2026-01-28
  // and day 28 is 2026-02-01. The dates rise with i, which lets the tests use an index into the
  // draws as a point in time.
  const int month = 1 + i / 28, day = 1 + i % 28;
  return "2026-0" + std::to_string(month) + "-" + (day < 10 ? "0" : "") + std::to_string(day);
}

struct Stored {
  std::string date;
  Groups groups;  // each pool; the bonus numbers last
};

// The game's draws, a few of them repeating a play so that big lines come up.
std::vector<Stored> drawsOf(const FixtureGame& game, const std::vector<Groups>& plays, std::mt19937& random) {
  std::vector<Stored> draws;
  // Built oldest first, so that draws[i] is the draw of dayOf(i). The ranges in the test below
  // depend on this.
  for (int i = 0; i < 56; ++i) {
    Stored draw{dayOf(i), {}};
    // True for i = 4, 13, 22, 31, 40 and 49, which take plays 4, 3, 2, 1, 0 and 4, so each of the
    // five plays comes back at least once. Keno is left out because its plays hold 8 numbers where
    // a draw needs 20.
    if (i % 9 == 4 && !game.digits && game.spots == 0) {
      draw.groups = plays[static_cast<std::size_t>(i) % plays.size()];
    } else if (i % 9 == 4 && game.digits) {
      Numbers box = plays[static_cast<std::size_t>(i) % plays.size()].front();
      // The reversed play has the same digits in another order, unless it reads the same both
      // ways. That brings up the any-order match, which random draws would seldom give.
      std::reverse(box.begin(), box.end());
      draw.groups = {box};
    } else {
      for (const Pool& pool : game.pools) draw.groups.push_back(drawnOf(pool, pool.drawn, game.digits, random));
    }
    if (game.bonus > 0) {
      // The bonus is drawn only from numbers the main draw did not take, so it can't repeat one of
      // them. This works for a copied play as well, since a play has no bonus group of its own.
      Numbers left;
      for (int n = game.pools[0].lowest; n <= game.pools[0].highest; ++n) {
        if (std::find(draw.groups[0].begin(), draw.groups[0].end(), n) == draw.groups[0].end()) left.push_back(n);
      }
      std::shuffle(left.begin(), left.end(), random);
      draw.groups.push_back(Numbers(left.begin(), left.begin() + game.bonus));
    }
    draws.push_back(draw);
  }
  return draws;
}

// Must run before drawsOf, which copies some of these plays into the draws. A keno play takes
// spots numbers instead of the 20 drawn.
std::vector<Groups> playsOf(const FixtureGame& game, std::mt19937& random) {
  std::vector<Groups> plays;
  for (int i = 0; i < 5; ++i) {
    Groups play;
    for (const Pool& pool : game.pools) {
      const int picked = game.spots > 0 ? game.spots : pool.drawn;
      play.push_back(drawnOf(pool, picked, game.digits, random));
    }
    plays.push_back(play);
  }
  return plays;
}

// What the test expects a line met to begin with: the draw's date, the
// play, and what it matched, counted here.
std::optional<std::string> expectedLine(const FixtureGame& game, const Stored& draw, const Groups& play,
                                        std::optional<int> atLeast) {
  std::vector<int> hits;
  int total = 0;
  // The loop runs over the groups of the play, not of the draw, so a bonus group at the end of the
  // draw is left uncounted.
  for (std::size_t p = 0; p < play.size(); ++p) {
    int count = 0;
    for (std::size_t i = 0; i < play[p].size(); ++i) {
      const Numbers& against = draw.groups[p];
      // Digits count only in the same position: 3 2 1 against 1 2 3 is one match. In other games a
      // number counts wherever it stands in its pool.
      count += game.digits ? against[i] == play[p][i]
                           : std::find(against.begin(), against.end(), play[p][i]) != against.end();
    }
    hits.push_back(count);
    total += count;
  }
  std::string playWords;
  // The numbers stay in the order they were picked, since the command is expected to repeat a play
  // as it was written.
  for (std::size_t p = 0; p < play.size(); ++p) playWords += (p > 0 ? " + " : "") + joined(play[p]);
  std::string result;
  if (game.spots > 0) {
    result = std::to_string(total) + " of " + std::to_string(game.spots);
  } else if (play.size() > 1) {
    result = std::to_string(hits[0]) + "+" + std::to_string(hits[1]);
  } else {
    // "no match" can be expected for a digit game: 4 3 2 1 against 1 2 3 4 has no digit in place,
    // yet it is met below as the same digits in another order.
    result = total == 0 ? "no match" : std::to_string(total) + (total == 1 ? " match" : " matches");
  }
  // Without --at-least a line is met from half of the first pool's numbers, rounded up: 3 of 6, 4
  // of 7, 3 of 5, 4 of 8 spots. Matches in both pools count towards it, so 2+1 in a 5+2 game is
  // enough.
  bool met = total >= atLeast.value_or((static_cast<int>(play[0].size()) + 1) / 2);
  if (game.digits && !atLeast) {
    const Numbers& t = play[0];
    const Numbers& d = draw.groups[0];
    Numbers st = t, sd = d;
    std::sort(st.begin(), st.end());
    std::sort(sd.begin(), sd.end());
    const bool allSame = std::count(t.begin(), t.end(), t[0]) == static_cast<long>(t.size());
    // A digit play is met when it is exact, has the same digits in any order, or agrees in the
    // first two or the last two places. For the play 1 2 3 the draws 3 2 1, 1 2 9 and 9 2 3 are
    // met, but 1 9 3 is not, though two digits match. With --at-least only the count by position
    // decides.
    met = t == d || (st == sd && !allSame) || (t[0] == d[0] && t[1] == d[1]) ||
          (t[t.size() - 2] == d[d.size() - 2] && t.back() == d.back());
  }
  if (!met) return std::nullopt;
  return draw.date + "  " + playWords + ": " + result;
}

std::vector<std::string> expectedLines(const FixtureGame& game, const std::vector<Stored>& draws,
                                       const std::vector<Groups>& plays, std::size_t from, std::size_t to,
                                       std::optional<int> atLeast = std::nullopt) {
  std::vector<std::string> lines;
  // Takes the draws from `from` up to but not including `to`, oldest first, with the plays in file
  // order within each draw. The output must come in this same order.
  for (std::size_t d = from; d < to; ++d) {
    for (const Groups& play : plays) {
      if (auto line = expectedLine(game, draws[d], play, atLeast)) lines.push_back(*line);
    }
  }
  return lines;
}

// The lines of the output but the summary, each cut to the length of the
// one expected in its place.
void expectLines(const CommandResult& result, const std::vector<std::string>& expected, std::size_t draws,
                 const std::string& what) {
  // A failed ASSERT leaves only this function, so the caller goes on with its next run.
  ASSERT_EQ(result.status, 0) << what << result.err;
  std::vector<std::string> lines = linesOf(result.out);
  ASSERT_FALSE(lines.empty()) << what;
  const std::string summary = lines.back();
  lines.pop_back();
  // The counts must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(lines.size(), expected.size()) << what << "\n" << result.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, expected[i].size()), expected[i]) << what;
    // The result word ends there: "3 matches" is no "3 matches" of "13 matches".
    if (lines[i].size() > expected[i].size()) {
      // Needed because a comparison of the beginning alone would take "1 matches" for an expected
      // "1 match"; here the next character is 'e' and fails.
      const char next = lines[i][expected[i].size()];
      EXPECT_TRUE(next == ' ' || next == ';' || next == ',') << lines[i];
    }
  }
  EXPECT_TRUE(summary.starts_with(std::to_string(draws) + (draws == 1 ? " draw checked" : " draws checked"))) << summary;
  if (expected.empty()) {
    EXPECT_TRUE(summary.ends_with(": no line met")) << summary;
  }
}

TEST_F(CheckHistoryTest, EveryGameAgreesWithTheTestsOwnMatching) {
  const std::vector<FixtureGame> games{
      {"LOTTO:6/49+1", {{1, 49, 6}}, 1, false, 0},
      {"LOTTO", {{1, 49, 6}}, 1, false, 0},  // SETUP's game, its datafile the screens' window
      {"BIG:7/120", {{1, 120, 7}}, 0, false, 0},
      {"EUROMILLIONS:5/50+2/12", {{1, 50, 5}, {1, 12, 2}}, 0, false, 0},
      {"POWERBALL:5/69+1/26", {{1, 69, 5}, {1, 26, 1}}, 0, false, 0},
      {"KENO:20/80 spots 1-10", {{1, 80, 20}}, 0, false, 8},
      {"3-DIGIT", {{0, 9, 3}}, 0, true, 0},
      {"4-DIGIT", {{0, 9, 4}}, 0, true, 0},
  };
  // The fixed seed makes a failure repeatable. All games share the one generator, so adding or
  // moving a game changes the numbers of those after it, but the expectations are worked out from
  // the same data and follow.
  std::mt19937 random(32);
  for (const FixtureGame& game : games) {
    const std::vector<Groups> plays = playsOf(game, random);
    const std::vector<Stored> draws = drawsOf(game, plays, random);
    std::string results, playsText;
    // The file is written newest first, while the checks expect the oldest first, so the test also
    // covers the change of order between them. Each pool and the bonus get a field of their own.
    for (auto d = draws.rbegin(); d != draws.rend(); ++d) {
      results += d->date;
      for (const Numbers& group : d->groups) results += "," + joined(group);
      results += "\n";
    }
    for (const Groups& play : plays) {
      for (std::size_t p = 0; p < play.size(); ++p) playsText += (p > 0 ? " + " : "") + joined(play[p]);
      playsText += "\n";
    }
    // Each game starts in an emptied directory, as draws left by the game before could upset the
    // count of 56.
    for (const std::string& name : entries()) std::filesystem::remove(name);
    write("SETUP", kLottoSetup);
    write("results.csv", results);
    write("plays.txt", playsText);
    const CommandResult imported = runOrvello({"import", "--game", game.option, "results.csv"});
    ASSERT_EQ(imported.status, 0) << game.option << imported.err;

    const std::vector<std::string> base{"check", "--game", game.option, "--plays", "plays.txt"};
    const auto run = [&](std::vector<std::string> more) {
      std::vector<std::string> words = base;
      words.insert(words.end(), more.begin(), more.end());
      return runOrvello(words);
    };
    expectLines(run({"--all"}), expectedLines(game, draws, plays, 0, 56), 56, game.option + " --all");
    // Day 31 is 2026-02-04, one of the draws made from a play, so outside keno this single draw
    // gives at least one line.
    expectLines(run({"--date", dayOf(31)}), expectedLines(game, draws, plays, 31, 32), 1, game.option + " --date");
    // Starts on 2026-01-21 and runs over the month's end to 2026-02-02, so ten draws are counted,
    // not ten calendar days.
    expectLines(run({"--from", dayOf(20), "--draws", "10"}), expectedLines(game, draws, plays, 20, 30), 10,
                game.option + " --from");
    expectLines(run({"--since", dayOf(40)}), expectedLines(game, draws, plays, 40, 56), 16, game.option + " --since");
    // A given minimum replaces the default one, and for digit games the rules on order and pairs
    // too.
    expectLines(run({"--all", "--at-least", "2"}), expectedLines(game, draws, plays, 0, 56, 2), 56,
                game.option + " --at-least");
  }
}

TEST_F(CheckHistoryTest, AnAdvancePlayBeyondTheStoredDrawsSaysHowManyAreStored) {
  // The draw of 2026-12-10 holds the whole play as well, so if --from let it in, the summary would
  // count two lines with 6 matches instead of one.
  write("results.csv", "2026-12-24,3 7 12 25 31 44,9\n2026-12-17,1 2 3 4 5 6,7\n2026-12-10,3 7 12 25 31 44,9\n");
  ASSERT_EQ(runOrvello({"import", "--game", "LOTTO:6/49+1", "results.csv"}).status, 0);
  const std::string plays = "3 7 12 25 31 44\n";
  const CommandResult result = runOrvello({"check", "--game", "LOTTO:6/49+1", "--from", "2026-12-11", "--draws", "10"}, plays);
  // Fewer stored draws than asked for is no failure: the two are checked, and the shortfall is
  // told on the error output.
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            "2026-12-24  3 7 12 25 31 44: 6 matches (3 7 12 25 31 44)\n"
            "2 draws checked (2026-12-17 to 2026-12-24) against 1 play: 1 with 6 matches\n");
  EXPECT_EQ(result.err, "orvello check: 2 of the 10 draws from 2026-12-11 on are stored\n");

  const CommandResult none = runOrvello({"check", "--game", "LOTTO:6/49+1", "--date", "2027-01-01"}, plays);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "orvello check: LOTTO.history: no draw of 2027-01-01 (the newest dated draw is of 2026-12-24)\n");
  // This draw shares only 3 with the play, its 7 being the bonus, so the summary stands alone.
  const CommandResult nothingMet = runOrvello({"check", "--game", "LOTTO:6/49+1", "--date", "2026-12-17"}, plays);
  EXPECT_EQ(nothingMet.out, "1 draw checked against 1 play: no line met\n");
}

TEST_F(CheckHistoryTest, UndatedDrawsAreCheckedByAllOnlyAndNamedByTheirPlace) {
  write("results.csv", "3 7 12 25 31 44 9\n1 2 3 4 5 6 7\n");
  ASSERT_EQ(runOrvello({"import", "--game", "LOTTO:6/49+1", "results.csv"}).status, 0);
  // Only the file's second line holds 1 2 3, and it is reported as draw 1: places count from the
  // oldest, the last line of the file.
  const CommandResult all = runOrvello({"check", "--game", "LOTTO:6/49+1", "--all"}, "1 2 3 40 41 42\n");
  EXPECT_EQ(all.out, "draw 1  1 2 3 40 41 42: 3 matches (1 2 3)\n2 draws checked (draw 1 to draw 2) against 1 play: 1 with 3 matches\n");
  const CommandResult dated = runOrvello({"check", "--game", "LOTTO:6/49+1", "--since", "2026-01-01"}, "1 2 3 40 41 42\n");
  // With no dated draw to start from, --since fails and gives both the number left out and the
  // reason.
  EXPECT_EQ(dated.status, 1);
  EXPECT_EQ(dated.err,
            "orvello check: 2 draws without a date not checked (--all checks them)\n"
            "orvello check: LOTTO.history: no draw from 2026-01-01 on (none has a date)\n");
}

TEST_F(CheckHistoryTest, OptionsThatDoNotGoTogetherAreUsageErrors) {
  write("results.csv", "2026-12-24,3 7 12 25 31 44,9\n");
  // A draw is stored first, so that an empty history can't be the cause of the refusals below.
  ASSERT_EQ(runOrvello({"import", "--game", "LOTTO:6/49+1", "results.csv"}).status, 0);
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"--all", "1", "2", "3", "4", "5", "6", "7"}, "give the draw's numbers, or one of --date, --from, --since and --all"},
      {{"--all", "--since", "2026-01-01"}, "give the draw's numbers, or one of --date, --from, --since and --all"},
      {{"--from", "2026-01-01"}, "--from needs --draws N: the advance play's count of draws"},
      {{"--draws", "3", "--all"}, "--draws goes with --from DATE"},
      {{"--date", "2026-02-30"}, "--date 2026-02-30: give a day as YYYY-MM-DD"},
      {{"--from", "2026-01-01", "--draws", "0"}, "--draws 0: give a count of 1 to 100000"},
      {{"--at-least", "3", "1", "2", "3", "4", "5", "6", "7"}, "--at-least goes with the stored draws (--date, --from, --since or --all)"},
  };
  for (const auto& [more, why] : cases) {
    std::vector<std::string> words{"check", "--game", "LOTTO:6/49+1"};
    words.insert(words.end(), more.begin(), more.end());
    const CommandResult result = runOrvello(words, "1 2 3 4 5 6\n");
    // Status 2 marks a wrong command line, unlike the 1 given when the options are fine but no
    // draw is found.
    EXPECT_EQ(result.status, 2) << why;
    EXPECT_EQ(result.err, "orvello check: " + why + " (see orvello check --help)\n");
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace orvello::testing
