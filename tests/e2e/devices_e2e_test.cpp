#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <regex>

#include "devices/print_service.h"
#include "e2e/e2e_support.h"

namespace orvello::e2e {
namespace {

// The listing as a printer receives it, built from its layout rules.
std::string expectedListing(const std::vector<std::vector<int>>& plays) {
  auto heading = [] {
    return std::string(5, '\0') + std::string(33, ' ') + "LOTTO SELECTIONS\r\n" +
           std::string(39, ' ') + "LOTTO\r\n" + std::string(5, '\0');
  };
  auto blankLines = [](std::string text) {
    std::string out;
    for (char c : text) out += c == '\0' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  auto field = [](int value) {
    std::string text = std::to_string(value);
    return std::string(text.size() < 2 ? 2 - text.size() : 0, ' ') + text;
  };
  std::string listing = blankLines(heading());
  for (std::size_t p = 1; p <= plays.size(); ++p) {
    if (p > 1 && p % 20 == 1) listing += blankLines(heading());
    listing += "\r\n       " + (p < 100 ? field(static_cast<int>(p)) : "%" + std::to_string(p)) +
               ")       " + field(plays[p - 1][0]);
    for (std::size_t i = 1; i < 6; ++i) listing += std::string(i == 1 ? 5 : 4, ' ') + field(plays[p - 1][i]);
    listing += "\r\n";
    if (p % 20 == 0 && p != plays.size()) listing += "\f\r\n";
  }
  listing += "\r\n" + std::string(19, ' ') + "GOOD LUCK!  MAY THE JACKPOT BE YOURS!\r\n";
  return listing;
}

class PrintingE2e : public E2eTest {
 protected:
  void SetUp() override {
    if (const std::string reason = testing::PrintService::unavailableReason(); !reason.empty()) {
      GTEST_SKIP() << reason;
    }
    E2eTest::SetUp();
    service = std::make_unique<testing::PrintService>();
    service->addDefaultQueue("capture");
  }

  // The run's one job, once the capture queue has it whole.
  std::string printedJob() {
    const auto jobs = service->waitForJobs(1);
    EXPECT_EQ(jobs.size(), 1u) << "jobs in the capture queue";
    return jobs.empty() ? std::string() : jobs.front();
  }

  // A 6/49 game kept, 25 plays asked, no datafile: at OUTPUT CONTROL.
  void askForTwentyFivePlays() {
    write("SETUP", "LOTTO, 6  49  0  0 \r\n");
    start({{"CUPS_SERVER", (service->directory() / "cups.sock").string()}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
    session->type("an");
    ASSERT_TRUE(session->waitFor("How Many Plays Do You Fancy")) << screenText();
    session->type("25");
    session->send({"Enter"});
    ASSERT_TRUE(session->waitFor("OUTPUT CONTROL")) << screenText();
  }

  std::unique_ptr<testing::PrintService> service;
};

TEST_F(PrintingE2e, ARunOfTwentyFivePlaysIsPrintedAsItsListing) {
  ASSERT_NO_FATAL_FAILURE(askForTwentyFivePlays());
  // Printing with a pause after each play, so every play can be read off
  // its balls: six balls from (5, 40), three rows down and seven right.
  session->type("c");
  std::vector<std::vector<int>> plays;
  for (int play = 1; play <= 25; ++play) {
    const std::string left = std::to_string(25 - play);
    ASSERT_TRUE(session->waitFor(std::string(3 - left.size(), ' ') + left +
                                 (left == "1" ? " PLAY  LEFT" : " PLAYS LEFT")))
        << screenText();
    ASSERT_TRUE(session->waitFor("PRESS ANY KEY TO CONTINUE")) << screenText();
    const auto rows = session->rows();
    std::vector<int> picks;
    for (int ball = 0; ball < 6; ++ball) {
      picks.push_back(std::stoi(rows[5 + 3 * ball].substr(40 + 7 * ball, 4)));
    }
    plays.push_back(picks);
    session->send({"Space"});
  }
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  EXPECT_EQ(printedJob(), expectedListing(plays));
  session->type("x");
  EXPECT_EQ(exitStatus(), 0);
}

TEST_F(PrintingE2e, AFastDumpPrintsTwoPages) {
  ASSERT_NO_FATAL_FAILURE(askForTwentyFivePlays());
  session->type("b");
  ASSERT_TRUE(session->waitFor("MAIN MENU", std::chrono::seconds(30))) << screenText();
  const std::string job = printedJob();
  // The plays cannot be read off a fast dump; the rest of the listing can.
  const std::regex row("\r\n       ( \\d|\\d\\d)\\)       ( \\d|\\d\\d)(     ( \\d|\\d\\d))(    ( \\d|\\d\\d)){4}\r\n");
  std::vector<std::vector<int>> plays;
  for (auto it = std::sregex_iterator(job.begin(), job.end(), row); it != std::sregex_iterator(); ++it) {
    std::istringstream numbers(it->str().substr(it->str().find(')') + 1));
    std::vector<int> picks(6);
    for (int& pick : picks) numbers >> pick;
    EXPECT_TRUE(std::is_sorted(picks.begin(), picks.end()));
    EXPECT_EQ(std::adjacent_find(picks.begin(), picks.end()), picks.end());
    plays.push_back(picks);
  }
  ASSERT_EQ(plays.size(), 25u) << job;
  EXPECT_EQ(job, expectedListing(plays));
}

// The tones of a 3-digit play through SDL's disk driver: three of 560 Hz,
// each 0.4 clock ticks (about 22 ms), measured by counting zero crossings.
TEST_F(E2eTest, TheBallsOfAPlaySoundAtTheirPitch) {
  write("SETUP", "3-DIGIT, 3  10  1  0 \r\n");
  const auto audio = directory / ".audio";
  start({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", audio.string()}});
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  session->type("an");
  ASSERT_TRUE(session->waitFor("How Many Plays Do You Fancy")) << screenText();
  session->type("1");
  session->send({"Enter"});
  ASSERT_TRUE(session->waitFor("OUTPUT CONTROL")) << screenText();
  session->type("a");
  ASSERT_TRUE(session->waitFor("PRESS ANY KEY TO CONTINUE")) << screenText();
  session->send({"Space"});
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  session->type("x");
  ASSERT_EQ(exitStatus(), 0);

  const std::string bytes = read(".audio").value_or("");
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  constexpr double kRate = 48000;
  // Tones may follow each other with or without a gap, so the sound is
  // measured as a whole: the samples that sound give the length; within each
  // run of sound, the half periods between its first and last zero crossing
  // give the pitch.
  std::size_t sounding = 0;
  double halfPeriods = 0;
  double crossingSpan = 0;
  std::optional<std::size_t> firstCrossing;
  std::optional<std::size_t> lastCrossing;
  std::size_t crossingsInRun = 0;
  auto endRun = [&] {
    if (firstCrossing && crossingsInRun > 1) {
      halfPeriods += static_cast<double>(crossingsInRun - 1);
      crossingSpan += static_cast<double>(*lastCrossing - *firstCrossing);
    }
    firstCrossing.reset();
    crossingsInRun = 0;
  };
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i] == 0) {
      endRun();
      continue;
    }
    ++sounding;
    if (samples[i - 1] != 0 && (samples[i] > 0) != (samples[i - 1] > 0)) {
      if (!firstCrossing) firstCrossing = i;
      lastCrossing = i;
      ++crossingsInRun;
    }
  }
  endRun();
  const double hertz = halfPeriods / 2.0 / (crossingSpan / kRate);
  const double seconds = sounding / kRate;
  ASSERT_GT(seconds, 0) << bytes.size() << " bytes of sound";
  std::cout << "heard " << hertz << " Hz for " << seconds * 1000 << " ms\n";
  EXPECT_NEAR(seconds * 1000, 3 * 0.4 / 18.2 * 1000, 3.0);
  EXPECT_NEAR(hertz, 560, 560 * 0.02);
}

}  // namespace
}  // namespace orvello::e2e
