// The run of the screens: the plays drawn as balls, shown, paused after
// and printed as the output mode says.
#include <string>

#include "screens/balls.h"
#include "screens/generate.h"
#include "picks/generator.h"
#include "screens/listing.h"
#include "screens/play_picks.h"

namespace orvello {

Next runGeneration(Program& program) {
  ConsoleServices& console = program.console;
  ProgramState& state = program.state;
  GenerationRun& run = state.run;
  const bool printing = printsListing(state.outputMode);
  const bool pausing = pausesAfterPlay(state.outputMode);
  const int plays = playsToMake(run);

  // Every way out of the run ends the print job it started, and the keys
  // typed while the balls were drawn go with the run.
  auto endRun = [&] {
    if (printing) console.endPrintJob();
    console.dropWaitingKeys();
    return Next::MainMenu;
  };

  prepareGenerationScreen(program);
  resetBallPosition(program);
  if (printing && !printListingHeader(program)) return endRun();

  const bool completed = makePlays(state, [&] {
    const int playsLeft = plays - wholeNumber(run.playNumber);
    console.placeCursor({.row = 1, .column = 67});
    console.setColours(colours::kLightGreen);
    console.printFormatted(playsLeft == 1 ? "### PLAY  LEFT" : "### PLAYS LEFT", {playsLeft}, true);

    drawBalls(program);
    if (printing && !printPlayRow(program)) return false;

    if (pausing) {
      console.placeCursor({.row = 24, .column = 45});
      console.setColours(colours::kYellow);
      console.beep();
      console.printText("PRESS ANY KEY TO CONTINUE");
      console.setColours(colours::kLightRed);
      if (console.waitKey() == keys::kEsc) return false;
      console.placeCursor({.row = 24, .column = 45});
      console.printText(std::string(35, ' '));
    }

    resetBallPosition(program);
    return console.pollKey() != keys::kEsc;
  });
  if (!completed) return endRun();

  if (printing) {
    // Nothing is left to do after the closing lines, abandoned or not.
    static_cast<void>(printClosingLines(program));
  }
  return endRun();
}

}  // namespace orvello
