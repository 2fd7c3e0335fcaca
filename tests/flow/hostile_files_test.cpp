// SETUP files and datafiles made to hurt: read through every screen that
// reads them. The program must not crash or hang, must keep no more of a
// file than its limits, must not change a file it only reads, and must not
// reach outside its directory. The committed corpus is in tests/hostile;
// the huge and the special files are made here.

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "screens/draw_entry.h"
#include "screens/record_browser.h"
#include "screens/current_game.h"
#include "support/flow_runner.h"

namespace orvello {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::runFrom;
using testing::TestProgram;
using testing::valueLines;

enum class Kind { Setup, Datafile };

struct Hostile {
  std::string name;
  Kind kind;
  std::function<void(const fs::path&)> make;
  bool huge = false;
};

void PrintTo(const Hostile& hostile, std::ostream* out) { *out << hostile.name; }

// Writes count copies of a piece, a block at a time.
void writeRepeated(const fs::path& path, const std::string& head, const std::string& piece, int count) {
  std::ofstream out(path, std::ios::binary);
  out << head;
  std::string block;
  for (int i = 0; i < 4096; ++i) block += piece;
  for (; count >= 4096; count -= 4096) out << block;
  for (; count > 0; --count) out << piece;
}

constexpr int kHugeField = 16 << 20;

std::vector<Hostile> corpus() {
  std::vector<Hostile> files;
  for (const auto& [folder, kind] : {std::pair{"setup", Kind::Setup}, std::pair{"datafile", Kind::Datafile}}) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(fs::path(ORVELLO_HOSTILE_FILES) / folder)) {
      paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    for (const fs::path& source : paths) {
      files.push_back({std::string(folder) + "_" + source.filename().string(), kind,
                       [source](const fs::path& at) { fs::copy_file(source, at); }});
    }
  }
  const std::string lotto = "LOTTO, 6  49  0  1 \r\n";
  auto special = [](const fs::path& at, const char* what) {
    if (std::string_view(what) == "directory") {
      fs::create_directory(at);
    } else if (std::string_view(what) == "fifo") {
      ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
    } else {
      fs::create_symlink(what, at);
    }
  };
  for (auto [kind, prefix] : {std::pair{Kind::Setup, "setup_"}, std::pair{Kind::Datafile, "datafile_"}}) {
    const std::string p = prefix;
    for (const char* what : {"directory", "fifo", "/dev/zero", "/dev/urandom"}) {
      std::string name = p + what;
      std::replace(name.begin(), name.end(), '/', '_');
      files.push_back({name, kind, [=](const fs::path& at) { special(at, what); }});
    }
    files.push_back({p + "link_to_itself", kind, [](const fs::path& at) { fs::create_symlink(at.filename(), at); }});
  }
  files.push_back({"setup_million_lines", Kind::Setup,
                   [=](const fs::path& at) { writeRepeated(at, lotto, "\x1b[2J,\r\n", 1'000'000); }, true});
  files.push_back({"setup_ten_thousand_character_name", Kind::Setup,
                   [](const fs::path& at) { writeRepeated(at, "", "N", 10'000); std::ofstream(at, std::ios::app) << ", 6  49  0  1 \r\n"; }});
  files.push_back({"setup_huge_name_without_line_end", Kind::Setup,
                   [](const fs::path& at) { writeRepeated(at, "", "\x1b", kHugeField); }, true});
  files.push_back({"datafile_million_lines", Kind::Datafile,
                   [](const fs::path& at) { writeRepeated(at, "", " 7 \r\n", 1'000'000); }, true});
  files.push_back({"datafile_huge_field_without_line_end", Kind::Datafile,
                   [](const fs::path& at) { writeRepeated(at, "", "7", kHugeField); }, true});
  files.push_back({"datafile_thousand_records", Kind::Datafile,
                   [](const fs::path& at) { writeRepeated(at, "", valueLines({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 99}), 1000); }});
  return files;
}

// A walk through the screens that read a file, from the main menu. The
// rest of the keys are typed only when the game question shows: a SETUP
// the program refuses leaves it on the choose-game screen, where every
// further key would choose a game.
struct Walk {
  const char* name;
  std::string first;
  Keystrokes rest;
  // What it may write: the datafile's records (the editor), or its values
  // with a new draw in front (the draw entry).
  enum class Saves { Nothing, Records, Values } saves = Saves::Nothing;
  // The walks that between them run every reader, which is enough for the
  // huge files.
  bool forHugeFiles = false;
};

std::string repeated(const std::string& key, int times) {
  std::string keys;
  for (int i = 0; i < times; ++i) keys += key;
  return keys;
}

std::vector<Walk> walks() {
  const Keystrokes browse = keys::kPgDn + keys::kEnd + keys::kHome + keys::kPgUp + keys::kPgDn + keys::kEsc;
  // Enough numbers for the largest draw; a smaller one ignores the rest
  // at its confirmation.
  std::string draw;
  for (int number = 1; number <= 11; ++number) draw += std::to_string(number) + "\r";
  using enum Walk::Saves;
  return {
      // Three plays, a key after each; then three printed, without pauses.
      {"generate_hot", "A", "\r3\rBA   ", Nothing, true},
      {"generate_cool", "A", "\r3\rCB"},
      {"browse", "B", "\rC" + browse, Nothing, true},
      {"edit", "B", "\rCY" + repeated("\r", 11) + keys::kEsc, Records},
      {"draw_entry", "B", "\rA" + keys::kEsc, Nothing, true},
      {"draw_entry_save", "B", "\rA" + draw + "YN", Values},
      {"directory", "C", "N"},
  };
}

struct Game {
  const char* setup;
  const char* datafile;
  int recordLength;
};

const Game kLotto{"LOTTO, 6  49  0  1 \r\n", "LOTTO.DAT", 8};
const Game kThreeDigit{"3-DIGIT, 3  10  1  0 \r\n", "3-DIGI.DAT", 4};
const Game kKeno{"KENO, 11  99  0  0 \r\n", "KENO.DAT", 12};

// What a file is before and after: its size and a hash of its bytes, read
// a block at a time so that the test itself holds no huge file; the type
// for the rest.
std::string fingerprint(const fs::path& path) {
  const auto status = fs::symlink_status(path);
  if (!fs::is_regular_file(status)) return "type " + std::to_string(static_cast<int>(status.type()));
  std::ifstream in(path, std::ios::binary);
  std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
  std::uint64_t size = 0;
  std::array<char, 65536> block;
  while (in.read(block.data(), block.size()) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      hash = (hash ^ static_cast<unsigned char>(block[static_cast<std::size_t>(i)])) * 1099511628211ULL;
    }
    size += static_cast<std::uint64_t>(in.gcount());
  }
  return std::to_string(size) + " bytes, hash " + std::to_string(hash);
}

bool temporaryFileLeft(const fs::path& directory) {
  for (const auto& entry : fs::directory_iterator(directory)) {
    // ".LOTTO.DAT.orvello-PID-XXXXXX", or the older ".orvello-XXXXXX".
    const std::string name = entry.path().filename().string();
    if (name.starts_with('.') && name.find(".orvello-") != std::string::npos) return true;
  }
  return false;
}

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  }
  ADD_FAILURE() << "no " << field << " in /proc/self/status";
  return 0;
}

// How far the resident size rises while body runs. Free memory goes back
// to the system and the peak is reset first, so neither memory an earlier
// walk left resident nor its peak can hide growth.
template <typename Body>
long memoryGrowthKb(Body body) {
  malloc_trim(0);
  const long before = statusKb("VmRSS");
  std::ofstream("/proc/self/clear_refs") << "5";
  body();
  return statusKb("VmHWM") - before;
}

// Every line the program writes is a plain number and a line end; the
// record editor writes whole records.
void expectWellFormedDatafile(const fs::path& path, Walk::Saves saves, int recordLength) {
  static const std::regex line(R"([ -][0-9.E+-]+ \r)");
  std::ifstream in(path, std::ios::binary);
  int lines = 0;
  for (std::string text; std::getline(in, text); ++lines) {
    EXPECT_TRUE(std::regex_match(text, line)) << "line " << lines + 1 << ": " << text;
  }
  if (saves == Walk::Saves::Records) {
    EXPECT_EQ(lines % recordLength, 0) << lines << " lines";
  }
}

class HostileFile : public ::testing::TestWithParam<Hostile> {
 protected:
  void read(const Game& game, const Walk& walk) {
    const Hostile& hostile = GetParam();
    SCOPED_TRACE(std::string(walk.name) + " with " + game.datafile);
    TestProgram t;
    // The program works one directory down, so that a reach outside its
    // directory shows.
    const fs::path work = t.directory.path() / "work";
    fs::create_directory(work);
    t.console.changeDirectory("work");
    const fs::path target = work / (hostile.kind == Kind::Setup ? "SETUP" : game.datafile);
    if (hostile.kind == Kind::Setup) {
      std::ofstream(work / game.datafile, std::ios::binary) << valueLines({3, 7, 12, 25, 31, 44, 5, 99});
    } else {
      std::ofstream(work / "SETUP", std::ios::binary) << game.setup;
    }
    hostile.make(target);
    const std::string before = fingerprint(target);
    const std::string setupBefore = fingerprint(work / "SETUP");

    t.type(walk.first).later(1s).then([&] {
      EXPECT_LE(t.state().game.gameName.size(), 255u);
      if (walk.first == "C" || t.rowText(17, 26, 53) == " Select Another Game? (Y/N) ") t.type(walk.rest);
    });
    const long growth = memoryGrowthKb([&] { runFrom(t, Next::MainMenu); });
    if (hostile.huge) {
      EXPECT_LT(growth, 8 * 1024) << "kB more at the peak";
    }

    EXPECT_FALSE(temporaryFileLeft(work));
    EXPECT_EQ(std::distance(fs::directory_iterator(t.directory.path()), {}), 1)
        << "a file was made outside the working directory";
    EXPECT_EQ(fingerprint(work / "SETUP"), setupBefore) << "no walk chooses a game";
    if (walk.saves != Walk::Saves::Nothing && fingerprint(target) != before) {
      expectWellFormedDatafile(target, walk.saves, game.recordLength);
    } else {
      EXPECT_EQ(fingerprint(target), before) << "a file only read was changed";
    }
  }
};

TEST_P(HostileFile, IsReadThroughEveryScreen) {
  const std::vector<Game> games = GetParam().kind == Kind::Setup
                                      ? std::vector<Game>{kLotto}
                                      : std::vector<Game>{kLotto, kThreeDigit, kKeno};
  for (const Game& game : games) {
    for (const Walk& walk : walks()) {
      // The huge files are read the same by every game.
      if (GetParam().huge && (game.datafile != kLotto.datafile || !walk.forHugeFiles)) continue;
      read(game, walk);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostileFile, ::testing::ValuesIn(corpus()),
                         [](const auto& info) { return info.param.name; });

TEST(HostileFiles, TheCorpusHoldsAtLeastThirtyFiles) { EXPECT_GE(corpus().size(), 30u); }

// Files carried over from a PC: a Ctrl+Z at the end, as the console's own
// file writes could leave it, ends the file; a byte-order mark at the start
// is skipped. Neither reads as a value: no ghost record, and a draw entry
// stores none.
TEST(HostileFiles, FilesFromAPcReadAsTheValuesTheyHold) {
  const std::string setup = "PICK3, 3  30  0  0 \r\n";
  const std::string draw = valueLines({1, 2, 3, 99});
  for (const auto& [what, bytes] : {std::pair<std::string, std::string>{"Ctrl+Z at the end", draw + "\x1A"},
                                    {"Ctrl+Z and what follows it", draw + "\x1A 7 \r\n"},
                                    {"byte-order mark", "\xEF\xBB\xBF" + draw}}) {
    SCOPED_TRACE(what);
    {
      TestProgram t;
      t.writeFile("SETUP", setup);
      t.writeFile("PICK3.DAT", bytes);
      bool shown = false;
      t.type("B\rC").later(1s).then([&] {
        shown = true;
        EXPECT_EQ(t.rowText(12, 40, 61), "NUMBER OF RECORDS:  1 ") << t.screenText();
        EXPECT_EQ(t.rowText(13, 5, 12), " 1)    1") << t.screenText();
        EXPECT_EQ(t.rowText(15, 5, 12), " 3)    3") << t.screenText();
      });
      runFrom(t, Next::MainMenu);
      EXPECT_TRUE(shown);
    }
    TestProgram t;
    t.writeFile("SETUP", setup);
    t.writeFile("PICK3.DAT", bytes);
    t.type("B\rA4\r5\r6\rYN");
    EXPECT_EQ(runFrom(t, Next::MainMenu), Next::MainMenu) << t.screenText();
    EXPECT_EQ(t.readFile("PICK3.DAT"), valueLines({4, 5, 6, 99, 1, 2, 3, 99}));
  }
}

// A gigabyte of NUL bytes (sparse, so it costs no disk) as a datafile: its
// first field is longer than any number, so every reader gives up there,
// at once, rather than go through the gigabyte for one value of 0.
TEST(HostileFiles, AGigabyteOfNulBytesFailsAtItsFirstField) {
  struct Reader {
    const char* what;
    std::function<Next(Program&)> screen;
    std::string notice;
  };
  for (const Reader& reader : {Reader{"browser", recordBrowser, "   FILE NOT FOUND             "},
                               Reader{"draw entry", drawEntry, "   FILE CANNOT BE READ        "}}) {
    SCOPED_TRACE(reader.what);
    TestProgram t;
    t.writeFile("SETUP", "LOTTO, 6  49  0  1 \r\n");
    t.writeFile("LOTTO.DAT", "");
    fs::resize_file(t.directory.path() / "LOTTO.DAT", std::uintmax_t{1} << 30);
    loadCurrentGame(t.program);
    EXPECT_EQ(testing::untilScriptEnds([&] { return reader.screen(t.program); }), Next::MainMenu);
    EXPECT_EQ(t.rowText(24, 30, 59), reader.notice) << t.screenText();
    EXPECT_EQ(fs::file_size(t.directory.path() / "LOTTO.DAT"), std::uintmax_t{1} << 30);
  }
  // Hot numbers: the file cannot be counted, so the run is at random.
  TestProgram t;
  t.writeFile("SETUP", "LOTTO, 6  49  0  1 \r\n");
  t.writeFile("LOTTO.DAT", "");
  fs::resize_file(t.directory.path() / "LOTTO.DAT", std::uintmax_t{1} << 30);
  bool reached = false;
  t.type("A\r1\rB").later(1s).then([&] {
    reached = true;
    EXPECT_NE(t.screenText().find("OUTPUT CONTROL"), std::string::npos) << t.screenText();
  });
  runFrom(t, Next::MainMenu);
  EXPECT_TRUE(reached);
  EXPECT_EQ(t.state().method, PickMethod::MonteCarlo);
}

// The new-game name test opens the name itself: a link by that name, even
// one that leads nowhere, is refused, and no file is made where it leads.
TEST(HostileFiles, TheNameTestNeverFollowsALinkOutOfTheDirectory) {
  TestProgram t;
  fs::create_directory(t.directory.path() / "outside");
  fs::create_directory(t.directory.path() / "work");
  fs::create_symlink("../outside/created-by-orvello", t.directory.path() / "work" / "EVIL");
  t.console.changeDirectory("work");
  bool refused = false;
  // No SETUP: the choice of a game at once; a lotto game; its name.
  t.type("AAEVIL\r").later(1s).then([&] {
    refused = true;
    EXPECT_EQ(t.rowText(18, 32, 46), " INVALID NAME! ") << t.screenText();
  });
  runFrom(t, Next::MainMenu);
  EXPECT_TRUE(refused);
  EXPECT_TRUE(fs::is_empty(t.directory.path() / "outside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(t.directory.path() / "work"), {}), 1);
}

// Names that a directory listing shows: control bytes, escape sequences,
// line ends, bytes that are no UTF-8, the longest name there can be, and
// enough of them to scroll the screen.
TEST(HostileFiles, NamesAreListedByTheDirectoryScreen) {
  TestProgram t;
  const std::vector<std::string> names = {
      "\x1b]2;PWNED\x07.DAT", "\x1b[2J\x1b[H.DAT", std::string("\x01\x02\x7f\x9b", 4) + ".DAT",
      "A\nB.DAT",             "\r.DAT",             "\xff\xfe.DAT",
      std::string(251, 'L') + ".DAT", ".DAT",        "..DAT",
      "A.B.C.DAT",            " .DAT",              "X.DAT.DAT"};
  for (const std::string& name : names) t.writeFile(name, valueLines({1}));
  for (int i = 0; i < 150; ++i) t.writeFile("F" + std::to_string(i) + ".DAT", "");
  fs::create_directory(t.directory.path() / "DIR.DAT");
  ASSERT_EQ(mkfifo((t.directory.path() / "PIPE.DAT").c_str(), 0600), 0);
  fs::create_symlink("nowhere", t.directory.path() / "GONE.DAT");
  fs::create_symlink("LOOP.DAT", t.directory.path() / "LOOP.DAT");

  bool asked = false;
  t.type("C").later(1s).then([&] {
    asked = true;
    // The listing scrolled its directory line away; the screen still
    // names the directory it shows.
    EXPECT_NE(t.screenText().find(" CURRENT DIRECTORY IS " + t.directory.path().string().substr(0, 20)),
              std::string::npos)
        << t.screenText();
    EXPECT_NE(t.screenText().find(" CHANGE? (Y/N) "), std::string::npos) << t.screenText();
  });
  t.type("N");
  EXPECT_EQ(runFrom(t, Next::MainMenu), Next::ShowMainMenu);
  EXPECT_TRUE(asked);
  EXPECT_EQ(t.rowText(5, 35, 43), "MAIN MENU") << t.screenText();
}

}  // namespace
}  // namespace orvello
