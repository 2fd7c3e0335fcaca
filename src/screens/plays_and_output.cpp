/*
 * Asks the questions that set up a run: how many plays and where they go. generateNumbers()
 * confirms the game, has askPlays() store the answer in run.playsWanted and passes on to the
 * method choice; chooseOutputMode() comes after that choice, seeds the random source once for the
 * whole run and sets outputMode before the run starts. The answers travel in program.state, so
 * going back to the main menu, which resets it, loses them.
 */
#include "screens/plays_and_output.h"

#include <string>

#include "files/failure.h"
#include "picks/generator.h"
#include "screens/current_game.h"
#include "screens/generate.h"
#include "screens/framed_panel.h"

namespace orvello {

Next generateNumbers(Program& program) {
  confirmCurrentGame(program);
  askPlays(program);
  return Next::ChooseMethod;
}

void askPlays(Program& program) {
  ConsoleServices& console = program.console;
  for (;;) {
    // Blanks out the " Select Another Game? (Y/N) " bar.
    console.placeCursor({.row = 17, .column = 11});
    console.printText(std::string(68, ' '), true);
    console.placeCursor({.row = 17, .column = 23, .startLine = 7, .stopLine = 6});
    console.setColours(colours::kWhite, colours::kRed);
    float answer = 0;
    bool refused = false;
    try {
      answer = console.lineInputNumber(" How Many Plays Do You Fancy ");
    } catch (const Failure&) {
      // A number beyond single precision is simply a wrong answer here.
      refused = true;
    }
    console.setColours(colours::kLightRed, colours::kBlue);
    // The range is tested on the number as typed, before any rounding down: 2.5 is kept and later
    // makes 2 plays, 0.5 is refused, and so is anything above kMostPlays, even by a fraction.
    if (!refused && answer >= 1 && answer <= static_cast<float>(kMostPlays)) {
      program.state.run.playsWanted = answer;
      return;
    }
    console.setColours(colours::kCyan);
    console.endLine();
    console.placeCursor({.column = 21});
    console.printText("OOOPS!  Let's Try That One Again!", true);
    console.setColours(colours::kYellow);
    console.beep();
  }
}

Next chooseOutputMode(Program& program) {
  ConsoleServices& console = program.console;
  ProgramState& state = program.state;

  console.setWidth(80);
  // Only the seconds seed it: runs started at the same second of any
  // minute make the same picks.
  state.random.seed(static_cast<std::uint32_t>(console.timeOfDay().seconds));
  console.clearScreen();
  // drawMenu() paints over the screen as it stands, so the clearing has to come before both the
  // header and the menu.
  showGameHeader(program);
  // Row 20 lies below the panel: its 66 characters paint a band under it.
  const std::string prompt = "   CHOOSE ONE OPTION...." + std::string(42, ' ');
  drawMenu(program, {.top = 4, .bottom = 18, .left = 7, .width = 66,
                     .titleColumn = 33, .title = "OUTPUT CONTROL",
                     .optionColumn = 7,
                     .options = {{8, "   (A)   Keyboard Control Only - No Printing"},
                                 {11, "   (B)   Printer Output Only - Fast Dump"},
                                 {14, "   (C)   Printer and Keyboard Control- Manual Control with Print"},
                                 {17, "   (R)   Return to Main Menu"}},
                     .promptRow = 20, .promptColumn = 7, .prompt = prompt,
                     .promptEndsLine = false});

  for (;;) {
    const Key key = console.waitKey();
    if (isCharacterKey(key, 'R')) return Next::MainMenu;
    // A pauses after each play without printing, B prints without pausing, and C does both;
    // another key goes round the loop, so the run cannot start without a mode.
    if (isCharacterKey(key, 'A')) state.outputMode = OutputMode::KeyboardOnly;
    else if (isCharacterKey(key, 'B')) state.outputMode = OutputMode::PrinterFastDump;
    else if (isCharacterKey(key, 'C')) state.outputMode = OutputMode::PrinterManual;
    else continue;
    return Next::RunGeneration;
  }
}

}  // namespace orvello
