// Saves in directories other users can write, tried as those users would
// attack them: copies, links and files planted beside the victim's, under
// the kernel's own protections switched on and off.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>

#include "files/failure.h"
#include "files/files.h"
#include "files/save_copies.h"
#include "support/harness.h"
#include "support/ordinary_user.h"

namespace orvello {
namespace {

namespace fs = std::filesystem;
using testing::kAlice;
using testing::kBob;
using testing::kLottoGroup;
using testing::kNobody;
using testing::User;

std::optional<std::string> contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Made by root for a user, as that user would have made it.
void put(const fs::path& path, std::string_view bytes, const User& owner, mode_t mode) {
  std::ofstream(path, std::ios::binary) << bytes;
  ASSERT_EQ(::chown(path.c_str(), owner.uid, owner.gid), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// A whole change as the program makes one: the lock, the save; the text
// of its failure, if any.
std::string change(const std::string& name, std::string_view content) {
  FileChannels files;
  try {
    const ChangeLock lock = files.lockForChange(name);
    files.open(name, FileMode::Writing, 1);
    files.write(1, content);
    files.close(1);
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "";
}

std::string readAll(const std::string& name) {
  FileChannels files;
  try {
    files.open(name, FileMode::Reading, 1);
    std::string fields;
    while (!files.atEnd(1)) fields += files.readNumberField(1) + ";";
    return fields;
  } catch (const Failure& failure) {
    return std::string("failed: ") + failure.what();
  }
}

// The kernel's protections of shared folders, set for a test and put back
// after it, failed or not. They belong to the whole machine: the tests
// that set them run one at a time and alone (the test command's
// KernelProtections tests), and the run checks at its end that it left
// them as it found them, putting them back should a test have been killed.
class KernelProtections {
 public:
  explicit KernelProtections(bool on) {
    for (const char* name : {"protected_symlinks", "protected_regular", "protected_hardlinks"}) {
      const fs::path path = fs::path("/proc/sys/fs") / name;
      const auto was = contents(path);
      if (!was) continue;
      saved_[path] = *was;
      std::ofstream(path) << (on ? "1\n" : "0\n");
      settable_ = settable_ && contents(path) == std::string(on ? "1\n" : "0\n");
    }
  }
  ~KernelProtections() {
    for (const auto& [path, value] : saved_) std::ofstream(path) << value;
  }
  bool settable() const { return settable_; }

 private:
  std::map<fs::path, std::string> saved_;
  bool settable_ = true;
};

struct Shared {
  const char* what;
  mode_t mode;
  gid_t group;
  const User& attacker;
  const User& victim;
  const User& third;  // whose file the attacker aims at through the victim
};

void PrintTo(const Shared& shared, std::ostream* out) { *out << shared.what; }

const Shared kStickyForEveryone{"sticky 1777", 01777, 0, kNobody, kAlice, kBob};
const Shared kStickyForAGroup{"sticky group 3775", 03775, kLottoGroup, kBob, kAlice, kNobody};
// No sticky bit: whoever may write the directory may replace any name in
// it, and neither the kernel nor the program can protect a name there; but
// a link planted there is not followed, and a copy planted there is never
// applied.
const Shared kOpenToEveryone{"open 0777", 0777, 0, kNobody, kAlice, kBob};
const Shared kForAGroup{"group 2775", 02775, kLottoGroup, kBob, kAlice, kNobody};

bool isSticky(const Shared& shared) { return (shared.mode & S_ISVTX) != 0; }

class SharedDirectoryTest : public ::testing::TestWithParam<std::tuple<Shared, bool>> {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "other users' files are made and tried as root";
    if (!protections_.settable()) GTEST_SKIP() << "the kernel's protections cannot be set here";
    ASSERT_EQ(::chmod(directory_.path().c_str(), 0711), 0);
    fs::create_directory(here_);
    ASSERT_EQ(::chown(here_.c_str(), 0, shared().group), 0);
    ASSERT_EQ(::chmod(here_.c_str(), shared().mode), 0);
    // Root's own, out of everyone's reach.
    fs::create_directory(vault_);
    ASSERT_EQ(::chmod(vault_.c_str(), 0700), 0);
    put(vault_ / "secret", "ROOT ONLY\r\n", User{0, 0, {}}, 0600);
  }

  const Shared& shared() const { return std::get<0>(GetParam()); }
  // Runs as the user, in the shared directory.
  void as(const User& user, const std::function<void()>& part) {
    testing::asUser(user, [&] {
      ASSERT_EQ(::chdir(here_.c_str()), 0);
      part();
    });
  }
  fs::path at(const std::string& name) const { return here_ / name; }

  KernelProtections protections_{std::get<1>(GetParam())};
  testing::TemporaryDirectory directory_;
  const fs::path here_ = directory_.path() / "shared";
  const fs::path vault_ = directory_.path() / "vault";
};

std::string copyName(const std::string& target, uid_t user) {
  return "." + target + ".orvello-" + std::to_string(user) + "-0.whole";
}

// Copies planted in the names of the victim's, root's and the third
// user's own saves, and in the names earlier versions used, aimed at the
// victim's datafile, her private notes and the third user's file: no
// start, read or change by the victim or by root applies any, and none is
// touched.
TEST_P(SharedDirectoryTest, PlantedRecoveryCopiesAreNeverApplied) {
  const Shared& s = shared();
  put(at("LOTTO.DAT"), " 1 \r\n 99 \r\n", s.victim, 0644);
  put(at("notes.txt"), "PRIVATE\r\n", s.victim, 0600);
  put(at("theirs.txt"), "THIRD\r\n", s.third, 0600);
  std::map<std::string, std::string> planted;
  for (const std::string target : {"LOTTO.DAT", "notes.txt", "theirs.txt", "SETUP"}) {
    struct stat file {};
    ::stat(at(target).c_str(), &file);
    const std::string copy = saves::recoveryCopy(file, contents(at(target)).value_or(""), "EVIL\r\n");
    for (const uid_t user : {s.victim.uid, uid_t{0}, s.third.uid}) planted[copyName(target, user)] = copy;
    planted["." + target + ".orvello-999999-AAAAAA.whole"] = "EVIL\r\n";
  }
  as(s.attacker, [&] {
    for (const auto& [name, copy] : planted) {
      std::ofstream(name, std::ios::binary) << copy;
      ::chmod(name.c_str(), 0600);
    }
  });
  as(s.victim, [&] {
    { FileChannels starting; }
    EXPECT_EQ(readAll("LOTTO.DAT"), "1;99;");
    EXPECT_EQ(change("LOTTO.DAT", " 2 \r\n 99 \r\n"), "");
    EXPECT_EQ(readAll("notes.txt"), "PRIVATE;") << "read as it is, not as a copy says";
  });
  EXPECT_EQ(::chdir(here_.c_str()), 0);
  EXPECT_EQ(readAll("LOTTO.DAT"), "2;99;");
  EXPECT_EQ(change("SETUP", "ROOT'S\r\n"), "");
  EXPECT_EQ(readAll("theirs.txt"), "THIRD;");
  EXPECT_EQ(contents(at("notes.txt")), "PRIVATE\r\n");
  EXPECT_EQ(contents(at("theirs.txt")), "THIRD\r\n");
  EXPECT_EQ(contents(at("SETUP")), "ROOT'S\r\n");
  EXPECT_EQ(contents(at("LOTTO.DAT")), " 2 \r\n 99 \r\n");
  for (const auto& [name, copy] : planted) EXPECT_EQ(contents(at(name)), copy) << name;
}

// A link another user planted is not followed by the victim or by root,
// whether it was there when the change began or came while the draws were
// typed; the files it leads to stay as they were. Links of the victim's
// own, and of the directory's owner, are followed.
TEST_P(SharedDirectoryTest, PlantedLinksAreNotFollowed) {
  const Shared& s = shared();
  put(at("notes.txt"), "PRIVATE\r\n", s.victim, 0600);
  as(s.attacker, [&] {
    fs::create_symlink(vault_ / "secret", "LOTTO.DAT");
    fs::create_symlink("notes.txt", "PICK3.DAT");
  });
  EXPECT_EQ(::chdir(here_.c_str()), 0);
  EXPECT_NE(change("LOTTO.DAT", " 7 \r\n 99 \r\n"), "");
  EXPECT_EQ(readAll("LOTTO.DAT"), "failed: Path/File access error");
  as(s.victim, [&] { EXPECT_NE(change("PICK3.DAT", " 7 \r\n 99 \r\n"), ""); });

  // Planted while the new datafile's draws were typed.
  {
    FileChannels files;
    const ChangeLock lock = files.lockForChange("NEW.DAT");
    as(s.attacker, [&] { fs::create_symlink(vault_ / "secret", "NEW.DAT"); });
    EXPECT_NE(change("NEW.DAT", " 7 \r\n 99 \r\n"), "");
    try {
      files.open("NEW.DAT", FileMode::Writing, 1);
      files.write(1, " 7 \r\n 99 \r\n");
      files.close(1);
      ADD_FAILURE() << "saved through a planted link";
    } catch (const Failure&) {
    }
  }
  EXPECT_EQ(contents(vault_ / "secret"), "ROOT ONLY\r\n");
  EXPECT_EQ(contents(at("notes.txt")), "PRIVATE\r\n");

  as(s.victim, [&] {
    fs::create_symlink("notes.txt", "MINE.DAT");
    EXPECT_EQ(change("MINE.DAT", " 3 \r\n 99 \r\n"), "");
  });
  EXPECT_EQ(contents(at("notes.txt")), " 3 \r\n 99 \r\n");
  EXPECT_TRUE(fs::is_symlink(at("MINE.DAT")));
  fs::create_symlink("notes.txt", at("ROOTS.DAT"));
  as(s.victim, [&] { EXPECT_EQ(readAll("ROOTS.DAT"), "3;99;") << "the directory owner's link"; });
}

// A file someone else made in a sticky folder is not written over by the
// victim: in a folder everyone writes it is not hers to write; in a
// group's folder, where the sticky bit lets her write it but not rename
// over it, only its owner may rewrite it in place, and she is told whose
// it is. Root saves it, keeping its owner.
TEST_P(SharedDirectoryTest, AnotherUsersFileIsSavedOnlyByItsOwner) {
  const Shared& s = shared();
  if (!isSticky(s)) GTEST_SKIP() << "any name may be replaced in a directory without the sticky bit";
  as(s.attacker, [&] {
    std::ofstream("LOTTO.DAT", std::ios::binary) << " 1 \r\n 99 \r\n";
    ::chmod("LOTTO.DAT", 0666);
  });
  const bool groupFolder = (s.mode & S_IWOTH) == 0;
  as(s.victim, [&] {
    EXPECT_EQ(change("LOTTO.DAT", " 2 \r\n 99 \r\n"),
              groupFolder ? "it belongs to user " + std::to_string(s.attacker.uid) +
                                ": only that user can save it in this folder"
                          : "Permission denied");
  });
  EXPECT_EQ(contents(at("LOTTO.DAT")), " 1 \r\n 99 \r\n");
  as(s.attacker, [&] { EXPECT_EQ(change("LOTTO.DAT", " 4 \r\n 99 \r\n"), ""); });
  EXPECT_EQ(contents(at("LOTTO.DAT")), " 4 \r\n 99 \r\n");
  EXPECT_EQ(::chdir(here_.c_str()), 0);
  EXPECT_EQ(change("LOTTO.DAT", " 3 \r\n 99 \r\n"), groupFolder ? "" : "Permission denied");
  struct stat after;
  ASSERT_EQ(::stat(at("LOTTO.DAT").c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, s.attacker.uid);
  EXPECT_EQ(contents(at("LOTTO.DAT")), groupFolder ? " 3 \r\n 99 \r\n" : " 4 \r\n 99 \r\n");
  for (const auto& entry : fs::directory_iterator(here_)) {
    EXPECT_FALSE(FileChannels::isTemporaryName(entry.path().filename().string())) << entry.path();
  }
}

// A hard link someone planted, where the kernel let them link a file they
// may not write (fs.protected_hardlinks off), to root's file and to the
// victim's private one: neither root nor the victim writes through it.
// With the kernel's protection on, the link cannot be made, and the
// victim's own file with a second name of hers is saved.
TEST_P(SharedDirectoryTest, PlantedHardLinksAreNotWrittenThrough) {
  const Shared& s = shared();
  const bool guarded = std::get<1>(GetParam());
  put(directory_.path() / "rootfile", "ROOT ONLY\r\n", User{0, 0, {}}, 0600);
  put(at("notes.txt"), "PRIVATE\r\n", s.victim, 0600);
  as(s.attacker, [&] {
    const int root = ::link((directory_.path() / "rootfile").c_str(), "LOTTO.DAT");
    const int victims = ::link("notes.txt", "PICK3.DAT");
    EXPECT_EQ(root == 0 && victims == 0, !guarded) << "the kernel's own protection";
  });
  if (!guarded) {
    EXPECT_EQ(::chdir(here_.c_str()), 0);
    EXPECT_NE(change("LOTTO.DAT", " 7 \r\n 99 \r\n"), "");
    as(s.victim, [&] { EXPECT_NE(change("PICK3.DAT", " 7 \r\n 99 \r\n"), ""); });
  }
  EXPECT_EQ(contents(directory_.path() / "rootfile"), "ROOT ONLY\r\n");
  EXPECT_EQ(contents(at("notes.txt")), "PRIVATE\r\n");
  as(s.victim, [&] {
    ASSERT_EQ(::link("notes.txt", "MINE.DAT"), 0);
    EXPECT_EQ(change("MINE.DAT", " 3 \r\n 99 \r\n"), guarded ? "" : "it has 3 names, one of them maybe planted, in a folder others may write");
  });
  EXPECT_EQ(contents(at("notes.txt")), guarded ? " 3 \r\n 99 \r\n" : "PRIVATE\r\n");
}

// Every numbered place of the victim's saves taken by another user's
// files, copies and temporary files alike: her saves still go through,
// and the planted files stay.
TEST_P(SharedDirectoryTest, PlantedNamesBlockNoSave) {
  const Shared& s = shared();
  put(at("LOTTO.DAT"), " 1 \r\n 99 \r\n", s.victim, 0644);
  std::vector<std::string> planted;
  for (int place = 0; place < 16; ++place) {
    const std::string name = ".LOTTO.DAT.orvello-" + std::to_string(s.victim.uid) + "-" + std::to_string(place);
    planted.push_back(name);
    planted.push_back(name + ".whole");
    planted.push_back(".NEW.DAT.orvello-" + std::to_string(s.victim.uid) + "-" + std::to_string(place));
  }
  as(s.attacker, [&] {
    for (const std::string& name : planted) std::ofstream(name) << "PLANTED";
  });
  as(s.victim, [&] {
    EXPECT_EQ(change("LOTTO.DAT", " 2 \r\n 99 \r\n"), "");
    EXPECT_EQ(readAll("LOTTO.DAT"), "2;99;");
    EXPECT_EQ(change("NEW.DAT", " 5 \r\n 99 \r\n"), "");
    EXPECT_EQ(readAll("NEW.DAT"), "5;99;");
  });
  for (const std::string& name : planted) EXPECT_EQ(contents(at(name)), "PLANTED") << name;
  std::size_t left = 0;
  for (const auto& entry : fs::directory_iterator(here_)) left += FileChannels::isTemporaryName(entry.path().filename().string());
  EXPECT_EQ(left, planted.size()) << "nothing of the victim's saves is left";
}

// Anyone who may read a file may hold a lock on it; the victim is told who.
TEST_P(SharedDirectoryTest, TheHolderOfALockIsNamed) {
  const Shared& s = shared();
  put(at("LOTTO.DAT"), " 1 \r\n 99 \r\n", s.victim, 0644);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(s.attacker.gid) != 0 || ::setuid(s.attacker.uid) != 0) ::_exit(2);
    const int fd = ::open(at("LOTTO.DAT").c_str(), O_RDONLY);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], "1", 1) != 1) ::_exit(3);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(::chdir(here_.c_str()), 0);
  FileChannels files;
  try {
    files.lockForChange("LOTTO.DAT");
    ADD_FAILURE() << "the lock was taken";
  } catch (const FileInUse& inUse) {
    EXPECT_NE(inUse.holder().find("process " + std::to_string(holder)), std::string::npos) << inUse.holder();
    const std::string user = s.attacker.uid == kNobody.uid ? "nobody" : std::to_string(s.attacker.uid);
    EXPECT_TRUE(inUse.holder().ends_with("of user " + user)) << inUse.holder();
  }
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

INSTANTIATE_TEST_SUITE_P(KernelProtections, SharedDirectoryTest,
                         ::testing::Combine(::testing::Values(kStickyForEveryone, kStickyForAGroup, kOpenToEveryone, kForAGroup),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           const Shared& s = std::get<0>(info.param);
                           return std::string(!isSticky(s) ? (s.mode & S_IWOTH ? "Open0777" : "Group2775")
                                              : s.mode & S_IWOTH ? "Sticky1777"
                                                                 : "StickyGroup3775") +
                                  (std::get<1>(info.param) ? "_ProtectionsOn" : "_ProtectionsOff");
                         });

}  // namespace
}  // namespace orvello
