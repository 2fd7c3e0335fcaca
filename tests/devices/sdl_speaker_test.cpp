#include "console/devices/sdl_speaker.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/devices/system_clock.h"
#include "devices/scoped_environment.h"
#include "support/harness.h"

namespace orvello {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// One ball's tone: 0.4 clock ticks of 1/18.2 second. The disk driver
// writes in real time, so the tests that use it need the real clock.
constexpr microseconds kBallTone(21978);

class SpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvello-speaker-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  static void waitUntilClosed(SdlSpeaker& speaker, Clock& clock) {
    while (std::optional<Clock::Duration> wait = speaker.idle()) clock.sleepFor(*wait);
  }

  fs::path directory_;
};

std::vector<std::int16_t> readSamples(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
  std::copy_n(bytes.data(), samples.size() * sizeof(std::int16_t), reinterpret_cast<char*>(samples.data()));
  return samples;
}

int threadCount() {
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

struct HeardTone {
  double frequencyHz = 0;
  double lengthMs = 0;
};

// Reads the tones back from the samples by their zero crossings. Between
// crossings lie runs of one sign, each half a period long. Silence (zeros)
// parts two tones; two tones that follow without silence are told apart by
// the length of their half periods, which is why the expected frequencies
// are given. A run at a tone's edge may be cut short or shared, so the
// frequency is taken from the inner runs only.
std::vector<HeardTone> hearTones(const std::vector<std::int16_t>& samples, const std::vector<int>& expectedHz) {
  struct Run {
    std::size_t start, length;
    int sign;
  };
  std::vector<Run> runs;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const int sign = (samples[i] > 0) - (samples[i] < 0);
    if (runs.empty() || runs.back().sign != sign) {
      runs.push_back({i, 1, sign});
    } else {
      ++runs.back().length;
    }
  }

  const auto halfPeriod = [](int hz) { return SdlSpeaker::kSampleRate / (2.0 * hz); };
  // Whether the run at k sounds like the tone after the current one.
  const auto startsNextTone = [&](std::size_t k, std::size_t next) {
    if (k >= runs.size() || runs[k].sign == 0 || next == 0 || next >= expectedHz.size()) return false;
    const double length = double(runs[k].length);
    return std::abs(length - halfPeriod(expectedHz[next])) < std::abs(length - halfPeriod(expectedHz[next - 1]));
  };
  std::vector<std::vector<Run>> tones;
  bool silenceBefore = true;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    if (runs[k].sign == 0) {
      silenceBefore = true;
      continue;
    }
    // A tone's last run may be cut short, so one short run is not enough.
    if (silenceBefore || (startsNextTone(k, tones.size()) && startsNextTone(k + 1, tones.size()))) {
      tones.emplace_back();
    }
    tones.back().push_back(runs[k]);
    silenceBefore = false;
  }

  std::vector<HeardTone> heard;
  for (const std::vector<Run>& tone : tones) {
    const std::size_t end = tone.back().start + tone.back().length;
    HeardTone result{.lengthMs = 1000.0 * double(end - tone.front().start) / SdlSpeaker::kSampleRate};
    if (tone.size() > 2) {
      const double inner = double(tone.back().start - tone.front().start - tone.front().length);
      result.frequencyHz = SdlSpeaker::kSampleRate / (2.0 * inner / double(tone.size() - 2));
    }
    heard.push_back(result);
  }
  return heard;
}

TEST_F(SpeakerTest, TonesReachTheSoundDeviceAtTheirFrequencyAndLength) {
  const fs::path recording = directory_ / "tones.raw";
  ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  ScopedEnvironment file("SDL_DISKAUDIOFILE", recording.string());
  const int threadsBefore = threadCount();
  SystemClock clock;
  SdlSpeaker speaker(clock);
  // Nothing is opened before the first tone.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U);

  const std::vector<int> played = {560, 1040};
  for (int hz : played) speaker.play(hz, kBallTone);
  waitUntilClosed(speaker, clock);

  // Closed means closed: no audio thread is left to wake the process.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0U);
  EXPECT_EQ(threadCount(), threadsBefore);
  const std::vector<HeardTone> heard = hearTones(readSamples(recording), played);
  ASSERT_EQ(heard.size(), played.size());
  for (std::size_t i = 0; i < played.size(); ++i) {
    SCOPED_TRACE(played[i]);
    EXPECT_NEAR(heard[i].frequencyHz, played[i], played[i] * 0.03);
    EXPECT_NEAR(heard[i].lengthMs, kBallTone.count() / 1000.0, 1.0);
  }
}

TEST_F(SpeakerTest, NothingTheSoundLibrariesPrintReachesStandardError) {
  const fs::path captured = directory_ / "stderr";
  // Without a sound card ALSA complains at length on standard error; the
  // disk driver warns there too.
  for (const char* name : {"alsa", "disk"}) {
    SCOPED_TRACE(name);
    ScopedEnvironment driver("SDL_AUDIODRIVER", name);
    ScopedEnvironment file("SDL_DISKAUDIOFILE", (directory_ / "tones.raw").string());
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    std::FILE* capture = std::fopen(captured.c_str(), "w");
    ASSERT_NE(capture, nullptr);
    dup2(fileno(capture), STDERR_FILENO);
    {
      SystemClock clock;
      SdlSpeaker speaker(clock);
      speaker.play(560, milliseconds(5));
      waitUntilClosed(speaker, clock);
    }
    std::fputs("after\n", stderr);
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(capture);

    std::ifstream in(captured);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // The speaker gives standard error back once the device is closed.
    EXPECT_EQ(text, "after\n");
  }
}

TEST_F(SpeakerTest, ADeviceThatFailedToOpenIsNotTriedAgain) {
  const fs::path recording = directory_ / "tones.raw";
  SystemClock clock;
  SdlSpeaker speaker(clock);
  {
    ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    speaker.play(560, milliseconds(5));
  }
  ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  ScopedEnvironment file("SDL_DISKAUDIOFILE", recording.string());
  speaker.play(560, milliseconds(5));
  EXPECT_EQ(speaker.idle(), std::nullopt);
  EXPECT_FALSE(fs::exists(recording));
}

// The pace is the same whether a sound device plays the tones or not.
class SpeakerPaceTest : public SpeakerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SpeakerPaceTest, EachToneWaitsForTheOneBeforeIt) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", GetParam());
  ScopedEnvironment file("SDL_DISKAUDIOFILE", (directory_ / "tones.raw").string());
  testing::VirtualClock clock;
  SdlSpeaker speaker(clock);

  struct Step {
    milliseconds pauseBefore;
    int frequencyHz;
    milliseconds length;
    milliseconds startsAt;
  };
  const std::vector<Step> steps = {
      {milliseconds(0), 560, milliseconds(22), milliseconds(0)},      // starts at once
      {milliseconds(0), 1040, milliseconds(22), milliseconds(22)},    // after the first
      {milliseconds(100), 560, milliseconds(50), milliseconds(122)},  // the first two are over
      {milliseconds(20), 800, milliseconds(10), milliseconds(172)},   // waits for the rest
      {milliseconds(0), 0, milliseconds(30), milliseconds(182)},      // no pitch, still a pause
      {milliseconds(0), 700, milliseconds(5), milliseconds(212)},
  };
  for (const Step& step : steps) {
    clock.sleepFor(step.pauseBefore);
    speaker.play(step.frequencyHz, step.length);
    EXPECT_EQ(clock.now(), step.startsAt) << step.frequencyHz << " Hz";
  }
}

INSTANTIATE_TEST_SUITE_P(Drivers, SpeakerPaceTest, ::testing::Values("disk", "no-such-driver"),
                         [](const auto& info) { return std::string(info.param[0] == 'd' ? "Disk" : "NoDevice"); });

}  // namespace
}  // namespace orvello
