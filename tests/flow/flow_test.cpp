#include <gtest/gtest.h>

#include "flow.h"
#include "support/flow_runner.h"

namespace orvello {
namespace {

using testing::TestProgram;

TEST(Flow, AKeyTypedDuringTheTitleWaitsForTheMenu) {
  TestProgram t;
  t.type("X");
  EXPECT_EQ(runProgram(t.program), 0);
  EXPECT_EQ(t.rowText(5, 35, 43), "MAIN MENU");
  EXPECT_EQ(t.console.lockFlags(), 0);  // forced on at start, toggled back at the end
}

TEST(Flow, TheMenuIsShownAtEightyColumnsAfterTheTitle) {
  TestProgram t;
  t.console.setWidth(40);
  EXPECT_EQ(testing::runFrom(t, Next::MainMenu), Next::MainMenu);
  EXPECT_EQ(t.console.screen().width(), 80);
  EXPECT_EQ(t.rowText(22, 20, 43), "   CHOOSE ONE OPTION....");
}

}  // namespace
}  // namespace orvello
