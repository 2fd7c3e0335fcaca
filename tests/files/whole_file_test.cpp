// Whole-file reads and saves: the command line's own files, which may be
// larger than the field reader takes whole, with the datafiles' guarantees.

#include "files/whole_file.h"

#include "files_fixture.h"

namespace orvello::file_tests {
namespace {

// More than the field reader reads whole.
std::string largeText() {
  std::string text;
  for (int line = 0; text.size() <= (1u << 20) + 1000; ++line) text += "2026-12-24,1 2 3 4 5," + std::to_string(line) + "\n";
  return text;
}

TEST_F(FilesTest, AWholeFileIsReadByItsNameLetterCaseAside) {
  const std::string large = largeText();
  put("Games.txt", "EURO 5/50+2/12\n");
  put("EURO.history", large);
  fs::create_symlink("EURO.history", "LINK.history");
  fs::create_directory("DIR.history");
  ASSERT_EQ(::mkfifo("PIPE.history", 0600), 0);

  EXPECT_EQ(existingName("GAMES.TXT"), "Games.txt");
  EXPECT_EQ(existingName("NONE.TXT"), "");
  EXPECT_EQ(readWholeFile("GAMES.TXT", 100), "EURO 5/50+2/12\n");
  EXPECT_EQ(readWholeFile("euro.HISTORY", large.size()), large);
  EXPECT_EQ(readWholeFile("LINK.history", large.size()), large) << "through a link";
  EXPECT_EQ(readWholeFile("NONE.history", 100), std::nullopt);
  EXPECT_EQ(failureOf([&] { readWholeFile("EURO.history", large.size() - 1); }), "File too large");
  EXPECT_EQ(failureOf([] { readWholeFile("DIR.history", 100); }), "Path/File access error");
  EXPECT_EQ(failureOf([] { readWholeFile("PIPE.history", 100); }), "Path/File access error") << "and no wait";
  EXPECT_EQ(failureOf([] { readWholeFile("../EURO.history", 100); }), "Bad file name");
}

TEST_F(FilesTest, AWholeFileIsSavedAsEverySaveIs) {
  put("EURO.history", "OLD\n");
  ASSERT_EQ(::link("EURO.history", "ALSO.history"), 0);
  put("TARGET.history", "OLD\n");
  fs::create_symlink("TARGET.history", "LINK.history");

  saveWholeFile("euro.history", "NEW\n", ChangeLock());
  EXPECT_EQ(contents("EURO.history"), "NEW\n");
  EXPECT_EQ(contents("ALSO.history"), "NEW\n") << "both names of the file";
  saveWholeFile("LINK.history", "NEW\n", ChangeLock());
  EXPECT_TRUE(fs::is_symlink("LINK.history"));
  EXPECT_EQ(contents("TARGET.history"), "NEW\n") << "where the link leads";

  FileFaults faults;
  faults.rename = 1;
  EXPECT_EQ(failureOf([&] { saveWholeFile("TARGET.history", "LOST\n", ChangeLock(), faults); }), "Permission denied");
  EXPECT_EQ(contents("TARGET.history"), "NEW\n");
  EXPECT_FALSE(temporaryFileLeft());
}

// A save given in pieces, written to its temporary file as they come: the
// same file in the end, the same old file kept where it fails.
TEST_F(FilesTest, AWholeFileSavedInPiecesIsSavedAsEverySaveIs) {
  const std::string large = largeText();
  const auto inPieces = [&large](AtomicSave& save) {
    for (std::size_t at = 0; at < large.size(); at += 4096) save.append(std::string_view(large).substr(at, 4096));
  };
  put("EURO.history", "OLD\n");
  ASSERT_EQ(::link("EURO.history", "ALSO.history"), 0);
  put("TARGET.history", "OLD\n");
  fs::create_symlink("TARGET.history", "LINK.history");
  FileFaults none;

  saveWholeFile("NEW.history", inPieces, ChangeLock(), none);
  EXPECT_EQ(contents("NEW.history"), large);
  saveWholeFile("euro.history", inPieces, ChangeLock(), none);
  EXPECT_EQ(contents("EURO.history"), large);
  EXPECT_EQ(contents("ALSO.history"), large) << "both names of the file";
  saveWholeFile("LINK.history", inPieces, ChangeLock(), none);
  EXPECT_TRUE(fs::is_symlink("LINK.history"));
  EXPECT_EQ(contents("TARGET.history"), large) << "where the link leads";

  FileFaults faults;
  faults.rename = 1;
  const auto lost = [](AtomicSave& save) { save.append("LOST\n"); };
  EXPECT_EQ(failureOf([&] { saveWholeFile("NEW.history", lost, ChangeLock(), faults); }), "Permission denied");
  EXPECT_EQ(contents("NEW.history"), large);
  const auto cutShort = [&](AtomicSave& save) {
    save.append(large.substr(0, 1000));
    throw Failure("Disk full");
  };
  EXPECT_EQ(failureOf([&] { saveWholeFile("NEW.history", cutShort, ChangeLock(), none); }), "Disk full");
  EXPECT_EQ(contents("NEW.history"), large) << "a save cut short leaves the old file";
  EXPECT_FALSE(temporaryFileLeft());
}

TEST_F(FilesTest, AWholeFileSaveMovesItsLockAndIsRefusedWhenTheFileWasReplaced) {
  put("EURO.history", "OLD\n");
  {
    const ChangeLock lock = ChangeLock::take("EURO.history");
    ASSERT_TRUE(lock.held());
    saveWholeFile("EURO.history", "NEW\n", lock);
    EXPECT_THROW(ChangeLock::take("EURO.history"), FileInUse) << "the lock went to the new file";
    put("OTHER", "ELSEWHERE\n");
    fs::rename("OTHER", "EURO.history");
    EXPECT_EQ(failureOf([&] { saveWholeFile("EURO.history", "MINE\n", lock); }), "File changed elsewhere");
    EXPECT_EQ(contents("EURO.history"), "ELSEWHERE\n");
  }
  {
    const ChangeLock creating = ChangeLock::take("NEW.history");
    ASSERT_TRUE(creating.held());
    put("NEW.history", "PLANTED\n");
    EXPECT_EQ(failureOf([&] { saveWholeFile("NEW.history", "MINE\n", creating); }), "File changed elsewhere");
  }
  EXPECT_FALSE(temporaryFileLeft());
}

// A reader of a large file waits out a rewrite in place under way, as the
// field reader does for a small one.
TEST_F(FilesTest, AWholeFileReaderNeverSeesARewriteHalfDone) {
  const std::string before = largeText();
  const std::string after = "AFTER\n" + before;
  put("EURO.history", before);
  RewriteUnderWay rewrite("EURO.history", "AFTER\n", after);
  const auto read = readWholeFile("EURO.history", 2 * after.size());
  EXPECT_TRUE(rewrite.finish());
  EXPECT_TRUE(read == after) << "read " << (read ? read->size() : 0) << " bytes";
}

// What the owner's rewrite cut short left, of a file of any size, is
// finished for every reader of the file: the owner and (run as root)
// another user.
TEST_F(FilesTest, AWholeFileReaderSeesARewriteCutShortFinished) {
  const std::string old = largeText();
  const std::string whole = "2026-12-25,6 7 8 9 10,3 4\n" + old;
  put("EURO.history", old);
  ::chmod("EURO.history", 0644);
  struct stat file;
  ASSERT_EQ(::stat("EURO.history", &file), 0);
  const std::string copy = ".EURO.history.orvello-" + std::to_string(::geteuid()) + "-0.whole";
  put(copy, saves::recoveryCopy(file, old, whole));
  ::chmod(copy.c_str(), 0644);
  put("EURO.history", whole.substr(0, old.size() / 2) + old.substr(old.size() / 2));
  EXPECT_TRUE(readWholeFile("EURO.history", 2 * whole.size()) == whole);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chmod(".", 0755), 0);
    testing::asUser(testing::kNobody, [&] {
      EXPECT_TRUE(readWholeFile("EURO.history", 2 * whole.size()) == whole) << "read by another user";
    });
  }
}

// Root's rewrite in place of another user's file, cut short: its copy,
// which root gave the file's owner, is applied by the owner's reader and
// finished by the owner's next change.
TEST_F(FilesTest, RootsCopyOfAnotherUsersFileIsTheOwnersToFinish) {
  if (::geteuid() != 0) GTEST_SKIP() << "root's save of another user's file";
  const std::string old = "2026-12-20,1 2 3 4 5,1 2\n";
  const std::string whole = "2026-12-24,6 7 8 9 10,3 4\n" + old;
  put("EURO.history", old);
  ASSERT_EQ(::link("EURO.history", "ALSO.history"), 0);
  ASSERT_EQ(::chown("EURO.history", testing::kNobody.uid, testing::kNobody.gid), 0);
  ASSERT_EQ(::chmod("EURO.history", 0644), 0);
  struct stat file;
  ASSERT_EQ(::stat("EURO.history", &file), 0);
  const std::string copy = ".EURO.history.orvello-0-2.whole";
  put(copy, saves::recoveryCopy(file, old, whole));
  ASSERT_EQ(::chown(copy.c_str(), testing::kNobody.uid, testing::kNobody.gid), 0);
  ASSERT_EQ(::chmod(copy.c_str(), 0644), 0);
  put("EURO.history", whole.substr(0, 10) + old.substr(10));
  ASSERT_EQ(::chmod(".", 0777), 0);
  testing::asUser(testing::kNobody, [&] {
    EXPECT_EQ(readWholeFile("EURO.history", 1000), whole);
    { const ChangeLock lock = ChangeLock::take("EURO.history"); }
  });
  EXPECT_EQ(contents("ALSO.history"), whole);
  EXPECT_FALSE(fs::exists(copy));
}

// Where files take every numbered place, a rewrite's copy went to a
// place of a random part: a reader finds it there too, and the next change
// finishes the rewrite from it and clears it.
TEST_F(FilesTest, ACopyInARandomPlaceIsFoundWhereTheNumberedOnesAreTaken) {
  const std::string old = "2026-12-20,1 2 3 4 5,1 2\n";
  const std::string whole = "2026-12-24,6 7 8 9 10,3 4\n" + old;
  put("EURO.history", old);
  struct stat file;
  ASSERT_EQ(::stat("EURO.history", &file), 0);
  const std::string names = ".EURO.history.orvello-" + std::to_string(::geteuid()) + "-";
  for (int place = 0; place < 16; ++place) put(names + std::to_string(place), "TAKEN");
  put(names + "k3x9qz.whole", saves::recoveryCopy(file, old, whole));
  ::chmod((names + "k3x9qz.whole").c_str(), 0600);
  put("EURO.history", whole.substr(0, 10) + old.substr(10));
  EXPECT_EQ(readWholeFile("EURO.history", 1000), whole);
  ::unlink((names + "15").c_str());
  put(names + "15.whole", "TAKEN");
  { const ChangeLock lock = ChangeLock::take("EURO.history"); }
  EXPECT_EQ(contents("EURO.history"), whole);
  EXPECT_FALSE(fs::exists(names + "k3x9qz.whole"));
}

// A copy of the owner's that a reader of the file may not read (the
// owner could not give it the file's group): the reader cannot tell a
// file cut short from a whole one, and reads none.
TEST_F(FilesTest, AReaderRefusesAFileWhoseOwnersCopyItCannotRead) {
  if (::geteuid() != 0) GTEST_SKIP() << "the owner and the reader are other users";
  constexpr gid_t kReaders = 64200;
  const testing::User reader{64102, 64102, {kReaders}};
  put("EURO.history", "HALF NEW\n");
  ASSERT_EQ(::chown("EURO.history", testing::kAlice.uid, kReaders), 0);
  ASSERT_EQ(::chmod("EURO.history", 0640), 0);
  struct stat file;
  ASSERT_EQ(::stat("EURO.history", &file), 0);
  const std::string copy = ".EURO.history.orvello-" + std::to_string(testing::kAlice.uid) + "-0.whole";
  put(copy, saves::recoveryCopy(file, std::string("OLD\n"), "NEW\n"));
  ASSERT_EQ(::chown(copy.c_str(), testing::kAlice.uid, testing::kAlice.gid), 0);
  ASSERT_EQ(::chmod(copy.c_str(), 0600), 0);
  ASSERT_EQ(::chmod(".", 0755), 0);
  testing::asUser(reader, [] {
    EXPECT_EQ(failureOf([] { readWholeFile("EURO.history", 1000); }),
              "its owner's save of it is under way or was cut short");
  });
  ASSERT_EQ(::chmod(copy.c_str(), 0640), 0);
  ASSERT_EQ(::chown(copy.c_str(), testing::kAlice.uid, kReaders), 0);
  testing::asUser(reader, [] { EXPECT_EQ(readWholeFile("EURO.history", 1000), "HALF NEW\n") << "not cut short"; });
}

// A copy whose heading does not add up to its body (a size below zero, a
// size past its end) is no copy: the file is read as it is.
TEST_F(FilesTest, ACopyWhoseSizesDoNotAddUpIsIgnored) {
  put("EURO.history", "HALF NEW\n");
  struct stat file;
  ASSERT_EQ(::stat("EURO.history", &file), 0);
  const std::string copy = ".EURO.history.orvello-" + std::to_string(::geteuid()) + "-0.whole";
  const std::string place = std::to_string(file.st_dev) + " " + std::to_string(file.st_ino) + " ";
  for (const std::string sizes : {"10 -4\n", "-1 -3\n", "-2 4\nWHOLE\n", "4 99999999999999999999\nOLD\n"}) {
    SCOPED_TRACE(sizes);
    put(copy, "orvello recovery copy\n" + place + sizes + "abcdef");
    ::chmod(copy.c_str(), 0600);
    EXPECT_EQ(readWholeFile("EURO.history", 1000), "HALF NEW\n");
  }
}

}  // namespace
}  // namespace orvello::file_tests
