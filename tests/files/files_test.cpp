// The channels: opening, names, appending, listing and directories.

#include "files/files_fixture.h"

namespace orvello::file_tests {
namespace {

TEST_F(FilesTest, OpeningForReadingNeedsAnOrdinaryFile) {
  fs::create_directory("LOTTO.DAT");
  EXPECT_EQ(failureOf([&] { files.open("MISSING", FileMode::Reading, 1); }), "File not found");
  // The lower-case name finds the directory LOTTO.DAT, so the failure is about the kind of entry;
  // a case-sensitive lookup would say "File not found" here.
  EXPECT_EQ(failureOf([&] { files.open("lotto.dat", FileMode::Reading, 1); }), "Path/File access error");
  EXPECT_EQ(failureOf([&] { files.open("LOTTO.DAT", FileMode::Writing, 1); }), "Path/File access error");
  // A refused open for writing must not leave its temporary file beside the directory it could not
  // replace.
  EXPECT_FALSE(temporaryFileLeft());
}

TEST_F(FilesTest, NamesThatLeaveTheDirectoryAreRefused) {
  fs::create_directory("sub");
  // sub/x really exists, so the refusals below come from the form of the name and not from a
  // missing file.
  put("sub/x", "1");
  // The length 3 keeps the NUL inside the last name; without it the string would end at the NUL
  // and become the acceptable name "x".
  for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("sub/x"),
                                  std::string("../x"), std::string("x\0y", 3)}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(failureOf([&] { files.open(name, FileMode::Reading, 1); }), "Bad file name");
    EXPECT_EQ(failureOf([&] { files.open(name, FileMode::Writing, 1); }), "Bad file name");
    EXPECT_EQ(failureOf([&] { files.remove(name); }), "Bad file name");
  }
  EXPECT_EQ(contents("sub/x"), "1");
}

TEST_F(FilesTest, NamesAreMatchedWithoutRegardToCase) {
  put("setup", "OLD\r\n");
  files.open("SETUP", FileMode::Reading, 1);
  EXPECT_EQ(files.readTextField(1), "OLD");
  files.close(1);

  EXPECT_EQ(save("SETUP", {"NEW"}), "");
  // The save went into the existing entry under its old spelling. A second entry SETUP beside
  // setup would make later case-blind lookups ambiguous.
  EXPECT_EQ(entries(), std::vector<std::string>{"setup"});
  EXPECT_EQ(contents("setup"), "NEW\r\n");
  // With no entry to match, the new file takes its name as given, and findName() then returns that
  // spelling for any mix of cases.
  EXPECT_EQ(save("Lotto.DAT", {" 1 "}), "");
  EXPECT_EQ(files.findName("LOTTO.dat"), "Lotto.DAT");

  files.remove("SeTuP");
  EXPECT_EQ(entries(), std::vector<std::string>{"Lotto.DAT"});
  EXPECT_EQ(failureOf([&] { files.remove("setup"); }), "File not found");
}

TEST_F(FilesTest, AppendingKeepsAFileOrCreatesAnEmptyOne) {
  put("POWERBALL", "KEEP\r\n");
  // Opened and closed without a write: an existing file must keep its bytes, and a missing one
  // must come into being empty.
  files.open("powerball", FileMode::Appending, 1);
  files.close(1);
  files.open("NEWGAME", FileMode::Appending, 1);
  files.close(1);
  EXPECT_EQ(contents("POWERBALL"), "KEEP\r\n");
  EXPECT_EQ(contents("NEWGAME"), "");
  files.open("POWERBALL", FileMode::Appending, 1);
  files.write(1, "MORE\r\n");
  files.close(1);
  EXPECT_EQ(contents("POWERBALL"), "KEEP\r\nMORE\r\n");
}


TEST_F(FilesTest, ColumnCountsSinceTheLastLineEnd) {
  // The count runs across writes and starts again after a line end: "AB" gives 2, "C\r\n" brings
  // it back to 0, and "xyz" gives 3.
  files.open("out", FileMode::Writing, 1);
  files.write(1, "AB");
  EXPECT_EQ(files.column(1), 2);
  files.write(1, "C\r\n");
  EXPECT_EQ(files.column(1), 0);
  files.write(1, "xyz");
  EXPECT_EQ(files.column(1), 3);
}

TEST_F(FilesTest, ChannelsMustBeOpenOnceAndOpenToBeUsed) {
  put("a", "1\r\n");
  files.open("a", FileMode::Reading, 1);
  EXPECT_EQ(failureOf([&] { files.open("a", FileMode::Reading, 1); }), "File already open");
  // This close succeeds, which shows that the refused second open left the first one in place.
  files.close(1);
  EXPECT_EQ(failureOf([&] { files.readTextField(1); }), "Bad file number");
  // Channel 2 was never opened while channel 1 was opened and closed; both states give the same
  // failure.
  EXPECT_EQ(failureOf([&] { files.write(2, "x"); }), "Bad file number");
  EXPECT_EQ(failureOf([&] { files.close(2); }), "Bad file number");
}


TEST_F(FilesTest, MatchIsCaseBlindInNameOrderWithoutTemporaryFiles) {
  // The two dotted names have the form of a save's temporary file and of its .whole copy.
  // LOTTO.DATA is there to show that a pattern must cover the whole name, since "*.DAT" matches
  // its beginning alone.
  for (const char* name : {"b.DAT", "A.dat", "c.txt", ".A.dat.orvello-1-abc123", ".b.DAT.orvello-1-abc123.whole",
                           "LOTTO.DATA"}) {
    put(name, "");
  }
  fs::create_directory("D.DAT");
  // Plain byte order would put D.DAT before b.DAT, because capitals sort first. Directories are
  // matched like files. The extra parentheses keep the commas of the braced list from splitting
  // the macro's arguments.
  EXPECT_EQ(files.match("*.DAT"), (std::vector<std::string>{"A.dat", "b.DAT", "D.DAT"}));
  EXPECT_EQ(files.match("?.TXT"), std::vector<std::string>{"c.txt"});
  // This pattern would take in the temporary names too if match() did not leave them out itself.
  EXPECT_EQ(files.match("*"), (std::vector<std::string>{"A.dat", "b.DAT", "c.txt", "D.DAT", "LOTTO.DATA"}));
  EXPECT_TRUE(files.match("*.NONE").empty());
  EXPECT_TRUE(files.isDirectory("D.DAT"));
  EXPECT_FALSE(files.isDirectory("b.DAT"));
}

TEST_F(FilesTest, ChangeDirectoryFailsWithoutMoving) {
  fs::create_directory("GAMES");
  const fs::path start = fs::current_path();
  EXPECT_EQ(failureOf([&] { files.changeDirectory("NOWHERE"); }), "Path not found");
  EXPECT_NE(failureOf([&] { files.changeDirectory(""); }), "");
  EXPECT_EQ(fs::current_path(), start);
  files.changeDirectory("GAMES");
  EXPECT_EQ(files.currentDirectory(), (start / "GAMES").string());
}

// Answers arrive in upper case while Caps Lock is on, so a directory is
// found whatever the case of its name, part by part.
TEST_F(FilesTest, ChangeDirectoryIgnoresLetterCase) {
  fs::create_directories("games/Old draws");
  const fs::path start = fs::current_path();
  files.changeDirectory("GAMES/OLD DRAWS");
  EXPECT_EQ(files.currentDirectory(), (start / "games" / "Old draws").string());
  files.changeDirectory((start / "GAMES").string());
  EXPECT_EQ(files.currentDirectory(), (start / "games").string());
  // Starting in games, the parts lead up to the start, into games, up again, into games, stay
  // there at ".", then go into "Old draws" and back up to games.
  files.changeDirectory("../GAMES/../games/./OLD DRAWS/..");
  EXPECT_EQ(files.currentDirectory(), (start / "games").string());
  // The first part exists and the second does not, so a change made part by part would be left in
  // "Old draws"; the next check shows that the move happens whole or not at all.
  EXPECT_EQ(failureOf([&] { files.changeDirectory("OLD DRAWS/NOWHERE"); }), "Path not found");
  EXPECT_EQ(files.currentDirectory(), (start / "games").string());
}


// Appending (the new-game name test) opens the name itself: a link, even
// one that leads nowhere, is refused, and no file is made where it leads.
TEST_F(FilesTest, AppendingNeverGoesThroughALink) {
  fs::create_directory("outside");
  fs::create_directory("work");
  // Link targets are resolved from the link's own directory, so "../outside" leads from work to
  // its sibling. EVIL leads to no file, AWAY to a directory and THERE to an existing file.
  fs::create_symlink("../outside/created-by-orvello", "work/EVIL");
  fs::create_symlink("../outside", "work/AWAY");
  put("outside/THERE", "KEEP");
  fs::create_symlink("../outside/THERE", "work/THERE");
  files.changeDirectory("work");
  // "evil" reaches the link EVIL through the case-blind lookup, which must not be a way around the
  // refusal.
  for (const char* name : {"EVIL", "evil", "THERE", "AWAY"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(failureOf([&] { files.open(name, FileMode::Appending, 1); }), "");
  }
  files.changeDirectory("..");
  // THERE is the one entry expected in outside; following EVIL would have created a second.
  EXPECT_EQ(std::distance(fs::directory_iterator("outside"), {}), 1);
  EXPECT_EQ(contents("outside/THERE"), "KEEP");
}


// In a directory whose absolute path is longer than any path the system
// takes, files are found, read, saved and locked all the same.
TEST_F(FilesTest, ADirectoryOfAnyDepthWorks) {
  testing::DeepDirectory deep(5000);
  // put() and contents() work with bare names relative to the current directory, so they are not
  // held back by the length of its absolute path.
  put("setup", "LOTTO, 6  49  0  1 \r\n");
  files.open("SETUP", FileMode::Reading, 1);
  EXPECT_EQ(files.readTextField(1), "LOTTO");
  files.close(1);
  EXPECT_EQ(save("SETUP", {"NEW"}), "");
  EXPECT_EQ(save("LOTTO.DAT", {" 1 "}), "");
  EXPECT_EQ(contents("setup"), "NEW\r\n");
  EXPECT_EQ(contents("LOTTO.DAT"), " 1 \r\n");
  EXPECT_TRUE(files.lockForChange("LOTTO.DAT").held());
  EXPECT_EQ(files.match("*.DAT"), std::vector<std::string>{"LOTTO.DAT"});
  files.remove("LOTTO.DAT");
  // contents() gives no value for a missing file but an empty string for an empty one, so this
  // tells removal from truncation.
  EXPECT_FALSE(contents("LOTTO.DAT").has_value());
}


TEST(ConsoleFiles, NumberFieldsBecomeSinglePrecisionValues) {
  testing::TestConsole test;
  test.writeFile("data", " 6 \r\n&H10\r\n 1.5E+38 \r\n 1E39 \r\n-1E39\r\n");
  ConsoleServices& console = test.console;
  console.openFile("DATA", FileMode::Reading, 1);
  EXPECT_EQ(console.readFieldNumber(1), 6.0f);
  // The &H prefix marks hexadecimal: 1 * 16 + 0 = 16.
  EXPECT_EQ(console.readFieldNumber(1), 16.0f);
  EXPECT_EQ(console.readFieldNumber(1), 1.5E+38f);
  // Single precision ends near 3.4E+38, so 1.5E+38 fits and 1E39 does not. The failed read has
  // still consumed its field: the next one meets -1E39, and after that the file is at its end.
  EXPECT_EQ(failureOf([&] { console.readFieldNumber(1); }), "Overflow");
  EXPECT_EQ(failureOf([&] { console.readFieldNumber(1); }), "Overflow");
  EXPECT_TRUE(console.atEndOfFile(1));
}

// A sign blank, the digits, a blank, "Bytes free", blanks to the edge.
bool isFreeSpaceLine(const std::string& row) {
  // The search starts at 1 to pass over the sign blank. For " 123 Bytes free  " digitsEnd is 4 and
  // rest begins at the blank before "Bytes"; a digitsEnd of 1 would mean no digits. " Bytes free"
  // is 11 characters long, so from index 11 on there may be nothing but blanks. A row of digits to
  // its end gives an empty rest and fails.
  std::size_t digitsEnd = row.find_first_not_of("0123456789", 1);
  std::string_view rest = std::string_view(row).substr(digitsEnd == std::string::npos ? row.size() : digitsEnd);
  return row.starts_with(' ') && digitsEnd > 1 && rest.starts_with(" Bytes free") &&
         rest.find_first_not_of(' ', 11) == std::string_view::npos;
}

struct ListingCase {
  // Also used as the test's name, which GoogleTest limits to letters, digits and underscores.
  const char* what;
  int width;
  std::vector<std::string> files;
  std::vector<std::string> directories;
  std::vector<std::string> entryRows;  // the rows between the directory line and the free space
};

void PrintTo(const ListingCase& c, std::ostream* out) { *out << c.what; }

class Listing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(Listing, ShowsDirectoryEntriesAndFreeSpace) {
  const ListingCase& c = GetParam();
  testing::TestConsole test;
  for (const std::string& name : c.files) test.writeFile(name, "");
  for (const std::string& name : c.directories) fs::create_directory(test.directory.path() / name);
  test.console.setWidth(c.width);
  test.console.listFiles("*.DAT");

  // rowText() returns the row with its trailing blanks, so expected texts are filled up to the
  // screen width before comparing.
  const auto padded = [&](std::string text) {
    text.resize(static_cast<std::size_t>(c.width), ' ');
    return text;
  };
  EXPECT_EQ(test.rowText(1), padded(fs::current_path().string())) << test.screenText();
  // Row 1 holds the directory, and row moves past each expected entry row to end on the free space
  // line. With one entry row that line is row 3, and the cursor must then wait at row 4, column 1.
  int row = 2;
  for (const std::string& expected : c.entryRows) EXPECT_EQ(test.rowText(row++), padded(expected)) << test.screenText();
  EXPECT_TRUE(isFreeSpaceLine(test.rowText(row))) << test.screenText();
  EXPECT_EQ(test.console.screen().row(), row + 1);
  EXPECT_EQ(test.console.screen().column(), 1);
}

// An entry takes 18 columns: the name filled to 8, the dot and extension in 4, then 6 that are
// blank or hold "<DIR> ". Four make 72 and fit in 80 columns, two make 36 and fit in 40. When the
// entries exactly fill a row, an empty row comes before the free space line, as the second case
// shows.
INSTANTIATE_TEST_SUITE_P(
    Entries, Listing,
    ::testing::Values(
        ListingCase{"one_file", 80, {"lotto.dat"}, {}, {"lotto   .dat      "}},
        ListingCase{"full_row_then_empty_row",
                    80,
                    {"D.DAT", "b.dat", "A.DAT", "LONGNAME.DAT", "other.txt"},
                    {},
                    {"A       .DAT      b       .dat      D       .DAT      LONGNAME.DAT      ", ""}},
        ListingCase{"directory_and_second_row",
                    80,
                    {"A.DAT", "B.DAT", "C.DAT", "E.DAT"},
                    {"D.DAT"},
                    {"A       .DAT      B       .DAT      C       .DAT      D       .DAT<DIR> ",
                     "E       .DAT      "}},
        ListingCase{"two_a_row_at_40", 40, {"A.DAT", "B.DAT", "C.DAT"}, {}, {"A       .DAT      B       .DAT      ",
                                                                          "C       .DAT      "}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ConsoleFiles, ListingWithoutMatchShowsTheDirectoryThenFails) {
  testing::TestConsole test;
  // A file that does not match keeps the directory from being empty, so the failure comes from the
  // pattern.
  test.writeFile("notes.txt", "");
  EXPECT_EQ(failureOf([&] { test.console.listFiles("*.DAT"); }), "File not found");
  EXPECT_EQ(test.rowText(1).substr(0, fs::current_path().string().size()), fs::current_path().string());
  // The directory line is already on the screen when the listing fails; no free space line
  // follows, and the cursor stays at the start of this blank row.
  EXPECT_EQ(test.rowText(2), std::string(80, ' '));
  EXPECT_EQ(test.console.screen().row(), 2);
}

}  // namespace
}  // namespace orvello::file_tests
