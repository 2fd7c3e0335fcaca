// Saves that fail at every point where they can, through the screens that
// make them: the old file stays byte for byte, no temporary file is left,
// and the screen goes on where it should.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/flow_runner.h"

namespace orvello {
namespace {

using namespace std::chrono_literals;
using testing::runFrom;
using testing::TestProgram;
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

bool skippedAsRoot(const Fault& fault) {
  return fault.point == Point::ReadOnlyDirectory && geteuid() == 0;
}

constexpr const char* kRootSkip = "root writes into a read-only directory all the same";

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

TEST_P(FailedDatafileSave, InAReadOnlyDirectory) {
  const Fault fault{Point::ReadOnlyDirectory};
  if (skippedAsRoot(fault)) GTEST_SKIP() << kRootSkip;
  expectSaveFailsThenRetrySucceeds(GetParam(), fault);
}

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

TEST(FailedSetupSave, InAReadOnlyDirectory) {
  const Fault fault{Point::ReadOnlyDirectory};
  if (skippedAsRoot(fault)) GTEST_SKIP() << kRootSkip;
  expectSetupSaveIsPassedOver(fault);
}

}  // namespace
}  // namespace orvello
