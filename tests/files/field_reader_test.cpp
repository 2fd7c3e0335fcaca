// Fields read from files: texts, numbers, their ends and limits, and a
// reader beside a rewrite under way.

#include "files/files_fixture.h"

namespace orvello::file_tests {
namespace {

TEST_F(FilesTest, SetupLineReadsAsOneTextAndFourNumbers) {
  put("SETUP", "LOTTO, 6  49  0  1 \r\n");
  files.open("SETUP", FileMode::Reading, 1);
  EXPECT_EQ(files.readTextField(1), "LOTTO");
  EXPECT_EQ(files.readNumberField(1), "6");
  EXPECT_EQ(files.readNumberField(1), "49");
  EXPECT_EQ(files.readNumberField(1), "0");
  EXPECT_FALSE(files.atEnd(1));
  EXPECT_EQ(files.readNumberField(1), "1");
  EXPECT_TRUE(files.atEnd(1));
}

struct FieldCase {
  const char* what;
  std::string bytes;
  std::string kinds;  // one letter per field read: T text, N number
  std::vector<std::string> expected;
};

void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.what; }

class FieldReading : public FilesTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldReading, ReadsEveryFieldAndEndsAtTheEnd) {
  const FieldCase& c = GetParam();
  put("data", c.bytes);
  files.open("data", FileMode::Reading, 1);
  std::vector<std::string> got;
  for (char kind : c.kinds) got.push_back(kind == 'T' ? files.readTextField(1) : files.readNumberField(1));
  EXPECT_EQ(got, c.expected);
  EXPECT_TRUE(files.atEnd(1));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldReading,
    ::testing::Values(
        FieldCase{"datafile lines", " 6 \r\n 49 \r\n-3 \r\n 99 \r\n", "NNNN", {"6", "49", "-3", "99"}},
        FieldCase{"quoted text keeps its comma", "\"A, B\"  ,C\r\n", "TT", {"A, B", "C"}},
        FieldCase{"quoted text runs over line ends", "\"X\r\nY\"\r\n", "T", {"X\r\nY"}},
        FieldCase{"characters after a closing quote", "\"AB\"CD\r\n", "TT", {"AB", "CD"}},
        FieldCase{"trailing blanks dropped, inner kept", "  AB  CD   ,x\r\n", "TT", {"AB  CD", "x"}},
        FieldCase{"empty line is an empty field", "\r\n 5 \r\n\r\nZ\r\n", "NNTT", {"", "5", "", "Z"}},
        FieldCase{"comma right away is an empty number", ",5\r\n", "NN", {"", "5"}},
        FieldCase{"lone LF and lone CR end lines", " 1 \n 2 \r 3 ", "NNN", {"1", "2", "3"}},
        FieldCase{"last line without line end", "AB,12", "TN", {"AB", "12"}},
        FieldCase{"byte order mark at the start skipped", "\xEF\xBB\xBF 6 \r\n 49 \r\n", "NN", {"6", "49"}},
        FieldCase{"byte order mark in a setup line", "\xEF\xBB\xBFLOTTO, 6 \r\n", "TN", {"LOTTO", "6"}},
        FieldCase{"Ctrl Z after the last line ends the file", " 6 \r\n 7 \r\n\x1A", "NN", {"6", "7"}},
        FieldCase{"Ctrl Z ends the file wherever it is", " 6 \r\n\x1A 7 \r\n 8 \r\n", "N", {"6"}},
        FieldCase{"Ctrl Z ends the field it is in", " 6\x1A" "7 \r\n", "N", {"6"}}),
    [](const auto& info) {
      std::string name;
      for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(FilesTest, ReadingPastTheLastFieldFails) {
  put("SETUP", "LOTTO\r\n");
  put("empty", "");
  files.open("SETUP", FileMode::Reading, 1);
  files.open("empty", FileMode::Reading, 2);
  EXPECT_EQ(files.readTextField(1), "LOTTO");
  EXPECT_EQ(failureOf([&] { files.readNumberField(1); }), "Input past end of file");
  EXPECT_TRUE(files.atEnd(2));
  EXPECT_EQ(failureOf([&] { files.readTextField(2); }), "Input past end of file");
}

TEST_F(FilesTest, AtEndOnlyOnceTheLastLineIsRead) {
  put("data", " 99 \r\n");
  files.open("data", FileMode::Reading, 1);
  EXPECT_FALSE(files.atEnd(1));
  EXPECT_EQ(files.readNumberField(1), "99");
  EXPECT_TRUE(files.atEnd(1));
}

// A field, or a run of blanks, longer than any name or number the program
// writes is no field of a file of ours: the read fails there, without
// going through the rest of the file.
TEST_F(FilesTest, OverlongFieldFailsTheRead) {
  put("data", std::string(255, 'A') + "," + std::string(255, '7') + "\r\n");
  files.open("data", FileMode::Reading, 1);
  EXPECT_EQ(files.readTextField(1), std::string(255, 'A'));
  EXPECT_EQ(files.readNumberField(1), std::string(255, '7'));
  EXPECT_TRUE(files.atEnd(1));
  files.close(1);

  struct Overlong {
    const char* what;
    std::string bytes;
    char kind;
  };
  for (const Overlong& c : {Overlong{"text", std::string(256, 'B') + "\r\n", 'T'},
                            Overlong{"quoted text", "\"" + std::string(256, 'Q') + "\"\r\n", 'T'},
                            Overlong{"number", std::string(256, '7') + "\r\n", 'N'},
                            Overlong{"blanks before a number", std::string(256, ' ') + "7\r\n", 'N'},
                            Overlong{"NUL bytes", std::string(300, '\0'), 'N'}}) {
    SCOPED_TRACE(c.what);
    put("data", c.bytes);
    files.open("data", FileMode::Reading, 1);
    EXPECT_EQ(failureOf([&] { c.kind == 'T' ? files.readTextField(1) : files.readNumberField(1); }),
              "Field too long");
    files.close(1);
  }
}

// A gigabyte of NUL bytes (made sparse, so it costs no disk) fails its
// first field at once, as a text or as a number.
TEST_F(FilesTest, AGigabyteOfNulBytesFailsItsFirstField) {
  put("LOTTO.DAT", "");
  fs::resize_file("LOTTO.DAT", std::uintmax_t{1} << 30);
  for (bool text : {true, false}) {
    files.open("LOTTO.DAT", FileMode::Reading, 1);
    EXPECT_EQ(failureOf([&] { text ? files.readTextField(1) : files.readNumberField(1); }), "Field too long");
    files.close(1);
  }
}


// A reader waits out a rewrite in place under way and reads the file
// whole; a change lock held for minutes does not hold it up.
TEST_F(FilesTest, AReaderNeverSeesARewriteHalfDone) {
  put("LOTTO.DAT", " 1 \r\n 99 \r\n");
  const ChangeLock browsing = FileChannels().lockForChange("LOTTO.DAT");
  files.open("LOTTO.DAT", FileMode::Reading, 1);
  EXPECT_EQ(files.readNumberField(1), "1");
  files.close(1);

  RewriteUnderWay rewrite("LOTTO.DAT", " 7 \r\n", " 7 \r\n 8 \r\n 99 \r\n");
  files.open("LOTTO.DAT", FileMode::Reading, 1);
  std::string read;
  while (!files.atEnd(1)) read += files.readNumberField(1) + ";";
  files.close(1);
  EXPECT_TRUE(rewrite.finish());
  EXPECT_EQ(read, "7;8;99;");
}

}  // namespace
}  // namespace orvello::file_tests
