/*
 * Runs the directory screen on scripted keys and checks what it shows, what it keeps in the
 * program state and which directory the process ends up in. A test builds a TestProgram, queues
 * keys on it and calls run(), which gives no value when the keys run out while the screen still
 * waits, and the next screen once N is answered. The current directory belongs to the whole
 * process and the screen changes it, so here() has to be asked again after a run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "screens/directory_screen.h"
#include "support/test_program.h"
#include "support/setups.h"

namespace orvello {
namespace {

using testing::kThreeDigitSetup;
using testing::TestProgram;
using testing::untilScriptEnds;

namespace fs = std::filesystem;

std::string here() { return fs::current_path().string(); }

// Cuts as well as fills, so a path longer than the row is compared by the part that fits.
std::string padded(const std::string& text, std::size_t width = 80) {
  std::string row = text.substr(0, width);
  row.resize(width, ' ');
  return row;
}

// An entry takes 18 columns: four fill 72 of the 80, and a fifth would not fit.
std::string entry(const std::string& name) { return padded(name, 8) + ".DAT      "; }

std::optional<Next> run(TestProgram& t) {
  return untilScriptEnds([&] { return directoryScreen(t.program); });
}

// The two bars from the row of " CURRENT DIRECTORY IS " on, as the screen
// shows them after a listing.
void expectQuestion(const TestProgram& t, int row, const std::string& directory) {
  // The bar starts at column 25, and 24 + 56 makes the full row; a long directory is cut at the
  // right edge.
  const std::string label = " CURRENT DIRECTORY IS " + directory + " ";
  EXPECT_EQ(t.rowText(row), std::string(24, ' ') + padded(label, 56)) << t.screenText();
  EXPECT_EQ(t.cell(row, 24).background, 1);
  EXPECT_EQ(t.cell(row, 25).foreground, 15);
  EXPECT_EQ(t.cell(row, 25).background, 4);
  EXPECT_EQ(t.rowText(row + 1), std::string(80, ' '));
  // The 15 characters of the question fill columns 30 to 44, so 29 and 45 are the cells just
  // outside the bar.
  EXPECT_EQ(t.rowText(row + 2), padded(std::string(29, ' ') + " CHANGE? (Y/N) "));
  EXPECT_EQ(t.cell(row + 2, 29).background, 1);
  EXPECT_EQ(t.cell(row + 2, 30).foreground, 15);
  EXPECT_EQ(t.cell(row + 2, 30).background, 4);
  EXPECT_EQ(t.cell(row + 2, 45).background, 1);
}

TEST(DirectoryScreen, ListsTheDatafilesAndTheCurrentDirectory) {
  struct Case {
    std::vector<std::string> datafiles;
    std::vector<std::string> entryRows;  // rows 2 on, before the free space
  };
  // With no datafile the question follows at row 2. Three give entries at 2, free space at 3 and
  // the question at 4. A full row of four is followed by an empty one, which moves the question to
  // 5.
  const std::vector<Case> cases = {
      {{}, {}},
      {{"GAMEA", "GAMEB", "GAMEC"}, {entry("GAMEA") + entry("GAMEB") + entry("GAMEC")}},
      {{"GAMEA", "GAMEB", "GAMEC", "GAMED"},
       {entry("GAMEA") + entry("GAMEB") + entry("GAMEC") + entry("GAMED"), ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.datafiles.size());
    TestProgram t;
    t.writeFile("SETUP", kThreeDigitSetup);  // no datafile: not listed
    for (const std::string& name : c.datafiles) t.writeFile(name + ".DAT", testing::valueLines({1, 99}));
    EXPECT_FALSE(run(t).has_value());

    EXPECT_EQ(t.rowText(1), padded(here()));
    int row = 2;
    for (const std::string& entries : c.entryRows) EXPECT_EQ(t.rowText(row++), padded(entries));
    if (!c.datafiles.empty()) {
      const std::string freeSpace = t.rowText(row++);
      // The amount depends on the disk, so just the ten characters that end the row are compared.
      EXPECT_EQ(freeSpace.substr(freeSpace.find_last_not_of(' ') - 9, 10), "Bytes free") << freeSpace;
    }
    expectQuestion(t, row, here());
    EXPECT_EQ(t.state().directoryText, here() + " ");
  }
}

TEST(DirectoryScreen, AListingThatScrollsStillNamesTheDirectory) {
  TestProgram t;
  // At four to a row, 100 names need 25 rows, which pushes the directory line off the top. The
  // name in the question must therefore not depend on row 1.
  for (int i = 0; i < 100; ++i) t.writeFile("G" + std::to_string(100 + i) + ".DAT", "");
  EXPECT_FALSE(run(t).has_value());
  EXPECT_NE(t.rowText(1), padded(here()));
  EXPECT_EQ(t.state().directoryText, here() + " ");
  expectQuestion(t, 21, here());
}

TEST(DirectoryScreen, YAsksForTheNewPlace) {
  TestProgram t;
  t.type("Y");
  EXPECT_FALSE(run(t).has_value());
  // Without datafiles the question ends at row 4, so the prompt comes two rows below it.
  EXPECT_EQ(t.rowText(5), std::string(80, ' '));
  EXPECT_EQ(t.rowText(6), padded("ENTER NEW DIRECTORY STRING: ? "));
  EXPECT_EQ(t.cell(6, 1).foreground, 12);
  EXPECT_EQ(t.cell(6, 1).background, 1);
}

TEST(DirectoryScreen, AnswersChangeTheDirectoryOrNothing) {
  // The colon is character 51. The cases with a colon among the first 50 characters leave the
  // directory alone, even where a directory of that name exists.
  const std::string longName = std::string(50, 'D') + ":X";
  struct Case {
    const char* what;
    std::string answer;
    std::string endsIn;  // the directory afterwards, below the start
    bool invalid;
  };
  const std::vector<Case> cases = {
      {"a directory", "SUB", "/SUB", false},
      {"a drive and a path", "A:\\SUB", "", false},
      {"a lower-case drive", "a:", "", false},
      {"a colon later on", "SUB:X", "", false},
      {"a colon after the 50th character", longName, "/" + longName, false},
      {"empty", "", "", true},
      {"missing", "NOSUCH", "", true},
      {"a file", "SETUP", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    const std::string start = here();
    fs::create_directory("SUB");
    // Created so that "SUB:X" is not refused merely for being missing; the filesystem under the
    // tests must allow colons in names.
    fs::create_directory("SUB:X");
    fs::create_directory(longName);
    t.writeFile("SETUP", "");
    t.writeFile("SUB/NEW.DAT", "");
    t.type("Y").type(c.answer).enter();
    EXPECT_FALSE(run(t).has_value());

    EXPECT_EQ(here(), start + c.endsIn);
    // Started over: the listing of the place now current.
    EXPECT_EQ(t.rowText(1), padded(here()));
    EXPECT_EQ(t.state().directoryAnswer, "");
    // Refused answers are told apart by time: they keep the screen for at least a second of the
    // test clock, while drive answers change nothing but do not wait.
    const bool held = t.clock.now() >= std::chrono::milliseconds(1000);
    EXPECT_EQ(held, c.invalid);
  }
}

TEST(DirectoryScreen, ToAnotherDirectoryAndBack) {
  TestProgram t;
  const std::string start = here();
  fs::create_directory("SUB");
  t.writeFile("SUB/NEW.DAT", "");
  // One call handles both moves, because the screen starts over after an answer and asks its
  // question again.
  t.type("Y").type("SUB").enter().type("Y").type("..").enter().type("N");
  EXPECT_EQ(run(t), Next::ShowMainMenu);
  EXPECT_EQ(here(), start);
}

TEST(DirectoryScreen, OnlyUpperCaseAnswersTheQuestionAndNResetsNothingMore) {
  TestProgram t;
  t.state().game.gameName = "LOTTO";
  t.console.openFile("OPEN", FileMode::Appending, 1);
  t.type("yn").type(keys::kEnter).type("N");
  EXPECT_EQ(run(t), Next::ShowMainMenu);
  EXPECT_TRUE(t.terminal.scriptEmpty());
  EXPECT_EQ(t.rowText(6), std::string(80, ' '));  // no answer was asked for
  EXPECT_EQ(t.state().game.gameName, "");          // the screen's own reset
  EXPECT_EQ(t.state().panelColour, 4);
  // Opens the same name under the same number as before the run, which must work again afterwards.
  EXPECT_NO_THROW(t.console.openFile("OPEN", FileMode::Appending, 1));
}

}  // namespace
}  // namespace orvello
