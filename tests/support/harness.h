#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "terminal/key_decoder.h"
#include "support/keystrokes.h"

namespace orvello::testing {

// Thrown when the program waits for a key and the script has none left;
// it unwinds the screen under test.
struct ScriptExhausted {};

class VirtualClock : public Clock {
 public:
  Duration now() override { return now_; }
  void sleepFor(Duration duration) override { now_ += duration; }
  TimeOfDay timeOfDay() override { return time_; }
  void setTimeOfDay(TimeOfDay time) { time_ = time; }
  void advanceTo(Duration when) { if (when > now_) now_ = when; }

 private:
  Duration now_{0};
  TimeOfDay time_{12, 0, 0};
};

// Keys typed by a test. A key becomes available once the virtual clock has
// reached its time; a blocking read moves the clock forward to it. Bytes
// typed as a terminal sends them are decoded as the real terminal decodes
// them, with its escape delay on the virtual clock; and below 80x25, where
// the real terminal shows its notice, keys are discarded with the bell.
class HeadlessTerminal : public Terminal {
 public:
  explicit HeadlessTerminal(VirtualClock& clock) : clock_(clock) {}
  void present(const Screen&, bool showCursor) override { ++presents; cursorShown = showCursor; }
  std::optional<Key> readKey(std::optional<std::chrono::milliseconds> timeout) override;
  void bell() override { ++bells; }
  void restore(const Screen&) override { ++restores; }

  void add(Key key, Clock::Duration at) { script_.push_back({key, {}, at, {}}); }
  void addBytes(std::string bytes, Clock::Duration at) { script_.push_back({{}, std::move(bytes), at, {}}); }
  void add(std::function<void()> action, Clock::Duration at) { script_.push_back({{}, {}, at, std::move(action)}); }
  void resize(int columns, int rows) { columns_ = columns; rows_ = rows; }
  bool scriptEmpty() const { return script_.empty(); }

  int presents = 0;
  int bells = 0;
  int restores = 0;
  bool cursorShown = false;

 private:
  struct Scripted {
    Key key;
    std::string bytes;  // decoded in the key's place, when set
    Clock::Duration at;
    std::function<void()> action;  // run in the key's place, when set
  };
  bool tooSmall() const { return columns_ < Screen::kMaxColumns || rows_ < Screen::kRows; }
  void take(const Scripted& item);
  void takeDecoded();
  void passEscapeDelay(Clock::Duration now);

  VirtualClock& clock_;
  std::deque<Scripted> script_;
  std::deque<Key> keys_;  // come and not yet read
  KeyDecoder decoder_;
  Clock::Duration lastByteAt_{0};
  int columns_ = Screen::kMaxColumns;
  int rows_ = Screen::kRows;
};

struct Tone {
  int frequencyHz;
  std::chrono::microseconds length;
  Clock::Duration startedAt;
};

// Keeps the tones' pace on the virtual clock, as the real speaker does.
class RecordingSpeaker : public Speaker {
 public:
  explicit RecordingSpeaker(VirtualClock& clock) : clock_(clock) {}
  void play(int frequencyHz, std::chrono::microseconds length) override;
  std::vector<Tone> tones;

 private:
  VirtualClock& clock_;
  Clock::Duration busyUntil_{0};
};

class RecordingPrinter : public Printer {
 public:
  void write(std::string_view bytes) override;
  void endJob() override { ++jobsEnded; }
  std::string printed;
  int jobsEnded = 0;
  // Fails the n-th write from now (1 = the next), once.
  int failWrite = 0;
  int failures = 0;
};

// A temporary working directory for the life of a test.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The console on headless devices, with scripted keys and a virtual clock,
// in a temporary working directory.
class TestConsole {
 public:
  TestConsole();

  // Types keys: text, each character one key, and keys by name.
  TestConsole& type(const Keystrokes& keys);
  TestConsole& enter() { return type(keys::kEnter); }
  // Types bytes as a terminal sends them ("\x1b[6~" for Page Down).
  TestConsole& typeBytes(std::string_view bytes);
  // The terminal's size changes here, between two keys.
  TestConsole& resize(int columns, int rows);
  // Keys typed after this are only there once the program has spent this
  // much more (virtual) time.
  TestConsole& later(std::chrono::milliseconds delay);
  // Runs the action where the script reaches it, between two keys (to fill
  // a disk up, or look at the screen, while the program waits). The console
  // takes every key that is due at once, so put later() before it to run it
  // when the program waits for the key after the ones typed before.
  TestConsole& then(std::function<void()> action);

  // The text of a row (columns left..right), for assertions and messages.
  std::string rowText(int row, int left = 1, int right = 0) const;
  // The whole screen as text, one line per row, for failure messages.
  std::string screenText() const;
  const Cell& cell(int row, int column) const { return console.screen().cell(row, column); }

  // Files in the working directory.
  void writeFile(const std::string& name, std::string_view bytes) const;
  std::optional<std::string> readFile(const std::string& name) const;

  TemporaryDirectory directory;
  VirtualClock clock;
  HeadlessTerminal terminal{clock};
  RecordingSpeaker speaker{clock};
  RecordingPrinter printer;
  ConsoleServices console;

 private:
  Clock::Duration scriptTime_{0};
};

// Runs fn until it returns or the key script runs out (nullopt then).
template <class F>
auto untilScriptEnds(F&& fn) -> std::optional<decltype(fn())> {
  try {
    return fn();
  } catch (const ScriptExhausted&) {
    return std::nullopt;
  }
}

// The plain number text of a value with CR LF, as datafiles and SETUP hold it.
std::string valueLines(std::initializer_list<float> values);

}  // namespace orvello::testing
