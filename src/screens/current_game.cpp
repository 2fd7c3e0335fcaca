#include "screens/current_game.h"

#include <string>

#include "files/failure.h"
#include "screens/choose_game.h"
#include "games/setup_file.h"

namespace orvello {

namespace {

constexpr char kDoubleRule = '\xCD';  // code page 437: the double horizontal line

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

void loadCurrentGame(Program& program) { readSetup(program.console.files(), program.state.game); }

void saveCurrentGame(Program& program) {
  // A SETUP that cannot be written costs only the choice's persistence: the
  // game in memory is used all the same.
  try {
    writeSetup(program.console.files(), program.state.game);
  } catch (const Failure&) {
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

void confirmCurrentGame(Program& program) {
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
