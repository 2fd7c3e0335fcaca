#include "devices/alsa_speaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/system_clock.h"
#include "devices/scoped_environment.h"
#include "support/harness.h"

namespace orvello {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// One ball's tone: 0.4 clock ticks of 1/18.2 second.
constexpr microseconds kBallTone(21978);

// The sound device the tests play to, through ALSA's own configuration
// (ALSA_CONFIG_PATH stands for the system's): a default device that writes
// what it plays into a file, its file plugin over its null device; or one
// whose type does not exist, which ALSA complains of on standard error and
// cannot open, as on a machine without sound.
enum class Device { File, None };

class SpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvello-speaker-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { fs::remove_all(directory_); }

  fs::path recording() const { return directory_ / "tones.raw"; }

  // ALSA_CONFIG_PATH for the device, for as long as the result lives.
  std::unique_ptr<ScopedEnvironment> use(Device device) const {
    const fs::path config = directory_ / (device == Device::File ? "file.conf" : "none.conf");
    std::ofstream(config) << (device == Device::File
                                  ? "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"" +
                                        recording().string() + "\"\n  format \"raw\"\n}\n"
                                  : std::string("pcm.!default { type no_such_type }\n"));
    return std::make_unique<ScopedEnvironment>("ALSA_CONFIG_PATH", config.string());
  }

  static void waitUntilClosed(AlsaSpeaker& speaker, Clock& clock) {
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

int openFiles() {
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

bool soundLibraryLoaded() {
  std::ifstream maps("/proc/self/maps");
  const std::string text{std::istreambuf_iterator<char>(maps), {}};
  return text.find("libasound.so.2") != std::string::npos;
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

  const auto halfPeriod = [](int hz) { return AlsaSpeaker::kSampleRate / (2.0 * hz); };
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
    HeardTone result{.lengthMs = 1000.0 * double(end - tone.front().start) / AlsaSpeaker::kSampleRate};
    if (tone.size() > 2) {
      const double inner = double(tone.back().start - tone.front().start - tone.front().length);
      result.frequencyHz = AlsaSpeaker::kSampleRate / (2.0 * inner / double(tone.size() - 2));
    }
    heard.push_back(result);
  }
  return heard;
}

TEST_F(SpeakerTest, TonesReachTheSoundDeviceAtTheirFrequencyAndLength) {
  const auto device = use(Device::File);
  const int filesBefore = openFiles();
  SystemClock clock;
  AlsaSpeaker speaker(clock);
  // Nothing is opened before the first tone.
  EXPECT_FALSE(fs::exists(recording()));

  const std::vector<int> played = {560, 1040};
  for (int hz : played) speaker.play(hz, kBallTone);
  EXPECT_GT(openFiles(), filesBefore) << "the device open";
  waitUntilClosed(speaker, clock);

  // Closed means closed: nothing of the device is left open.
  EXPECT_EQ(openFiles(), filesBefore);
  const std::vector<HeardTone> heard = hearTones(readSamples(recording()), played);
  ASSERT_EQ(heard.size(), played.size());
  for (std::size_t i = 0; i < played.size(); ++i) {
    SCOPED_TRACE(played[i]);
    EXPECT_NEAR(heard[i].frequencyHz, played[i], played[i] * 0.03);
    EXPECT_NEAR(heard[i].lengthMs, kBallTone.count() / 1000.0, 1.0);
  }
}

// The library is loaded for the first tone, not before.
TEST_F(SpeakerTest, TheSoundLibraryIsLoadedOnlyForATone) {
  const auto device = use(Device::File);
  SystemClock clock;
  AlsaSpeaker speaker(clock);
  // Another test of this process may have loaded it already.
  if (!soundLibraryLoaded()) {
    speaker.idle();
    EXPECT_FALSE(soundLibraryLoaded());
  }
  speaker.play(560, milliseconds(5));
  EXPECT_TRUE(soundLibraryLoaded());
  waitUntilClosed(speaker, clock);
}

TEST_F(SpeakerTest, NothingTheSoundLibrariesPrintReachesStandardError) {
  const fs::path captured = directory_ / "stderr";
  // Without a device ALSA complains on standard error.
  for (const Device device : {Device::None, Device::File}) {
    SCOPED_TRACE(device == Device::File ? "file" : "none");
    const auto config = use(device);
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    std::FILE* capture = std::fopen(captured.c_str(), "w");
    ASSERT_NE(capture, nullptr);
    dup2(fileno(capture), STDERR_FILENO);
    {
      SystemClock clock;
      AlsaSpeaker speaker(clock);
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
  SystemClock clock;
  AlsaSpeaker speaker(clock);
  {
    const auto none = use(Device::None);
    speaker.play(560, milliseconds(5));
  }
  const auto file = use(Device::File);
  speaker.play(560, milliseconds(5));
  EXPECT_EQ(speaker.idle(), std::nullopt);
  EXPECT_FALSE(fs::exists(recording()));
}

// The pace is the same whether a sound device plays the tones or not.
class SpeakerPaceTest : public SpeakerTest, public ::testing::WithParamInterface<Device> {};

TEST_P(SpeakerPaceTest, EachToneWaitsForTheOneBeforeIt) {
  const auto device = use(GetParam());
  testing::VirtualClock clock;
  AlsaSpeaker speaker(clock);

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

INSTANTIATE_TEST_SUITE_P(Devices, SpeakerPaceTest, ::testing::Values(Device::File, Device::None),
                         [](const auto& info) { return std::string(info.param == Device::File ? "File" : "NoDevice"); });

}  // namespace
}  // namespace orvello
