#include "console/devices/file_printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "console/failure.h"
#include "support/harness.h"

namespace orvello::testing {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A printer under the contract, with a way to make its next write fail
// and to end that fault, and what it has printed so far.
struct PrinterUnderTest {
  virtual ~PrinterUnderTest() = default;
  virtual Printer& printer() = 0;
  virtual void failNextWrite() = 0;
  virtual void mend() = 0;
  virtual std::string printed() = 0;
};

struct Recording : PrinterUnderTest {
  RecordingPrinter device;
  Printer& printer() override { return device; }
  void failNextWrite() override { device.failWrite = 1; }
  void mend() override {}
  std::string printed() override { return device.printed; }
};

// The file printer fails while a directory stands where its file was.
struct ToAFile : PrinterUnderTest {
  TemporaryDirectory directory;
  FilePrinter device{"listing.txt"};
  Printer& printer() override { return device; }
  void failNextWrite() override {
    fs::rename("listing.txt", "kept.txt");
    fs::create_directory("listing.txt");
  }
  void mend() override {
    fs::remove("listing.txt");
    fs::rename("kept.txt", "listing.txt");
  }
  std::string printed() override { return contentOf(directory.path() / "listing.txt"); }
};

class PrinterContract : public ::testing::TestWithParam<int> {
 protected:
  std::unique_ptr<PrinterUnderTest> make() {
    if (GetParam() == 0) return std::make_unique<Recording>();
    return std::make_unique<ToAFile>();
  }
};

TEST_P(PrinterContract, TakesTheBytesInOrderUnchangedAcrossJobs) {
  auto under = make();
  Printer& printer = under->printer();
  printer.write("     LOTTO SELECTIONS\r\n");
  printer.write("");
  printer.write(" 1)  3  \xCD\t\r\n\f\r\n");
  printer.endJob();
  printer.write("NEXT RUN\r\n");
  printer.endJob();
  EXPECT_EQ(under->printed(), "     LOTTO SELECTIONS\r\n 1)  3  \xCD\t\r\n\f\r\nNEXT RUN\r\n");
}

TEST_P(PrinterContract, AFailedWriteThrowsAndLeavesNothingSoItCanBeSentAgain) {
  auto under = make();
  Printer& printer = under->printer();
  printer.write("FIRST\r\n");
  under->failNextWrite();
  EXPECT_THROW(printer.write("SECOND\r\n"), Failure);
  under->mend();
  printer.write("SECOND\r\n");
  printer.write("THIRD\r\n");
  EXPECT_EQ(under->printed(), "FIRST\r\nSECOND\r\nTHIRD\r\n");
}

INSTANTIATE_TEST_SUITE_P(FakeAndReal, PrinterContract, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "recording" : "file"; });

TEST(FilePrinter, AppendsToWhatTheFileHeldAndKeepsItsPlaceAfterAChangeOfDirectory) {
  TemporaryDirectory directory;
  std::ofstream("listing.txt", std::ios::binary) << "EARLIER RUN\r\n";
  FilePrinter printer("listing.txt");
  fs::create_directory("elsewhere");
  fs::current_path("elsewhere");
  printer.write("THIS RUN\r\n");
  fs::current_path(directory.path());
  EXPECT_EQ(contentOf("listing.txt"), "EARLIER RUN\r\nTHIS RUN\r\n");
  EXPECT_FALSE(fs::exists("elsewhere/listing.txt"));
}

TEST(FilePrinter, AFileThatCannotBeMadeIsAPrinterNotReady) {
  TemporaryDirectory directory;
  FilePrinter printer("no-such-directory/listing.txt");
  try {
    printer.write("LINE\r\n");
    FAIL() << "the write went through";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Printer not ready");
  }
}

}  // namespace
}  // namespace orvello::testing
