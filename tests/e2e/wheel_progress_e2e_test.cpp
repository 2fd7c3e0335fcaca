// The wheel's progress on a real terminal: one status line, redrawn in
// place through the same escaping as every other byte, then ended.

#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_support.h"
#include "e2e/pseudo_terminal.h"

namespace orvello::e2e {
namespace {

using WheelProgressE2e = E2eTest;

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(WheelProgressE2e, IsOneLineRedrawnInPlaceThenEnded) {
  PseudoTerminalRun program(directory, 80, 25, {},
                            {"wheel", "--game", "LOTTO:6/49", "--count", "30", "--guarantee", "4if6", "--seconds", "2"},
                            true);
  ASSERT_TRUE(program.started());
  ASSERT_EQ(program.exitStatus(std::chrono::seconds(60)), 0) << visible(program.output());
  const std::string output = program.output();
  const std::size_t status = output.find("\rwheel: ");
  const std::size_t wheel = output.find("# orvello wheel ");
  ASSERT_NE(status, std::string::npos) << visible(output);
  ASSERT_NE(wheel, std::string::npos) << visible(output);
  // The status line, from its first drawing to the newline that ends it
  // (the terminal's own CR LF), just before the wheel.
  const std::size_t end = output.find("\r\n", status);
  EXPECT_EQ(end + 2, wheel) << visible(output);
  const std::string line = output.substr(status, end - status);
  EXPECT_GE(occurrences(line, "\rwheel: "), 2U) << visible(line);
  EXPECT_EQ(line.find('\n'), std::string::npos) << visible(line);
  EXPECT_EQ(line.find('\x1b'), std::string::npos) << visible(line);
  EXPECT_EQ(line.find("\\x"), std::string::npos) << "no carriage return shown as text: " << visible(line);
  EXPECT_NE(line.find(" s left"), std::string::npos) << visible(line);
}

}  // namespace
}  // namespace orvello::e2e
