#include "screens/directory_screen.h"

#include <chrono>
#include <string>
#include <string_view>

#include "text/ascii.h"
#include "files/failure.h"
#include "screens/main_menu.h"

namespace orvello {

namespace {

// Only a colon this early names a drive; later ones belong to the path.
constexpr std::size_t kDriveColonReach = 50;

// Row 1 as text, from column 1 up to and including its first blank.
std::string textUpToFirstBlank(std::string_view row) {
  std::string text;
  for (char c : row) {
    text += c;
    if (c == ' ') break;
  }
  return text;
}

std::string rowOne(const ConsoleServices& console) {
  std::string row;
  for (int column = 1; column <= console.screen().width(); ++column) {
    row += static_cast<char>(console.screenCharAt(1, column));
  }
  return row;
}

// The directory line the listing wrote on row 1, read back from the screen;
// when a long listing has scrolled it away, the line itself as it stood there.
std::string directoryText(ConsoleServices& console) {
  const std::string row = rowOne(console);
  std::string line;
  try {
    line = console.files().currentDirectory();
  } catch (const Failure&) {
    return textUpToFirstBlank(row);  // nothing was listed: row 1 is blank
  }
  std::string lineAsShown = line.substr(0, row.size());
  lineAsShown.resize(row.size(), ' ');
  if (row.starts_with(std::string_view(lineAsShown).substr(0, line.size()))) {
    return textUpToFirstBlank(row);
  }
  return textUpToFirstBlank(lineAsShown);
}

// A drive ("A:", "a:\GAMES") or a directory; a colon elsewhere in the
// first characters changes nothing.
void changePlace(ConsoleServices& console, const std::string& answer) {
  const std::size_t colon = std::string_view(answer).substr(0, kDriveColonReach).find(':');
  if (colon == std::string_view::npos) {
    console.changeDirectory(answer);
  } else if (colon == 1 && isAsciiLetter(answer[0])) {
    console.selectDrive(asciiUpper(answer[0]));
  }
}

}  // namespace

Next directoryScreen(Program& program) {
  ConsoleServices& console = program.console;
  ProgramState& state = program.state;

  for (;;) {
    resetProgramState(program);
    console.clearScreen();
    try {
      console.listFiles("*.DAT");
    } catch (const Failure&) {
      // No datafile here, or the drive not ready: what was listed stays.
    }
    state.directoryText = directoryText(console);

    console.tabTo(25);
    console.setColours(colours::kWhite, colours::kRed);
    console.printText(" CURRENT DIRECTORY IS ");
    console.printText(state.directoryText, true);
    console.setColours(colours::kLightRed, colours::kBlue);
    console.endLine();
    console.tabTo(30);
    console.setColours(colours::kWhite, colours::kRed);
    console.printText(" CHANGE? (Y/N) ", true);
    console.setColours(colours::kLightRed, colours::kBlue);

    Key key;
    do {
      key = console.waitKey();
    } while (!isLetter(key, 'Y') && !isLetter(key, 'N'));
    if (isLetter(key, 'N')) return Next::ShowMainMenu;

    console.endLine();
    state.directoryAnswer = console.lineInputText("ENTER NEW DIRECTORY STRING: ");
    try {
      changePlace(console, state.directoryAnswer);
    } catch (const Failure&) {
      console.placeCursor({.row = 24, .column = 25});
      console.setColours(colours::kWhite, colours::kRed);
      console.printText(" INVALID ", true);
      console.setColours(colours::kLightRed, colours::kBlue);
      // Long enough to be read before the screen starts over.
      console.pause(std::chrono::milliseconds(1000));
    }
  }
}

}  // namespace orvello
