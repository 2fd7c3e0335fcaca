#include "games/game_model.h"

#include <algorithm>
#include <charconv>

#include "text/ascii.h"
#include "files/file_names.h"
#include "games/setup_file.h"
#include "text/shown_text.h"

namespace orvello {

namespace {

constexpr std::string_view kDigitsWord = "digits";
constexpr std::string_view kSpotsWord = "spots";
constexpr int kScreenDrawLimit = 11;
constexpr int kScreenHighestLimit = 99;

[[noreturn]] void refuse(std::string_view text, const std::string& reason) {
  throw GameTextError(std::string(text) + ": " + reason);
}


std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> found;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\t') {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    found.push_back(text.substr(at, end - at));
    at = end;
  }
  return found;
}

// Digits only, and small enough to hold; nothing otherwise.
std::optional<int> wholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.front() == '+' || text.front() == '-') {
    return std::nullopt;
  }
  return value;
}

std::string rangeText(int lowest, int highest) { return std::to_string(lowest) + " to " + std::to_string(highest); }

const char kShapeHelp[] =
    "give DRAWN/HIGHEST, as 6/49, 6/49+1 (a bonus number of the same numbers) or 5/50+2/12 (a second pool, 1 to 12)";

// "6/49" or "5/0-49".
NumberPool poolOf(std::string_view text, std::string_view part) {
  const auto slash = part.find('/');
  if (slash == std::string_view::npos) refuse(text, kShapeHelp);
  const std::string_view range = part.substr(slash + 1);
  const auto dash = range.find('-');
  const auto drawn = wholeNumber(part.substr(0, slash));
  const auto lowest = dash == std::string_view::npos ? std::optional<int>(1) : wholeNumber(range.substr(0, dash));
  const auto highest = wholeNumber(dash == std::string_view::npos ? range : range.substr(dash + 1));
  if (!drawn || !lowest || !highest) refuse(text, kShapeHelp);
  return {*drawn, *lowest, *highest};
}

void checkPool(std::string_view text, const NumberPool& pool, bool digits) {
  if (pool.highest > kHighestNumberLimit) {
    refuse(text, "highest number " + std::to_string(pool.highest) + " is more than " +
                     std::to_string(kHighestNumberLimit));
  }
  if (pool.lowest > 1) refuse(text, "a pool starts at 0 or 1, not " + std::to_string(pool.lowest));
  if (pool.highest < pool.lowest) {
    refuse(text, "highest number " + std::to_string(pool.highest) + " is below the lowest, " +
                     std::to_string(pool.lowest));
  }
  if (pool.drawn == 0) refuse(text, "a pool draws 1 number or more");
  if (digits) {
    if (pool.lowest != 0 || pool.highest != 9) refuse(text, "digits are 0 to 9, as in 3/0-9 digits");
    if (pool.drawn > kMostDigits) {
      refuse(text, "a digit game draws 1 to " + std::to_string(kMostDigits) + " digits, not " +
                       std::to_string(pool.drawn));
    }
    return;
  }
  if (pool.drawn > pool.size()) {
    refuse(text, std::to_string(pool.drawn) + " numbers drawn are more than the " + std::to_string(pool.size()) +
                     " numbers of " + rangeText(pool.lowest, pool.highest));
  }
}

// "spots 1-10", or "spots 10" for 1 to 10.
void readSpots(std::string_view text, GameModel& game, const std::vector<std::string_view>& found, std::size_t at) {
  if (at >= found.size()) refuse(text, "spots needs the spots a ticket may have, as spots 1-10");
  const std::string_view spots = found[at];
  const auto dash = spots.find('-');
  const auto fewest = dash == std::string_view::npos ? std::optional<int>(1) : wholeNumber(spots.substr(0, dash));
  const auto most = wholeNumber(dash == std::string_view::npos ? spots : spots.substr(dash + 1));
  if (!fewest || !most) refuse(text, "spots needs the spots a ticket may have, as spots 1-10");
  const NumberPool& pool = game.pools.front();
  if (*fewest < 1 || *fewest > *most) {
    refuse(text, "a ticket has 1 spot or more, the fewest first, not spots " + std::string(spots));
  }
  if (*most > pool.size()) {
    refuse(text, "a ticket of " + std::to_string(*most) + " spots is more than the " + std::to_string(pool.size()) +
                     " numbers of " + rangeText(pool.lowest, pool.highest));
  }
  game.fewestSpots = *fewest;
  game.mostSpots = *most;
}

GameModel parsedNumbers(std::string_view text, std::string_view name, std::string_view definition) {
  GameModel game;
  game.name = std::string(name);
  const std::vector<std::string_view> found = words(definition);
  if (found.empty()) refuse(text, kShapeHelp);

  const std::string_view numbers = found.front();
  const auto plus = numbers.find('+');
  game.pools.push_back(poolOf(text, numbers.substr(0, plus)));
  if (plus != std::string_view::npos) {
    const std::string_view extra = numbers.substr(plus + 1);
    if (extra.find('+') != std::string_view::npos) refuse(text, "a game has at most 2 pools, and bonus numbers only with one");
    if (extra.find('/') != std::string_view::npos) {
      game.pools.push_back(poolOf(text, extra));
    } else {
      const auto bonus = wholeNumber(extra);
      if (!bonus) refuse(text, kShapeHelp);
      game.bonusDrawn = *bonus;
    }
  }

  for (std::size_t at = 1; at < found.size(); ++at) {
    const bool digits = file_names::sameIgnoringCase(found[at], kDigitsWord);
    const bool spots = file_names::sameIgnoringCase(found[at], kSpotsWord);
    if ((!digits && !spots) || game.style != GameStyle::Lotto) {
      refuse(text, "after the numbers comes \"digits\" or \"spots 1-10\" once, not \"" + std::string(found[at]) + "\"");
    }
    if (game.pools.size() > 1 || game.bonusDrawn > 0) {
      refuse(text, std::string(digits ? "a digit game" : "keno") + " draws from one pool, without bonus numbers");
    }
    game.style = digits ? GameStyle::Digits : GameStyle::Keno;
    if (spots) {
      checkPool(text, game.pools.front(), false);
      readSpots(text, game, found, ++at);
    }
  }

  for (const NumberPool& pool : game.pools) checkPool(text, pool, game.style == GameStyle::Digits);
  const NumberPool& main = game.pools.front();
  if (main.drawn + game.bonusDrawn > main.size()) {
    refuse(text, std::to_string(main.drawn) + " numbers and " + std::to_string(game.bonusDrawn) +
                     " bonus numbers drawn are more than the " + std::to_string(main.size()) + " numbers of " +
                     rangeText(main.lowest, main.highest));
  }
  return game;
}

// 2015-10-07 as 20151007; nothing for no day of the calendar.
std::optional<int> dayOf(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = wholeNumber(text.substr(0, 4));
  const auto month = wholeNumber(text.substr(5, 2));
  const auto day = wholeNumber(text.substr(8, 2));
  if (!year || !month || !day || *year < 1000 || !isCalendarDate(*year, *month, *day)) return std::nullopt;
  return calendarDay(*year, *month, *day);
}

// "5/69+1/26 since 2015-10-07": the numbers, the first day taken off.
std::string_view withoutSince(std::string_view text, std::string_view part, int& since) {
  part = trimmedBlanks(part);
  const std::size_t at = part.find(" since ");
  since = 0;
  if (at == std::string_view::npos) return part;
  const std::string_view date = trimmedBlanks(part.substr(at + 7));
  const auto day = dayOf(date);
  if (!day) refuse(text, "since takes the first day of the numbers, as since 2015-10-07, not \"" + std::string(date) + "\"");
  since = *day;
  return trimmedBlanks(part.substr(0, at));
}

// The current numbers, then the earlier ones, each part after a comma.
GameModel parsed(std::string_view text, std::string_view name, std::string_view definition) {
  if (auto refusal = nameRefusal(name)) refuse(text, *refusal);
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t comma = definition.find(',', at);
    parts.push_back(definition.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  int since = 0;
  GameModel game = parsedNumbers(text, name, withoutSince(text, parts.front(), since));
  game.since = since;
  if (parts.size() > 1 && since == 0) {
    refuse(text, "numbers that changed say since when, as 5/69+1/26 since 2015-10-07, 5/59+1/35");
  }
  if (parts.size() == 1 && since != 0) {
    refuse(text, "since goes with the earlier numbers after a comma, as 5/69+1/26 since 2015-10-07, 5/59+1/35");
  }
  int later = since;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const GameModel earlier = parsedNumbers(text, name, withoutSince(text, parts[i], since));
    const bool sameShape = earlier.style == game.style && earlier.pools.size() == game.pools.size() &&
                           earlier.bonusDrawn == game.bonusDrawn && earlier.fewestSpots == game.fewestSpots &&
                           earlier.mostSpots == game.mostSpots &&
                           std::equal(earlier.pools.begin(), earlier.pools.end(), game.pools.begin(),
                                      [](const NumberPool& a, const NumberPool& b) { return a.drawn == b.drawn; });
    if (!sameShape) {
      refuse(text, "earlier numbers draw as many of each pool as the current ones, not " +
                       std::string(trimmedBlanks(parts[i])));
    }
    if (since == 0 && i + 1 < parts.size()) refuse(text, "only the earliest numbers may be without their first day");
    if (since != 0 && since >= later) refuse(text, "the numbers are given the latest first, each since an earlier day");
    game.earlier.push_back({since, earlier.pools});
    later = since;
  }
  return game;
}

std::string poolText(const NumberPool& pool) {
  return std::to_string(pool.drawn) + "/" + (pool.lowest == 0 ? "0-" : "") + std::to_string(pool.highest);
}

GameModel digitModel(int digits) {
  return {digitGameDefinition(digits).gameName, GameStyle::Digits, {{digits, 0, 9}}, 0, 0, 0};
}

}  // namespace

std::vector<NumberGroup> drawGroups(const GameModel& game) {
  std::vector<NumberGroup> groups;
  groups.reserve(game.pools.size() + 1);
  const bool twoPools = game.pools.size() > 1;
  for (std::size_t i = 0; i < game.pools.size(); ++i) {
    const NumberPool& pool = game.pools[i];
    NumberGroup group{pool.drawn, pool.lowest, pool.highest, game.style == GameStyle::Digits, false, {}};
    group.label = game.style == GameStyle::Digits ? "the digits"
                  : !twoPools                     ? "the numbers"
                  : i == 0                        ? "the first pool"
                                                  : "the second pool";
    groups.push_back(std::move(group));
  }
  if (game.bonusDrawn > 0 && !game.pools.empty()) {
    const NumberPool& main = game.pools.front();
    groups.push_back({game.bonusDrawn, main.lowest, main.highest, false, true, "the bonus numbers"});
  }
  return groups;
}

int drawSize(const GameModel& game) {
  int size = game.bonusDrawn;
  for (const NumberPool& pool : game.pools) size += pool.drawn;
  return size;
}

std::string historyFileName(const GameModel& game) {
  std::string name;
  for (char c : game.name) {
    const bool kept = isAsciiLetter(c) || isAsciiDigit(c) || c == '-' ||
                      c == '_' || c == '+' || (c == '.' && !name.empty());
    name += kept ? c : '_';
  }
  return name + ".history";
}

std::optional<std::string> nameRefusal(std::string_view name) {
  if (name.size() < 3 || name.size() > kLongestGameName) {
    return "a game's name has 3 to " + std::to_string(kLongestGameName) + " characters";
  }
  // The listing prints the name as it is: nothing in it may be a control a
  // terminal would obey, C1 in its UTF-8 form too.
  if (hasRefusedCharacter(name) || !isShownAsIs(name, ShownAs::PrinterBytes)) {
    return "a game's name has no commas, quotes, slashes or control characters";
  }
  if (name != trimmedBlanks(name)) return "a game's name neither starts nor ends with a blank";
  if (name.front() == '#') return "a game's name does not start with #";
  return std::nullopt;
}

GameModel parseDefinition(std::string_view name, std::string_view definition) {
  return parsed(std::string(name) + " " + std::string(definition), name, definition);
}

GameModel parseGameLine(std::string_view line) {
  const std::string_view text = trimmedBlanks(line);
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) refuse(text, "give the game's name and its numbers, as EUROMILLIONS 5/50+2/12");
  const auto blank = text.find_last_of(" \t", slash);
  if (blank == std::string_view::npos) refuse(text, "give the game's name and its numbers, as EUROMILLIONS 5/50+2/12");
  return parsed(text, trimmedBlanks(text.substr(0, blank)), text.substr(blank + 1));
}

GameModel parseGameOption(std::string_view option) {
  const auto colon = option.rfind(':');
  if (colon == std::string_view::npos) refuse(option, "give NAME:NUMBERS, as EUROMILLIONS:5/50+2/12");
  return parsed(option, option.substr(0, colon), option.substr(colon + 1));
}

std::optional<NumbersOnDay> numbersOnDay(const GameModel& game, int day) {
  NumbersOnDay numbers{game, game.since, 0};
  numbers.game.since = 0;
  numbers.game.earlier.clear();
  if (day == 0 || game.earlier.empty() || day >= game.since) return numbers;
  int until = game.since;
  for (const NumbersPeriod& period : game.earlier) {
    if (day >= period.since) {
      numbers.game.pools = period.pools;
      numbers.since = period.since;
      numbers.until = until;
      return numbers;
    }
    until = period.since;
  }
  return std::nullopt;
}

std::string formatDefinition(const GameModel& game) {
  if (game.pools.empty()) return {};
  if (!game.earlier.empty()) {
    GameModel numbers = game;
    numbers.earlier.clear();
    numbers.since = 0;
    std::string text = formatDefinition(numbers);
    text.append(" since ").append(dayText(game.since));
    for (const NumbersPeriod& period : game.earlier) {
      numbers.pools = period.pools;
      text.append(", ").append(formatDefinition(numbers));
      if (period.since != 0) text.append(" since ").append(dayText(period.since));
    }
    return text;
  }
  // Appended piece by piece: GCC 12 sees overlapping copies in a
  // concatenation that starts from a literal, at -O3.
  std::string text = poolText(game.pools.front());
  if (game.bonusDrawn > 0) text.append("+").append(std::to_string(game.bonusDrawn));
  if (game.pools.size() > 1) text.append("+").append(poolText(game.pools[1]));
  if (game.style == GameStyle::Digits) text.append(" ").append(kDigitsWord);
  if (game.style == GameStyle::Keno) {
    text.append(" ").append(kSpotsWord).append(" ").append(std::to_string(game.fewestSpots));
    text.append("-").append(std::to_string(game.mostSpots));
  }
  return text;
}

std::string formatGameLine(const GameModel& game) { return game.name + " " + formatDefinition(game); }

std::string formatGameOption(const GameModel& game) { return game.name + ":" + formatDefinition(game); }

GameModel fromConsoleGame(const GameDefinition& game) {
  if (!isPlayableGame(game)) throw GameTextError(game.gameName + ": not a game the screens play");
  if (isDigitGame(game)) return digitModel(static_cast<int>(game.pickCount));
  return {game.gameName,
          GameStyle::Lotto,
          {{static_cast<int>(game.pickCount), 1, static_cast<int>(game.highestNumber)}},
          static_cast<int>(game.bonusCount),
          0,
          0};
}

std::optional<GameModel> consoleDigitGame(std::string_view name) {
  for (int digits : kConsoleDigitCounts) {
    GameModel game = digitModel(digits);
    if (file_names::sameIgnoringCase(name, game.name)) return game;
  }
  return std::nullopt;
}

std::optional<std::string> screenRefusal(const GameModel& game) {
  if (game.pools.empty()) return "no numbers to draw";
  if (!game.earlier.empty()) return "its numbers changed, and the screens know a game's numbers of today alone";
  const NumberPool& main = game.pools.front();
  switch (game.style) {
    case GameStyle::Keno:
      return "the screens have no keno tickets of their own spots: they play the " + std::to_string(main.drawn) +
             " numbers drawn";
    case GameStyle::Digits: {
      const auto console = consoleDigitGame(game.name);
      if (!console || console->pools.front().drawn != main.drawn) {
        return std::string("the screens' digit games are 3-DIGIT and 4-DIGIT");
      }
      return std::nullopt;
    }
    case GameStyle::Lotto: break;
  }
  if (game.pools.size() > 1) return "the screens draw bonus numbers from the game's own numbers, not a second pool";
  if (main.lowest != 1) return "the screens' numbers start at 1";
  if (main.highest > kScreenHighestLimit) {
    return "the screens' numbers go up to " + std::to_string(kScreenHighestLimit);
  }
  if (main.drawn + game.bonusDrawn > kScreenDrawLimit) {
    return "the screens take at most " + std::to_string(kScreenDrawLimit) + " numbers a draw, bonus numbers included";
  }
  if (consoleDigitGame(game.name)) return "3-DIGIT and 4-DIGIT are the screens' digit games";
  if (!toConsoleGame(game)) return "the screens cannot hold it";
  return std::nullopt;
}

std::optional<GameDefinition> toConsoleGame(const GameModel& game) {
  if (game.pools.size() != 1 || game.style == GameStyle::Keno) return std::nullopt;
  const NumberPool& main = game.pools.front();
  GameDefinition console;
  if (game.style == GameStyle::Digits) {
    const auto digits = consoleDigitGame(game.name);
    if (!digits || digits->pools.front().drawn != main.drawn) return std::nullopt;
    console = digitGameDefinition(main.drawn);
  } else {
    if (main.lowest != 1 || consoleDigitGame(game.name)) return std::nullopt;
    console = {game.name, static_cast<float>(main.drawn), static_cast<float>(main.highest), GameKind::LottoOrKeno,
               static_cast<float>(game.bonusDrawn)};
  }
  if (!isPlayableGame(console)) return std::nullopt;
  return console;
}

std::optional<std::string> secondPoolHint(const GameModel& game, int largestBonusSeen) {
  if (game.bonusDrawn == 0 || game.pools.size() != 1 || game.style != GameStyle::Lotto) return std::nullopt;
  GameModel twoPools = game;
  twoPools.bonusDrawn = 0;
  twoPools.since = 0;
  twoPools.earlier.clear();
  twoPools.pools.push_back({game.bonusDrawn, 1, std::max(largestBonusSeen, game.bonusDrawn)});
  const std::string count = std::to_string(game.bonusDrawn);
  return "if the last " + (game.bonusDrawn == 1 ? std::string("number comes from a pool of its own")
                                                 : count + " numbers come from a pool of their own") +
         ", define the game with two pools, as " + formatGameLine(twoPools) + " (" +
         std::to_string(twoPools.pools[1].highest) + " the highest number of that pool)";
}

}  // namespace orvello
