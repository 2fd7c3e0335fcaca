/*
 * Checks the printed listing byte by byte against a second layout built in the tests from field(),
 * heading(), playLine() and listing(). The first two tests compare the program's row and header
 * with literal text and hold the helpers to the same text, so the later tests can rely on them for
 * whole runs. Those runs are prepared with a number that is also given to monteCarloPlays(), which
 * supplies the plays expected on paper. Early ends by Esc and printer failures are checked as
 * shortened forms of the same listing.
 */
#include "screens/listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/generate.h"
#include "picks/picks_support.h"

namespace orvello::testing {
namespace {

using namespace std::chrono_literals;

const std::string kLineEnd = "\r\n";

// A number in a two-position field, or "%" and all its digits.
std::string field(int value) {
  // A number too wide for its field is not cut: 100 becomes "%100", four characters instead of
  // two, and moves the rest of the line to the right.
  const std::string digits = std::to_string(value);
  if (digits.size() > 2) return "%" + digits;
  return std::string(2 - digits.size(), ' ') + digits;
}

std::string heading(const std::string& name) {
  std::string text;
  for (int i = 0; i < 5; ++i) text += kLineEnd;
  text += std::string(33, ' ') + "LOTTO SELECTIONS" + kLineEnd;
  // nearbyint rounds halves to the even number in the default rounding mode. Seven letters give
  // 38.5 and column 38, nine give 37.5 and also 38, five give 39.5 and column 40. Rounding halves
  // up would put the seven-letter name one column off.
  const int column = static_cast<int>(std::nearbyint((84.0 - static_cast<double>(name.size())) / 2));
  // Columns count from 1, so one blank less than the column goes in front.
  text += std::string(static_cast<std::size_t>(column - 1), ' ') + name + kLineEnd;
  for (int i = 0; i < 5; ++i) text += kLineEnd;
  return text;
}

// The play's line as the layouts lay it out: the number before ")", then
// the picks with the gaps of the layout for that many picks.
std::string playLine(int playNumber, const Play& picks) {
  const int count = static_cast<int>(picks.size());
  const bool wide = count > 6;
  // Up to six picks the line has as many fields as picks but at least three; from seven on it has
  // twelve. Fields without a pick print 0, so two picks of 4 and 40 end in a third field of 0.
  const int fields = wide ? 12 : std::max(count, 3);
  std::string line = std::string(wide ? 4 : 7, ' ') + field(playNumber) + ")";
  for (int i = 0; i < fields; ++i) {
    // The gap before the first pick is 7 in both layouts. The second is one wider than those after
    // it: 5 then 4 in the narrow layout, 4 then 3 in the wide one.
    int gap = wide ? 3 : 4;
    if (i == 0) gap = 7;
    if (i == 1) gap = wide ? 4 : 5;
    line += std::string(static_cast<std::size_t>(gap), ' ') + field(i < count ? picks[i] : 0);
  }
  return line;
}

const std::string kClosing =
    kLineEnd + std::string(19, ' ') + "GOOD LUCK!  MAY THE JACKPOT BE YOURS!" + kLineEnd;

// The listing of the given plays of a run of `wanted` plays.
std::string listing(const std::string& name, const std::vector<Play>& plays, int wanted,
                    bool completed) {
  std::string text = heading(name);
  for (int p = 1; p <= static_cast<int>(plays.size()); ++p) {
    // Plays 21, 41 and so on open a page. The heading waits for such a play, so a run stopped
    // after play 20 has none on its new page.
    if (p > 20 && p % 20 == 1) text += heading(name);
    text += kLineEnd + playLine(p, plays[static_cast<std::size_t>(p - 1)]) + kLineEnd;
    // Depends on the plays wanted, not on those made: 20 of 20 end without a form feed, 20 stopped
    // out of 30 end with one.
    if (p % 20 == 0 && p < wanted) text += "\f" + kLineEnd;
  }
  if (completed) text += kClosing;
  return text;
}

// The first n lines (each one printer write) of a listing.
std::string firstLines(const std::string& text, int n) {
  std::size_t end = 0;
  // The text needs at least n line ends. For n = 0 the result is empty, which is what a failure of
  // the very first write leaves on paper.
  for (int i = 0; i < n; ++i) end = text.find(kLineEnd, end) + kLineEnd.size();
  return text.substr(0, end);
}

TEST(PlayRow, FillsTheLayoutOfEachPickCount) {
  struct Case {
    int picks;
    int playNumber;
    Play play;
    std::string line;
  };
  const std::vector<Case> cases = {
      {1, 5, {9}, "        5)        9      0     0"},
      {2, 12, {4, 40}, "       12)        4     40     0"},
      {3, 3, {7, 0, 7}, "        3)        7      0     7"},
      {4, 1, {0, 9, 9, 1}, "        1)        0      9     9     1"},
      {5, 20, {1, 2, 3, 4, 5}, "       20)        1      2     3     4     5"},
      {6, 1, {3, 7, 12, 25, 31, 44}, "        1)        3      7    12    25    31    44"},
      {6, 100, {3, 7, 12, 25, 31, 44}, "       %100)        3      7    12    25    31    44"},
      {7, 7, {1, 2, 3, 4, 5, 6, 7},
       "     7)        1     2    3    4    5    6    7    0    0    0    0    0"},
      {11, 200, {10, 20, 30, 40, 50, 60, 70, 75, 77, 79, 80},
       "    %200)       10    20   30   40   50   60   70   75   77   79   80    0"},
  };
  for (const Case& c : cases) {
    TestProgram t;
    t.state().game = lottoGame("GAME", static_cast<float>(c.picks), 80);
    t.state().run.playsWanted = static_cast<float>(c.playNumber);  // the last: no form feed
    t.state().run.playNumber = static_cast<float>(c.playNumber);
    // The run counts its picks from 1, hence the shift by one.
    for (std::size_t i = 0; i < c.play.size(); ++i) t.state().run.picks[i + 1] = static_cast<float>(c.play[i]);
    ASSERT_TRUE(printPlayRow(t.program));
    EXPECT_EQ(t.printer.printed, kLineEnd + c.line + kLineEnd) << c.picks << " picks";
    // Ties the helper to the literal line, so a wrong helper shows up here and not in the run
    // tests.
    EXPECT_EQ(playLine(c.playNumber, c.play), c.line) << "the test's own layout, " << c.picks;
  }
}

TEST(ListingHeader, CentresTheGameName) {
  struct Case {
    std::string name;
    int column;
  };
  for (const Case& c : std::vector<Case>{{"3-DIGIT", 38}, {"LOTTO", 40}, {"LOTTO6", 39}, {"SUPERLOTT", 38}}) {
    TestProgram t;
    t.state().game.gameName = c.name;
    ASSERT_TRUE(printListingHeader(t.program));
    const std::string fiveEmptyLines = "\r\n\r\n\r\n\r\n\r\n";
    EXPECT_EQ(t.printer.printed, fiveEmptyLines + std::string(33, ' ') + "LOTTO SELECTIONS\r\n" +
                                     std::string(static_cast<std::size_t>(c.column - 1), ' ') + c.name +
                                     "\r\n" + fiveEmptyLines)
        << c.name;
    EXPECT_EQ(heading(c.name), t.printer.printed) << "the test's own heading";
  }
}

struct RunCase {
  GameDefinition game;
  int plays;
};

TEST(Listing, CompletedRunsPrintPagesOfTwentyPlays) {
  // Twenty plays end exactly with a page, 21 just open a second one and 200 reach three-digit play
  // numbers. The eleven-pick game uses the wide layout over three pages, the digit game the narrow
  // one.
  const std::vector<RunCase> cases = {
      {lottoGame("LOTTO", 6, 49), 20},
      {lottoGame("LOTTO", 6, 49), 21},
      {lottoGame("LOTTO", 6, 49), 200},
      {lottoGame("KENO ELEVEN", 11, 80), 41},
      {digitGame(3), 7},
  };
  for (const RunCase& c : cases) {
    TestProgram t;
    prepareRun(t, c.game, static_cast<float>(c.plays), OutputMode::PrinterFastDump, 41);
    EXPECT_EQ(runGeneration(t.program), Next::MainMenu);

    const std::vector<Play> plays = monteCarloPlays(c.game, 41, c.plays);
    EXPECT_EQ(t.printer.printed, listing(c.game.gameName, plays, c.plays, true))
        << c.game.gameName << ", " << c.plays << " plays";
    EXPECT_EQ(t.printer.jobsEnded, 1);
  }
}

TEST(Listing, TwentyPlaysFitOnePageAndTwentyOneNeedTwo) {
  for (int plays : {20, 21}) {
    TestProgram t;
    prepareRun(t, lottoGame("LOTTO", 6, 49), static_cast<float>(plays), OutputMode::PrinterFastDump, 5);
    runGeneration(t.program);
    const std::string& printed = t.printer.printed;
    // Called on the spot to give the number of headings; the search goes on one character past
    // each find so as not to meet it again.
    const auto headings = [&] {
      int n = 0;
      for (auto at = printed.find("LOTTO SELECTIONS"); at != std::string::npos;
           at = printed.find("LOTTO SELECTIONS", at + 1)) ++n;
      return n;
    }();
    EXPECT_EQ(headings, plays == 20 ? 1 : 2);
    EXPECT_EQ(printed.find('\f') != std::string::npos, plays == 21);
    EXPECT_TRUE(printed.ends_with(kClosing));
  }
}

TEST(Listing, FractionalPlaysRunTheWholePartWithoutAnExtraPage) {
  TestProgram t;
  // Compared as it stands, 20.5 is more than 20 and would call for a form feed after play 20. The
  // expected listing has none.
  prepareRun(t, lottoGame("LOTTO", 6, 49), 20.5F, OutputMode::PrinterFastDump, 9);
  runGeneration(t.program);
  // One tone sounds per pick, so 20 plays of six make 120.
  EXPECT_EQ(t.speaker.tones.size(), 20U * 6);
  EXPECT_EQ(t.printer.printed, listing("LOTTO", monteCarloPlays(lottoGame("LOTTO", 6, 49), 9, 20), 20, true));
}

TEST(Listing, EscInAFastDumpEndsTheListingWithTheLastPlayMade) {
  TestProgram t;
  prepareRun(t, lottoGame("LOTTO", 6, 49), 50, OutputMode::PrinterFastDump, 23);
  t.later(300ms).type(keys::kEsc);
  EXPECT_EQ(runGeneration(t.program), Next::MainMenu);

  // How many plays fit before Esc depends on the simulated time, so the count is taken from the
  // tones. The remainder checked below must be 0, as the play under way is finished first.
  const int made = static_cast<int>(t.speaker.tones.size()) / 6;
  ASSERT_GE(made, 1);
  ASSERT_LT(made, 50);
  EXPECT_EQ(t.speaker.tones.size() % 6, 0U);
  EXPECT_EQ(t.printer.printed, listing("LOTTO", monteCarloPlays(lottoGame("LOTTO", 6, 49), 23, made), 50, false));
  EXPECT_EQ(t.printer.jobsEnded, 1);
}

TEST(Listing, EscAfterATwentiethPlayKeepsItsFormFeed) {
  TestProgram t;
  prepareRun(t, lottoGame("LOTTO", 6, 49), 30, OutputMode::PrinterManual, 2);
  // Nineteen pauses are passed with a blank, so that Esc falls in the pause after play 20, when
  // the form feed is already printed.
  for (int play = 1; play < 20; ++play) pressAtNextPause(t, " ");
  pressAtNextPause(t, keys::kEsc);
  EXPECT_EQ(runGeneration(t.program), Next::MainMenu);
  EXPECT_EQ(t.printer.printed, listing("LOTTO", monteCarloPlays(lottoGame("LOTTO", 6, 49), 2, 20), 30, false));
  EXPECT_TRUE(t.printer.printed.ends_with("\f\r\n"));
}

TEST(PrinterFailure, RetrySendsTheLineAgainAndAbortEndsTheRun) {
  // A run of 3 plays writes 12 heading lines, 2 lines per play, 2 closing.
  struct Case {
    int failingWrite;
    const char* where;
    int playsDrawn;  // when aborted
  };
  // Of the 20 writes, 1 is the first empty line and 7 the name, after five empty lines and the
  // title. Play 1 takes 13 and 14, play 2 takes 15 and 16, and 20 is the last line.
  const std::vector<Case> cases = {
      {1, "heading", 0}, {7, "game name", 0}, {16, "line of play 2", 2}, {20, "closing line", 3}};
  // Made once with the same 8 as the runs below, as the text that both outcomes are measured
  // against.
  const std::string full = listing("LOTTO", monteCarloPlays(lottoGame("LOTTO", 6, 49), 8, 3), 3, true);
  for (const Case& c : cases) {
    for (const char* key : {"R", "A"}) {
      TestProgram t;
      prepareRun(t, lottoGame("LOTTO", 6, 49), 3, OutputMode::PrinterFastDump, 8);
      t.printer.failWrite = c.failingWrite;
      // After the whole run's time, so that only the prompt takes them; lower
      // case is not an answer.
      t.later(10s).type("ar").type(key);
      const auto next = untilScriptEnds([&] { return runGeneration(t.program); });
      SCOPED_TRACE(std::string(c.where) + ", " + key);
      ASSERT_EQ(next, Next::MainMenu) << t.screenText();
      EXPECT_EQ(t.printer.failures, 1);
      EXPECT_EQ(t.terminal.bells, 1);
      EXPECT_EQ(t.printer.jobsEnded, 1);
      if (std::string(key) == "R") {
        // Equal to an undisturbed run: the failed line is neither lost nor printed twice.
        EXPECT_EQ(t.printer.printed, full);
        EXPECT_EQ(t.speaker.tones.size(), 3U * 6);
        EXPECT_EQ(t.rowText(24, 1, 78), std::string(78, ' '));
      } else {
        // Just the writes before the failed one are on paper: a failure at 16 leaves 15 lines.
        EXPECT_EQ(t.printer.printed, firstLines(full, c.failingWrite - 1));
        // A play is drawn before its line is printed, so play 2 has sounded its six tones although
        // its line never got out.
        EXPECT_EQ(t.speaker.tones.size(), static_cast<std::size_t>(c.playsDrawn) * 6);
        EXPECT_EQ(t.rowText(24, 22, 58), "PRINTER NOT READY.   A=ABORT  R=RETRY");
        EXPECT_EQ(t.cell(24, 22).foreground, 12);
        EXPECT_EQ(t.cell(23, 2).background, 1);
        EXPECT_FALSE(t.console.screen().cursorShape().visible);
      }
    }
  }
}

TEST(PrinterFailure, NoPrinterIsUsedWithKeyboardControlOnly) {
  TestProgram t;
  prepareRun(t, lottoGame("LOTTO", 6, 49), 2, OutputMode::KeyboardOnly, 1);
  // Set to fail on the first write, so a single attempt to print would be noticed.
  t.printer.failWrite = 1;
  // The run pauses after the last play as well, so two plays need two keys.
  pressAtNextPause(t, " ");
  pressAtNextPause(t, " ");
  EXPECT_EQ(runGeneration(t.program), Next::MainMenu);
  EXPECT_EQ(t.printer.printed, "");
  // Still set, which shows that nothing tried to write.
  EXPECT_EQ(t.printer.failWrite, 1);
  EXPECT_EQ(t.printer.jobsEnded, 0);
}

}  // namespace
}  // namespace orvello::testing
