// scripts/run starts the program where the user is, not in its checkout.
// The script runs from a checkout of its own (a git repository holding it),
// whose build step is already done: build/orvello is the program under test.

#include "e2e/e2e_process.h"
#include "e2e/e2e_support.h"

namespace orvello::e2e {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

TEST_F(E2eTest, TheRunScriptStartsInTheCallersDirectory) {
  const fs::path checkout = directory / "checkout";
  const fs::path games = directory / "games";
  fs::create_directories(checkout / "scripts");
  fs::create_directories(checkout / "build");
  fs::create_directories(games);
  fs::copy_file(fs::path(E2E_SOURCE_DIR) / ".." / ".." / "scripts" / "run", checkout / "scripts" / "run");
  write("checkout/scripts/build", "#!/bin/sh\nexit 0\n");
  fs::permissions(checkout / "scripts" / "build", fs::perms::owner_all);
  fs::create_symlink(ORVELLO_BINARY, checkout / "build" / "orvello");
  write("checkout/.gitignore", "/build/\n");
  const std::string git = "git -C " + quoted(checkout) + " -c user.name=t -c user.email=t@t.invalid ";
  ASSERT_EQ(shell(git + "init -q && " + git + "add -A && " + git + "commit -qm c && echo ok"), "ok\n");

  write("games/SETUP", "4-DIGIT, 4  10  1  0 \r\n");
  session = std::make_unique<TmuxSession>(games, quoted(checkout / "scripts" / "run") + "; echo status=$?", 80, 25,
                                          isolatedDevices(directory));
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  session->type("b");
  // The game of the SETUP in the directory it was started from.
  ASSERT_TRUE(session->waitFor("Select Another Game? (Y/N)")) << screenText();
  EXPECT_NE(screenText().find("4-DIGIT"), std::string::npos) << screenText();
  session->type("nr");
  ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
  session->type("x");
  ASSERT_TRUE(session->waitFor("status=0")) << screenText();

  EXPECT_EQ(shell(git + "status --porcelain --ignored=no"), "");
  EXPECT_FALSE(fs::exists(checkout / "SETUP"));
  EXPECT_EQ(read("games/SETUP"), "4-DIGIT, 4  10  1  0 \r\n");
}

// The real build script under the real run script, with the set-up and
// cmake stood in for by scripts that talk on standard output: all of it
// must reach standard error, and only the program itself standard output.
TEST_F(E2eTest, TheRunScriptBuildsOnlyTheProgramAndKeepsStandardOutputForIt) {
  const fs::path checkout = directory / "checkout";
  const fs::path tools = directory / "tools";
  fs::create_directories(checkout / "scripts");
  fs::create_directories(checkout / "build");
  fs::create_directories(tools);
  for (const char* script : {"run", "build"}) {
    fs::copy_file(fs::path(E2E_SOURCE_DIR) / ".." / ".." / "scripts" / script, checkout / "scripts" / script);
  }
  write("checkout/scripts/setup", "#!/bin/sh\necho \"setup [$*]\"\n");
  write("tools/cmake", "#!/bin/sh\necho \"cmake [$*]\"\n");
  for (const fs::path& stub : {checkout / "scripts" / "setup", tools / "cmake"}) {
    fs::permissions(stub, fs::perms::owner_all);
  }
  fs::create_symlink(ORVELLO_BINARY, checkout / "build" / "orvello");

  const std::string out = shell("cd " + quoted(directory) + " && PATH=" + quoted(tools) + ":$PATH " +
                                quoted(checkout / "scripts" / "run") + " --version 2>err.txt");
  EXPECT_EQ(out, std::string("orvello ") + ORVELLO_VERSION + "\n");
  // The set-up of building and running alone, and the program alone built.
  EXPECT_EQ(read("err.txt"),
            "setup []\n"
            "cmake [--build --preset dev --target orvello]\n");
}

}  // namespace
}  // namespace orvello::e2e
