#include "games/setup_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/failure.h"
#include "support/bare_files.h"
#include "support/games.h"

namespace orvello::testing {
namespace {

void expectGame(const GameDefinition& actual, const GameDefinition& expected) {
  EXPECT_EQ(actual.gameName, expected.gameName);
  EXPECT_EQ(actual.pickCount, expected.pickCount);
  EXPECT_EQ(actual.highestNumber, expected.highestNumber);
  EXPECT_EQ(actual.kind, expected.kind);
  EXPECT_EQ(actual.bonusCount, expected.bonusCount);
}

TEST(SetupFile, ReadsAGameAndKeepsWhatAFileCutShortHeld) {
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // none: no SETUP
    GameDefinition game;                // what the game holds afterwards
    std::optional<std::string> failure;
  };
  const GameDefinition untouched = lottoGame("OLD", 5, 40, 2);
  const std::vector<Case> cases = {
      {"a lotto game", "LOTTO, 6  49  0  1 \r\n", lottoGame("LOTTO", 6, 49, 1), std::nullopt},
      {"a digit game", "3-DIGIT, 3  10  1  0 \r\n", digitGame(3), std::nullopt},
      {"quoted, lower case", "\"pick6\",6,49,0,0", lottoGame("pick6", 6, 49), std::nullopt},
      {"a byte-order mark first", "\xEF\xBB\xBFKENO, 10  80  0  0 \r\n", lottoGame("KENO", 10, 80), std::nullopt},
      {"cut after two numbers", "LOTTO, 6  49", {"LOTTO", 6, 49, GameKind::LottoOrKeno, 2}, "Input past end of file"},
      {"cut by a Ctrl+Z", "LOTTO, 7\x1a 49  0  1 \r\n", {"LOTTO", 7, 40, GameKind::LottoOrKeno, 2},
       "Input past end of file"},
      {"a kind that is no game's", "LOTTO, 6  49  7  1 \r\n", GameDefinition{}, "Bad SETUP"},
      {"more picks than a play holds", "LOTTO, 12  49  0  0 \r\n", lottoGame("LOTTO", 12, 49), "Bad SETUP"},
      {"a digit game of another name", "5-DIGIT, 5  10  1  0 \r\n",
       {"5-DIGIT", 5, 10, GameKind::DigitNumber, 0}, "Bad SETUP"},
      {"a number beyond single precision", "LOTTO, 1E39  49  0  0 \r\n", {"LOTTO", 5, 40, GameKind::LottoOrKeno, 2},
       "Overflow"},
      {"no SETUP", std::nullopt, untouched, "File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BareFiles bare;
    if (c.bytes) bare.write("SETUP", *c.bytes);
    GameDefinition game = untouched;
    std::optional<std::string> failure;
    try {
      readSetup(bare.files, game);
    } catch (const Failure& error) {
      failure = error.what();
    }
    EXPECT_EQ(failure, c.failure);
    expectGame(game, c.game);
    EXPECT_TRUE(bare.channelFree());
  }
}

TEST(SetupFile, FindsSetupWhateverItsCase) {
  BareFiles bare;
  bare.write("setup", "LOTTO, 6  49  0  1 \r\n");
  GameDefinition game;
  readSetup(bare.files, game);
  expectGame(game, lottoGame("LOTTO", 6, 49, 1));
  writeSetup(bare.files, digitGame(4));
  EXPECT_EQ(bare.entries(), std::vector<std::string>{"setup"});
  EXPECT_EQ(bare.read("setup"), "4-DIGIT, 4  10  1  0 \r\n");
}

TEST(SetupFile, WritesOneLineThatReadsBackTheSame) {
  struct Case {
    GameDefinition game;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {lottoGame("LOTTO", 6, 49, 1), "LOTTO, 6  49  0  1 \r\n"},
      {digitGame(3), "3-DIGIT, 3  10  1  0 \r\n"},
      {lottoGame("MEGA MILLIONS", 5, 70, 1), "MEGA MILLIONS, 5  70  0  1 \r\n"},
      {lottoGame("KENO", 10, 80), "KENO, 10  80  0  0 \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game.gameName);
    BareFiles bare;
    writeSetup(bare.files, c.game);
    EXPECT_EQ(bare.read("SETUP"), c.bytes);
    GameDefinition back;
    readSetup(bare.files, back);
    expectGame(back, c.game);
  }
}

// Each write of the five fields, and the commit.
TEST(SetupFile, AFailedSaveThrowsAndKeepsTheOldSetupWhole) {
  const std::string old = "LOTTO, 6  49  0  1 \r\n";
  for (int point = 0; point < 7; ++point) {
    SCOPED_TRACE(point);
    BareFiles bare;
    bare.write("SETUP", old);
    FileFaults& faults = bare.files.faults();
    if (point < 5) {
      faults.write = point + 1;
    } else {
      (point == 5 ? faults.flush : faults.rename) = 1;
    }
    EXPECT_THROW(writeSetup(bare.files, digitGame(3)), Failure);
    EXPECT_EQ(bare.read("SETUP"), old);
    EXPECT_EQ(bare.entries(), std::vector<std::string>{"SETUP"});
    EXPECT_TRUE(bare.channelFree());
  }
}

TEST(SetupFile, NamesThatWouldNotReadBackAreRefused) {
  struct Case {
    const char* name;
    bool refused;
  };
  for (const Case& c : std::vector<Case>{{"LOTTO", false}, {"MEGA MILLIONS", false}, {"6-49+1", false},
                                         {"6/49", true}, {"A,B", true}, {"SAY \"HI\"", true}, {"C:\\GAME", true},
                                         {"TAB\tBED", true}, {"DEL\x7F", true}}) {
    EXPECT_EQ(hasRefusedCharacter(c.name), c.refused) << c.name;
  }
}

}  // namespace
}  // namespace orvello::testing
