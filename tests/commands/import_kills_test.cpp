// import killed at random moments: the game's list is always one whole
// version, as export reads it at once, and the datafile its window once the
// next change has begun, the two in step; nothing is left beside them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "commands/commands_support.h"
#include "files/files.h"

namespace orvello::testing {
namespace {

using ImportKills = CommandTest;

pid_t startImport() {
  std::string binary = ORVELLO_BINARY, command = "import", file = "results.txt", quiet = "/dev/null";
  char* argv[] = {binary.data(), command.data(), file.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, quiet.c_str(), O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, quiet.c_str(), O_WRONLY, 0);
  pid_t process = 0;
  const int error = posix_spawn(&process, binary.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? process : -1;
}

TEST_F(ImportKills, LoseNothing) {
  const char* wanted = std::getenv("ORVELLO_KILLS");
  const int kills = wanted != nullptr ? std::atoi(wanted) : 100;
  write("SETUP", kLottoSetup);
  const std::string before = valueLines({1, 2, 3, 4, 5, 6, 7, 99});
  write("results.txt", "3,7,12,25,31,44,9\n7,9,12,20,33,48,1\n2,12,18,27,40,41,30\n");
  write("LOTTO.DAT", before);
  ASSERT_EQ(runOrvello({"import", "results.txt"}).status, 0);
  const std::string after = *read("LOTTO.DAT");
  const std::string oldExport = ",1 2 3 4 5 6,7\n";
  const std::string newExport = runOrvello({"export"}).out;
  ASSERT_EQ(newExport, ",3 7 12 25 31 44,9\n,7 9 12 20 33 48,1\n,2 12 18 27 40 41,30\n" + oldExport);
  std::mt19937 random(29);
  for (const bool twoNames : {false, true}) {
    SCOPED_TRACE(twoNames ? "a datafile with two names" : "a datafile");
    int notWhole = 0, finished = 0;
    for (int kill = 0; kill < kills; ++kill) {
      // A datafile made before the game had a history, each time.
      std::filesystem::remove("LOTTO.DAT");
      std::filesystem::remove("LOTTO.history");
      std::filesystem::remove("ALSO.DAT");
      write("LOTTO.DAT", before);
      if (twoNames) std::filesystem::create_hard_link("LOTTO.DAT", "ALSO.DAT");
      const pid_t importing = startImport();
      ASSERT_GT(importing, 0);
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 6000));
      ::kill(importing, SIGKILL);
      int status = 0;
      ::waitpid(importing, &status, 0);
      const std::string exported = runOrvello({"export"}).out;
      if (exported != oldExport && exported != newExport) ++notWhole;
      if (WIFEXITED(status)) ++finished;
      // The next change finishes or clears what the killed one left.
      write("next.txt", "1,2,3,4,5,6,8\n");
      ASSERT_EQ(runOrvello({"import", "next.txt"}).status, 0);
      const auto content = read("LOTTO.DAT");
      const std::string next = valueLines({1, 2, 3, 4, 5, 6, 8, 99});
      const bool killedBefore = content == next + before;
      if (!killedBefore && content != next + after) ++notWhole;
      if (runOrvello({"export"}).out != ",1 2 3 4 5 6,8\n" + (killedBefore ? oldExport : newExport)) ++notWhole;
      if (twoNames && read("ALSO.DAT") != content) ++notWhole;
      for (const std::string& name : entries()) EXPECT_FALSE(FileChannels::isTemporaryName(name)) << name;
    }
    EXPECT_EQ(notWhole, 0);
    std::cout << (twoNames ? "a datafile with two names" : "a datafile") << ": " << kills << " imports killed ("
              << finished << " had finished), " << notWhole << " files not whole\n";
  }
}

}  // namespace
}  // namespace orvello::testing
