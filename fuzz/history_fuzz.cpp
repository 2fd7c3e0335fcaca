#include <cstdint>
#include <string>
#include <vector>

#include "draws/history.h"
#include "games/game_model.h"

// Any bytes as the history of a game of each kind, and as a date: what
// parses is written back as a history that parses to the same draws, and
// a date's text reads back as the same date.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvello;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  static const std::vector<GameModel> games = {parseDefinition("EURO", "5/50+2/12"),
                                               parseDefinition("LOTTO", "6/49+1"),
                                               parseDefinition("PICK", "3/0-9 digits"),
                                               parseDefinition("KENO", "20/80 spots 1-10")};
  for (const GameModel& game : games) {
    try {
      const std::vector<Draw> draws = parseHistory(game, bytes, "fuzz.history");
      if (parseHistory(game, historyText(game, draws), "again") != draws) __builtin_trap();
    } catch (const GameTextError&) {
    }
  }
  const std::string_view first = std::string_view(bytes).substr(0, bytes.find('\n'));
  if (const auto date = parseDrawDate(first)) {
    if (parseDrawDate(drawDateText(*date)) != date) __builtin_trap();
  }
  return 0;
}
