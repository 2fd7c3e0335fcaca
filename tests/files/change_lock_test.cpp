// The change lock: one holder at a time, kept across the holder's own
// saves, checked against a file put in its place.

#include "files/files_fixture.h"

namespace orvello::file_tests {
namespace {

// One holder at a time, whoever asks; a missing file's creation alike.
TEST_F(FilesTest, AChangeLockHasOneHolderAtATime) {
  put("LOTTO.DAT", " 1 \r\n");
  fs::create_symlink("LOTTO.DAT", "LINK.DAT");
  FileChannels other;
  {
    const ChangeLock lock = files.lockForChange("lotto.dat");
    EXPECT_TRUE(lock.held());
    EXPECT_THROW(other.lockForChange("LOTTO.DAT"), FileInUse);
    EXPECT_THROW(other.lockForChange("LINK.DAT"), FileInUse);
    EXPECT_EQ(save("LOTTO.DAT", {" 2 "}), "") << "the holder saves";
    const ChangeLock missing = other.lockForChange("NEW.DAT");
    EXPECT_TRUE(missing.held());
    EXPECT_THROW(files.lockForChange("new.dat"), FileInUse);
  }
  EXPECT_TRUE(other.lockForChange("LOTTO.DAT").held());
  EXPECT_TRUE(other.lockForChange("NEW.DAT").held());
  EXPECT_EQ(contents("LOTTO.DAT"), " 2 \r\n");
}

// A file put in place of the locked one (a restore with mv, say) takes no
// lock with it: another instance may lock and save the new file, and the
// first holder's save is refused rather than write over both. A holder's
// own save keeps the lock, on the file it put in place.
TEST_F(FilesTest, ASaveIsRefusedWhenItsLockedFileWasReplaced) {
  put("LOTTO.DAT", " 1 \r\n");
  FileChannels other;
  {
    const ChangeLock lock = files.lockForChange("LOTTO.DAT");
    EXPECT_EQ(save("LOTTO.DAT", {" 2 "}), "");
    EXPECT_THROW(other.lockForChange("LOTTO.DAT"), FileInUse) << "the lock moved to the new file";
    EXPECT_EQ(save("LOTTO.DAT", {" 3 "}), "") << "and saves again";

    put("restored", " 8 \r\n");
    fs::rename("restored", "LOTTO.DAT");
    const ChangeLock theirs = other.lockForChange("LOTTO.DAT");
    EXPECT_TRUE(theirs.held());
    other.open("LOTTO.DAT", FileMode::Writing, 1);
    other.write(1, " 9 \r\n");
    other.close(1);
    EXPECT_EQ(save("LOTTO.DAT", {" 4 "}), "File changed elsewhere");
  }
  EXPECT_EQ(contents("LOTTO.DAT"), " 9 \r\n");
  {
    // A file made where the creation was locked: refused alike.
    const ChangeLock lock = files.lockForChange("NEW.DAT");
    put("NEW.DAT", "THEIRS");
    EXPECT_EQ(save("NEW.DAT", {" 1 "}), "File changed elsewhere");
  }
  EXPECT_EQ(contents("NEW.DAT"), "THEIRS");
  EXPECT_FALSE(temporaryFileLeft());
}


// The kernel drops the lock with the process, however it ends.
TEST_F(FilesTest, AChangeLockGoesWithAKilledProcess) {
  put("LOTTO.DAT", " 1 \r\n");
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    FileChannels theirs;
    const ChangeLock lock = theirs.lockForChange("LOTTO.DAT");
    if (::write(ready[1], lock.held() ? "1" : "0", 1) != 1) ::_exit(2);
    ::pause();
    ::_exit(0);
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  EXPECT_EQ(held, '1');
  EXPECT_THROW(files.lockForChange("LOTTO.DAT"), FileInUse);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(files.lockForChange("LOTTO.DAT").held());
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace orvello::file_tests
