#include "screens/title.h"

#include <array>
#include <chrono>
#include <vector>

namespace orvello {

namespace {

// One list per logo row, each ended by 99. The first nine lists are rows 3
// to 11 with columns offset by 11; the last five are rows 14 to 18 with
// columns offset by 22. Together they read ORVE above LLO.
const std::array<std::vector<int>, 14> kLogo = {{
    {14, 15, 16, 17, 20, 21, 22, 23, 24, 27, 32, 34, 35, 36, 37, 38, 39, 99},
    {13, 14, 17, 18, 20, 25, 27, 32, 34, 99},
    {13, 18, 20, 25, 27, 32, 34, 99},
    {13, 18, 20, 25, 27, 32, 34, 99},
    {13, 18, 20, 21, 22, 23, 24, 27, 32, 34, 35, 36, 37, 38, 99},
    {13, 18, 20, 23, 28, 31, 34, 99},
    {13, 18, 20, 24, 28, 31, 34, 99},
    {13, 14, 17, 18, 20, 25, 29, 30, 34, 99},
    {14, 15, 16, 17, 20, 25, 29, 30, 34, 35, 36, 37, 38, 39, 99},
    {26, 34, 43, 44, 45, 46, 99},
    {26, 34, 42, 47, 99},
    {26, 34, 42, 47, 99},
    {26, 34, 42, 47, 99},
    {26, 27, 28, 29, 30, 31, 34, 35, 36, 37, 38, 39, 43, 44, 45, 46, 99},
}};

constexpr int kEnd = 99;
constexpr auto kTitlePause = std::chrono::milliseconds(1500);

void drawBlock(ConsoleServices& console, int firstList, int lastList, int rowOffset,
               int columnOffset, bool hideCursor) {
  for (int list = firstList; list <= lastList; ++list) {
    for (int value : kLogo[list - 1]) {
      if (value == kEnd) break;
      CursorPlacement place{.row = list + rowOffset, .column = value - columnOffset};
      if (hideCursor) place.visible = false;
      console.placeCursor(place);
      console.printText("O", true);
    }
  }
}

}  // namespace

void drawTitle(ConsoleServices& console, int secondBlockColour) {
  console.clearScreen();
  drawBlock(console, 1, 9, 2, 11, true);
  console.setColours(secondBlockColour);
  drawBlock(console, 10, 14, 4, 22, false);
  console.setColours(colours::kYellow);
  console.placeCursor({.row = 13, .column = 30});
  console.printText("TM", true);
}

Next startUp(Program& program) {
  ConsoleServices& console = program.console;
  program.state = ProgramState{};
  console.closeAllFiles();
  console.setWidth(40);
  console.clearFunctionKeyTexts();
  console.setLockFlags(kCapsLock);
  console.setColours(colours::kLightCyan, colours::kBlue, colours::kBlue);
  console.placeCursor({.column = 1, .visible = true, .startLine = 1, .stopLine = 12});
  drawTitle(console, colours::blinking(colours::kLightRed));
  // Keys typed meanwhile wait for the menu.
  console.pause(kTitlePause);
  return Next::MainMenu;
}

}  // namespace orvello
