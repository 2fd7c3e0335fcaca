#include "devices/file_printer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "files/failure.h"
#include "support/harness.h"
#include "support/ordinary_user.h"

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

namespace orvello::testing {
namespace {

std::string failureOf(FilePrinter& printer) {
  try {
    printer.write("LINE\r\n");
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "";
}

// A pipe with no reader would hang the run in its open, and one with a
// reader, or a device, is no file to keep a listing in.
TEST(FilePrinter, OnlyAnOrdinaryFileIsPrintedInto) {
  TemporaryDirectory directory;
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  FilePrinter toPipe("pipe");
  EXPECT_EQ(failureOf(toPipe), "Printer not ready");
  FilePrinter toDevice("/dev/null");
  EXPECT_EQ(failureOf(toDevice), "Printer not ready");
}

// A full file system takes no line; a file that the write made goes again.
TEST(FilePrinter, AFullFileSystemLeavesNoEmptyFile) {
  TemporaryDirectory directory;
  FilePrinter printer("listing.txt");
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit none;
        none.rlim_cur = none.rlim_max = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
        std::_Exit(failureOf(printer) == "Printer not ready" && !fs::exists("listing.txt") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// In a folder others may write, sticky or not, a link someone else
// planted is not followed; in a sticky folder everyone writes, no file
// they made is written into either; this user's own link is followed.
TEST(FilePrinter, APlantedLinkOrFileInASharedFolderIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's link is made as root";
  for (const mode_t mode : {01777, 0777, 02775, 03775}) {
    SCOPED_TRACE(mode);
    TemporaryDirectory directory;
    ASSERT_EQ(::chmod(directory.path().c_str(), mode), 0);
    std::ofstream("target", std::ios::binary) << "KEPT\r\n";
    fs::create_symlink("target", "planted");
    ASSERT_EQ(::lchown("planted", kOrdinaryUser, kOrdinaryGroup), 0);
    std::ofstream("theirs", std::ios::binary) << "THEIRS\r\n";
    ASSERT_EQ(::chown("theirs", kOrdinaryUser, kOrdinaryGroup), 0);
    fs::create_symlink("target", "mine");
    FilePrinter planted("planted"), theirs("theirs"), mine("mine");
    const bool everyonesSticky = mode == 01777;
    EXPECT_EQ(failureOf(planted), "Printer not ready");
    EXPECT_EQ(failureOf(theirs), everyonesSticky ? "Printer not ready" : "");
    EXPECT_EQ(contentOf("target"), "KEPT\r\n");
    EXPECT_EQ(contentOf("theirs"), everyonesSticky ? "THEIRS\r\n" : "THEIRS\r\nLINE\r\n");
    EXPECT_EQ(failureOf(mine), "");
    EXPECT_EQ(contentOf("target"), "KEPT\r\nLINE\r\n");
  }
}

}  // namespace
}  // namespace orvello::testing
