/*
 * Settles which game the program works with: one of two ready-made digit games, or a lotto or keno
 * game built from four questions. Accepted answers go straight into the shared game state, and
 * later questions are tested against them: the highest number against the pick count, the bonus
 * count against both. The order of name, picks, highest number and bonus count must therefore
 * stay. A refused answer brings a notice on row 18 and the same question again. Every chosen game
 * is handed to saveCurrentGame before control returns.
 */
#include "screens/choose_game.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "files/failure.h"
#include "screens/current_game.h"
#include "screens/framed_panel.h"

namespace orvello {

namespace {

constexpr int kMessageRow = 18;
constexpr int kNameTestChannel = 1;
constexpr char kTryAgain[] = " OOOPS!  Let's Try That One Again! ";
constexpr int kTryAgainColumn = 22;
constexpr char kTooMany[] = " MAXIMUM OF 11 NUMBERS PLEASE ";
constexpr int kTooManyColumn = 25;

struct HelpLine {
  int row;
  const char* text;
};

// Leaves both colours blue, so text printed afterwards needs colours of its own to be seen.
void clearMessageRow(ConsoleServices& console) {
  console.setColours(colours::kBlue, colours::kBlue);
  console.placeCursor({.row = kMessageRow, .column = 1});
  console.printText(std::string(79, ' '));
}

// Each line's row is a row of the screen, not an offset into the panel, so the rows must be kept
// in step with the panel's position.
void showHelp(Program& program, std::initializer_list<HelpLine> lines) {
  drawFramedPanel(program, 19, 24, 5, 70);
  for (const HelpLine& line : lines) {
    program.console.placeCursor({.row = line.row, .column = 6});
    program.console.printText(line.text);
  }
}

// Only the foreground changes, so a prompt asked again after a message
// stands on the message's background.
std::string ask(ConsoleServices& console, int row, std::string_view prompt) {
  console.setColours(colours::kYellow);
  console.placeCursor({.row = row, .column = 10});
  console.printText(prompt);
  console.setColours(colours::kRed, colours::kWhite);
  return console.lineInputText("");
}

void showMessage(ConsoleServices& console, int column, std::string_view text) {
  clearMessageRow(console);
  // Has to follow clearMessageRow, which turns both colours blue; set earlier, the red on white
  // would be lost and the notice unreadable.
  console.setColours(colours::kRed, colours::kWhite);
  console.placeCursor({.row = kMessageRow, .column = column});
  console.beep();
  console.printText(text);
}

// The answer's number; beyond single precision it stays infinite, so that
// the tests below refuse it.
float numberOf(std::string_view answer) {
  // The range is tested before the cast because converting a double that float cannot represent is
  // undefined: 1e39 becomes infinity here and never reaches the cast.
  const double value = numericValue(answer);
  if (std::fabs(value) > FLT_MAX) return value > 0 ? INFINITY : -INFINITY;
  return static_cast<float>(value);
}

// Zero passes, so a caller that needs at least one must test for it, as askPicks does. The finite
// test is needed because infinity equals its own rounded value; 2.5 fails because it rounds to 2.
bool isCount(float value) { return std::isfinite(value) && value >= 0 && value == std::nearbyint(value); }

// A name passes when a file of exactly that name can be opened for
// appending here; an existing file keeps its content.
bool nameUsable(ConsoleServices& console, const std::string& name) {
  // Empty names and refused characters are turned down before the disk is touched. After that the
  // file system decides, and a Failure from opening or closing counts as an unusable name.
  if (name.empty() || hasRefusedCharacter(name)) return false;
  try {
    console.openFile(name, FileMode::Appending, kNameTestChannel);
    console.closeFile(kNameTestChannel);
  } catch (const Failure&) {
    return false;
  }
  return true;
}

void askName(Program& program) {
  ConsoleServices& console = program.console;
  GameDefinition& game = program.state.game;
  for (;;) {
    // The answer is stored before it is tested, so a refused name stays in the game until the next
    // answer replaces it. The loop ends only with a usable one.
    game.gameName = ask(console, 5, " ENTER THE NAME FOR THIS GAME ");
    if (nameUsable(console, game.gameName)) return;
    console.beep();
    // Printed in the red on white that ask left behind. The notice stays on row 18 until askPicks
    // clears the row.
    console.placeCursor({.row = kMessageRow, .column = 32});
    console.printText(" INVALID NAME! ", true);
  }
}

// A refused answer's message: the column and text of its row-18 notice.
struct Refusal {
  int column;
  const char* text;
};
constexpr Refusal kTryAgainMessage{kTryAgainColumn, kTryAgain};
constexpr Refusal kTooManyMessage{kTooManyColumn, kTooMany};

// Asks on the row until refusalOf finds nothing wrong with the number.
template <typename RefusalOf>
float askNumber(ConsoleServices& console, int row, std::string_view prompt, RefusalOf refusalOf) {
  for (;;) {
    const float value = numberOf(ask(console, row, prompt));
    // No refusal means the number is accepted. The callers assign only the returned value, so a
    // refused number never reaches the game.
    const std::optional<Refusal> refusal = refusalOf(value);
    if (!refusal) return value;
    showMessage(console, refusal->column, refusal->text);
  }
}

void askPicks(Program& program) {
  ConsoleServices& console = program.console;
  GameDefinition& game = program.state.game;
  clearMessageRow(console);
  showHelp(program, {{21, "Enter the amount of numbers that you are required to fill   "},
                     {22, "out on the lottery cards.  Do NOT try to account for a Bonus"},
                     {23, "Number here.  The maximum amount permitted = 11."}});
  game.pickCount =
      askNumber(console, 8, " HOW MANY NUMBERS DO YOU PICK ", [](float picks) -> std::optional<Refusal> {
        // The limit is tested first, so 12 gets the notice about the maximum. Infinity is left to
        // the next test, which gives 0, 2.5, negative and infinite answers the general notice.
        if (std::isfinite(picks) && picks > 11) return kTooManyMessage;
        if (!isCount(picks) || picks == 0) return kTryAgainMessage;
        return std::nullopt;
      });
}

void askHighestNumber(Program& program) {
  ConsoleServices& console = program.console;
  GameDefinition& game = program.state.game;
  clearMessageRow(console);
  showHelp(program, {{21, "Enter the highest number that is drawn for the above game."},
                     {22, "Do NOT enter a value greater than 99.                       "}});
  game.highestNumber =
      askNumber(console, 11, " ENTER THE HIGHEST NUMBER DRAWN ", [&](float highest) -> std::optional<Refusal> {
        // The lower bound is the pick count just stored: with 6 picks, 5 is refused and 6 to 99
        // pass.
        if (!isCount(highest) || highest < game.pickCount || highest > 99) return kTryAgainMessage;
        return std::nullopt;
      });
}

void askBonusCount(Program& program) {
  ConsoleServices& console = program.console;
  GameDefinition& game = program.state.game;
  clearMessageRow(console);
  showHelp(program, {{20, "Enter the amount of BONUS NUMBERS that are drawn for this game."},
                     {21, "The total amount of NUMBERS YOU PICK and BONUS NUMBERS must "},
                     {22, "not exceed 11.  Your manual explains how to set up games "},
                     {23, "exceeding this limitation (such as New Yorks WIN-10).       "}});
  game.bonusCount =
      askNumber(console, 14, " HOW MANY BONUS NUMBERS ARE DRAWN ", [&](float bonus) -> std::optional<Refusal> {
        // Picks and bonus numbers share the limit of 11: 6 picks take up to 5 bonus numbers, and a
        // sixth brings the notice about the maximum. Zero is accepted and means a game without
        // bonus numbers.
        if (std::isfinite(bonus) && game.pickCount + bonus > 11) return kTooManyMessage;
        // A draw's numbers are all different, bonus numbers too: they must
        // fit in the game's range, or no draw could ever be typed in.
        if (!isCount(bonus) || game.pickCount + bonus > game.highestNumber) return kTryAgainMessage;
        return std::nullopt;
      });
}

// Sets name, kind, pick count, highest number and bonus count together, so none of these values is
// left over from the game before, then saves without asking anything.
void setDigitGame(Program& program, const char* name, float digits) {
  GameDefinition& game = program.state.game;
  game.gameName = name;
  game.kind = GameKind::DigitNumber;
  game.pickCount = digits;
  game.highestNumber = 10;
  game.bonusCount = 0;
  saveCurrentGame(program);
}

}  // namespace

ChooseResult chooseGame(Program& program) {
  ConsoleServices& console = program.console;

  console.clearScreen();
  drawFramedPanel(program, 4, 12, 24, 32);
  console.placeCursor({.row = 5, .column = 34});
  console.printText("CHOOSE GAME", true);
  console.endLine();
  console.setColours(colours::kWhite);
  struct GameType {
    const char* letter;
    const char* label;
  };
  // Steps of two put the three options on rows 7, 9 and 11.
  int row = 7;
  for (const GameType& type : {GameType{"A", "LOTTO OR KENO GAME"}, GameType{"B", "3-DIGIT NUMBER GAME"},
                               GameType{"C", "4-DIGIT NUMBER GAME"}}) {
    console.placeCursor({.row = row, .column = 25});
    console.printFormatted("!)   \\                      \\", {type.letter, type.label}, true);
    row += 2;
  }
  console.placeCursor({.row = 16, .column = 19});
  console.setColours(colours::kLightGreen);
  console.printText(" CHOOSE A GAME.... Press ESCape to Go Back ", true);
  console.setColours(colours::kLightRed, colours::kBlue);

  for (;;) {
    const Key key = console.waitKey();
    // With no game loaded, Esc is ignored like any other key, so the caller cannot get back
    // without a game.
    if (key == keys::kEsc && program.state.game.loaded()) return ChooseResult::Escaped;
    if (isLetter(key, 'A')) {
      defineNewGame(program);
      return ChooseResult::Chosen;
    }
    if (isLetter(key, 'B')) {
      setDigitGame(program, "3-DIGIT", 3);
      return ChooseResult::Chosen;
    }
    if (isLetter(key, 'C')) {
      setDigitGame(program, "4-DIGIT", 4);
      return ChooseResult::Chosen;
    }
  }
}

void defineNewGame(Program& program) {
  ConsoleServices& console = program.console;

  console.clearScreen();
  // Only the name's help is drawn here; the other three questions bring their own panels.
  showHelp(program, {{20, "The first 6 characters of this name will be used to name the"},
                     {21, "datafile for this game. Please insure that the first 6 characters "},
                     {22, "adhere to all DOS or OS/2 file naming conventions.  If unsure, stick"},
                     {23, "to all letters & numbers, with no spaces or punctuations, to be safe."}});
  askName(program);
  askPicks(program);
  askHighestNumber(program);
  askBonusCount(program);

  // Must be set before the save, which hands the whole game over to be written; until then the
  // kind of the previous game still stands, and none of the questions reads it.
  program.state.game.kind = GameKind::LottoOrKeno;
  console.setColours(colours::kBlue, colours::kBlue);
  saveCurrentGame(program);
}

}  // namespace orvello
