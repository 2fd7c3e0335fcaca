// stats' sections: pairs and triples against their count by chance, the
// gaps, and the sums and odd counts beside a fair draw's.
#include <map>
#include <random>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

using StatsCompanyTest = CommandTest;

// 60 draws of 5 of 1..20 and a second pool of 2 of 1..6, newest first.
std::vector<std::pair<std::vector<int>, std::vector<int>>> historyOf(unsigned seed) {
  // The generator's sequence is fixed by the standard but std::shuffle's use of it is not, so one
  // seed can give other draws under another standard library. Tests must count from the returned
  // draws, not from remembered numbers.
  std::mt19937 random(seed);
  std::vector<std::pair<std::vector<int>, std::vector<int>>> draws;
  for (int d = 0; d < 60; ++d) {
    std::vector<int> first{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, second{1, 2, 3, 4, 5, 6};
    std::shuffle(first.begin(), first.end(), random);
    std::shuffle(second.begin(), second.end(), random);
    first.resize(5);
    second.resize(2);
    // Ascending order matters beyond looks: the pair counts below key each pair as smaller number
    // first.
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    draws.emplace_back(first, second);
  }
  return draws;
}

std::string words(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : " ") + std::to_string(n);
  return text;
}

// The section that starts with `title`, to its blank line.
std::vector<std::string> sectionOf(const std::string& out, const std::string& title) {
  std::vector<std::string> lines;
  bool in = false;
  for (const std::string& line : linesOf(out)) {
    // Blank lines before the title are passed over, since only a blank line inside the section
    // ends it. A title that never appears gives an empty vector, so callers check the size before
    // they index.
    if (line.starts_with(title)) in = true;
    if (in && line.empty()) break;
    if (in) lines.push_back(line);
  }
  return lines;
}

TEST_F(StatsCompanyTest, PairsAreTheTestsOwnCountsBesideTheCountByChance) {
  const auto draws = historyOf(28);
  std::string results;
  // A line reads like "1 2 3 4 5,1 2": a comma between the pools and no date, so only its place in
  // the file orders a draw.
  for (const auto& [first, second] : draws) results += words(first) + "," + words(second) + "\n";
  write("GAMES.TXT", "SMALL 5/20+2/6\n");
  write("results.csv", results);
  ASSERT_EQ(runOrvello({"import", "--game", "SMALL", "--oldest-first", "results.csv"}).status, 0);
  // --oldest-first: the file's last line is the newest draw; the pairs do not mind.
  std::map<std::pair<int, int>, int> pairs;
  for (const auto& [first, second] : draws) {
    for (std::size_t i = 0; i < first.size(); ++i) {
      // Each draw of 5 adds 10 pairs, 600 over 60 draws, and 600 / 190 possible pairs is the 3.16
      // expected below. Pairs never drawn get no entry, so the map's size is the number of pairs
      // drawn.
      for (std::size_t j = i + 1; j < first.size(); ++j) ++pairs[{first[i], first[j]}];
    }
  }
  int most = 0;
  for (const auto& [pair, count] : pairs) most = std::max(most, count);
  const CommandResult result = runOrvello({"stats", "--game", "SMALL", "--pairs"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> section = sectionOf(result.out, "pairs of the first pool");
  // Twelve lines are the title, the "most drawn:" label and the ten rows the loop reads.
  ASSERT_GE(section.size(), 12U) << result.out;
  // 60 draws * (5 * 4) / (20 * 19) = 3.16 (3.157...).
  EXPECT_EQ(section[0], "pairs of the first pool: 190, " + std::to_string(pairs.size()) +
                            " of them drawn; by chance each comes 3.16 times in 60 draws");
  EXPECT_EQ(section[1], "most drawn:");
  for (std::size_t i = 2; i < 12; ++i) {
    int a = 0, b = 0, count = 0;
    ASSERT_EQ(std::sscanf(section[i].c_str(), " %d %d: %d", &a, &b, &count), 3) << section[i];
    // Looking up a pair that was never drawn inserts it with count 0, so a made-up row fails here.
    // The map's size was already used for the title line above, which that insertion cannot
    // disturb.
    EXPECT_EQ(pairs[std::make_pair(a, b)], count) << section[i];
    EXPECT_LE(count, most);
    // Only the first row must reach the highest count; the later ones may tie with it but not pass
    // it.
    if (i == 2) {
      EXPECT_EQ(count, most);
    }
  }
  // The second pool draws 2 of 6: one pair a draw, 60 / 15 = 4 each by chance.
  const std::vector<std::string> second = sectionOf(result.out, "pairs of the second pool");
  ASSERT_FALSE(second.empty()) << result.out;
  EXPECT_TRUE(second[0].ends_with("by chance each comes 4.00 times in 60 draws")) << second[0];
}

TEST_F(StatsCompanyTest, SumsAndOddCountsAddUpToTheDrawsAndAFairDraw) {
  std::string results;
  for (const auto& [first, second] : historyOf(3)) results += words(first) + "," + words(second) + "\n";
  write("results.csv", results);
  ASSERT_EQ(runOrvello({"import", "--game", "SMALL:5/20+2/6", "results.csv"}).status, 0);
  const CommandResult result = runOrvello({"stats", "--game", "SMALL:5/20+2/6", "--sums", "--last", "40"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::vector<std::string> sums = sectionOf(result.out, "sums of the first pool");
  ASSERT_GE(sums.size(), 3U);
  // The range runs from 1+2+3+4+5 = 15 to 16+17+18+19+20 = 90. The 40 comes from --last, out of 60
  // stored draws.
  EXPECT_EQ(sums[0], "sums of the first pool (15 to 90) in 40 draws, and the count a fair draw gives:");
  long long drawn = 0;
  double fair = 0;
  for (std::size_t i = 2; i < sums.size(); ++i) {
    char label[32];
    long long count = 0;
    double expected = 0;
    // The width 31 leaves room for the terminator in label's 32 characters.
    ASSERT_EQ(std::sscanf(sums[i].c_str(), "%31s %lld %lf", label, &count, &expected), 3) << sums[i];
    drawn += count;
    fair += expected;
  }
  EXPECT_EQ(drawn, 40);
  // The fair counts are summed as printed, so rounding errors add up; the tolerance allows 0.01
  // for each line of the section, 0.12 for 12 lines.
  EXPECT_NEAR(fair, 40, 0.01 * static_cast<double>(sums.size()));
  // Odd counts: 10 odd numbers of 20; none odd in C(10, 5) = 252 of the
  // C(20, 5) = 15,504 draws, so 40 * 252 / 15504 = 0.65.
  const std::vector<std::string> odd = sectionOf(result.out, "odd counts of the first pool");
  // The title, the column heading and one row for each possible odd count, 0 to 5.
  ASSERT_EQ(odd.size(), 8U) << result.out;
  EXPECT_EQ(odd[1], "odd  drawn   fair");
  EXPECT_TRUE(odd[2].starts_with("  0")) << odd[2];
  EXPECT_TRUE(odd[2].ends_with("   0.65")) << odd[2];
}

TEST_F(StatsCompanyTest, GapsAndRefusals) {
  write("results.csv", "2026-01-04,1 2 3\n2026-01-03,1 4 5\n2026-01-02,1 2 6\n2026-01-01,2 3 4\n");
  ASSERT_EQ(runOrvello({"import", "--game", "TINY:3/7", "results.csv"}).status, 0);
  const CommandResult gaps = runOrvello({"stats", "--game", "TINY:3/7", "--gaps"});
  ASSERT_EQ(gaps.status, 0) << gaps.err;
  // Number 5 is only in the second newest draw: one draw since, and two older draws without it, so
  // the longest gap counts the run before its first appearance. Number 6 has two draws since and
  // one before, so the current run counts too. Number 7 never came: no "since", and all 4 draws as
  // its gap.
  EXPECT_EQ(sectionOf(gaps.out, "gaps of the numbers"),
            (std::vector<std::string>{"gaps of the numbers (draws without the number):", "number  since  longest",
                                      "     1      0        1", "     2      0        1", "     3      0        2",
                                      "     4      1        1", "     5      1        2", "     6      2        2",
                                      "     7      -        4"}));
  // No draws of 3-DIGIT or DUO are imported here, so these refusals must come from the game and
  // options alone. TINY has draws, and is refused for joining --gaps with --csv.
  const std::vector<std::pair<std::vector<std::string>, std::string>> refused{
      {{"--game", "3-DIGIT", "--pairs"},
       "--pairs is for lotto and keno games: a digit game's digits repeat and count in place (--by-place)"},
      {{"--game", "3-DIGIT", "--sums"}, "--sums is for lotto and keno games: a digit game's digits repeat and count in place"},
      {{"--game", "DUO:2/9", "--triples"}, "--triples: no pool of DUO draws 3 numbers"},
      {{"--game", "TINY:3/7", "--gaps", "--csv"}, "--csv writes the counts only, without the sections"},
  };
  for (const auto& [more, why] : refused) {
    // This vector hides the words() function inside the loop.
    std::vector<std::string> words{"stats"};
    words.insert(words.end(), more.begin(), more.end());
    const CommandResult result = runOrvello(words);
    EXPECT_EQ(result.status, 2) << why;
    EXPECT_EQ(result.err, "orvello stats: " + why + " (see orvello stats --help)\n");
  }
}

}  // namespace
}  // namespace orvello::testing
