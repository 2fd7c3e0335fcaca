#include <string_view>

#include "games/games_file.h"

// Any text as GAMES.TXT: its games and their prize lines are read, or the
// line that is none named; a game read formats back to the same game.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const orvello::GamesList list = orvello::GamesList::parse(text);
    for (const orvello::DefinedGame& defined : list.games()) {
      orvello::GameModel game = defined.game;
      game.prizes.reset();
      if (!(orvello::parseGameLine(orvello::formatGameLine(game)) == game)) __builtin_trap();
      if (defined.game.prizes) {
        for (const orvello::PrizeTableLine& line : defined.game.prizes->lines) orvello::amountText(line.amount);
      }
    }
  } catch (const orvello::GameTextError&) {
  }
  return 0;
}
