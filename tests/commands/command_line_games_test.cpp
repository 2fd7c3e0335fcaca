// The command line's own games as processes: two pools and keno, their
// histories counted, played and checked, value by value.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

class CommandLineGames : public CommandTest {
 protected:
  void SetUp() override {
    // KENO gets no history here, so its plays and checks below have to work without stored draws.
    write("GAMES.TXT", "EUROMILLIONS 5/50+2/12\nKENO 20/80 spots 1-10\n");
    // Written straight to the history, newest first, not through import. The tests rely on these
    // values: 7 is in all three draws, 25 in two, and 4 and 9 twice each in the second pool.
    write("EUROMILLIONS.history",
          "# EUROMILLIONS 5/50+2/12\n"
          "2026-12-23,3 7 12 25 31,4 9\n"
          "2026-12-19,1 7 14 25 44,2 9\n"
          "2026-12-16,5 7 19 33 41,4 11\n");
  }
};

// The number lines of one pool's table in stats: number -> "count since mark".
std::vector<std::string> poolRows(const std::string& out, const std::string& pool) {
  // Reads from the line that begins with the pool's name and " (" up to the next blank line. Only
  // lines indented by a space are taken, which leaves out other text within the table. An unknown
  // pool gives an empty list.
  std::vector<std::string> rows;
  bool in = false;
  for (const std::string& line : linesOf(out)) {
    if (line.starts_with(pool + " (")) {
      in = true;
    } else if (in && line.empty()) {
      break;
    } else if (in && !line.empty() && line[0] == ' ') {
      std::istringstream words(line);
      std::string number, count, since, mark;
      // Read as words, not numbers, because a number never drawn has "-" for the draws since, as
      // in "1 0 - cool".
      words >> number >> count >> since >> mark;
      rows.push_back(number + " " + count + " " + since + " " + mark);
    }
  }
  return rows;
}

TEST_F(CommandLineGames, StatsCountEachPoolApartOverTheNewestDraws) {
  const CommandResult all = runOrvello({"stats", "--game", "EUROMILLIONS"});
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_NE(all.out.find("EUROMILLIONS: 5 of 1 to 50 and 2 of 1 to 12\nEUROMILLIONS.history: 3 draws, all counted\n"),
            std::string::npos)
      << all.out;
  const std::vector<std::string> second = poolRows(all.out, "second pool");
  // The table has a row for each number, drawn or not, so the row of number n is at n - 1.
  ASSERT_EQ(second.size(), 12u) << all.out;
  // 4 twice, 9 twice, 2 and 11 once: the average is 6/12.
  EXPECT_EQ(second[1], "2 1 1 hot");
  // The counts since start at 0 for the newest draw: 4 was in it, while 2 last came one draw
  // earlier and shows 1.
  EXPECT_EQ(second[3], "4 2 0 hot");
  EXPECT_EQ(second[8], "9 2 0 hot");
  EXPECT_EQ(second[0], "1 0 - cool");
  const std::vector<std::string> first = poolRows(all.out, "first pool");
  ASSERT_EQ(first.size(), 50u);
  // In the first pool 15 numbers drawn over 50 make an average of 0.3, so a single appearance is
  // already above it.
  EXPECT_EQ(first[6], "7 3 0 hot");
  EXPECT_EQ(first[24], "25 2 0 hot");

  const CommandResult last = runOrvello({"stats", "--game", "EUROMILLIONS", "--last", "1", "--csv"});
  ASSERT_EQ(last.status, 0) << last.err;
  const std::vector<std::string> lines = linesOf(last.out);
  EXPECT_EQ(lines.front(), "pool,number,count,draws_since,hot,cool");
  // The heading, then a row for every number of both pools, 63 lines in all.
  EXPECT_EQ(lines.size(), 1u + 50u + 12u);
  // The fields follow the heading: pool 1, number 7, counted once, 0 draws since, hot and not
  // cool. For 14 the draws since are left empty, because it does not appear in the one draw
  // counted.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "1,7,1,0,1,0"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "1,14,0,,0,1"), lines.end()) << "14 came before the newest";
  EXPECT_NE(std::find(lines.begin(), lines.end(), "2,9,1,0,1,0"), lines.end());
}

std::vector<std::vector<int>> groupsOfPlay(const std::string& line) {
  // Starts with one empty group, and each "+" opens the next: "1 2 + 3" gives {1, 2} and {3}. Any
  // other word must be a number, as std::stoi throws otherwise, so callers leave out the lines
  // starting with "#".
  std::vector<std::vector<int>> groups(1);
  std::istringstream words(line);
  for (std::string word; words >> word;) {
    if (word == "+") {
      groups.emplace_back();
    } else {
      groups.back().push_back(std::stoi(word));
    }
  }
  return groups;
}

TEST_F(CommandLineGames, PlaysTakeTheirNumbersFromEachPool) {
  const CommandResult hot = runOrvello({"plays", "20", "--game", "EUROMILLIONS", "--method", "hot", "--seed", "3"});
  ASSERT_EQ(hot.status, 0) << hot.err;
  const std::vector<std::string> lines = linesOf(hot.out);
  // One heading line and the 20 plays, which is why the loop below starts at 1.
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0], "# orvello plays 20 --game EUROMILLIONS:5/50+2/12 --method hot --seed 3");
  // Every number in the three stored draws: each is above its pool's average, so these are all the
  // hot numbers there are.
  const std::set<int> hotFirst = {1, 3, 5, 7, 12, 14, 19, 25, 31, 33, 41, 44}, hotSecond = {2, 4, 9, 11};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const auto groups = groupsOfPlay(lines[i]);
    ASSERT_EQ(groups.size(), 2u) << lines[i];
    EXPECT_EQ(groups[0].size(), 5u);
    EXPECT_EQ(groups[1].size(), 2u);
    for (int n : groups[0]) EXPECT_TRUE(hotFirst.contains(n)) << lines[i];
    for (int n : groups[1]) EXPECT_TRUE(hotSecond.contains(n)) << lines[i];
    EXPECT_TRUE(std::is_sorted(groups[0].begin(), groups[0].end()));
    // The sorted check lets equal neighbours pass, so the set is what proves the five numbers
    // differ.
    EXPECT_EQ(std::set<int>(groups[0].begin(), groups[0].end()).size(), 5u);
  }
  const CommandResult keno = runOrvello({"plays", "5", "--game", "KENO", "--spots", "7", "--seed", "1"});
  ASSERT_EQ(keno.status, 0) << keno.err;
  for (const std::string& line : linesOf(keno.out)) {
    if (line.starts_with("#")) continue;
    const auto groups = groupsOfPlay(line);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].size(), 7u);
    for (int n : groups[0]) EXPECT_TRUE(n >= 1 && n <= 80) << n;
  }
  // Every ticket size of the game, checked against 20 numbers drawn.
  std::vector<std::string> draw{"check", "--game", "KENO"};
  // Draws the multiples of 4 from 4 to 80, exactly the 20 numbers a keno draw needs.
  for (int n = 1; n <= 20; ++n) draw.push_back(std::to_string(n * 4));
  for (int spots = 1; spots <= 10; ++spots) {
    const CommandResult tickets =
        runOrvello({"plays", "3", "--game", "KENO", "--spots", std::to_string(spots), "--seed", "8"});
    ASSERT_EQ(tickets.status, 0) << tickets.err;
    // The tickets go in just as plays wrote them, heading included, so check must read the output
    // of plays unedited.
    const CommandResult checked = runOrvello(draw, tickets.out);
    ASSERT_EQ(checked.status, 0) << checked.err;
    EXPECT_NE(checked.out.find(" of " + std::to_string(spots)), std::string::npos) << checked.out;
  }
  // 11 spots is over the game's limit of 10, and EUROMILLIONS has no spots to choose. Both are
  // refused as usage errors.
  EXPECT_EQ(runOrvello({"plays", "2", "--game", "KENO", "--spots", "11"}).status, 2);
  EXPECT_EQ(runOrvello({"plays", "2", "--game", "EUROMILLIONS", "--spots", "3"}).status, 2);
}

TEST_F(CommandLineGames, CheckGivesResultsAsPlayersKnowThem) {
  write("plays.txt", "3 7 12 40 41 + 4 10\n1 2 3 4 5 + 9 4\n3 7 12 25 31 + 4 9\n6 8 10 16 18 + 1 2\n");
  const CommandResult result =
      runOrvello({"check", "--game", "EUROMILLIONS", "--plays", "plays.txt", "3", "7", "12", "25", "31", "+", "4", "9"});
  ASSERT_EQ(result.status, 0) << result.err;
  // The lines keep the order of the plays file and the order within a play, so "9 4" stays so. The
  // summary instead goes from the best result down, with 5+2 first though it was the third play.
  EXPECT_EQ(result.out,
            "3 7 12 40 41 + 4 10: 3+1 (3 7 12 + 4)\n"
            "1 2 3 4 5 + 9 4: 1+2 (3 + 9 4)\n"
            "3 7 12 25 31 + 4 9: 5+2 (3 7 12 25 31 + 4 9)\n"
            "6 8 10 16 18 + 1 2: 0+0\n"
            "4 plays: 1 with 5+2, 1 with 3+1, 1 with 1+2, 1 with 0+0\n");

  write("tickets.txt", "1 2 3 4 5 6 7 8 9 10\n21 22 23\n70 71 72 73 74 75 76\n");
  std::vector<std::string> arguments{"check", "--game", "KENO", "--plays", "tickets.txt"};
  // Draws the multiples of 3 up to 60, which gives the first ticket 3, 6 and 9, the second only
  // 21, and the last nothing, as it lies above 60.
  for (int n = 1; n <= 20; ++n) arguments.push_back(std::to_string(n * 3));
  const CommandResult keno = runOrvello(arguments);
  ASSERT_EQ(keno.status, 0) << keno.err;
  EXPECT_EQ(keno.out,
            "1 2 3 4 5 6 7 8 9 10: 3 of 10 (3 6 9)\n"
            "21 22 23: 1 of 3 (21)\n"
            "70 71 72 73 74 75 76: 0 of 7\n"
            "3 plays: 1 with 3 of 10, 1 with 1 of 3, 1 with 0 of 7\n");

  write("bad.txt", "3 7 12 25 + 4 9\n");
  const CommandResult bad =
      runOrvello({"check", "--game", "EUROMILLIONS", "--plays", "bad.txt", "3", "7", "12", "25", "31", "4", "9"});
  // A bad play stops the check before any result is printed. The draw itself is given without "+"
  // here, so the error must come from the plays file.
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.err, "bad.txt:1: 4 numbers where the first pool of a play of EUROMILLIONS has 5\n"
                     "orvello check: 1 bad line in bad.txt\n");
  EXPECT_EQ(bad.out, "");
}

TEST_F(CommandLineGames, ExportListingAndRefusals) {
  const CommandResult exported = runOrvello({"export", "--game", "EUROMILLIONS"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  // The heading line of the stored history is not exported, only its draws.
  EXPECT_EQ(exported.out, "2026-12-23,3 7 12 25 31,4 9\n2026-12-19,1 7 14 25 44,2 9\n2026-12-16,5 7 19 33 41,4 11\n");

  const CommandResult listing = runOrvello({"plays", "21", "--game", "EUROMILLIONS", "--seed", "5", "--listing"});
  ASSERT_EQ(listing.status, 0) << listing.err;
  // A form feed separates pages, so 21 plays need exactly one.
  EXPECT_EQ(std::count(listing.out.begin(), listing.out.end(), '\f'), 1) << "a page of 20, then the 21st";
  EXPECT_NE(listing.out.find("EUROMILLIONS\r\n"), std::string::npos);
  EXPECT_NE(listing.out.find("        1)     "), std::string::npos) << listing.out;
  EXPECT_TRUE(listing.out.ends_with("GOOD LUCK!  MAY THE JACKPOT BE YOURS!\r\n"));
  // The same plays, as lines, are checked from the listing as from plays.
  const CommandResult plain = runOrvello({"plays", "21", "--game", "EUROMILLIONS", "--seed", "5"});
  const std::vector<std::string> draw{"check", "--game", "EUROMILLIONS", "1", "2", "3", "4", "5", "6", "7"};
  // The seed is the same for both runs, so they hold the same plays, and equal results show that
  // check finds them among the titles and page breaks of the listing.
  EXPECT_EQ(runOrvello(draw, listing.out).out, runOrvello(draw, plain.out).out);

  // Replaces the games of SetUp with a list whose EMPTY has no history file.
  write("GAMES.TXT", "EUROMILLIONS 5/50+2/12\nEMPTY 5/69+1/26\n");
  const CommandResult none = runOrvello({"stats", "--game", "EMPTY"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "orvello stats: EMPTY.history: no draws stored (orvello import adds them)\n");
  // A form only the command line has is refused with what it broke.
  const CommandResult shortName = runOrvello({"stats", "--game", "EM:5/50+2/12"});
  // The name EM has two characters, one short of the minimum, so this is a usage error with status
  // 2, whereas a known game without draws gives 1.
  EXPECT_EQ(shortName.status, 2);
  EXPECT_NE(shortName.err.find("--game EM:5/50+2/12: a game's name has 3 to 40 characters"), std::string::npos)
      << shortName.err;
}

}  // namespace
}  // namespace orvello::testing
