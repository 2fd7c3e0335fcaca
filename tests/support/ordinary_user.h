#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace orvello::testing {

inline constexpr uid_t kOrdinaryUser = 65534;  // nobody
inline constexpr gid_t kOrdinaryGroup = 65534;  // nogroup

// Gives a directory and everything in it to a user and group.
inline void giveTree(const std::filesystem::path& directory, uid_t user, gid_t group) {
  ASSERT_EQ(::lchown(directory.c_str(), user, group), 0) << directory;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    ASSERT_EQ(::lchown(entry.path().c_str(), user, group), 0) << entry.path();
  }
}

// Runs part of a test as an ordinary user, where root would be allowed
// what the user is refused (writing a read-only file or directory). Run as
// root, the part runs in a child process as nobody, which owns the test's
// directory meanwhile; the child prints its failed expectations itself and
// its exit status fails this test. Run as an ordinary user, it runs here.
inline void asOrdinaryUser(const std::filesystem::path& directory, const std::function<void()>& part) {
  if (::geteuid() != 0) {
    part();
    return;
  }
  giveTree(directory, kOrdinaryUser, kOrdinaryGroup);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryGroup) != 0 || ::setuid(kOrdinaryUser) != 0) ::_exit(2);
    part();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the part run as an ordinary user failed (its messages are above); status " << status;
}

}  // namespace orvello::testing

namespace orvello::testing {

// Users of one machine, as numbers: nobody, two players and a group both
// players are members of.
struct User {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;
};
inline constexpr gid_t kLottoGroup = 64100;
inline const User kNobody{kOrdinaryUser, kOrdinaryGroup, {}};
inline const User kAlice{64101, 64101, {kLottoGroup}};
inline const User kBob{64102, 64102, {kLottoGroup}};

// Runs part of a test as another user, in a child process (root only);
// the child prints its failed expectations itself and its exit status
// fails this test.
inline void asUser(const User& user, const std::function<void()>& part) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgroups(user.groups.size(), user.groups.data()) != 0 || ::setgid(user.gid) != 0 ||
        ::setuid(user.uid) != 0) {
      ::_exit(2);
    }
    part();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the part run as user " << user.uid << " failed (its messages are above); status " << status;
}

}  // namespace orvello::testing

namespace orvello::testing {

// Whether the kernel lets a user link only files the user may write
// (fs.protected_hardlinks), which a user's own file with a second name in a
// shared folder needs to be written.
inline bool kernelGuardsHardLinks() {
  std::ifstream setting("/proc/sys/fs/protected_hardlinks");
  int value = 0;
  return setting >> value && value == 1;
}

}  // namespace orvello::testing
