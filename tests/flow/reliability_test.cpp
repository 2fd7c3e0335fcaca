// Saves that fail at every point where they can, through the screens that
// make them: the old file stays byte for byte, no temporary file is left,
// and the screen goes on where it should. Saves that must not divert or
// split a file: links, owners, permissions, another instance's change, a
// directory of any depth.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "screens/databases_menu.h"
#include "screens/datafile.h"
#include "screens/draw_entry.h"
#include "screens/record_browser.h"
#include "screens/current_game.h"
#include "support/deep_directory.h"
#include "support/flow_runner.h"
#include "support/ordinary_user.h"

namespace orvello {
namespace {

using namespace std::chrono_literals;
using testing::asOrdinaryUser;
using testing::runFrom;
using testing::TestProgram;
using testing::untilScriptEnds;
using testing::valueLines;

bool temporaryFileLeft(const std::filesystem::path& directory) {
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    // ".LOTTO.DAT.orvello-PID-XXXXXX", or the older ".orvello-XXXXXX".
    const std::string name = entry.path().filename().string();
    if (name.starts_with('.') && name.find(".orvello-") != std::string::npos) return true;
  }
  return false;
}

// A disk with no room left: the files may grow no more than a few bytes.
// SIGXFSZ is ignored meanwhile, so that a write beyond fails with EFBIG.
class FullDisk {
 public:
  FullDisk() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &previousAction_);
    getrlimit(RLIMIT_FSIZE, &previousLimit_);
    rlimit full = previousLimit_;
    full.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &full);
  }
  ~FullDisk() { makeRoom(); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  void makeRoom() {
    if (roomMade_) return;
    roomMade_ = true;
    setrlimit(RLIMIT_FSIZE, &previousLimit_);
    sigaction(SIGXFSZ, &previousAction_, nullptr);
  }

 private:
  rlimit previousLimit_{};
  struct sigaction previousAction_ {};
  bool roomMade_ = false;
};

enum class Point { CreateTemporary, Write, Flush, Rename, FullDisk, ReadOnlyDirectory };

struct Fault {
  Point point;
  int write = 0;  // which write fails, for Point::Write
};

std::string describe(const Fault& fault) {
  switch (fault.point) {
    case Point::CreateTemporary: return "creating the temporary file";
    case Point::Write: return "write " + std::to_string(fault.write);
    case Point::Flush: return "the flush";
    case Point::Rename: return "the rename";
    case Point::FullDisk: return "a full disk";
    case Point::ReadOnlyDirectory: return "a read-only directory";
  }
  return {};
}

// Makes the next save fail at one point, until lift().
class InjectedFault {
 public:
  InjectedFault(TestProgram& t, const Fault& fault) : t_(t), fault_(fault) {
    FileFaults& faults = t.console.files().faults();
    switch (fault.point) {
      case Point::CreateTemporary: faults.createTemporary = 1; break;
      case Point::Write: faults.write = fault.write; break;
      case Point::Flush: faults.flush = 1; break;
      case Point::Rename: faults.rename = 1; break;
      case Point::FullDisk: disk_.emplace(); break;
      case Point::ReadOnlyDirectory:
        std::filesystem::permissions(t.directory.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        break;
    }
  }
  ~InjectedFault() { lift(); }
  InjectedFault(const InjectedFault&) = delete;
  InjectedFault& operator=(const InjectedFault&) = delete;

  // The countdowns fail once and are spent by then; the world is mended.
  void lift() {
    if (disk_) disk_->makeRoom();
    if (fault_.point == Point::ReadOnlyDirectory) {
      std::filesystem::permissions(t_.directory.path(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add);
    }
  }

 private:
  TestProgram& t_;
  Fault fault_;
  std::optional<FullDisk> disk_;
};

// The screens that save a datafile, each from the main menu to its save.
struct DatafileSave {
  const char* name;
  std::string before;
  std::string keys;
  std::string after;
};

void PrintTo(const DatafileSave& save, std::ostream* out) { *out << save.name; }

const std::string kPickThree = "PICK3, 3  30  0  0 \r\n";

std::vector<DatafileSave> datafileSaves() {
  return {
      // Databases, keep the game, append one draw, correct, no other.
      {"draw_entry", valueLines({1, 2, 3, 99}), "B\rA4\r5\r6\rYN", valueLines({4, 5, 6, 99, 1, 2, 3, 99})},
      // Databases, keep the game, browse, delete record 1, leave.
      {"record_browser", valueLines({1, 2, 3, 99, 4, 5, 6, 99}), "B\rCD\x1b", valueLines({4, 5, 6, 99})},
  };
}

// How many writes a save makes: one per line.
int linesOf(const std::string& bytes) {
  return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
}

void expectSaveFailsThenRetrySucceeds(const DatafileSave& save, const Fault& fault) {
  SCOPED_TRACE(std::string(save.name) + ", failing at " + describe(fault));
  TestProgram t;
  t.writeFile("SETUP", kPickThree);
  t.writeFile("PICK3.DAT", save.before);
  InjectedFault injected(t, fault);
  bool prompted = false;
  t.type(save.keys).later(1s).then([&] {
    injected.lift();
    prompted = true;
    EXPECT_EQ(t.rowText(24, 22, 61), "DISK DRIVE NOT READY.   A=ABORT  R=RETRY") << t.screenText();
    EXPECT_EQ(t.readFile("PICK3.DAT"), save.before);
    EXPECT_FALSE(temporaryFileLeft(t.directory.path()));
  });
  t.type("R");
  EXPECT_EQ(runFrom(t, Next::MainMenu), Next::MainMenu);
  EXPECT_TRUE(prompted) << t.screenText();
  EXPECT_EQ(t.readFile("PICK3.DAT"), save.after);
  EXPECT_FALSE(temporaryFileLeft(t.directory.path()));
  EXPECT_EQ(t.rowText(5, 35, 43), "MAIN MENU") << t.screenText();
}

class FailedDatafileSave : public ::testing::TestWithParam<DatafileSave> {};

TEST_P(FailedDatafileSave, PromptsKeepsTheOldFileAndRetries) {
  for (Point point : {Point::CreateTemporary, Point::Flush, Point::Rename, Point::FullDisk}) {
    expectSaveFailsThenRetrySucceeds(GetParam(), {point});
  }
}

TEST_P(FailedDatafileSave, AtEachWrite) {
  const int writes = linesOf(GetParam().after);
  for (int write = 1; write <= writes; ++write) {
    expectSaveFailsThenRetrySucceeds(GetParam(), {Point::Write, write});
  }
}

// A directory that takes no new file: a datafile there that the user may
// write is rewritten in place, without a prompt.
TEST_P(FailedDatafileSave, InAReadOnlyDirectoryIsRewrittenInPlace) {
  const DatafileSave& save = GetParam();
  TestProgram t;
  t.writeFile("SETUP", kPickThree);
  t.writeFile("PICK3.DAT", save.before);
  struct stat before;
  ASSERT_EQ(stat((t.directory.path() / "PICK3.DAT").c_str(), &before), 0);
  asOrdinaryUser(t.directory.path(), [&] {
    InjectedFault injected(t, {Point::ReadOnlyDirectory});
    t.type(save.keys);
    // The script ends at the main menu: no prompt stood in the way.
    EXPECT_EQ(runFrom(t, Next::MainMenu), Next::MainMenu) << t.screenText();
    EXPECT_EQ(t.rowText(5, 35, 43), "MAIN MENU") << t.screenText();
  });
  EXPECT_EQ(t.readFile("PICK3.DAT"), save.after);
  struct stat after;
  ASSERT_EQ(stat((t.directory.path() / "PICK3.DAT").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_FALSE(temporaryFileLeft(t.directory.path()));
}

// A datafile the user may not write is not saved, though its directory
// would take a new file: the prompt, and the file as it was.
TEST_P(FailedDatafileSave, OfAFileTheUserMayNotWritePrompts) {
  const DatafileSave& save = GetParam();
  TestProgram t;
  t.writeFile("SETUP", kPickThree);
  t.writeFile("PICK3.DAT", save.before);
  std::filesystem::permissions(t.directory.path() / "PICK3.DAT", std::filesystem::perms(0444));
  asOrdinaryUser(t.directory.path(), [&] {
    bool prompted = false;
    t.type(save.keys).later(1s).then([&] {
      prompted = true;
      EXPECT_EQ(t.rowText(24, 22, 61), "DISK DRIVE NOT READY.   A=ABORT  R=RETRY") << t.screenText();
    });
    t.type("RA");
    EXPECT_EQ(runFrom(t, Next::MainMenu), Next::MainMenu);
    EXPECT_TRUE(prompted) << t.screenText();
    EXPECT_EQ(t.rowText(5, 35, 43), "MAIN MENU") << t.screenText();
  });
  EXPECT_EQ(t.readFile("PICK3.DAT"), save.before);
  EXPECT_EQ(std::filesystem::status(t.directory.path() / "PICK3.DAT").permissions(), std::filesystem::perms(0444));
  EXPECT_FALSE(temporaryFileLeft(t.directory.path()));
}

// How a datafile stands on disk, and where its draws then are.
struct Standing {
  const char* name;
  std::function<void(const std::filesystem::path&, const std::string&)> make;
  const char* holder;  // the file that holds the draws
  bool needsRoot = false;
};

void PrintTo(const Standing& standing, std::ostream* out) { *out << standing.name; }

std::vector<Standing> standings() {
  namespace fs = std::filesystem;
  auto put = [](const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; };
  return {
      {"symbolic_link",
       [=](const fs::path& at, const std::string& bytes) {
         fs::create_directory(at / "shared");
         put(at / "shared" / "PICK3.DAT", bytes);
         fs::create_symlink("shared/PICK3.DAT", at / "PICK3.DAT");
       },
       "shared/PICK3.DAT"},
      {"second_name",
       [=](const fs::path& at, const std::string& bytes) {
         put(at / "PICK3.DAT", bytes);
         fs::create_hard_link(at / "PICK3.DAT", at / "COPY.DAT");
       },
       "COPY.DAT"},
      {"another_owner_with_set_id_bits",
       [=](const fs::path& at, const std::string& bytes) {
         put(at / "PICK3.DAT", bytes);
         ASSERT_EQ(lchown((at / "PICK3.DAT").c_str(), testing::kOrdinaryUser, testing::kOrdinaryGroup), 0);
         ASSERT_EQ(chmod((at / "PICK3.DAT").c_str(), 06664), 0);
       },
       "PICK3.DAT", true},
  };
}

class DatafileStanding : public ::testing::TestWithParam<Standing> {};

// Each screen's save keeps the datafile as it stands: through a link to
// the file it leads to, one file under two names, its owner and group.
TEST_P(DatafileStanding, IsKeptBySaves) {
  const Standing& standing = GetParam();
  if (standing.needsRoot && geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  for (const DatafileSave& save : datafileSaves()) {
    SCOPED_TRACE(save.name);
    TestProgram t;
    t.writeFile("SETUP", kPickThree);
    standing.make(t.directory.path(), save.before);
    t.type(save.keys);
    EXPECT_EQ(runFrom(t, Next::MainMenu), Next::MainMenu) << t.screenText();
    EXPECT_EQ(t.readFile(standing.holder), save.after);
    EXPECT_EQ(t.readFile("PICK3.DAT"), save.after);
    EXPECT_FALSE(temporaryFileLeft(t.directory.path()));
    struct stat status;
    ASSERT_EQ(lstat((t.directory.path() / "PICK3.DAT").c_str(), &status), 0);
    if (std::string_view(standing.name) == "symbolic_link") {
      EXPECT_TRUE(S_ISLNK(status.st_mode));
    }
    if (std::string_view(standing.name) == "second_name") {
      EXPECT_EQ(status.st_nlink, 2u);
    }
    if (standing.needsRoot) {
      EXPECT_EQ(status.st_uid, testing::kOrdinaryUser);
      EXPECT_EQ(status.st_gid, testing::kOrdinaryGroup);
      EXPECT_EQ(status.st_mode & 07777, 0664u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DatafileStanding, ::testing::ValuesIn(standings()),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Screens, FailedDatafileSave, ::testing::ValuesIn(datafileSaves()),
                         [](const auto& info) { return std::string(info.param.name); });

// A SETUP that cannot be written is passed over: the chosen game is used
// for this path, and the old SETUP decides again after the main menu.
void expectSetupSaveIsPassedOver(const Fault& fault) {
  SCOPED_TRACE("SETUP, failing at " + describe(fault));
  const std::string before = "LOTTO, 6  49  0  1 \r\n";
  TestProgram t;
  t.writeFile("SETUP", before);
  InjectedFault injected(t, fault);
  bool asked = false;
  // Generate, another game: the three-digit one.
  t.type("AYB").later(1s).then([&] {
    injected.lift();
    asked = true;
    EXPECT_EQ(t.readFile("SETUP"), before);
    EXPECT_FALSE(temporaryFileLeft(t.directory.path()));
    EXPECT_EQ(t.rowText(1, 33, 39), "3-DIGIT") << t.screenText();
    EXPECT_EQ(t.rowText(17, 23, 52), " How Many Plays Do You Fancy ?") << t.screenText();
  });
  // One play; no datafile, so output control at once; back; generate again.
  t.type("1\rRA");
  EXPECT_EQ(runFrom(t, Next::MainMenu), Next::GenerateNumbers);
  EXPECT_TRUE(asked) << t.screenText();
  EXPECT_EQ(t.rowText(1, 1, 15), "LOTTO          ") << t.screenText();
  EXPECT_EQ(t.readFile("SETUP"), before);
  EXPECT_FALSE(temporaryFileLeft(t.directory.path()));
}

TEST(FailedSetupSave, IsPassedOverAtEveryPoint) {
  for (Point point : {Point::CreateTemporary, Point::Flush, Point::Rename, Point::FullDisk}) {
    expectSetupSaveIsPassedOver({point});
  }
  // The name, then each of the four numbers.
  for (int write = 1; write <= 5; ++write) expectSetupSaveIsPassedOver({Point::Write, write});
}

// A SETUP in a directory that takes no new file is rewritten in place; one
// that is not there cannot be made, and that is passed over.
TEST(FailedSetupSave, InAReadOnlyDirectory) {
  for (const bool present : {true, false}) {
    SCOPED_TRACE(present ? "SETUP there" : "no SETUP");
    TestProgram t;
    if (present) t.writeFile("SETUP", "LOTTO, 6  49  0  1 \r\n");
    asOrdinaryUser(t.directory.path(), [&] {
      InjectedFault injected(t, {Point::ReadOnlyDirectory});
      // Generate, another game (or the choice at once): the three-digit one.
      t.type(present ? "AYB" : "AB").later(1s).then([&] {
        EXPECT_EQ(t.rowText(17, 23, 52), " How Many Plays Do You Fancy ?") << t.screenText();
      });
      EXPECT_EQ(runFrom(t, Next::MainMenu), Next::GenerateNumbers);
    });
    EXPECT_EQ(t.readFile("SETUP"), present ? std::optional<std::string>("3-DIGIT, 3  10  1  0 \r\n") : std::nullopt);
    EXPECT_FALSE(temporaryFileLeft(t.directory.path()));
  }
}

// A SETUP the user may not write is passed over, and stays as it was.
TEST(FailedSetupSave, OfAFileTheUserMayNotWrite) {
  const std::string before = "LOTTO, 6  49  0  1 \r\n";
  TestProgram t;
  t.writeFile("SETUP", before);
  std::filesystem::permissions(t.directory.path() / "SETUP", std::filesystem::perms(0444));
  asOrdinaryUser(t.directory.path(), [&] {
    t.type("AYB").later(1s).then([&] {
      EXPECT_EQ(t.rowText(1, 33, 39), "3-DIGIT") << t.screenText();
      EXPECT_EQ(t.rowText(17, 23, 52), " How Many Plays Do You Fancy ?") << t.screenText();
    });
    EXPECT_EQ(runFrom(t, Next::MainMenu), Next::GenerateNumbers);
  });
  EXPECT_EQ(t.readFile("SETUP"), before);
  EXPECT_FALSE(temporaryFileLeft(t.directory.path()));
}

// A SETUP that is a link is saved to the file it leads to.
TEST(SetupSave, ThroughALinkReachesTheFileItLeadsTo) {
  TestProgram t;
  std::filesystem::create_directory(t.directory.path() / "games");
  t.writeFile("games/SETUP", "LOTTO, 6  49  0  1 \r\n");
  std::filesystem::create_symlink("games/SETUP", t.directory.path() / "SETUP");
  t.type("AYC");
  EXPECT_EQ(runFrom(t, Next::MainMenu), Next::GenerateNumbers);
  EXPECT_TRUE(std::filesystem::is_symlink(t.directory.path() / "SETUP"));
  EXPECT_EQ(t.readFile("games/SETUP"), "4-DIGIT, 4  10  1  0 \r\n");
}

// Another instance (here another holder of the lock, as another process
// would be) changing the datafile: a screen that would change it too tells
// so where the missing-file notice stands, and goes back to the main menu
// with the file untouched. Reading it for picks goes on.
TEST(AnotherInstance, ChangingTheDatafileKeepsEveryOtherChangeOut) {
  struct Change {
    const char* what;
    std::string keys;
    std::function<Next(Program&)> screen;
  };
  const std::string before = valueLines({1, 2, 3, 99});
  for (const Change& change : {Change{"draw entry", "", drawEntry}, Change{"record browser", "", recordBrowser},
                               Change{"deletion", "\rBY", databasesMenu}}) {
    SCOPED_TRACE(change.what);
    TestProgram t;
    t.writeFile("SETUP", kPickThree);
    t.writeFile("PICK3.DAT", before);
    loadCurrentGame(t.program);
    FileChannels elsewhere;
    const ChangeLock theirs = elsewhere.lockForChange("PICK3.DAT");
    ASSERT_TRUE(theirs.held());
    t.console.setColours(12, 1);
    t.type(change.keys);
    const int bellsBefore = t.terminal.bells;
    const auto since = t.clock.now();
    EXPECT_EQ(untilScriptEnds([&] { return change.screen(t.program); }), Next::MainMenu);
    EXPECT_EQ(t.rowText(24, 30, 59), "   FILE IN USE ELSEWHERE      ") << t.screenText();
    EXPECT_EQ(t.cell(24, 30).foreground, 12);
    EXPECT_EQ(t.terminal.bells - bellsBefore, change.keys.empty() ? 1 : 2);  // the deletion's own bell first
    EXPECT_GE(t.clock.now() - since, 1500ms);
    EXPECT_EQ(t.readFile("PICK3.DAT"), before);
  }
  // Hot numbers from the same datafile, one play, on the screen.
  TestProgram t;
  t.writeFile("SETUP", kPickThree);
  t.writeFile("PICK3.DAT", before);
  FileChannels elsewhere;
  const ChangeLock theirs = elsewhere.lockForChange("PICK3.DAT");
  t.type("A\r1\rB").later(1s).then([&] {
    EXPECT_NE(t.screenText().find("OUTPUT CONTROL"), std::string::npos) << t.screenText();
  });
  runFrom(t, Next::MainMenu);
  EXPECT_EQ(t.state().method, PickMethod::HotNumbers);
}

// A datafile put in place of the one the browser locked (a restore with
// mv) is not written over by the browser's save: the save prompt says the
// save did not happen, and the file keeps what was put there.
TEST(AnotherInstance, AFileReplacedWhileBrowsedIsNotWrittenOver) {
  TestProgram t;
  t.writeFile("SETUP", kPickThree);
  t.writeFile("PICK3.DAT", valueLines({1, 2, 3, 99, 4, 5, 6, 99}));
  const std::string restored = valueLines({7, 8, 9, 99});
  bool prompted = false;
  t.type("B\rCD").later(1s).then([&] {
    t.writeFile("restored", restored);
    std::filesystem::rename(t.directory.path() / "restored", t.directory.path() / "PICK3.DAT");
  });
  t.type("\x1b").later(1s).then([&] {
    prompted = true;
    EXPECT_EQ(t.rowText(24, 22, 61), "DISK DRIVE NOT READY.   A=ABORT  R=RETRY") << t.screenText();
  });
  t.type("RA");
  EXPECT_EQ(runFrom(t, Next::MainMenu), Next::MainMenu);
  EXPECT_TRUE(prompted);
  EXPECT_EQ(t.readFile("PICK3.DAT"), restored);
  EXPECT_FALSE(temporaryFileLeft(t.directory.path()));
}

// In a directory whose absolute path is longer than any path the system
// takes, SETUP is read and a draw is saved.
TEST(DeepDirectory, ReadsSetupAndSavesDraws) {
  TestProgram t;
  testing::DeepDirectory deep(4500);
  std::ofstream("SETUP", std::ios::binary) << kPickThree;
  t.type("B\rA4\r5\r6\rYN");
  EXPECT_EQ(runFrom(t, Next::MainMenu), Next::MainMenu) << t.screenText();
  std::ifstream saved("PICK3.DAT", std::ios::binary);
  std::ostringstream bytes;
  bytes << saved.rdbuf();
  EXPECT_EQ(bytes.str(), valueLines({4, 5, 6, 99}));

  // The directory screen lists it.
  bool listed = false;
  t.type("C").later(1s).then([&] {
    listed = true;
    EXPECT_NE(t.screenText().find("PICK3   .DAT"), std::string::npos) << t.screenText();
    EXPECT_NE(t.screenText().find(" CHANGE? (Y/N) "), std::string::npos) << t.screenText();
  });
  t.type("N");
  EXPECT_EQ(runFrom(t, Next::MainMenu), Next::ShowMainMenu);
  EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace orvello
