// The command line's own games imported from results files in the shapes
// their operators publish, stored value by value, each draw once, and read
// back by export exactly as import takes it.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "commands/commands_support.h"

namespace orvello::testing {
namespace {

const std::string kGames =
    "POWERBALL 5/69+1/26\n"
    "MEGA_MILLIONS 5/70+1/25\n"
    "EUROMILLIONS 5/50+2/12\n"
    "THUNDERBALL 5/39+1/14\n"
    "OZ_POWERBALL 7/35+1/20\n"
    "QUICK_DRAW 20/80 spots 1-10\n";

struct Published {
  const char* game;
  std::string file;
  std::vector<std::string> options;
  std::string history;  // what export then writes
};

const std::vector<Published> kPublished = {
    {"POWERBALL",  // an open-data portal: the white balls and the Powerball in one field
     "Draw Date,Winning Numbers,Multiplier\n12/24/2025,03 18 27 36 62 24,3\n12/22/2025,14 18 34 37 61 09,2\n",
     {"--columns", "Winning Numbers"},
     "2025-12-24,3 18 27 36 62,24\n2025-12-22,14 18 34 37 61,9\n"},
    {"MEGA_MILLIONS",  // the same portal, the Mega Ball in a column of its own
     "Draw Date,Winning Numbers,Mega Ball,Multiplier\n12/23/2025,20 36 37 48 67,16,02\n12/19/2025,01 15 22 44 70,25,03\n",
     {"--columns", "2,3"},
     "2025-12-23,20 36 37 48 67,16\n2025-12-19,1 15 22 44 70,25\n"},
    {"EUROMILLIONS",  // an operator's download: quoted raffle codes and draw numbers beside
     "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Lucky Star 1,Lucky Star 2,UK Millionaire Maker,DrawNumber\n"
     "23-Dec-2025,3,7,12,25,31,4,9,\"XKT 12345\",1890\n19-Dec-2025,1,7,14,25,44,2,9,\"ABC 67890\",1889\n",
     {"--columns", "Ball 1-Lucky Star 2"},
     "2025-12-23,3 7 12 25 31,4 9\n2025-12-19,1 7 14 25 44,2 9\n"},
    {"THUNDERBALL",  // the ball set and the machine beside the numbers
     "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Thunderball,Ball Set,Machine,DrawNumber\n"
     "24-Dec-2025,2,11,19,30,38,7,4,Excalibur,3650\n20-Dec-2025,5,8,21,33,39,14,2,Arthur,3649\n",
     {"--columns", "Ball 1-Thunderball"},
     "2025-12-24,2 11 19 30 38,7\n2025-12-20,5 8 21 33 39,14\n"},
    {"OZ_POWERBALL",  // a draw number first, the date with its weekday
     "Draw Number,Draw Date,Winning Number 1,Winning Number 2,Winning Number 3,Winning Number 4,Winning Number 5,"
     "Winning Number 6,Winning Number 7,Powerball\n"
     "1489,Thursday 18 December 2025,3,9,14,20,22,30,34,7\n1488,Thursday 11 December 2025,1,5,11,17,25,31,35,20\n",
     {"--columns", "Winning Number 1-Powerball"},
     "2025-12-18,3 9 14 20 22 30 34,7\n2025-12-11,1 5 11 17 25 31 35,20\n"},
    {"QUICK_DRAW",  // keno: 20 numbers in one field, several draws a day, newest first
     "Draw Date,Draw Number,Winning Numbers,Extra Multiplier\n"
     "2025-12-20,1001,01 05 07 12 18 22 24 31 33 40 45 51 55 60 62 66 70 73 77 80,2\n"
     "2025-12-20,1000,02 06 08 13 19 23 25 32 34 41 46 52 56 61 63 67 71 74 78 79,1\n",
     {"--columns", "Winning Numbers"},
     "2025-12-20,1 5 7 12 18 22 24 31 33 40 45 51 55 60 62 66 70 73 77 80\n"
     "2025-12-20,2 6 8 13 19 23 25 32 34 41 46 52 56 61 63 67 71 74 78 79\n"},
};

using CommandLineGameImports = CommandTest;

TEST_F(CommandLineGameImports, PublishedShapesAreStoredValueByValueAndReadBack) {
  for (const Published& p : kPublished) {
    SCOPED_TRACE(p.game);
    write("GAMES.TXT", kGames);
    write("results.csv", p.file);
    std::vector<std::string> arguments{"import", "results.csv", "--game", p.game};
    arguments.insert(arguments.end(), p.options.begin(), p.options.end());
    const CommandResult imported = runOrvello(arguments);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, std::string(p.game) + ".history: 2 draws stored, 2 draws in all\n");
    const CommandResult exported = runOrvello({"export", "--game", p.game});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, p.history);

    // Counted, played and checked: the newest draw against itself matches
    // every pool whole.
    const CommandResult stats = runOrvello({"stats", "--game", p.game, "--csv"});
    ASSERT_EQ(stats.status, 0) << stats.err;
    const std::string newest = p.history.substr(p.history.find(',') + 1, p.history.find('\n') - p.history.find(',') - 1);
    const std::string firstNumber = newest.substr(0, newest.find(' '));
    EXPECT_NE(stats.out.find("\n1," + firstNumber + ",1,0,"), std::string::npos) << "counted once, in the newest draw";
    const CommandResult plays = runOrvello({"plays", "4", "--game", p.game, "--seed", "3"});
    ASSERT_EQ(plays.status, 0) << plays.err;
    EXPECT_EQ(linesOf(plays.out).size(), 5u);
    std::istringstream words(newest);
    std::vector<std::string> check{"check", "--game", p.game};
    for (std::string pool; std::getline(words, pool, ',');) {
      if (check.size() > 3) check.push_back("+");
      std::istringstream numbers(pool);
      for (std::string n; numbers >> n;) check.push_back(n);
    }
    std::string play = newest;
    for (std::size_t at = play.find(','); at != std::string::npos; at = play.find(',')) play.replace(at, 1, " + ");
    // A keno ticket holds its spots, at most 10 of the 20 drawn.
    const bool keno = std::string(p.game) == "QUICK_DRAW";
    if (keno) {
      std::istringstream numbers(newest);
      play.clear();
      int spots = 0;
      for (std::string n; spots < 10 && numbers >> n; ++spots) play += (play.empty() ? "" : " ") + n;
    }
    const CommandResult checked = runOrvello(check, play + "\n");
    ASSERT_EQ(checked.status, 0) << checked.err;
    EXPECT_NE(checked.out.find(play + ": "), std::string::npos) << checked.out;
    EXPECT_EQ(checked.out.find(": 0"), std::string::npos) << checked.out;
    if (keno) {
      EXPECT_EQ(linesOf(checked.out).front(), play + ": 10 of 10 (" + play + ")");
      // The 20 drawn are no ticket of the game.
      const CommandResult drawn = runOrvello(check, newest + "\n");
      EXPECT_EQ(drawn.status, 1);
      EXPECT_EQ(drawn.err, "(standard input):1: 20 numbers where a play of QUICK_DRAW has 1 to 10\n"
                           "orvello check: 1 bad line in (standard input)\n");
    }

    // The same file again, and an overlapping download, store nothing twice.
    EXPECT_NE(runOrvello(arguments).out.find("no new draws, 2 already stored"), std::string::npos);
    // What export writes, import takes back into an empty directory, and
    // export writes it again byte for byte.
    std::filesystem::create_directory("again");
    std::filesystem::copy_file("GAMES.TXT", "again/GAMES.TXT");
    std::filesystem::current_path("again");
    write("exported.csv", exported.out);
    ASSERT_EQ(runOrvello({"import", "exported.csv", "--game", p.game}).status, 0);
    EXPECT_EQ(runOrvello({"export", "--game", p.game}).out, exported.out);
    std::filesystem::current_path("..");
    std::filesystem::remove_all("again");
  }
}

TEST_F(CommandLineGameImports, AnOverlappingDownloadStoresEachDrawOnce) {
  write("GAMES.TXT", kGames);
  write("first.csv", "2026-12-20,1 2 3 4 5,1 2\n2026-12-17,6 7 8 9 10,3 4\n2026-12-13,11 12 13 14 15,5 6\n");
  write("latest.csv", "2026-12-24,16 17 18 19 20,7 8\n2026-12-20,1 2 3 4 5,1 2\n2026-12-17,6 7 8 9 10,3 4\n");
  ASSERT_EQ(runOrvello({"import", "first.csv", "--game", "EUROMILLIONS"}).status, 0);
  const CommandResult latest = runOrvello({"import", "latest.csv", "--game", "EUROMILLIONS"});
  EXPECT_EQ(latest.out, "EUROMILLIONS.history: 1 draw stored, 2 already stored, 4 draws in all\n");
  EXPECT_EQ(runOrvello({"export", "--game", "EUROMILLIONS"}).out,
            "2026-12-24,16 17 18 19 20,7 8\n2026-12-20,1 2 3 4 5,1 2\n2026-12-17,6 7 8 9 10,3 4\n"
            "2026-12-13,11 12 13 14 15,5 6\n");
}

TEST_F(CommandLineGameImports, ASecondPoolTakenForBonusNumbersIsRefused) {
  write("GAMES.TXT", kGames);
  std::string draws;
  for (int i = 0; i < 12; ++i) {
    draws += std::to_string(13 + i) + "," + std::to_string(26 + i) + ",40,42," + std::to_string(45 + i % 5) + "," +
             std::to_string(1 + i % 11) + "," + std::to_string(2 + i % 11) + "\n";
  }
  write("euro.csv", draws);
  // A few lines hold a star equal to a number; --skip-bad would store the rest.
  draws += "3,7,12,25,31,3,9\n";
  write("euro.csv", draws);
  const CommandResult mistaken = runOrvello({"import", "euro.csv", "--game", "EURO:5/50+2", "--skip-bad"});
  EXPECT_EQ(mistaken.status, 1);
  EXPECT_NE(mistaken.err.find("as a second pool's would be"), std::string::npos) << mistaken.err;
  EXPECT_NE(mistaken.err.find("--game EURO:5/50+2/12"), std::string::npos) << mistaken.err;
  EXPECT_FALSE(read("EURO.DAT").has_value());
  write("euro.csv", draws.substr(0, draws.rfind("3,7,12")));
  EXPECT_EQ(runOrvello({"import", "euro.csv", "--game", "EURO:5/50+2/12"}).status, 0);

  write("bad.csv", "2026-12-24,3 7 12 25 31,4 13\n");
  const CommandResult bad = runOrvello({"import", "bad.csv", "--game", "EUROMILLIONS"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("bad.csv:1: 13 is not a number of the second pool (1 to 12)"), std::string::npos)
      << bad.err;
}

}  // namespace
}  // namespace orvello::testing
