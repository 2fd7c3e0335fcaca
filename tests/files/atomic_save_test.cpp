// Saves: whole or not at all, through links and second names, with owner
// and mode, whatever point fails or whenever the process is killed.

#include "files/files_fixture.h"

namespace orvello::file_tests {
namespace {

TEST_F(FilesTest, SaveReplacesTheWholeFileAndKeepsItsPermissions) {
  put("LOTTO.DAT", " 1 \r\n 2 \r\n 3 \r\n 99 \r\n");
  fs::permissions("LOTTO.DAT", fs::perms(0640));
  EXPECT_EQ(save("LOTTO.DAT", {" 7 ", " 99 "}), "");
  EXPECT_EQ(contents("LOTTO.DAT"), " 7 \r\n 99 \r\n");
  EXPECT_EQ(fs::status("LOTTO.DAT").permissions(), fs::perms(0640));
  EXPECT_FALSE(temporaryFileLeft());
}


struct SaveFault {
  const char* point;
  FileFaults faults;
  std::string failure;
};

void PrintTo(const SaveFault& c, std::ostream* out) { *out << c.point; }

class FailedSave : public FilesTest, public ::testing::WithParamInterface<SaveFault> {};

// Whatever point of a save fails, the old file stays byte for byte and no
// temporary file is left behind; a file that did not exist is not made.
TEST_P(FailedSave, LeavesTheOldFileWhole) {
  const std::string old = " 5 \r\n 10 \r\n 99 \r\n";
  put("LOTTO.DAT", old);
  files.faults() = GetParam().faults;
  EXPECT_EQ(save("lotto.dat", {" 1 ", " 2 ", " 3 ", " 99 "}), GetParam().failure);
  EXPECT_EQ(contents("LOTTO.DAT"), old);
  EXPECT_FALSE(temporaryFileLeft());

  files.faults() = GetParam().faults;
  EXPECT_EQ(save("NEW.DAT", {" 1 ", " 2 ", " 3 ", " 99 "}), GetParam().failure);
  EXPECT_EQ(entries(), std::vector<std::string>{"LOTTO.DAT"});
}

INSTANTIATE_TEST_SUITE_P(Points, FailedSave,
                         ::testing::Values(SaveFault{"create", {.createTemporary = 1}, "Disk full"},
                                           SaveFault{"first_write", {.write = 1}, "Disk full"},
                                           SaveFault{"last_write", {.write = 4}, "Disk full"},
                                           SaveFault{"flush", {.flush = 1}, "Disk full"},
                                           SaveFault{"rename", {.rename = 1}, "Permission denied"}),
                         [](const auto& info) { return std::string(info.param.point); });

TEST_F(FilesTest, FaultCountdownSparesTheOperationsBeforeIt) {
  files.faults().write = 3;
  files.open("out", FileMode::Writing, 1);
  files.write(1, "1\r\n");
  files.write(1, "2\r\n");
  EXPECT_EQ(failureOf([&] { files.write(1, "3\r\n"); }), "Disk full");
  // The failed channel refuses more writes and is dropped at its close.
  EXPECT_EQ(failureOf([&] { files.write(1, "4\r\n"); }), "Disk full");
  EXPECT_EQ(failureOf([&] { files.close(1); }), "");
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(save("out", {"5"}), "");
  EXPECT_EQ(contents("out"), "5\r\n");
}

TEST_F(FilesTest, AbandonedSaveIsDropped) {
  put("SETUP", "OLD\r\n");
  files.open("SETUP", FileMode::Writing, 1);
  files.write(1, "HALF");
  files.closeAll();
  EXPECT_EQ(contents("SETUP"), "OLD\r\n");
  {
    FileChannels other;
    other.open("SETUP", FileMode::Writing, 2);
    other.write(2, "HALF");
  }
  EXPECT_EQ(contents("SETUP"), "OLD\r\n");
  EXPECT_FALSE(temporaryFileLeft());
}

// A directory that takes no new file: a file there that the user may
// write is rewritten in place, the same file with the new content; a new
// file cannot be made.
TEST_F(FilesTest, ReadOnlyDirectoryTakesNoNewFileButRewritesAWritableOne) {
  put("SETUP", "OLD SETUP\r\n");
  struct stat before;
  ASSERT_EQ(::stat("SETUP", &before), 0);
  testing::asOrdinaryUser(directory_, [&] {
    fs::permissions(directory_, fs::perms(0555));
    EXPECT_EQ(save("SETUP", {"NEW"}), "");
    EXPECT_EQ(save("LOTTO.DAT", {" 1 "}), "Permission denied");
    fs::permissions(directory_, fs::perms(0755));
  });
  EXPECT_EQ(contents("SETUP"), "NEW\r\n");
  struct stat after;
  ASSERT_EQ(::stat("SETUP", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten in place";
  EXPECT_EQ(entries(), std::vector<std::string>{"SETUP"});
}

// A file the user may not write is not saved, though its directory would
// take a new file in its place.
TEST_F(FilesTest, AFileTheUserMayNotWriteIsNotSaved) {
  put("LOTTO.DAT", " 1 \r\n");
  fs::permissions("LOTTO.DAT", fs::perms(0444));
  testing::asOrdinaryUser(directory_, [&] {
    EXPECT_EQ(save("LOTTO.DAT", {" 2 "}), "Permission denied");
    EXPECT_FALSE(temporaryFileLeft());
  });
  EXPECT_EQ(contents("LOTTO.DAT"), " 1 \r\n");
  EXPECT_EQ(fs::status("LOTTO.DAT").permissions(), fs::perms(0444));
}

// A file size limit is a real refusal of the writes that holds for root too.
TEST_F(FilesTest, FullDiskRefusesTheSave) {
  const std::string old(1000, 'O');
  put("LOTTO.DAT", old);
  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string failure = save("LOTTO.DAT", std::vector<std::string>(100, std::string(100, 'N')));
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(failure, "Disk full");
  EXPECT_EQ(contents("LOTTO.DAT"), old);
  EXPECT_FALSE(temporaryFileLeft());
}

TEST_F(FilesTest, SignalHandlerRemovesTemporaryFiles) {
  put("SETUP", "OLD\r\n");
  EXPECT_EXIT(
      {
        std::signal(SIGTERM, [](int) {
          FileChannels::removeTemporaryFilesNow();
          std::_Exit(3);
        });
        FileChannels saving;
        saving.open("SETUP", FileMode::Writing, 1);
        saving.write(1, "HALF");
        std::raise(SIGTERM);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(contents("SETUP"), "OLD\r\n");
  EXPECT_FALSE(temporaryFileLeft());

  files.open("SETUP", FileMode::Writing, 1);
  FileChannels::removeTemporaryFilesNow();
  EXPECT_FALSE(temporaryFileLeft());
}


// A save keeps its place when the directory changes while it is open.
TEST_F(FilesTest, SaveLandsWhereItWasOpened) {
  fs::create_directory("GAMES");
  files.open("SETUP", FileMode::Writing, 1);
  files.write(1, "X\r\n");
  files.changeDirectory("GAMES");
  files.close(1);
  EXPECT_EQ(contents("../SETUP"), "X\r\n");
  EXPECT_FALSE(contents("SETUP").has_value());
}

// A save through a symbolic link lands on the file the link leads to,
// with its temporary file beside that one; the link stays a link.
TEST_F(FilesTest, ASaveThroughALinkReplacesTheFileItLeadsTo) {
  fs::create_directories("shared/deeper");
  put("shared/deeper/LOTTO.DAT", " 1 \r\n");
  fs::create_symlink("deeper/LOTTO.DAT", "shared/HOP");
  fs::create_symlink("shared/HOP", "lotto.dat");
  EXPECT_EQ(save("LOTTO.DAT", {" 2 "}), "");
  EXPECT_TRUE(fs::is_symlink("lotto.dat"));
  EXPECT_TRUE(fs::is_symlink("shared/HOP"));
  EXPECT_EQ(contents("shared/deeper/LOTTO.DAT"), " 2 \r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator("shared/deeper"), {}), 1);

  // A link that leads nowhere makes no file where it leads.
  fs::create_symlink("shared/NOWHERE", "SETUP");
  EXPECT_EQ(save("SETUP", {"X"}), "File not found");
  EXPECT_FALSE(fs::exists("shared/NOWHERE"));
  EXPECT_FALSE(temporaryFileLeft());
}

// A file with a second name stays one file: both names show the save.
TEST_F(FilesTest, ASaveOfAFileWithTwoNamesKeepsThemOneFile) {
  put("LOTTO.DAT", " 1 \r\n 2 \r\n 3 \r\n");
  ASSERT_EQ(::link("LOTTO.DAT", "BACKUP.DAT"), 0);
  EXPECT_EQ(save("LOTTO.DAT", {" 4 "}), "");
  EXPECT_EQ(contents("LOTTO.DAT"), " 4 \r\n");
  EXPECT_EQ(contents("BACKUP.DAT"), " 4 \r\n");
  EXPECT_EQ(fs::hard_link_count("LOTTO.DAT"), 2u);
  EXPECT_EQ(entries(), (std::vector<std::string>{"BACKUP.DAT", "LOTTO.DAT"}));
}

// Saved by root, a file keeps its owner and group; set-id bits are not
// carried over.
TEST_F(FilesTest, ASaveKeepsOwnerAndGroupButNoSetIdBits) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  put("LOTTO.DAT", " 1 \r\n");
  ASSERT_EQ(::chown("LOTTO.DAT", testing::kOrdinaryUser, testing::kOrdinaryGroup), 0);
  ASSERT_EQ(::chmod("LOTTO.DAT", 06664), 0);
  put("SETUP", "OLD\r\n");
  ASSERT_EQ(::chown("SETUP", testing::kOrdinaryUser, testing::kOrdinaryGroup), 0);
  ASSERT_EQ(::chmod("SETUP", 02640), 0);
  ASSERT_EQ(::link("SETUP", "SETUP.BAK"), 0);  // rewritten in place
  for (const char* name : {"LOTTO.DAT", "SETUP"}) {
    SCOPED_TRACE(name);
    struct stat before;
    ASSERT_EQ(::stat(name, &before), 0);
    EXPECT_EQ(save(name, {"NEW"}), "");
    struct stat after;
    ASSERT_EQ(::stat(name, &after), 0);
    EXPECT_EQ(after.st_uid, testing::kOrdinaryUser);
    EXPECT_EQ(after.st_gid, testing::kOrdinaryGroup);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 0777);
    EXPECT_EQ(contents(name), "NEW\r\n");
  }
}


// A temporary file is named after its file and this user, in a numbered
// place, so one that a killed save leaves is found without reading the
// directory.
TEST_F(FilesTest, TemporaryFilesAreNamedAfterTheirFileAndUser) {
  files.open("LOTTO.DAT", FileMode::Writing, 1);
  const std::vector<std::string> names = entries();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], ".LOTTO.DAT.orvello-" + std::to_string(::geteuid()) + "-0");
  EXPECT_TRUE(FileChannels::isTemporaryName(names[0]));
  FileChannels other;
  other.open("LOTTO.DAT", FileMode::Writing, 1);
  EXPECT_EQ(entries().size(), 2u) << "a second save at once takes the next place";
  files.closeAll();
  other.closeAll();
  EXPECT_TRUE(entries().empty());
}

std::string placeOf(const std::string& target, int place = 0, const std::string& end = "") {
  return "." + target + ".orvello-" + std::to_string(::geteuid()) + "-" + std::to_string(place) + end;
}

// Before a save of a file, what this user's ended saves of it left goes;
// a save that runs keeps its file (its lock says so, whatever its process
// number), and nothing is swept at start-up or for other files.
TEST_F(FilesTest, TemporariesOfEndedSavesAreClearedBeforeASaveOfTheirFile) {
  put(placeOf("LOTTO.DAT", 0), "HALF");
  put(placeOf("LOTTO.DAT", 1), "RUNNING");
  put(placeOf("SETUP", 0), "OTHER FILE");
  put(".LOTTO.DAT.orvello-1-abc123", "EARLIER VERSION");
  const int running = ::open(placeOf("LOTTO.DAT", 1).c_str(), O_RDONLY);
  ASSERT_EQ(::flock(running, LOCK_EX), 0);
  { FileChannels starting; }
  EXPECT_EQ(entries().size(), 4u) << "start-up sweeps nothing";

  EXPECT_EQ(save("LOTTO.DAT", {" 1 "}), "");
  // entries() sorts by name, where this user's number falls among the others.
  std::vector<std::string> kept{placeOf("LOTTO.DAT", 1), ".LOTTO.DAT.orvello-1-abc123", placeOf("SETUP", 0), "LOTTO.DAT"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(entries(), kept);
  ::close(running);
}

// A process killed while it rewrote a file in place leaves the recovery
// copy it wrote first: when the change of the file begins the rewrite is
// finished from it, if the file is still the one it was made for and
// nothing but the rewrite touched it; a reader sees the finished content
// meanwhile. A copy that does not fit is dropped, unapplied.
TEST_F(FilesTest, ARewriteCutShortIsFinishedFromItsCopyOnlyWhereItFits) {
  const std::string old = " 1 \r\n 9 \r\n 99 \r\n";
  const std::string whole = " 1 \r\n 2 \r\n 99 \r\n 3 \r\n 4 \r\n 99 \r\n";
  struct Case {
    const char* what;
    std::string now;  // the file as the killed rewrite left it
    bool forThisFile;
    bool applied;
  };
  const std::vector<Case> cases = {
      {"cut short in the middle", whole.substr(0, 7) + old.substr(7), true, true},
      {"cut short past the old end", whole.substr(0, 20), true, true},
      {"not begun", old, true, true},
      {"changed elsewhere since", " 5 \r\n 6 \r\n 99 \r\n", true, false},
      {"made for another file", whole.substr(0, 7) + old.substr(7), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("OTHER.DAT", old);
    put("LOTTO.DAT", old);
    fs::remove("ALSO.DAT");
    ASSERT_EQ(::link("LOTTO.DAT", "ALSO.DAT"), 0);
    struct stat file;
    ASSERT_EQ(::stat(c.forThisFile ? "LOTTO.DAT" : "OTHER.DAT", &file), 0);
    put(placeOf("LOTTO.DAT", 3, ".whole"), saves::recoveryCopy(file, old, whole));
    ::chmod(placeOf("LOTTO.DAT", 3, ".whole").c_str(), 0600);
    put("LOTTO.DAT", c.now);
    const std::string seen = c.applied ? whole : c.now;

    files.open("LOTTO.DAT", FileMode::Reading, 1);
    std::string read;
    while (!files.atEnd(1)) read += " " + files.readNumberField(1) + " \r\n";
    files.close(1);
    EXPECT_EQ(read, seen) << "what a reader sees";
    EXPECT_EQ(contents("ALSO.DAT"), c.now) << "a reader writes nothing";

    { const ChangeLock lock = files.lockForChange("LOTTO.DAT"); }
    EXPECT_EQ(contents("ALSO.DAT"), seen);
    EXPECT_EQ(contents("OTHER.DAT"), old);
    EXPECT_FALSE(temporaryFileLeft());
  }
}


// A process that has ended leaves no lock, though it is a zombie whose
// number is still taken: its temporary file goes before the next save.
TEST_F(FilesTest, AZombiesTemporaryFileIsCleared) {
  const pid_t saver = ::fork();
  if (saver == 0) {
    FileChannels theirs;
    theirs.open("LOTTO.DAT", FileMode::Writing, 1);
    ::_exit(0);
  }
  siginfo_t ended;
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(saver), &ended, WEXITED | WNOWAIT), 0);
  EXPECT_TRUE(temporaryFileLeft());
  EXPECT_EQ(save("LOTTO.DAT", {" 1 "}), "");
  EXPECT_FALSE(temporaryFileLeft());
  ::waitpid(saver, nullptr, 0);
}


// Saves killed at random moments, again and again, for a file, a file
// with two names, a link and (as root) a member's file with two names in a
// group's sticky folder, rewritten in place: every reader, of either
// member, reads one whole version, and after the next change begins the
// file is one whole version and no temporary file is left.
// ORVELLO_KILLS sets how many kills each (100 unless told), and
// ORVELLO_KILL_BYTES about how large the file is (1.1 MB unless told: past
// 1 MiB, which no recovery copy once held).
TEST_F(FilesTest, SavesKilledAtRandomMomentsLoseNothing) {
  struct Arrangement {
    const char* what;
    std::string directory;  // where the saver works
    std::string saved;      // the name saved
    std::string checked;    // where the content lies, from the test's directory
    std::string aside;      // the directory of the temporary files
    const testing::User* saver = nullptr;
    std::vector<const testing::User*> readers;  // besides the saver
  };
  fs::create_directory("shared");
  put("LOTTO.DAT", "");
  put("PAIR.DAT", "");
  ASSERT_EQ(::link("PAIR.DAT", "PAIR2.DAT"), 0);
  put("shared/LINKED.DAT", "");
  fs::create_symlink("shared/LINKED.DAT", "LINK.DAT");
  std::vector<Arrangement> arrangements = {
      {"file", ".", "LOTTO.DAT", "LOTTO.DAT", ".", nullptr, {}},
      {"file with two names", ".", "PAIR.DAT", "PAIR2.DAT", ".", nullptr, {}},
      {"link", ".", "LINK.DAT", "shared/LINKED.DAT", "shared", nullptr, {}},
  };
  if (::geteuid() == 0 && testing::kernelGuardsHardLinks()) {
    fs::create_directory("group");
    put("group/GROUP.DAT", "");
    ASSERT_EQ(::link("group/GROUP.DAT", "group/GROUP2.DAT"), 0);
    ASSERT_EQ(::chown("group", 0, testing::kLottoGroup), 0);
    ASSERT_EQ(::chmod("group", 03775), 0);
    ASSERT_EQ(::chown("group/GROUP.DAT", testing::kAlice.uid, testing::kLottoGroup), 0);
    ASSERT_EQ(::chmod("group/GROUP.DAT", 0664), 0);
    ASSERT_EQ(::chmod(directory_.c_str(), 0711), 0);
    arrangements.push_back({"a member's file with two names in a group folder", "group", "GROUP.DAT",
                            "group/GROUP2.DAT", "group", &testing::kAlice, {&testing::kBob}});
  }
  const char* size = std::getenv("ORVELLO_KILL_BYTES");
  const std::size_t lines = std::max<std::size_t>(size != nullptr ? std::strtoull(size, nullptr, 10) : 1100000, 12) / 6;
  std::vector<std::string> versions(2);
  for (std::size_t line = 0; line < lines; ++line) {
    versions[0] += " " + std::to_string(line % 50) + " \r\n";
    versions[1] += " " + std::to_string(line % 7 + 10) + " \r\n";
  }
  versions[1].resize(versions[1].size() / 2);
  const char* wanted = std::getenv("ORVELLO_KILLS");
  const int kills = wanted != nullptr ? std::atoi(wanted) : 100;
  std::mt19937 random(13);
  for (const Arrangement& a : arrangements) {
    SCOPED_TRACE(a.what);
    int partial = 0;
    int mixesRead = 0;
    int cutShort = 0;  // kills that left the file itself half rewritten
    int temporariesLeft = 0;
    int rewritesFinished = 0;  // recovery copies left by a rewrite in place
    auto asUser = [&](const testing::User* user, const std::function<void()>& part) {
      if (user != nullptr) {
        if (::setgroups(user->groups.size(), user->groups.data()) != 0 || ::setgid(user->gid) != 0 ||
            ::setuid(user->uid) != 0) {
          ::_exit(2);
        }
      }
      if (::chdir(a.directory.c_str()) != 0) ::_exit(2);
      part();
    };
    std::vector<const testing::User*> readers{a.saver};
    readers.insert(readers.end(), a.readers.begin(), a.readers.end());
    // The time one save takes, so the kills fall all over it.
    const auto started = std::chrono::steady_clock::now();
    {
      FileChannels once;
      once.open(a.saved, FileMode::Writing, 1);
      once.write(1, versions[0]);
      once.close(1);
    }
    const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    const auto spread = std::max<long long>(4000, 3 * saveTime.count());
    for (int kill = 0; kill < kills; ++kill) {
      const pid_t saver = ::fork();
      if (saver == 0) {
        asUser(a.saver, [&] {
          try {
            FileChannels theirs;
            for (int round = 0;; ++round) {
              theirs.open(a.saved, FileMode::Writing, 1);
              theirs.write(1, versions[round % 2]);
              theirs.close(1);
            }
          } catch (const std::exception& failure) {
            std::cerr << "the saver failed: " << failure.what() << "\n";
            ::_exit(3);
          }
        });
      }
      // Every other kill, where the file is rewritten in place, aims at the
      // rewrite itself: once the recovery copy is there, it falls as soon as
      // the file's first bytes change.
      const bool inPlace = a.checked != a.saved && a.aside == a.directory;
      bool aimed = false;
      for (int look = 0; inPlace && kill % 2 == 1 && !aimed && look < 20000; ++look) {
        for (const auto& entry : fs::directory_iterator(a.aside)) aimed = aimed || entry.path().extension() == ".whole";
      }
      if (aimed) {
        auto start = [&] {
          std::string bytes(32, '\0');
          const int fd = ::open(a.checked.c_str(), O_RDONLY);
          bytes.resize(static_cast<std::size_t>(std::max<ssize_t>(::pread(fd, bytes.data(), bytes.size(), 0), 0)));
          ::close(fd);
          return bytes;
        };
        const std::string before = start();
        for (int look = 0; look < 200000 && start() == before; ++look) {
        }
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % spread));
      }
      ::kill(saver, SIGKILL);
      int status = 0;
      ::waitpid(saver, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself, status " << status;
      for (const auto& entry : fs::directory_iterator(a.aside)) {
        const std::string name = entry.path().filename().string();
        if (FileChannels::isTemporaryName(name)) ++temporariesLeft;
        if (FileChannels::isTemporaryName(name) && name.ends_with(".whole")) ++rewritesFinished;
      }
      if (const auto raw = contents(a.checked); raw != "" && raw != versions[0] && raw != versions[1]) ++cutShort;
      // What each reader reads before anyone changes the file again.
      for (const testing::User* reader : readers) {
        const pid_t reading = ::fork();
        if (reading == 0) {
          asUser(reader, [&] {
            try {
              const auto read = readWholeFile(a.saved, std::size_t{1} << 30);
              ::_exit(!read || *read == "" || *read == versions[0] || *read == versions[1] ? 0 : 1);
            } catch (...) {
              ::_exit(4);
            }
          });
        }
        int read = 0;
        ::waitpid(reading, &read, 0);
        ASSERT_TRUE(WIFEXITED(read) && WEXITSTATUS(read) <= 1) << "the reader failed, status " << read;
        if (WEXITSTATUS(read) == 1) ++mixesRead;
      }
      // The start of a change by the same user, which also clears the
      // directory the link leads to.
      const pid_t next = ::fork();
      if (next == 0) {
        asUser(a.saver, [&] {
          FileChannels starting;
          { const ChangeLock lock = starting.lockForChange(a.saved); }
          ::_exit(0);
        });
      }
      ::waitpid(next, nullptr, 0);
      const auto content = contents(a.checked);
      if (content != "" && content != versions[0] && content != versions[1]) ++partial;
      for (const auto& entry : fs::directory_iterator(a.aside)) {
        EXPECT_FALSE(FileChannels::isTemporaryName(entry.path().filename().string())) << entry.path();
      }
    }
    EXPECT_EQ(partial, 0);
    EXPECT_EQ(mixesRead, 0);
    EXPECT_EQ(fs::hard_link_count("PAIR.DAT"), 2u);
    std::cout << a.what << ": " << kills << " saves of " << versions[0].size() << " and " << versions[1].size()
              << " bytes killed, " << cutShort << " of them mid-rewrite, " << temporariesLeft << " temporary files left by them and cleared ("
              << rewritesFinished << " of them recovery copies that finished a rewrite), " << mixesRead
              << " mixes read by " << readers.size() << " users, " << partial << " files not whole\n";
  }
}

}  // namespace
}  // namespace orvello::file_tests
