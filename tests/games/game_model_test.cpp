#include "games/game_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "games/setup_file.h"
#include "support/games.h"

namespace orvello {
namespace {

using testing::lottoGame;

GameModel twoPools(const std::string& name, int drawn, int highest, int secondDrawn, int secondHighest) {
  return {name, GameStyle::Lotto, {{drawn, 1, highest}, {secondDrawn, 1, secondHighest}}, 0, 0, 0};
}

TEST(GameModelText, EachFormParsesToItsGameAndFormatsBack) {
  struct Case {
    std::string line;
    GameModel game;
  };
  const std::vector<Case> cases = {
      {"POWERBALL 5/69+1/26", twoPools("POWERBALL", 5, 69, 1, 26)},
      {"MEGA MILLIONS 5/70+1/25", twoPools("MEGA MILLIONS", 5, 70, 1, 25)},
      {"EUROMILLIONS 5/50+2/12", twoPools("EUROMILLIONS", 5, 50, 2, 12)},
      {"THUNDERBALL 5/39+1/14", twoPools("THUNDERBALL", 5, 39, 1, 14)},
      {"OZ POWERBALL 7/35+1/20", twoPools("OZ POWERBALL", 7, 35, 1, 20)},
      {"KENO 20/80 spots 1-10", {"KENO", GameStyle::Keno, {{20, 1, 80}}, 0, 1, 10}},
      {"LOTTO 6/49+1", {"LOTTO", GameStyle::Lotto, {{6, 1, 49}}, 1, 0, 0}},
      {"LOTTO 6/49", {"LOTTO", GameStyle::Lotto, {{6, 1, 49}}, 0, 0, 0}},
      {"3-DIGIT 3/0-9 digits", {"3-DIGIT", GameStyle::Digits, {{3, 0, 9}}, 0, 0, 0}},
      {"FROM ZERO 5/0-49+1/0-9", {"FROM ZERO", GameStyle::Lotto, {{5, 0, 49}, {1, 0, 9}}, 0, 0, 0}},
      {"ALL OF THEM 999/999", {"ALL OF THEM", GameStyle::Lotto, {{999, 1, 999}}, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const GameModel game = parseGameLine(c.line);
    EXPECT_EQ(game, c.game);
    EXPECT_EQ(formatGameLine(game), c.line);
    const std::string option = formatGameOption(game);
    EXPECT_EQ(option, c.game.name + ":" + c.line.substr(c.game.name.size() + 1));
    EXPECT_EQ(parseGameOption(option), c.game);
    EXPECT_EQ(parseDefinition(c.game.name, formatDefinition(game)), c.game);
  }
}

TEST(GameModelText, OtherSpellingsFormatToTheOneForm) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  KENO   20/80  SPOTS 10 ", "KENO 20/80 spots 1-10"},
      {"KENO 20/80 spots 4-4", "KENO 20/80 spots 4-4"},
      {"LOTTO 6/49+0", "LOTTO 6/49"},
      {"LOTTO 6/1-49", "LOTTO 6/49"},
      {"PICK 3/0-9 DIGITS", "PICK 3/0-9 digits"},
      {"MEGA:BALL 5/70+1/25", "MEGA:BALL 5/70+1/25"},
  };
  for (const auto& [line, formatted] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(formatGameLine(parseGameLine(line)), formatted);
  }
  // The last colon splits an option: a name may hold one.
  EXPECT_EQ(parseGameOption("MEGA:BALL:5/70+1/25").name, "MEGA:BALL");
}

TEST(GameModelText, EachBrokenLimitIsNamedOnOneLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"LOTTO 12/10", "LOTTO 12/10: 12 numbers drawn are more than the 10 numbers of 1 to 10"},
      {"LOTTO 6/1000", "LOTTO 6/1000: highest number 1000 is more than 999"},
      {"LOTTO 6/2-49", "LOTTO 6/2-49: a pool starts at 0 or 1, not 2"},
      {"LOTTO 1/1-0", "LOTTO 1/1-0: highest number 0 is below the lowest, 1"},
      {"LOTTO 0/49", "LOTTO 0/49: a pool draws 1 number or more"},
      {"LOTTO 6/49+44", "LOTTO 6/49+44: 6 numbers and 44 bonus numbers drawn are more than the 49 numbers of 1 to 49"},
      {"EURO 5/50+13/12", "EURO 5/50+13/12: 13 numbers drawn are more than the 12 numbers of 1 to 12"},
      {"EURO 5/50+2/12+1", "EURO 5/50+2/12+1: a game has at most 2 pools, and bonus numbers only with one"},
      {"EURO 5/50+2/12+1/9", "EURO 5/50+2/12+1/9: a game has at most 2 pools, and bonus numbers only with one"},
      {"KENO 20/80 spots 81", "KENO 20/80 spots 81: a ticket of 81 spots is more than the 80 numbers of 1 to 80"},
      {"KENO 20/80 spots 5-2", "KENO 20/80 spots 5-2: a ticket has 1 spot or more, the fewest first, not spots 5-2"},
      {"KENO 20/80 spots", "KENO 20/80 spots: spots needs the spots a ticket may have, as spots 1-10"},
      {"KENO 20/80+1 spots 1-10", "KENO 20/80+1 spots 1-10: keno draws from one pool, without bonus numbers"},
      {"PICK 3/0-9+1/9 digits", "PICK 3/0-9+1/9 digits: a digit game draws from one pool, without bonus numbers"},
      {"PICK 3/0-8 digits", "PICK 3/0-8 digits: digits are 0 to 9, as in 3/0-9 digits"},
      {"PICK 11/0-9 digits", "PICK 11/0-9 digits: a digit game draws 1 to 10 digits, not 11"},
      {"LOTTO 6/49 bonus", "LOTTO 6/49 bonus: after the numbers comes \"digits\" or \"spots 1-10\" once, not \"bonus\""},
      {"KENO 20/80 spots 10 digits",
       "KENO 20/80 spots 10 digits: after the numbers comes \"digits\" or \"spots 1-10\" once, not \"digits\""},
      {"LOTTO x/49", "LOTTO x/49: give DRAWN/HIGHEST, as 6/49, 6/49+1 (a bonus number of the same numbers) or "
                     "5/50+2/12 (a second pool, 1 to 12)"},
      {"LOTTO 6/49+b", "LOTTO 6/49+b: give DRAWN/HIGHEST, as 6/49, 6/49+1 (a bonus number of the same numbers) or "
                       "5/50+2/12 (a second pool, 1 to 12)"},
      {"LOTTO 6-49", "LOTTO 6-49: give the game's name and its numbers, as EUROMILLIONS 5/50+2/12"},
      {"6/49", "6/49: give the game's name and its numbers, as EUROMILLIONS 5/50+2/12"},
      {"LO 6/49", "LO 6/49: a game's name has 3 to 40 characters"},
      {"#LOTTO 6/49", "#LOTTO 6/49: a game's name does not start with #"},
      {"LOT\"TO 6/49", "LOT\"TO 6/49: a game's name has no commas, quotes, slashes or control characters"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    try {
      parseGameLine(line);
      ADD_FAILURE() << "taken";
    } catch (const GameTextError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
  EXPECT_THROW(parseGameOption("LOTTO 6/49"), GameTextError);
  EXPECT_THROW(parseDefinition(std::string(41, 'A'), "6/49"), GameTextError);
}

TEST(GameModelGroups, EachPoolAndTheBonusNumbersAreAGroupOfTheirOwn) {
  const auto labels = [](const std::string& line) {
    std::vector<std::string> found;
    for (const NumberGroup& group : drawGroups(parseGameLine(line))) {
      found.push_back(group.label + " " + std::to_string(group.count) + " of " + std::to_string(group.lowest) + "-" +
                      std::to_string(group.highest) + (group.repeats ? " repeats" : "") + (group.bonus ? " bonus" : ""));
    }
    return found;
  };
  EXPECT_EQ(labels("EURO 5/50+2/12"),
            (std::vector<std::string>{"the first pool 5 of 1-50", "the second pool 2 of 1-12"}));
  EXPECT_EQ(labels("LOTTO 6/49+1"), (std::vector<std::string>{"the numbers 6 of 1-49", "the bonus numbers 1 of 1-49 bonus"}));
  EXPECT_EQ(labels("3-DIGIT 3/0-9 digits"), (std::vector<std::string>{"the digits 3 of 0-9 repeats"}));
  EXPECT_EQ(labels("KENO 20/80 spots 1-10"), (std::vector<std::string>{"the numbers 20 of 1-80"}));
  EXPECT_EQ(drawSize(parseGameLine("EURO 5/50+2/12")), 7);
  EXPECT_EQ(drawSize(parseGameLine("LOTTO 6/49+1")), 7);
}

TEST(GameModelConsole, TheConsolesGamesComeAndGoBackAsTheyAre) {
  struct Case {
    GameDefinition console;
    std::string line;
  };
  const std::vector<Case> cases = {
      {lottoGame("LOTTO", 6, 49, 1), "LOTTO 6/49+1"},
      {lottoGame("MEGA MILLIONS", 5, 70, 1), "MEGA MILLIONS 5/70+1"},
      {lottoGame("KENO", 10, 80), "KENO 10/80"},
      {digitGameDefinition(3), "3-DIGIT 3/0-9 digits"},
      {digitGameDefinition(4), "4-DIGIT 4/0-9 digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const GameModel game = fromConsoleGame(c.console);
    EXPECT_EQ(formatGameLine(game), c.line);
    EXPECT_EQ(screenRefusal(game), std::nullopt);
    const auto back = toConsoleGame(game);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->gameName, c.console.gameName);
    EXPECT_EQ(back->pickCount, c.console.pickCount);
    EXPECT_EQ(back->highestNumber, c.console.highestNumber);
    EXPECT_EQ(back->kind, c.console.kind);
    EXPECT_EQ(back->bonusCount, c.console.bonusCount);
  }
  EXPECT_THROW(fromConsoleGame(lottoGame("BIG", 12, 49)), GameTextError);
  EXPECT_EQ(consoleDigitGame("4-digit"), fromConsoleGame(digitGameDefinition(4)));
  EXPECT_EQ(consoleDigitGame("5-DIGIT"), std::nullopt);
}

TEST(GameModelConsole, WhatTheScreensCannotPlaySaysWhy) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"POWERBALL 5/69+1/26", "the screens draw bonus numbers from the game's own numbers, not a second pool"},
      {"MEGA MILLIONS 5/70+1/25", "the screens draw bonus numbers from the game's own numbers, not a second pool"},
      {"EUROMILLIONS 5/50+2/12", "the screens draw bonus numbers from the game's own numbers, not a second pool"},
      {"THUNDERBALL 5/39+1/14", "the screens draw bonus numbers from the game's own numbers, not a second pool"},
      {"OZ POWERBALL 7/35+1/20", "the screens draw bonus numbers from the game's own numbers, not a second pool"},
      {"KENO 20/80 spots 1-10", "the screens have no keno tickets of their own spots: they play the 20 numbers drawn"},
      {"BIG 6/100", "the screens' numbers go up to 99"},
      {"MANY 10/49+2", "the screens take at most 11 numbers a draw, bonus numbers included"},
      {"ZERO 5/0-49", "the screens' numbers start at 1"},
      {"PICK 3/0-9 digits", "the screens' digit games are 3-DIGIT and 4-DIGIT"},
      {"3-DIGIT 4/0-9 digits", "the screens' digit games are 3-DIGIT and 4-DIGIT"},
      {"3-DIGIT 3/49", "3-DIGIT and 4-DIGIT are the screens' digit games"},
  };
  for (const auto& [line, reason] : cases) {
    SCOPED_TRACE(line);
    const GameModel game = parseGameLine(line);
    EXPECT_EQ(screenRefusal(game), reason);
    EXPECT_EQ(toConsoleGame(game), std::nullopt);
  }
  // A digit game's name is the console's whatever its letter case.
  const auto digits = toConsoleGame(parseGameLine("3-digit 3/0-9 digits"));
  ASSERT_TRUE(digits.has_value());
  EXPECT_EQ(digits->gameName, "3-DIGIT");
  EXPECT_TRUE(isPlayableGame(*digits));
}

TEST(GameModelHints, ABonusGameIsShownItsTwoPoolForm) {
  EXPECT_EQ(secondPoolHint(parseGameLine("EUROMILLIONS 5/50+2"), 12),
            "if the last 2 numbers come from a pool of their own, define the game with two pools, as "
            "EUROMILLIONS 5/50+2/12 (12 the highest number of that pool)");
  EXPECT_EQ(secondPoolHint(parseGameLine("POWERBALL 5/69+1"), 26),
            "if the last number comes from a pool of its own, define the game with two pools, as "
            "POWERBALL 5/69+1/26 (26 the highest number of that pool)");
  EXPECT_EQ(secondPoolHint(parseGameLine("LOTTO 6/49"), 12), std::nullopt);
  EXPECT_EQ(secondPoolHint(parseGameLine("EUROMILLIONS 5/50+2/12"), 12), std::nullopt);
}

TEST(GameModelFiles, AHistoryIsNamedFromTheGameAndStaysInTheDirectory) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"EUROMILLIONS", "EUROMILLIONS.history"},
      {"MEGA MILLIONS", "MEGA_MILLIONS.history"},
      {"3-DIGIT", "3-DIGIT.history"},
      {"...", "_...history"},
      {".HIDDEN", "_HIDDEN.history"},
      {"A:B*C?", "A_B_C_.history"},
      {"LOTT\xC3\x93", "LOTT__.history"},
  };
  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    GameModel game = parseGameLine("ANY 6/49");
    game.name = name;
    EXPECT_EQ(historyFileName(game), file);
  }
}

}  // namespace
}  // namespace orvello
