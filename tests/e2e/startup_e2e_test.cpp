#include "e2e/e2e_support.h"

namespace orvello::e2e {
namespace {

// tmux-256color: the sixteen colours appear as 0-15 (ANSI order).
constexpr int kBlue = 4;
constexpr int kRed = 1;
constexpr int kYellow = 11;
constexpr int kBrightWhite = 15;
constexpr int kLightGreen = 10;
constexpr int kBlack = 0;

TEST_F(E2eTest, TitleThenMainMenuThenQuit) {
  start();
  // 40 columns: every cell is two terminal columns wide, letters in their
  // full-width forms, so the mark "TM" of column 30 starts at column 59.
  ASSERT_TRUE(session->waitFor("\uFF2F")) << screenText();
  const auto titleRows = session->rows();
  ASSERT_GE(titleRows.size(), 13u);
  EXPECT_EQ(titleRows[12].find("\uFF34\uFF2D"), 58u) << screenText();
  EXPECT_EQ(titleRows[2].find("\uFF2F"), 4u) << screenText();  // the logo starts in column 2
  EXPECT_EQ(session->cells()[0][0].background, kBlue);

  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  const auto rows = session->rows();
  EXPECT_EQ(rows[4].substr(34, 9), "MAIN MENU");
  EXPECT_EQ(rows[7].substr(19, 26), "   (A)   Generate Numbers ");
  EXPECT_EQ(rows[10].substr(19, 28), "   (B)   Update Databases   ");
  EXPECT_EQ(rows[13].substr(19, 29), "   (C)   Change Default Drive");
  EXPECT_EQ(rows[19].substr(19, 13), "   (X)   Quit");
  EXPECT_EQ(rows[21].substr(19, 24), "   CHOOSE ONE OPTION....");
  const auto cells = session->cells();
  EXPECT_EQ(cells[4][34].foreground, kYellow);
  EXPECT_EQ(cells[4][34].background, kRed);
  EXPECT_EQ(cells[7][23].foreground, kBrightWhite);
  EXPECT_EQ(cells[21][23].foreground, kLightGreen);
  EXPECT_EQ(cells[21][58].background, kRed);
  EXPECT_EQ(cells[2][21].background, kBlack);   // the shadow's top edge
  EXPECT_EQ(cells[21][60].background, kBlack);  // its right edge
  EXPECT_EQ(cells[22][60].background, kBlue);   // ending a row above the bottom
  EXPECT_EQ(cells[0][0].background, kBlue);

  session->type("x");  // Caps Lock is forced on: this is "X"
  ASSERT_EQ(exitStatus(), 0) << screenText();
  const std::string mode = read(".stty").value_or("");
  EXPECT_NE(mode.find(" echo "), std::string::npos) << mode;
  EXPECT_NE(mode.find(" icanon "), std::string::npos) << mode;
  EXPECT_NE(mode.find(" icrnl "), std::string::npos) << mode;
  // The main menu stays on the screen after the program has ended.
  EXPECT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
  EXPECT_EQ(session->tmux("display-message -p -t 0 '#{cursor_flag}'").substr(0, 1), "1");
}

// The Linux console has no double-width glyphs: each cell of the 40-column
// title is its letter followed by a blank, in the same places.
TEST_F(E2eTest, TheTitleOnTheLinuxConsole) {
  start({{"TERM", "linux"}});
  ASSERT_TRUE(session->waitFor("T M")) << screenText();
  const auto rows = session->rows();
  ASSERT_GE(rows.size(), 19u);
  EXPECT_EQ(rows[12].find("T M "), 58u) << screenText();
  EXPECT_EQ(rows[2].find("O "), 4u) << screenText();
  for (const auto& row : rows) EXPECT_EQ(row.find("\uFF2F"), std::string::npos) << row;
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  session->type("x");
  EXPECT_EQ(exitStatus(), 0);
}

// Not on a terminal, as from a script: the answer, where it goes, and the
// status. The terminal is never touched.
TEST_F(E2eTest, TheCommandLineIsAnsweredWithoutATerminal) {
  struct Case {
    std::string arguments;
    int status;
    std::string out;  // what standard output starts with; empty: nothing at all
    std::string err;  // all of standard error
  };
  const std::string usage = "usage: orvello [--print-to FILE]\n       orvello COMMAND [OPTIONS]\n";
  const std::string seeHelp = " (see orvello --help)\n";
  const Case cases[] = {
      {"--help", 0, usage, ""},
      {"--version", 0, "orvello " ORVELLO_VERSION "\n", ""},
      {"--bogus", 2, "", "orvello: unknown option \"--bogus\"" + seeHelp},
      {"-h", 0, usage, ""},
      {"--help extra", 2, "", "orvello: unknown argument \"extra\" after --help" + seeHelp},
      {"-h extra", 2, "", "orvello: unknown argument \"extra\" after -h" + seeHelp},
      {"--version extra", 2, "", "orvello: unknown argument \"extra\" after --version" + seeHelp},
      {"--version --help", 2, "", "orvello: unknown argument \"--help\" after --version" + seeHelp},
      {"bogus", 2, "", "orvello: unknown command \"bogus\"" + seeHelp},
      {"''", 2, "", "orvello: unknown command \"\"" + seeHelp},
      {"--print-to", 2, "", "orvello: --print-to takes one FILE" + seeHelp},
      {"--print-to= x", 2, "", "orvello: --print-to takes one FILE" + seeHelp},
      {"--print-to out.txt extra", 2, "", "orvello: unknown argument \"extra\"" + seeHelp},
      {"--print-to=out.txt extra", 2, "", "orvello: unknown argument \"extra\"" + seeHelp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string status = shell("cd '" + directory.string() + "' && '" ORVELLO_BINARY "' " + c.arguments +
                                     " </dev/null >out 2>err; echo $?");
    EXPECT_EQ(std::stoi(status), c.status);
    const std::string out = read("out").value_or("?");
    EXPECT_EQ(out.substr(0, std::max(c.out.size(), std::size_t{1})), c.out) << out;
    EXPECT_EQ(read("err").value_or("?"), c.err);
  }
  // The help says where the program works and where its manual is.
  const std::string help = shell("'" ORVELLO_BINARY "' --help </dev/null");
  EXPECT_NE(help.find("current directory"), std::string::npos) << help;
  EXPECT_NE(help.find("man orvello"), std::string::npos) << help;
  // Only what the directory held before: no SETUP, no datafile.
  EXPECT_FALSE(std::filesystem::exists(directory / "SETUP"));
  // An answer that cannot be written is a failure.
  EXPECT_EQ(shell("'" ORVELLO_BINARY "' --version </dev/null >/dev/full 2>/dev/null; echo $?"), "1\n");
}

// On a terminal the answer is the same, and the screen is not taken.
TEST_F(E2eTest, TheHelpOnATerminal) {
  session = std::make_unique<TmuxSession>(directory, "'" ORVELLO_BINARY "' --help; echo status=$?");
  ASSERT_TRUE(session->waitFor("status=0")) << screenText();
  // With the pane's history: the pane may have been resized as it started.
  const std::string shown = session->tmux("capture-pane -p -S - -t 0");
  EXPECT_EQ(shown.find("usage: orvello"), 0u) << shown;
  EXPECT_NE(shown.find("The manual: man orvello\nstatus=0\n"), std::string::npos) << shown;
}

// One line that says where to look instead.
TEST_F(E2eTest, StandardInputNotATerminal) {
  const std::string output = shell("'" ORVELLO_BINARY "' < /dev/null 2>&1; echo status=$?");
  EXPECT_EQ(output,
            "orvello: standard input is not a terminal; the screens need one (for the commands, see orvello --help)\n"
            "status=1\n");
}

}  // namespace
}  // namespace orvello::e2e
