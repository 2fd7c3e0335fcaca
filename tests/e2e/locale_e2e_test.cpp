#include "e2e/e2e_support.h"
#include "support/setups.h"

namespace orvello::e2e {
namespace {

using testing::kLottoSetup;

// What the program shows in one locale: the 40-column title, the main menu,
// the game header with its double rule, and the main menu left on the
// terminal after the program has ended.
struct Shown {
  std::vector<std::string> title, menu, header, left;
  std::vector<std::vector<ShownCell>> menuCells, headerCells;
};

class LocaleE2eTest : public E2eTest {
 protected:
  Shown showIn(const std::map<std::string, std::string>& locale, const std::string& titleMark) {
    session.reset();
    // What the last run left would read as this one's end.
    std::filesystem::remove(directory / ".status");
    std::filesystem::remove(directory / ".stty");
    write("SETUP", kLottoSetup);
    start(locale);
    Shown shown;
    EXPECT_TRUE(session->waitFor(titleMark)) << screenText();
    shown.title = session->rows();
    EXPECT_TRUE(session->waitFor("MAIN MENU")) << screenText();
    shown.menu = session->rows();
    shown.menuCells = session->cells();
    session->type("b");
    EXPECT_TRUE(session->waitFor("Select Another Game? (Y/N)")) << screenText();
    shown.header = session->rows();
    shown.headerCells = session->cells();
    session->type("n");
    EXPECT_TRUE(session->waitFor("DATABASES")) << screenText();
    session->type("r");
    EXPECT_TRUE(session->waitFor("MAIN MENU")) << screenText();
    session->type("x");
    EXPECT_EQ(exitStatus(), 0) << screenText();
    EXPECT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
    shown.left = session->rows();
    return shown;
  }
};

void expectAsciiOnly(const std::vector<std::string>& rows, const std::string& what) {
  for (const std::string& row : rows) {
    for (char c : row) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << what << ": " << row;
  }
}

void expectSameColours(const std::vector<std::vector<ShownCell>>& shown,
                       const std::vector<std::vector<ShownCell>>& utf8) {
  ASSERT_EQ(shown.size(), utf8.size());
  for (std::size_t row = 0; row < shown.size(); ++row) {
    ASSERT_EQ(shown[row].size(), utf8[row].size()) << "row " << row + 1;
    for (std::size_t column = 0; column < shown[row].size(); ++column) {
      EXPECT_EQ(shown[row][column].foreground, utf8[row][column].foreground) << row + 1 << "," << column + 1;
      EXPECT_EQ(shown[row][column].background, utf8[row][column].background) << row + 1 << "," << column + 1;
    }
  }
}

// In a locale whose character set is not UTF-8 (LANG=C, or LC_ALL=C) the
// screens show what it has: the same layout as in UTF-8, cell for cell and
// colour for colour, the rules in the terminal's line drawing, letters
// where UTF-8 has full-width forms, and no byte that is not ASCII.
TEST_F(LocaleE2eTest, WithoutUtf8TheScreensKeepTheirLayoutInLineDrawingAndAscii) {
  const Shown utf8 = showIn({{"LC_ALL", "C.UTF-8"}}, "\uFF34\uFF2D");
  ASSERT_GE(utf8.header.size(), 25u);
  std::string doubleRule;
  for (int i = 0; i < 80; ++i) doubleRule += "\u2550";
  EXPECT_EQ(utf8.header[1], doubleRule);
  EXPECT_EQ(utf8.title[12].find("\uFF34\uFF2D"), 58u);

  for (const auto& locale : std::vector<std::map<std::string, std::string>>{
           {{"LANG", "C"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}},
           {{"LC_ALL", "C"}},
       }) {
    const std::string name = locale.begin()->first + "=C";
    const Shown plain = showIn(locale, "T M");
    ASSERT_EQ(plain.header.size(), utf8.header.size()) << name;

    expectAsciiOnly(plain.title, name);
    EXPECT_EQ(plain.title[12].find("T M "), 58u) << name;
    EXPECT_EQ(plain.title[2].find("O "), 4u) << name;

    // The menu has no glyph beyond ASCII: the very same, with no
    // replacement character anywhere.
    EXPECT_EQ(plain.menu, utf8.menu) << name;
    expectSameColours(plain.menuCells, utf8.menuCells);
    for (const std::string& row : plain.menu) {
      EXPECT_EQ(row.find_first_of("?_"), std::string::npos) << name << ": " << row;
    }
    EXPECT_EQ(plain.left, utf8.left) << name;

    // The double rule: 80 cells of the terminal's horizontal line (tmux's
    // terminfo has line drawing), every other row as in UTF-8.
    expectAsciiOnly(plain.header, name);
    for (std::size_t row = 0; row < plain.header.size(); ++row) {
      if (row != 1) {
        EXPECT_EQ(plain.header[row], utf8.header[row]) << name << ", row " << row + 1;
      }
    }
    const std::vector<ShownCell>& rule = plain.headerCells.at(1);
    ASSERT_EQ(rule.size(), 80u) << name;
    for (std::size_t column = 0; column < rule.size(); ++column) {
      EXPECT_TRUE(rule[column].lineDrawing) << name << ", column " << column + 1;
      EXPECT_EQ(rule[column].text, "q") << name << ", column " << column + 1;
    }
    EXPECT_FALSE(plain.headerCells.at(0).at(0).lineDrawing) << name;
    EXPECT_FALSE(plain.headerCells.at(2).at(0).lineDrawing) << name;
    expectSameColours(plain.headerCells, utf8.headerCells);
  }
}

}  // namespace
}  // namespace orvello::e2e
