#include "games/games_file.h"

#include <algorithm>

#include "text/ascii.h"
#include "files/file_names.h"
#include "files/whole_file.h"

namespace orvello {

namespace {

// A list of games is a few lines; anything near this is no games file.
constexpr std::size_t kGamesFileLimit = 1u << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

constexpr char kHeader[] =
    "# orvello's games: a name and its numbers, one game a line.\n"
    "# 6/49+1: 6 of 1 to 49 and a bonus number of the same; 5/50+2/12: 5 of 1 to 50 and 2 of 1 to 12;\n"
    "# 3/0-9 digits: 3 digits, which may repeat; 20/80 spots 1-10: keno, tickets of 1 to 10 spots.\n";


// Calls take(line, number) for each line, without its line end.
template <class Take>
void eachLine(std::string_view text, Take take) {
  int number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    take(line, ++number);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// Why the game cannot join the games already listed.
std::optional<std::string> conflict(const std::vector<DefinedGame>& games, const GameModel& game) {
  if (const auto console = consoleDigitGame(game.name); console && formatDefinition(*console) != formatDefinition(game)) {
    return console->name + " is the console's own game, " + formatDefinition(*console);
  }
  const std::string history = historyFileName(game);
  for (const DefinedGame& defined : games) {
    if (file_names::sameIgnoringCase(defined.game.name, game.name)) {
      return game.name + " is defined on line " + std::to_string(defined.line) + " already";
    }
    if (file_names::sameIgnoringCase(historyFileName(defined.game), history)) {
      return game.name + " would keep its draws in " + history + ", as " + defined.game.name + " on line " +
             std::to_string(defined.line) + " does";
    }
  }
  return std::nullopt;
}

// A line of a game's prizes or multiplier: the game it is of, what kind,
// and the text after the word; nothing for another line.
struct PrizesLine {
  std::string_view name;
  bool multiplier = false;
  std::string_view text;
};
std::optional<PrizesLine> prizesLineOf(std::string_view line) {
  for (const std::string_view word : {kPrizesWord, kMultiplierWord}) {
    const auto at = line.find(word);
    if (at == std::string_view::npos) continue;
    return PrizesLine{trimmedBlanks(line.substr(0, at)), word == kMultiplierWord, line.substr(at + word.size())};
  }
  return std::nullopt;
}

// The prizes line taken into the game it is of, defined on a line above.
void takePrizes(std::vector<DefinedGame>& games, const PrizesLine& prizes, int number) {
  const auto defined = std::find_if(games.begin(), games.end(), [&](const DefinedGame& game) {
    return file_names::sameIgnoringCase(game.game.name, prizes.name);
  });
  const std::string what = prizes.multiplier ? "a multiplier" : "prizes";
  if (defined == games.end()) {
    throw GameTextError(what + " of " + std::string(prizes.name) + ", which no line above defines");
  }
  PrizeTable& table = defined->game.prizes ? *defined->game.prizes : defined->game.prizes.emplace();
  if (prizes.multiplier ? !table.multipliers.empty() : !table.lines.empty()) {
    throw GameTextError(what + " of " + defined->game.name + " given twice");
  }
  if (prizes.multiplier) {
    table.multipliers = parseMultipliers(prizes.text);
  } else {
    table.lines = parsePrizeLines(defined->game, prizes.text);
  }
  defined->prizeLines.push_back(number);
}

}  // namespace

GamesList GamesList::parse(std::string_view text, std::string_view label) {
  GamesList list;
  list.text_ = std::string(text);
  list.label_ = std::string(label);
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  eachLine(text, [&](std::string_view line, int number) {
    const std::string where = list.label_ + ":" + std::to_string(number) + ": ";
    line = trimmedBlanks(line);
    if (line.empty() || line.front() == '#') return;
    if (const auto prizes = prizesLineOf(line)) {
      try {
        takePrizes(list.games_, *prizes, number);
      } catch (const GameTextError& error) {
        throw GameTextError(where + error.what());
      }
      return;
    }
    GameModel game;
    try {
      game = parseGameLine(line);
    } catch (const GameTextError& error) {
      throw GameTextError(where + error.what());
    }
    if (auto refusal = conflict(list.games_, game)) throw GameTextError(where + *refusal);
    list.games_.push_back({std::move(game), number, {}});
  });
  for (const DefinedGame& defined : list.games_) {
    if (defined.game.prizes && defined.game.prizes->lines.empty()) {
      throw GameTextError(list.label_ + ":" + std::to_string(defined.prizeLines.front()) + ": a multiplier of " +
                          defined.game.name + " without its prizes line");
    }
  }
  return list;
}

const GameModel* GamesList::find(std::string_view name) const {
  for (const DefinedGame& defined : games_) {
    if (file_names::sameIgnoringCase(defined.game.name, name)) return &defined.game;
  }
  return nullptr;
}

void GamesList::add(const GameModel& game) {
  if (auto refusal = conflict(games_, game)) throw GameTextError(label_ + ": " + *refusal);
  // A file written elsewhere keeps its own line ends.
  const std::string lineEnd = text_.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  std::string text = text_.empty() ? std::string(kHeader) : text_;
  if (!text.ends_with('\n')) text += lineEnd;
  text += formatGameLine(game) + lineEnd;
  *this = parse(text, label_);
}

void GamesList::remove(std::string_view name) {
  std::vector<int> lines;
  for (const DefinedGame& defined : games_) {
    if (!file_names::sameIgnoringCase(defined.game.name, name)) continue;
    lines = defined.prizeLines;
    lines.push_back(defined.line);
  }
  if (lines.empty()) throw GameTextError(label_ + ": no game is named " + std::string(name));
  std::string text;
  std::size_t at = 0;
  for (int number = 1; at < text_.size(); ++number) {
    const auto end = text_.find('\n', at);
    const std::size_t next = end == std::string::npos ? text_.size() : end + 1;
    if (std::find(lines.begin(), lines.end(), number) == lines.end()) text.append(text_, at, next - at);
    at = next;
  }
  *this = parse(text, label_);
}

GamesList readGamesFile() {
  const auto text = readWholeFile(kGamesFileName, kGamesFileLimit);
  const std::string found = existingName(kGamesFileName);
  return GamesList::parse(text.value_or(""), found.empty() ? kGamesFileName : found);
}

// Another command's change of the file is waited out for a moment.
GamesFileChange::GamesFileChange()
    : lock_(ChangeLock::take(kGamesFileName, std::chrono::milliseconds(3000))), list_(readGamesFile()) {}

void GamesFileChange::save() {
  FileFaults none;
  save(none);
}

void GamesFileChange::save(FileFaults& faults) { saveWholeFile(kGamesFileName, list_.text(), lock_, faults); }

}  // namespace orvello
