#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <regex>

#include "devices/print_service.h"
#include "e2e/e2e_process.h"
#include "e2e/e2e_support.h"
#include "support/setups.h"

namespace orvello::e2e {
namespace {

using testing::kThreeDigitSetup;

// The listing as a printer receives it, built from its layout rules; a run
// stopped before the plays wanted has no closing lines.
std::string expectedListing(const std::vector<std::vector<int>>& plays, std::size_t wanted = 0) {
  if (wanted == 0) wanted = plays.size();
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
    if (p % 20 == 0 && p != wanted) listing += "\f\r\n";
  }
  if (plays.size() == wanted) listing += "\r\n" + std::string(19, ' ') + "GOOD LUCK!  MAY THE JACKPOT BE YOURS!\r\n";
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

  // A 6/49 game kept, the plays asked, no datafile: at OUTPUT CONTROL.
  void askForPlays(int plays) {
    write("SETUP", "LOTTO, 6  49  0  0 \r\n");
    start({{"CUPS_SERVER", (service->directory() / "cups.sock").string()}, nullSound()});
    ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
    ASSERT_NO_FATAL_FAILURE(walkToOutputControl(plays));
  }
  void askForTwentyFivePlays() { askForPlays(25); }

  // The plays left that the run's counter shows, once it shows no more
  // than atMost.
  std::optional<int> playsLeft(int atMost) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      const auto rows = session->rows();
      if (!rows.empty() && rows[0].size() >= 80 && rows[0].substr(69, 11) == " PLAYS LEFT") {
        const int left = std::stoi(rows[0].substr(66, 3));
        if (left <= atMost) return left;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
  }

  // The plays of a fast dump's listing, read off its lines.
  static std::vector<std::vector<int>> listedPlays(const std::string& job) {
    const std::regex row("\r\n       ( \\d|\\d\\d)\\)       ( \\d|\\d\\d)(     ( \\d|\\d\\d))(    ( \\d|\\d\\d)){4}\r\n");
    std::vector<std::vector<int>> plays;
    for (auto it = std::sregex_iterator(job.begin(), job.end(), row); it != std::sregex_iterator(); ++it) {
      std::istringstream numbers(it->str().substr(it->str().find(')') + 1));
      std::vector<int> picks(6);
      for (int& pick : picks) numbers >> pick;
      plays.push_back(picks);
    }
    return plays;
  }

  std::unique_ptr<testing::PrintService> service;
};

TEST_F(PrintingE2e, ARunOfTwentyFivePlaysIsPrintedAsItsListing) {
  ASSERT_NO_FATAL_FAILURE(askForPlays(25));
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
  ASSERT_NO_FATAL_FAILURE(askForPlays(25));
  session->type("b");
  ASSERT_TRUE(session->waitFor("MAIN MENU", std::chrono::seconds(30))) << screenText();
  const std::string job = printedJob();
  // The plays cannot be read off a fast dump; the rest of the listing can.
  const auto plays = listedPlays(job);
  for (const auto& picks : plays) {
    EXPECT_TRUE(std::is_sorted(picks.begin(), picks.end()));
    EXPECT_EQ(std::adjacent_find(picks.begin(), picks.end()), picks.end());
  }
  ASSERT_EQ(plays.size(), 25u) << job;
  EXPECT_EQ(job, expectedListing(plays));
}

// Esc typed during a fast dump of 100 plays: the run ends after the play
// under way, at once, and its listing ends with that play, without the
// closing lines.
TEST_F(PrintingE2e, EscStopsAFastDumpAfterThePlayUnderWay) {
  ASSERT_NO_FATAL_FAILURE(askForPlays(100));
  session->type("b");
  const auto left = playsLeft(89);
  ASSERT_TRUE(left.has_value()) << screenText();
  ASSERT_GE(*left, 60) << "the run had gone too far to tell";
  const auto sent = std::chrono::steady_clock::now();
  session->send({"Escape"});
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
  const std::string job = printedJob();
  const auto plays = listedPlays(job);
  const int before = 100 - *left;  // the play under way when the counter was read
  std::cout << "[ FIGURE   ] counter read at play " << before << ", run ended after play " << plays.size()
            << ", main menu seen " << took.count() << " ms after the Esc\n";
  // A play takes six tones of 22 ms: a second's worth is plenty for the
  // Esc to get from tmux to the program.
  EXPECT_GE(plays.size(), static_cast<std::size_t>(before));
  EXPECT_LE(plays.size(), static_cast<std::size_t>(before + 8)) << "the Esc was not taken at once";
  EXPECT_EQ(job, expectedListing(plays, 100));
  EXPECT_EQ(job.find("GOOD LUCK"), std::string::npos);
  session->type("x");
  EXPECT_EQ(exitStatus(), 0);
}

// Letters typed during a fast dump are taken by its checks for Esc and
// dropped: "C" does not open the directory screen afterwards, nor does
// "X" end the program.
TEST_F(PrintingE2e, LettersTypedDuringARunDoNothingAfterwards) {
  ASSERT_NO_FATAL_FAILURE(askForPlays(40));
  PaneInput input(*session);
  ASSERT_TRUE(input.open());
  session->type("b");
  const auto left = playsLeft(39);
  ASSERT_TRUE(left.has_value()) << screenText();
  ASSERT_GE(*left, 20) << "the run had gone too far to tell";
  session->type("c");
  session->type("x");
  ASSERT_TRUE(input.allRead()) << screenText();
  ASSERT_TRUE(session->waitFor("MAIN MENU", std::chrono::seconds(30))) << screenText();
  const std::string job = printedJob();
  EXPECT_EQ(listedPlays(job).size(), 40u) << "the letters stopped the run";
  EXPECT_NE(job.find("GOOD LUCK"), std::string::npos);
  // Nothing is left to act: the menu stays, the program runs on.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_NE(screenText().find("CHOOSE ONE OPTION...."), std::string::npos) << screenText();
  EXPECT_FALSE(exitStatus(std::chrono::seconds(0)).has_value()) << "the program ended";
  session->type("x");
  EXPECT_EQ(exitStatus(), 0);
}

// The tones of a 3-digit play through ALSA's default device, made its file
// plugin, which writes what it plays into a file: three of 560 Hz, each 0.4
// clock ticks (about 22 ms), measured by counting zero crossings.
TEST_F(E2eTest, TheBallsOfAPlaySoundAtTheirPitch) {
  write("SETUP", kThreeDigitSetup);
  const auto audio = directory / ".audio";
  const auto config = directory / ".alsa.conf";
  write(".alsa.conf", "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"" + audio.string() +
                          "\"\n  format \"raw\"\n}\n");
  start({{"ALSA_CONFIG_PATH", config.string()}});
  ASSERT_TRUE(session->waitFor("MAIN MENU")) << screenText();
  ASSERT_NO_FATAL_FAILURE(walkToOutputControl(1));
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
