// Two real instances of the program on one datafile, and a print service
// that never answers, through the real binary in tmux.

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

#include "e2e/e2e_process.h"
#include "e2e/e2e_support.h"
#include "support/setups.h"

namespace orvello::e2e {
namespace {

using testing::kPickThree;

constexpr char kInUse[] = "   FILE IN USE ELSEWHERE      ";

std::string lines(std::initializer_list<int> values) {
  std::string text;
  for (int value : values) text += " " + std::to_string(value) + " \r\n";
  return text;
}

class TwoInstances : public E2eTest {
 protected:
  // The second instance, in the same directory.
  void startOther() {
    std::map<std::string, std::string> environment = isolatedDevices(directory);
    other = std::make_unique<TmuxSession>(directory, std::string("'") + ORVELLO_BINARY + "'", 80, 25, environment);
  }

  // From the main menu to the databases menu of the current game.
  static void toDatabases(TmuxSession& instance) {
    ASSERT_TRUE(instance.waitFor("CHOOSE ONE OPTION....")) << rowsOf(instance);
    instance.type("b");
    ASSERT_TRUE(instance.waitFor("Select Another Game? (Y/N)")) << rowsOf(instance);
    instance.send({"Enter"});
    ASSERT_TRUE(instance.waitFor("Create/Append To This Database")) << rowsOf(instance);
  }

  static std::string rowsOf(TmuxSession& instance) {
    std::string text;
    for (const auto& row : instance.rows()) text += row + "\n";
    return text;
  }

  // The instance asks for a change and is told the file is in use, then
  // finds itself at the main menu.
  static void expectRefused(TmuxSession& instance, const char* choice) {
    toDatabases(instance);
    instance.type(choice);
    ASSERT_TRUE(instance.waitFor("FILE IN USE ELSEWHERE")) << rowsOf(instance);
    EXPECT_EQ(instance.rows()[23].substr(29, 30), kInUse) << rowsOf(instance);
    ASSERT_TRUE(instance.waitFor("MAIN MENU")) << rowsOf(instance);
  }

  std::unique_ptr<TmuxSession> other;
};

// While one instance browses the datafile, the other may neither add a
// draw nor browse it: no change of one overwrites the other's. Once the
// first has saved, the second adds its draw to what the first left. A
// lock of an instance that is killed goes with it.
TEST_F(TwoInstances, OneChangesTheDatafileAtATime) {
  const std::string draws = lines({1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99});
  write("SETUP", kPickThree);
  write("PICK3.DAT", draws);
  start(isolatedDevices(directory));
  startOther();

  toDatabases(*session);
  session->type("c");
  ASSERT_TRUE(session->waitFor("NUMBER OF RECORDS:  3")) << screenText();

  expectRefused(*other, "a");
  expectRefused(*other, "c");
  EXPECT_EQ(read("PICK3.DAT"), draws);

  // The first deletes the newest draw and saves; the second adds one.
  session->type("d");
  ASSERT_TRUE(session->waitFor(" 1)    4")) << screenText();
  session->send({"Escape"});
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  EXPECT_EQ(read("PICK3.DAT"), lines({4, 5, 6, 99, 7, 8, 9, 99}));

  toDatabases(*other);
  other->type("a");
  ASSERT_TRUE(other->waitFor("DATABASE UPDATE")) << rowsOf(*other);
  for (const char* number : {"10", "11", "12"}) {
    ASSERT_TRUE(other->waitFor("INPUT ONE GAMES WINNING NUMBERS...")) << rowsOf(*other);
    other->type(number);
    other->send({"Enter"});
  }
  ASSERT_TRUE(other->waitFor("IS THE ABOVE CORRECT? (Y/N)")) << rowsOf(*other);
  other->type("y");
  ASSERT_TRUE(other->waitFor("INPUT ANOTHER? (Y/N)")) << rowsOf(*other);
  other->type("n");
  ASSERT_TRUE(other->waitFor("MAIN MENU")) << rowsOf(*other);
  EXPECT_EQ(read("PICK3.DAT"), lines({10, 11, 12, 99, 4, 5, 6, 99, 7, 8, 9, 99}));

  // The first browses again and is killed there.
  toDatabases(*session);
  session->type("c");
  ASSERT_TRUE(session->waitFor("NUMBER OF RECORDS:  3")) << screenText();
  expectRefused(*other, "c");
  const int first = findDescendant(session->panePid(), "orvello");
  ASSERT_GT(first, 0);
  ASSERT_EQ(kill(first, SIGKILL), 0);
  ASSERT_TRUE(waitUntilEnded(first, std::chrono::steady_clock::now()));

  toDatabases(*other);
  other->type("c");
  ASSERT_TRUE(other->waitFor("NUMBER OF RECORDS:  3")) << rowsOf(*other);
  other->send({"Escape"});
  ASSERT_TRUE(other->waitFor("MAIN MENU")) << rowsOf(*other);
  EXPECT_EQ(read("PICK3.DAT"), lines({10, 11, 12, 99, 4, 5, 6, 99, 7, 8, 9, 99}));
  EXPECT_FALSE(temporaryFileLeft(directory));
}

// A print service that takes the connection and never answers: the
// printer prompt comes within seconds (the client library alone waits a
// minute per attempt), "R" tries again with the same limit, "A" ends the run.
TEST_F(E2eTest, APrintServiceThatNeverAnswersGivesThePrinterPrompt) {
  const std::string socketPath = (directory / "silent.sock").string();
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 16), 0);

  write("SETUP", kPickThree);
  auto environment = isolatedDevices(directory);
  environment["CUPS_SERVER"] = socketPath;
  start(environment);
  ASSERT_TRUE(session->waitFor("CHOOSE ONE OPTION....")) << screenText();
  ASSERT_NO_FATAL_FAILURE(walkToOutputControl(2));
  session->type("b");
  const char* prompt = "PRINTER NOT READY.   A=ABORT  R=RETRY";
  ASSERT_TRUE(session->waitFor(prompt, std::chrono::seconds(30))) << screenText();

  session->type("r");
  // The prompt goes while the printer is tried again, then comes back.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (screenText().find(prompt) != std::string::npos && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(screenText().find(prompt), std::string::npos) << screenText();
  ASSERT_TRUE(session->waitFor(prompt, std::chrono::seconds(30))) << screenText();

  session->type("a");
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  session->type("x");
  EXPECT_EQ(exitStatus(std::chrono::seconds(30)), 0);
  close(listener);
}

}  // namespace
}  // namespace orvello::e2e
