// plays with filters, as a process: every play passes them and no play
// comes twice, the share they keep is exact, and what cannot be made is
// refused before any play.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

using PlaysFilters = CommandTest;

std::vector<int> numbersOf(const std::string& line) {
  std::istringstream in(line);
  std::vector<int> numbers;
  for (int n = 0; in >> n;) numbers.push_back(n);
  return numbers;
}

// The test's own reading of the filters, on one play.
struct Rule {
  int sumFrom = 0, sumTo = 1 << 30, oddFrom = 0, oddTo = 99, run = 99;
  std::vector<int> include, exclude;
  bool passes(const std::vector<int>& play) const {
    int sum = 0, odd = 0, longest = 0, current = 0;
    for (std::size_t i = 0; i < play.size(); ++i) {
      sum += play[i];
      odd += play[i] % 2;
      current = i > 0 && play[i] == play[i - 1] + 1 ? current + 1 : 1;
      longest = std::max(longest, current);
    }
    auto has = [&](int n) { return std::find(play.begin(), play.end(), n) != play.end(); };
    return sum >= sumFrom && sum <= sumTo && odd >= oddFrom && odd <= oddTo && longest <= run &&
           std::all_of(include.begin(), include.end(), has) && std::none_of(exclude.begin(), exclude.end(), has);
  }
};

// Every play of 5 of 1..20, counted by brute force.
long long keptByBruteForce(const Rule& rule) {
  long long kept = 0;
  std::vector<int> play;
  std::function<void(int)> choose = [&](int next) {
    if (play.size() == 5) {
      kept += rule.passes(play);
      return;
    }
    for (int n = next; n <= 20; ++n) {
      play.push_back(n);
      choose(n + 1);
      play.pop_back();
    }
  };
  choose(1);
  return kept;
}

TEST_F(PlaysFilters, EveryPlayPassesNoneTwiceAndTheShareIsExact) {
  struct Case {
    std::vector<std::string> options;
    Rule rule;
  };
  const std::vector<Case> cases = {
      {{"--sum", "40-60"}, {.sumFrom = 40, .sumTo = 60, .include = {}, .exclude = {}}},
      {{"--odd", "2-3", "--consecutive-at-most", "1"}, {.oddFrom = 2, .oddTo = 3, .run = 1, .include = {}, .exclude = {}}},
      {{"--include", "7,12", "--exclude", "13,14", "--odd", "1"},
       {.oddFrom = 1, .oddTo = 1, .include = {7, 12}, .exclude = {13, 14}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"plays", "30", "--game", "PICK5:5/20", "--seed", "11"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CommandResult result = runOrvello(arguments);
    SCOPED_TRACE(c.options.front());
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), 31u);
    std::set<std::vector<int>> seen;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::vector<int> play = numbersOf(lines[i]);
      EXPECT_EQ(play.size(), 5u);
      EXPECT_TRUE(c.rule.passes(play)) << lines[i];
      EXPECT_TRUE(seen.insert(play).second) << "twice: " << lines[i];
    }
    const long long kept = keptByBruteForce(c.rule);
    std::string grouped = std::to_string(kept);
    for (int at = static_cast<int>(grouped.size()) - 3; at > 0; at -= 3) grouped.insert(at, ",");
    EXPECT_NE(result.err.find("the filters keep " + grouped + " of the 15,504 possible plays"),
              std::string::npos)
        << result.err;
    // The first line makes the same plays again.
    std::vector<std::string> again = {"plays"};
    std::istringstream words(lines[0].substr(std::string("# orvello plays ").size()));
    for (std::string word; words >> word;) again.push_back(word);
    EXPECT_EQ(runOrvello(again).out, result.out);
  }
}

// However few plays the filters keep, each seed draws among them at once:
// one play of 6/49 sums to 21, and 20,545 of 10/99 to 55 to 85.
TEST_F(PlaysFilters, FewPlaysKeptAreDrawnForEverySeed) {
  for (int seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE(seed);
    const CommandResult one =
        runOrvello({"plays", "1", "--game", "LOTTO:6/49", "--sum", "21-21", "--seed", std::to_string(seed)});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(linesOf(one.out).back(), "1 2 3 4 5 6");
    const CommandResult ten =
        runOrvello({"plays", "10", "--game", "LOTTO:10/99", "--sum", "55-85", "--seed", std::to_string(seed)});
    ASSERT_EQ(ten.status, 0) << ten.err;
    EXPECT_NE(ten.err.find("the filters keep 20,545 of the 15,579,278,510,796 possible plays"), std::string::npos)
        << ten.err;
    const std::vector<std::string> lines = linesOf(ten.out);
    ASSERT_EQ(lines.size(), 11U);
    const Rule rule{.sumFrom = 55, .sumTo = 85, .include = {}, .exclude = {}};
    std::set<std::vector<int>> seen;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::vector<int> play = numbersOf(lines[i]);
      EXPECT_EQ(play.size(), 10U);
      EXPECT_TRUE(rule.passes(play)) << lines[i];
      EXPECT_TRUE(std::is_sorted(play.begin(), play.end())) << lines[i];
      EXPECT_TRUE(seen.insert(play).second) << "twice: " << lines[i];
    }
  }
  // All but one play kept is not all of them.
  const CommandResult most = runOrvello({"plays", "1", "--game", "LOTTO:6/49", "--sum", "22-279", "--seed", "1"});
  EXPECT_NE(most.err.find("13,983,815 of the 13,983,816 possible plays (more than 99.99%)"), std::string::npos)
      << most.err;
}

TEST_F(PlaysFilters, WhatCannotBeMadeIsRefusedAtOnce) {
  write("SETUP", kLottoSetup);
  struct Case {
    std::vector<std::string> options;
    int status;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--sum", "1-10"}, 2, "no play of 6 numbers from 1 to 49 sums to 1 to 10"},
      {{"--include", "7", "--exclude", "7"}, 2, "7"},
      {{"--odd", "7"}, 2, "odd"},
      {{"--sum", "21-21"}, 2, "these filters keep 1 play, fewer than the 200 asked for"},
      {{"--include", "50"}, 2, "50"},
      {{"--sum", "many"}, 2, "--sum many"},
      {{"--game", "3-DIGIT", "--sum", "1-20"}, 2, "the filters are for lotto and keno games"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"plays", "200"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const CommandResult result = runOrvello(arguments);
    SCOPED_TRACE(c.options.front() + " " + c.options[1]);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  }
}

// The hot numbers of two draws: a number outside them cannot be in a play.
TEST_F(PlaysFilters, TheMethodsNumbersCountToo) {
  write("SETUP", kLottoSetup);
  write("results.csv", "3,7,12,25,31,44,9\n7,9,12,20,33,48,1\n");
  ASSERT_EQ(runOrvello({"import", "results.csv"}).status, 0);
  const CommandResult outside = runOrvello({"plays", "2", "--method", "hot", "--include", "40"});
  EXPECT_EQ(outside.status, 1);
  EXPECT_NE(outside.err.find("not among the numbers hot plays are drawn from"), std::string::npos) << outside.err;
  const CommandResult inside = runOrvello({"plays", "5", "--method", "hot", "--include", "7,12", "--seed", "2"});
  ASSERT_EQ(inside.status, 0) << inside.err;
  for (const std::string& line : linesOf(inside.out)) {
    if (line.starts_with("#")) continue;
    const std::vector<int> play = numbersOf(line);
    EXPECT_TRUE(std::find(play.begin(), play.end(), 7) != play.end() &&
                std::find(play.begin(), play.end(), 12) != play.end())
        << line;
  }
}

}  // namespace
}  // namespace orvello::testing
