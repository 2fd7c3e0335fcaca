#include "games/games_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/failure.h"
#include "support/harness.h"

namespace orvello {
namespace {

using testing::TemporaryDirectory;

constexpr char kHeader[] =
    "# orvello's games: a name and its numbers, one game a line.\n"
    "# 6/49+1: 6 of 1 to 49 and a bonus number of the same; 5/50+2/12: 5 of 1 to 50 and 2 of 1 to 12;\n"
    "# 3/0-9 digits: 3 digits, which may repeat; 20/80 spots 1-10: keno, tickets of 1 to 10 spots.\n";

std::string fileText(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void putFile(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

std::vector<std::string> listed(const GamesList& list) {
  std::vector<std::string> lines;
  for (const DefinedGame& defined : list.games()) {
    lines.push_back(std::to_string(defined.line) + ": " + formatGameLine(defined.game));
  }
  return lines;
}

void addAndSave(const std::string& line) {
  GamesFileChange change;
  change.games().add(parseGameLine(line));
  change.save();
}

TEST(GamesFile, GamesAreAddedListedFoundAndRemoved) {
  TemporaryDirectory directory;
  EXPECT_TRUE(readGamesFile().games().empty()) << "no file is no game";
  EXPECT_FALSE(std::filesystem::exists(kGamesFileName)) << "reading makes no file";

  addAndSave("EUROMILLIONS 5/50+2/12");
  addAndSave("KENO 20/80 spots 1-10");
  addAndSave("POWERBALL 5/69+1/26");
  EXPECT_EQ(fileText("GAMES.TXT"),
            std::string(kHeader) + "EUROMILLIONS 5/50+2/12\nKENO 20/80 spots 1-10\nPOWERBALL 5/69+1/26\n");

  const GamesList games = readGamesFile();
  EXPECT_EQ(listed(games), (std::vector<std::string>{"4: EUROMILLIONS 5/50+2/12", "5: KENO 20/80 spots 1-10",
                                                     "6: POWERBALL 5/69+1/26"}));
  ASSERT_NE(games.find("euroMillions"), nullptr);
  EXPECT_EQ(*games.find("euroMillions"), parseGameLine("EUROMILLIONS 5/50+2/12"));
  EXPECT_EQ(games.find("EUROMILLION"), nullptr);

  {
    GamesFileChange change;
    change.games().remove("keno");
    change.save();
  }
  EXPECT_EQ(fileText("GAMES.TXT"), std::string(kHeader) + "EUROMILLIONS 5/50+2/12\nPOWERBALL 5/69+1/26\n");
  EXPECT_EQ(readGamesFile().find("KENO"), nullptr);
}

TEST(GamesFile, AnAddThatCannotBeIsRefusedWithItsReason) {
  TemporaryDirectory directory;
  addAndSave("EUROMILLIONS 5/50+2/12");
  addAndSave("MEGA MILLIONS 5/70+1/25");
  const std::string before = fileText("GAMES.TXT");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"euromillions 5/50+2/11", "GAMES.TXT: euromillions is defined on line 4 already"},
      {"MEGA_MILLIONS 5/70+1/25",
       "GAMES.TXT: MEGA_MILLIONS would keep its draws in MEGA_MILLIONS.history, as MEGA MILLIONS on line 5 does"},
      {"3-DIGIT 3/0-9+1/9", "GAMES.TXT: 3-DIGIT is the console's own game, 3/0-9 digits"},
      {"4-digit 4/10", "GAMES.TXT: 4-DIGIT is the console's own game, 4/0-9 digits"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    GamesFileChange change;
    try {
      change.games().add(parseGameLine(line));
      ADD_FAILURE() << "added";
    } catch (const GameTextError& error) {
      EXPECT_EQ(error.what(), message);
    }
    EXPECT_THROW(change.games().remove("NO SUCH GAME"), GameTextError);
  }
  EXPECT_EQ(fileText("GAMES.TXT"), before);
  // The console's digit game as the console has it is no conflict.
  addAndSave("3-DIGIT 3/0-9 digits");
  EXPECT_NE(readGamesFile().find("3-digit"), nullptr);
}

TEST(GamesFile, BadLinesAreRefusedWithTheirLineNumber) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"EURO 5/50+2/12\n\nLOTTO 12/10\n", "GAMES.TXT:3: LOTTO 12/10: 12 numbers drawn are more than the 10 numbers of 1 to 10"},
      {"# games\nLOTTO\n", "GAMES.TXT:2: LOTTO: give the game's name and its numbers, as EUROMILLIONS 5/50+2/12"},
      {"LOTTO 6/49\r\nKENO 20/80 spots 1-10\r\nlotto 6/49+1\r\n", "GAMES.TXT:3: lotto is defined on line 1 already"},
      {"3-DIGIT 3/49\n", "GAMES.TXT:1: 3-DIGIT is the console's own game, 3/0-9 digits"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    try {
      GamesList::parse(text);
      ADD_FAILURE() << "read";
    } catch (const GameTextError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
  TemporaryDirectory directory;
  putFile("games.txt", "LOTTO 6/49\nBAD\n");
  try {
    readGamesFile();
    ADD_FAILURE() << "read";
  } catch (const GameTextError& error) {
    EXPECT_EQ(std::string(error.what()), "games.txt:2: BAD: give the game's name and its numbers, as EUROMILLIONS 5/50+2/12")
        << "the file is named as it is spelt";
  }
  EXPECT_THROW(GamesFileChange(), GameTextError) << "nothing replaces a file that cannot be read";
  EXPECT_EQ(fileText("games.txt"), "LOTTO 6/49\nBAD\n");
}

TEST(GamesFile, AChangeKeepsTheUsersOwnLinesAndLineEnds) {
  TemporaryDirectory directory;
  const std::string mine = "\xEF\xBB\xBF# my games\r\n\r\n  LOTTO   6/49+1  \r\n# the big one\r\nEURO 5/50+2/12";
  putFile("Games.txt", mine);
  {
    GamesFileChange change;
    EXPECT_EQ(listed(change.games()), (std::vector<std::string>{"3: LOTTO 6/49+1", "5: EURO 5/50+2/12"}));
    change.games().add(parseGameLine("KENO 20/80 spots 1-10"));
    change.save();
  }
  EXPECT_FALSE(std::filesystem::exists("GAMES.TXT") && !std::filesystem::equivalent("GAMES.TXT", "Games.txt"))
      << "saved under its own spelling";
  EXPECT_EQ(fileText("Games.txt"), mine + "\r\nKENO 20/80 spots 1-10\r\n");
  {
    GamesFileChange change;
    change.games().remove("LOTTO");
    change.save();
  }
  EXPECT_EQ(fileText("Games.txt"),
            "\xEF\xBB\xBF# my games\r\n\r\n# the big one\r\nEURO 5/50+2/12\r\nKENO 20/80 spots 1-10\r\n");
}

TEST(GamesFile, OneChangeAtATimeAndAFailedSaveKeepsTheOldFile) {
  TemporaryDirectory directory;
  addAndSave("EURO 5/50+2/12");
  const std::string before = fileText("GAMES.TXT");
  {
    GamesFileChange change;
    EXPECT_THROW(GamesFileChange(), FileInUse);
    change.games().add(parseGameLine("KENO 20/80 spots 1-10"));
    FileFaults faults;
    faults.rename = 1;
    EXPECT_THROW(change.save(faults), Failure);
  }
  EXPECT_EQ(fileText("GAMES.TXT"), before);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"GAMES.TXT"}) << "no temporary file left";

  // The lock of a file's creation holds off another creation too.
  std::filesystem::remove("GAMES.TXT");
  GamesFileChange creating;
  EXPECT_THROW(GamesFileChange(), FileInUse);
}

}  // namespace
}  // namespace orvello
