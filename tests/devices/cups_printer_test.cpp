#include "devices/cups_printer.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/failure.h"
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

// A print service that takes each request and never answers it. It does
// let the request's body come (100 Continue): the library would otherwise
// wait a second of its own for that, whatever the printer's limit.
class SilentService {
 public:
  SilentService() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvello-silent-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    path_ = (directory_ / "cups.sock").string();
    socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket_, 16) != 0) {
      throw std::runtime_error("cannot listen on " + path_);
    }
    taker_ = std::thread([this] { takeRequests(); });
  }
  ~SilentService() {
    ::shutdown(socket_, SHUT_RDWR);
    taker_.join();
    for (const int connection : connections_) ::close(connection);
    ::close(socket_);
    std::filesystem::remove_all(directory_);
  }
  const std::string& path() const { return path_; }

 private:
  // Each connection kept open, its request's headers read and let go on.
  void takeRequests() {
    for (int connection; (connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
      connections_.push_back(connection);
      std::string headers;
      char buffer[4096];
      while (headers.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = ::read(connection, buffer, sizeof buffer);
        if (got <= 0) break;
        headers.append(buffer, static_cast<std::size_t>(got));
      }
      const std::string_view goOn = "HTTP/1.1 100 Continue\r\n\r\n";
      [[maybe_unused]] const ssize_t ignored = ::write(connection, goOn.data(), goOn.size());
    }
  }

  std::filesystem::path directory_;
  std::string path_;
  int socket_ = -1;
  std::thread taker_;
  std::vector<int> connections_;
};

// The library alone would wait a minute for the default destination, and
// then tell of no default destination. Each call is cut short instead, and
// the printer is not ready; "R" at the printer prompt writes again, with
// the same limit (the program's 5 s, a tenth of a second here).
TEST(PrinterWithSilentService, EveryCallEndsWithItsLimit) {
  SilentService silent;
  ScopedEnvironment server("CUPS_SERVER", silent.path());
  ScopedEnvironment printer("PRINTER", std::nullopt);
  ScopedEnvironment lpdest("LPDEST", std::nullopt);
  forgetServer();
  CupsPrinter cups{std::chrono::milliseconds(100)};
  EXPECT_EQ(failureText([&] { cups.write("LINE\r\n"); }), "Printer not ready");
  EXPECT_EQ(failureText([&] { cups.write("LINE\r\n"); }), "Printer not ready");
  EXPECT_NO_THROW(cups.endJob());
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
