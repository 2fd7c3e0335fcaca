#include <optional>
#include <string>

#include "e2e/e2e_process.h"
#include "e2e/e2e_support.h"

namespace orvello::e2e {
namespace {

const std::string kClosingLine = "GOOD LUCK!  MAY THE JACKPOT BE YOURS!\r\n";

// Printing into a file instead of the print service.
class PrintToE2e : public E2eTest {
 protected:
  // The program started with these arguments in the test's directory.
  void startWith(const std::string& arguments, const std::map<std::string, std::string>& environment = {}) {
    const auto wrapper = directory / ".run";
    std::ofstream(wrapper) << "#!/bin/sh\n'" << ORVELLO_BINARY << "' " << arguments << "\n"
                           << "echo $? > .status\nstty -a > .stty\nexec sleep 600\n";
    std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
    auto devices = isolatedDevices(directory);
    devices.insert(environment.begin(), environment.end());
    session = std::make_unique<TmuxSession>(directory, "./.run", 80, 25, devices);
  }

  // A fast dump of that many plays of the current game, from the main menu
  // back to it.
  void printPlays(int plays) {
    ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
    ASSERT_NO_FATAL_FAILURE(walkToOutputControl(plays));
    session->type("b");
  }

  // The seed (the seconds of the run's start) whose listing the command
  // writes exactly as the run printed it; none when no seed does.
  std::optional<int> seedOfListing(const std::string& listing, int plays) {
    for (int seed = 0; seed < 60; ++seed) {
      const std::string made = shell("cd '" + directory.string() + "' && '" + ORVELLO_BINARY + "' plays " +
                                     std::to_string(plays) + " --seed " + std::to_string(seed) + " --listing");
      if (made == listing) return seed;
    }
    return std::nullopt;
  }
};

TEST_F(PrintToE2e, EachRunsListingIsAppendedAsTheCommandWritesIt) {
  write("SETUP", "LOTTO, 6  49  0  0 \r\n");
  startWith("--print-to listing.txt");
  ASSERT_NO_FATAL_FAILURE(printPlays(3));
  ASSERT_NO_FATAL_FAILURE(printPlays(2));
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  session->type("x");
  ASSERT_EQ(exitStatus(), 0);

  const std::string printed = read("listing.txt").value_or("");
  const auto firstEnd = printed.find(kClosingLine);
  ASSERT_NE(firstEnd, std::string::npos) << printed;
  const std::string first = printed.substr(0, firstEnd + kClosingLine.size());
  const std::string second = printed.substr(first.size());
  EXPECT_TRUE(second.ends_with(kClosingLine)) << second;
  EXPECT_TRUE(seedOfListing(first, 3).has_value()) << first;
  EXPECT_TRUE(seedOfListing(second, 2).has_value()) << second;
}

TEST_F(PrintToE2e, AFileThatCannotBeWrittenBringsThePrinterPromptAndRetryPrintsWhole) {
  write("SETUP", "LOTTO, 6  49  0  0 \r\n");
  startWith("", {{"ORVELLO_PRINT_TO", "later/listing.txt"}});
  ASSERT_NO_FATAL_FAILURE(printPlays(4));
  ASSERT_TRUE(session->waitFor("PRINTER NOT READY.   A=ABORT  R=RETRY")) << screenText();
  std::filesystem::create_directory(directory / "later");
  session->type("r");
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  EXPECT_TRUE(seedOfListing(read("later/listing.txt").value_or(""), 4).has_value());

  // "A" abandons the run and prints nothing more.
  std::filesystem::remove_all(directory / "later");
  ASSERT_NO_FATAL_FAILURE(printPlays(4));
  ASSERT_TRUE(session->waitFor("PRINTER NOT READY.   A=ABORT  R=RETRY")) << screenText();
  session->type("a");
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  EXPECT_FALSE(std::filesystem::exists(directory / "later"));
  session->type("x");
  EXPECT_EQ(exitStatus(), 0);
}

}  // namespace
}  // namespace orvello::e2e
