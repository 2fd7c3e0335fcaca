#include "games/setup_file.h"

#include <cmath>
#include <optional>
#include <string>

#include "files/failure.h"
#include "files/file_values.h"
#include "text/numbers.h"

namespace orvello {

namespace {

constexpr int kSetupChannel = 1;
constexpr char kSetupName[] = "SETUP";

bool isWholeNumber(float value) { return std::isfinite(value) && value == std::nearbyint(value); }

std::optional<GameKind> gameKindOf(float number) {
  if (number == static_cast<float>(GameKind::LottoOrKeno)) return GameKind::LottoOrKeno;
  if (number == static_cast<float>(GameKind::DigitNumber)) return GameKind::DigitNumber;
  return std::nullopt;
}

}  // namespace

// The limits the generator and the datafile arrays rely on. A SETUP edited
// by hand or damaged may hold anything.
bool isPlayableGame(const GameDefinition& game) {
  if (!isWholeNumber(game.pickCount) || !isWholeNumber(game.highestNumber) ||
      !isWholeNumber(game.bonusCount)) {
    return false;
  }
  if (isDigitGame(game)) {
    const bool threeDigit = game.gameName == "3-DIGIT" && game.pickCount == 3;
    const bool fourDigit = game.gameName == "4-DIGIT" && game.pickCount == 4;
    return (threeDigit || fourDigit) && game.highestNumber == 10 && game.bonusCount == 0;
  }
  // The numbers of a draw, bonus numbers too, are all different: a game
  // with fewer numbers than a draw takes would hold the draw entry forever.
  return game.kind == GameKind::LottoOrKeno && game.pickCount >= 1 &&
         game.pickCount <= 11 && game.highestNumber >= game.pickCount && game.highestNumber <= 99 &&
         game.bonusCount >= 0 && game.pickCount + game.bonusCount <= 11 &&
         game.pickCount + game.bonusCount <= game.highestNumber;
}

bool hasRefusedCharacter(std::string_view name) {
  for (char c : name) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127 || c == ',' || c == '"' || c == '/' || c == '\\') return true;
  }
  return false;
}

void readSetup(FileChannels& files, GameDefinition& game) {
  files.open(kSetupName, FileMode::Reading, kSetupChannel);
  try {
    game.gameName = files.readTextField(kSetupChannel);
    game.pickCount = readNumberValue(files, kSetupChannel);
    game.highestNumber = readNumberValue(files, kSetupChannel);
    const std::optional<GameKind> kind = gameKindOf(readNumberValue(files, kSetupChannel));
    if (!kind) {
      // No game of any kind: nothing of it is kept.
      game = GameDefinition{};
      throw Failure("Bad SETUP");
    }
    game.kind = *kind;
    game.bonusCount = readNumberValue(files, kSetupChannel);
  } catch (...) {
    files.close(kSetupChannel);
    throw;
  }
  files.close(kSetupChannel);
  if (!isPlayableGame(game)) throw Failure("Bad SETUP");
}

void writeSetup(FileChannels& files, const GameDefinition& game) {
  files.open(kSetupName, FileMode::Writing, kSetupChannel);
  try {
    // One write a field, as the numbers were always printed.
    files.write(kSetupChannel, game.gameName + ",");
    files.write(kSetupChannel, plainNumberText(game.pickCount));
    files.write(kSetupChannel, plainNumberText(game.highestNumber));
    files.write(kSetupChannel, plainNumberText(static_cast<float>(game.kind)));
    files.write(kSetupChannel, plainNumberText(game.bonusCount) + "\r\n");
    files.close(kSetupChannel);
  } catch (const Failure&) {
    // A failed write leaves the channel open; closing it drops the save
    // and keeps the old SETUP whole. A failed commit has closed it already.
    try {
      files.close(kSetupChannel);
    } catch (const Failure&) {
    }
    throw;
  }
}

}  // namespace orvello
