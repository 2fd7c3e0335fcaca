#include "console/devices/cups_printer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/failure.h"
#include "devices/print_service.h"
#include "devices/scoped_environment.h"

namespace orvello {
namespace {

using testing::PrintService;
using testing::ScopedEnvironment;
using Jobs = std::vector<std::string>;

// The client library keeps the server it found first; make it look again.
void forgetServer() { cupsSetServer(nullptr); }

std::string failureText(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "(no failure)";
}

TEST(PrinterWithoutService, WritingFailsAndEndingAJobDoesNothing) {
  ScopedEnvironment server("CUPS_SERVER", "/nonexistent/cups.sock");
  forgetServer();
  CupsPrinter printer;
  EXPECT_EQ(failureText([&] { printer.write("LINE\r\n"); }), "Printer not ready");
  EXPECT_EQ(failureText([&] { printer.write("LINE\r\n"); }), "Printer not ready");
  EXPECT_NO_THROW(printer.endJob());
  forgetServer();
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string reason = PrintService::unavailableReason();
    if (!reason.empty()) GTEST_SKIP() << reason;
    service_ = std::make_unique<PrintService>();
    forgetServer();
  }
  void TearDown() override {
    service_.reset();
    forgetServer();
  }

  std::unique_ptr<PrintService> service_;
};

TEST_F(PrinterTest, EachRunIsOneJobWithItsBytesUnchanged) {
  service_->addDefaultQueue("capture");
  CupsPrinter printer;
  printer.endJob();  // no job yet: nothing happens
  printer.write("  SELECTIONS FOR 6/49\r\n");
  printer.write("");
  printer.write(" 1  3  17  22  \xCD\xCD\t\r\n");
  printer.write("\f");
  printer.endJob();
  printer.write("NEXT RUN\r\n");
  printer.endJob();

  const Jobs expected = {"  SELECTIONS FOR 6/49\r\n 1  3  17  22  \xCD\xCD\t\r\n\f", "NEXT RUN\r\n"};
  EXPECT_EQ(service_->waitForJobs(2), expected);
}

TEST_F(PrinterTest, WithoutADefaultDestinationWritingFails) {
  ASSERT_EQ(PrintService::run({"lpadmin", "-p", "other", "-E", "-v", "capture:/nonexistent", "-m", "raw"}), 0);
  CupsPrinter printer;
  EXPECT_EQ(failureText([&] { printer.write("LINE\r\n"); }), "No default destination");
}

// "R" at the printer prompt writes again: that starts a new job.
TEST_F(PrinterTest, ARefusedJobFailsAndTheNextWriteStartsAfresh) {
  service_->addDefaultQueue("capture");
  ASSERT_EQ(PrintService::run({"cupsreject", "capture"}), 0);
  CupsPrinter printer;
  const std::string refusal = failureText([&] { printer.write("LOST\r\n"); });
  EXPECT_NE(refusal, "(no failure)");
  EXPECT_LE(refusal.size(), 60U) << refusal;

  ASSERT_EQ(PrintService::run({"cupsaccept", "capture"}), 0);
  printer.write("AGAIN\r\n");
  printer.endJob();
  EXPECT_EQ(service_->waitForJobs(1), Jobs{"AGAIN\r\n"});
}

TEST_F(PrinterTest, AJobWhosePrintServiceGoesAwayFailsAndTheRetryPrintsTheWholeRun) {
  service_->addDefaultQueue("capture");
  CupsPrinter printer;
  printer.write("FIRST\r\n");
  service_->stop();
  // Bytes are buffered on the way, so the loss shows a few writes later;
  // the writes taken until then belong to the listing.
  std::string taken = "FIRST\r\n";
  const std::string block(64 * 1024, 'X');
  EXPECT_EQ(failureText([&] {
              for (int i = 0; i < 64; ++i) {
                printer.write(block);
                taken += block;
              }
            }),
            "Printer not ready");

  service_->start();
  printer.write("SECOND\r\n");
  printer.endJob();
  const Jobs jobs = service_->waitForJobs(1);
  ASSERT_EQ(jobs.size(), 1U);
  EXPECT_EQ(jobs[0].size(), taken.size() + 8);
  EXPECT_TRUE(jobs[0] == taken + "SECOND\r\n");
}

}  // namespace
}  // namespace orvello
