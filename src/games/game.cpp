#include "games/game.h"

#include <cmath>
#include <optional>
#include <string>

#include "console/failure.h"
#include "games/choose_game.h"

namespace orvello {

namespace {

constexpr int kSetupChannel = 1;
constexpr char kSetupName[] = "SETUP";
constexpr char kDoubleRule = '\xCD';  // code page 437: the double horizontal line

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

namespace {

void showQuestion(ConsoleServices& console) {
  console.placeCursor({.row = 17, .column = 26});
  console.setColours(colours::kWhite, colours::kRed);
  console.printText(" Select Another Game? (Y/N) ", true);
  console.setColours(colours::kLightRed, colours::kBlue);
}

// Enter and "N" keep the game, "Y" asks for another.
bool anotherGameWanted(ConsoleServices& console) {
  for (;;) {
    const Key key = console.waitKey();
    if (key == keys::kEnter || isLetter(key, 'N')) return false;
    if (isLetter(key, 'Y')) return true;
  }
}

}  // namespace

void loadCurrentGame(Program& program) {
  ConsoleServices& console = program.console;
  GameDefinition& game = program.state.game;

  console.openFile(kSetupName, FileMode::Reading, kSetupChannel);
  try {
    // Each field is kept the moment it is read, so a file cut short leaves
    // what it did hold.
    game.gameName = console.readFieldText(kSetupChannel);
    game.pickCount = console.readFieldNumber(kSetupChannel);
    game.highestNumber = console.readFieldNumber(kSetupChannel);
    const std::optional<GameKind> kind = gameKindOf(console.readFieldNumber(kSetupChannel));
    if (!kind) {
      // No game of any kind: nothing of it is kept.
      game = GameDefinition{};
      throw Failure("Bad SETUP");
    }
    game.kind = *kind;
    game.bonusCount = console.readFieldNumber(kSetupChannel);
  } catch (...) {
    console.closeFile(kSetupChannel);
    throw;
  }
  console.closeFile(kSetupChannel);
  if (!isPlayableGame(game)) throw Failure("Bad SETUP");
}

void saveCurrentGame(Program& program) {
  ConsoleServices& console = program.console;
  const GameDefinition& game = program.state.game;
  const Channel setup = fileChannel(kSetupChannel);

  // A SETUP that cannot be written costs only the choice's persistence: the
  // game in memory is used all the same.
  try {
    console.openFile(kSetupName, FileMode::Writing, kSetupChannel);
  } catch (const Failure&) {
    return;
  }
  try {
    console.printText(game.gameName + ",", false, setup);
    console.printNumber(game.pickCount, false, setup);
    console.printNumber(game.highestNumber, false, setup);
    console.printNumber(static_cast<float>(game.kind), false, setup);
    console.printNumber(game.bonusCount, true, setup);
    console.closeFile(kSetupChannel);
  } catch (const Failure&) {
    // A failed write leaves the channel open; closing it drops the save
    // and keeps the old SETUP whole. A failed commit has closed it already.
    try {
      console.closeFile(kSetupChannel);
    } catch (const Failure&) {
    }
  }
}

void showGameHeader(Program& program) {
  ConsoleServices& console = program.console;
  const ProgramState& state = program.state;
  const GameDefinition& game = state.game;

  console.setColours(colours::kYellow);
  if (game.kind == GameKind::LottoOrKeno) {
    console.printFormatted("\\             \\ \\                \\  ##  OUT OF  ## (+## BONUS)",
                           {game.gameName, state.methodLabel, game.pickCount, game.highestNumber,
                            game.bonusCount},
                           true);
  } else if (isDigitGame(game)) {
    console.printFormatted("       \\                \\       \\                     \\",
                           {state.methodLabel, game.gameName}, true);
  }
  console.placeCursor({.row = 2, .column = 1});
  console.printText(std::string(80, kDoubleRule));
}

// Both callers go on the same way once the game is settled, so the flag
// changes nothing here: the databases menu simply draws over this screen.
void confirmCurrentGame(Program& program, bool /*returnToCaller*/) {
  ConsoleServices& console = program.console;
  GameDefinition& game = program.state.game;

  bool askFirst = true;
  if (!game.loaded()) {
    try {
      loadCurrentGame(program);
    } catch (const Failure&) {
      // What a SETUP cut short did hold comes back through Esc when it is
      // a game that can be played; anything else is forgotten.
      if (!isPlayableGame(game)) game = GameDefinition{};
      askFirst = false;
    }
  }
  for (;;) {
    if (askFirst) {
      console.clearScreen();
      showGameHeader(program);
      showQuestion(console);
      if (!anotherGameWanted(console)) return;
    }
    askFirst = true;
    if (chooseGame(program) == ChooseResult::Chosen) {
      console.clearScreen();
      showGameHeader(program);
      return;
    }
  }
}

}  // namespace orvello
