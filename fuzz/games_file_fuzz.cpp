#include <cstdint>
#include <string>

#include "games/game_model.h"
#include "games/games_file.h"

// Any bytes as GAMES.TXT, and their first line as a definition and as
// --game takes a game: every game read is written back as a line, and as
// an option, that reads as the same game; the file's text reads again as
// the same games; a prize table's amounts are written.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvello;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const GamesList list = GamesList::parse(bytes);
    for (const DefinedGame& defined : list.games()) {
      const std::string line = formatGameLine(defined.game);
      if (formatGameLine(parseGameLine(line)) != line) __builtin_trap();
      if (formatGameLine(parseGameOption(formatGameOption(defined.game))) != line) __builtin_trap();
      if (defined.game.prizes) {
        for (const PrizeTableLine& prize : defined.game.prizes->lines) amountText(prize.amount);
      }
    }
    if (GamesList::parse(list.text()).games().size() != list.games().size()) __builtin_trap();
  } catch (const GameTextError&) {
  }
  const std::string first = bytes.substr(0, bytes.find('\n'));
  for (const auto& read : {+[](const std::string& text) { return parseDefinition("FUZZ", text); },
                           +[](const std::string& text) { return parseGameOption(text); },
                           +[](const std::string& text) { return parseGameLine(text); }}) {
    try {
      const GameModel game = read(first);
      if (formatGameLine(parseGameLine(formatGameLine(game))) != formatGameLine(game)) __builtin_trap();
    } catch (const GameTextError&) {
    }
  }
  return 0;
}
