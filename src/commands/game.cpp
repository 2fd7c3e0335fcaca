// The command line's games defined by name in GAMES.TXT: add, list, remove.
#include <algorithm>

#include "commands/command.h"
#include "files/failure.h"
#include "draws/draw_store.h"
#include "draws/history.h"
#include "games/games_file.h"
#include "text/numbers.h"
#include "text/shown_text.h"

namespace orvello::commands {

namespace {

constexpr char kGameAbout[] =
    "Defines the command line's games once, by name, in GAMES.TXT in the current\n"
    "directory (one game a line), so that --game NAME finds them.\n"
    "  add      defines a game (a NAME with blanks is given in quotes):\n"
    "             6/49               6 numbers drawn of 1 to 49\n"
    "             6/49+1             +N: N bonus numbers, drawn from the same 1 to 49\n"
    "             5/50+2/12          +N/HIGHEST: a second pool, here 2 of 1 to 12\n"
    "             5/0-49             a pool that starts at 0\n"
    "             3/0-9 digits       3 digits, each 0 to 9, which may repeat\n"
    "             20/80 spots 1-10   keno: 20 drawn of 80, tickets of 1 to 10 spots\n"
    "           and says when the screens cannot play the game: the commands can;\n"
    "           numbers that changed: the current ones and their first day, then\n"
    "           the earlier ones, the latest first, as 5/69+1/26 since 2015-10-07,\n"
    "           5/59+1/35 since 2012-01-15, 5/59+1/39\n"
    "  list     one game a line, with the file that keeps its draws and, for a\n"
    "           game the screens cannot play, why\n"
    "  remove   takes the game out of GAMES.TXT; the file of its draws is kept\n";

// ---- GAMES.TXT's failures as the command's ----

[[noreturn]] void gamesFileFailure(const Failure& failure, std::string_view doing) {
  std::string text = kGamesFileName;
  if (const auto* inUse = dynamic_cast<const FileInUse*>(&failure)) {
    text += ": in use elsewhere (";
    if (inUse->holder().empty()) {
      text += "another orvello is changing it";
    } else {
      text += "held by ";
      text += inUse->holder();
    }
    text += "); nothing was changed";
  } else {
    text += ": cannot be ";
    text += doing;
    text += " (";
    text += failure.what();
    text += ')';
  }
  throw DataError{text};
}

// Runs a change of GAMES.TXT and saves it, every failure a DataError.
template <typename Change>
void changeGamesFile(Change change) {
  try {
    GamesFileChange file;
    change(file.games());
    try {
      file.save();
    } catch (const Failure& failure) {
      gamesFileFailure(failure, "saved");
    }
  } catch (const GameTextError& error) {
    throw DataError{shown(error.what())};
  } catch (const Failure& failure) {
    gamesFileFailure(failure, "read");
  }
}

// ---- game add ----

int addGame(const std::vector<std::string>& words, Io& io) {
  if (words.size() < 3) throw UsageError{"give the game's NAME and its DEFINITION, as EUROMILLIONS 5/50+2/12"};
  const std::string& name = words[1];
  if (auto refusal = nameRefusal(name)) throw UsageError{shown(name) + ": " + *refusal};
  // --game would read NAME:DEFINITION, never this name.
  if (name.find(':') != std::string::npos) {
    throw UsageError{shown(name) + ": a game's name has no ':' (--game could never choose it)"};
  }
  // "3/0-9 digits" may come quoted or as words of its own.
  std::string definition = words[2];
  for (std::size_t i = 3; i < words.size(); ++i) definition.append(" ").append(words[i]);
  GameModel game;
  try {
    game = parseDefinition(name, definition);
  } catch (const GameTextError& error) {
    throw UsageError{shown(error.what())};
  }
  changeGamesFile([&](GamesList& games) { games.add(game); });
  if (auto refusal = screenRefusal(game)) {
    // The name as a shell would take it back.
    std::string option = shown(game.name);
    if (option.find(' ') != std::string::npos) option = std::string(1, '"').append(option).append(1, '"');
    io.err << "orvello game: " << shown(game.name) << ": the screens cannot play it (" << *refusal
           << "); the commands can, with --game " << option << "\n";
  }
  return kDone;
}

// ---- game remove ----

int removeGame(const std::vector<std::string>& words) {
  if (words.size() != 2) throw UsageError{"give the NAME of one game to remove"};
  changeGamesFile([&](GamesList& games) { games.remove(words[1]); });
  return kDone;
}

// ---- game list ----

// Where the game's draws are kept, and how many; for a game the screens
// play, the datafile that holds the newest for them.
std::string drawsText(const GameModel& game) {
  std::string text = shown(historyFileName(game));
  text += ": ";
  try {
    FileChannels files;
    const std::size_t draws = countGameDraws(files, game);
    text += draws == 0 ? std::string("no draws yet") : counted(static_cast<long long>(draws), "draw", "draws");
    if (const auto window = windowFileName(game)) text.append("; ").append(shown(*window)).append(" for the screens");
  } catch (const GameTextError&) {
    text += "cannot be read (orvello export --game ";
    text += shown(game.name);
    text += " says why)";
  } catch (const Failure& failure) {
    text += "cannot be read (";
    text += failure.what();
    text += ')';
  }
  return text;
}

int listGames(const std::vector<std::string>& words, Io& io) {
  if (words.size() != 1) throw UsageError{"game list takes no more words"};
  GamesList games;
  try {
    games = readGamesFile();
  } catch (const GameTextError& error) {
    throw DataError{shown(error.what())};
  } catch (const Failure& failure) {
    gamesFileFailure(failure, "read");
  }
  // The definitions as one column, the files of the draws as another.
  std::vector<std::string> lines;
  std::size_t widest = 0;
  for (const DefinedGame& defined : games.games()) {
    lines.push_back(shown(formatGameLine(defined.game)));
    widest = std::max(widest, lines.back().size());
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const GameModel& game = games.games()[i].game;
    std::string line = lines[i];
    line.resize(widest + 2, ' ');
    line += drawsText(game);
    if (auto refusal = screenRefusal(game)) {
      line += "  (command line only: ";
      line += *refusal;
      line += ')';
    }
    io.out << line << "\n";
  }
  return kDone;
}

int runGame(const Arguments& arguments, Io& io) {
  const std::vector<std::string>& words = arguments.rest();
  if (words.empty()) throw UsageError{"give add, list or remove"};
  if (words[0] == "add") return addGame(words, io);
  if (words[0] == "list") return listGames(words, io);
  if (words[0] == "remove") return removeGame(words);
  std::string text = shown(words[0]);
  text += ": give add, list or remove";
  throw UsageError{text};
}

}  // namespace

const Command gameCommand{"game",
                          "define the command line's games by name",
                          {"add NAME DEFINITION", "list", "remove NAME"},
                          kGameAbout,
                          {},
                          runGame};

}  // namespace orvello::commands
