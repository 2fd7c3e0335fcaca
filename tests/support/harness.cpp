#include "support/harness.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "files/failure.h"
#include "support/test_files.h"
#include "text/numbers.h"

namespace orvello::testing {

std::optional<Key> HeadlessTerminal::readKey(std::optional<std::chrono::milliseconds> timeout) {
  // No timeout: no deadline.
  const Clock::Duration deadline = timeout ? clock_.now() + *timeout : Clock::Duration::max();
  for (;;) {
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (!script_.empty() && script_.front().at <= clock_.now()) {
      Scripted next = std::move(script_.front());
      script_.pop_front();
      take(next);
      continue;
    }
    passEscapeDelay(clock_.now());
    if (!keys_.empty()) continue;
    // Nothing has come yet: the next thing that will, a held Esc settled
    // first, as the real terminal does past the deadline too.
    std::optional<Clock::Duration> next;
    if (!script_.empty()) next = script_.front().at;
    if (decoder_.holding()) {
      const auto escapeEnds = lastByteAt_ + KeyDecoder::kEscapeDelay;
      if (!next || escapeEnds < *next) next = escapeEnds;
    }
    if (!next) {
      if (!timeout) throw ScriptExhausted{};
      clock_.advanceTo(deadline);
      return std::nullopt;
    }
    if (*next > deadline && !decoder_.holding()) {
      clock_.advanceTo(deadline);
      return std::nullopt;
    }
    clock_.advanceTo(*next);
  }
}

void HeadlessTerminal::take(const Scripted& item) {
  passEscapeDelay(item.at);
  if (item.action) {
    item.action();
  } else if (!item.bytes.empty()) {
    decoder_.feed(item.bytes);
    lastByteAt_ = item.at;
    takeDecoded();
  } else if (tooSmall()) {
    ++bells;
  } else {
    keys_.push_back(item.key);
  }
}

void HeadlessTerminal::takeDecoded() {
  bool discarded = false;
  while (auto key = decoder_.next()) {
    if (tooSmall()) {
      discarded = true;
    } else {
      keys_.push_back(*key);
    }
  }
  if (discarded) ++bells;
}

void HeadlessTerminal::passEscapeDelay(Clock::Duration now) {
  if (!decoder_.holding() || now < lastByteAt_ + KeyDecoder::kEscapeDelay) return;
  decoder_.escapeDelayPassed();
  takeDecoded();
}

void RecordingSpeaker::play(int frequencyHz, std::chrono::microseconds length) {
  clock_.advanceTo(busyUntil_);
  tones.push_back({frequencyHz, length, clock_.now()});
  busyUntil_ = clock_.now() + length;
}

void RecordingPrinter::write(std::string_view bytes) {
  if (failWrite > 0 && --failWrite == 0) {
    ++failures;
    throw Failure("Out of paper");
  }
  printed.append(bytes);
}

TemporaryDirectory::TemporaryDirectory() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "orvello-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

TestConsole::TestConsole() : console(Devices{terminal, speaker, printer, clock}) {}

TestConsole& TestConsole::type(const Keystrokes& keys) {
  if (scriptTime_ < clock.now()) scriptTime_ = clock.now();
  for (const Key key : keys.keys()) terminal.add(key, scriptTime_);
  return *this;
}

TestConsole& TestConsole::typeBytes(std::string_view bytes) {
  if (scriptTime_ < clock.now()) scriptTime_ = clock.now();
  terminal.addBytes(std::string(bytes), scriptTime_);
  return *this;
}

TestConsole& TestConsole::resize(int columns, int rows) {
  return then([this, columns, rows] { terminal.resize(columns, rows); });
}

TestConsole& TestConsole::then(std::function<void()> action) {
  if (scriptTime_ < clock.now()) scriptTime_ = clock.now();
  terminal.add(std::move(action), scriptTime_);
  return *this;
}

TestConsole& TestConsole::later(std::chrono::milliseconds delay) {
  if (scriptTime_ < clock.now()) scriptTime_ = clock.now();
  scriptTime_ += delay;
  return *this;
}

std::string TestConsole::rowText(int row, int left, int right) const {
  if (right == 0) right = console.screen().width();
  std::string text;
  for (int column = left; column <= right; ++column) {
    text.push_back(static_cast<char>(console.screenCharAt(row, column)));
  }
  return text;
}

std::string TestConsole::screenText() const {
  std::ostringstream out;
  for (int row = 1; row <= Screen::kRows; ++row) {
    out << (row < 10 ? " " : "") << row << "|" << rowText(row) << "|\n";
  }
  return out.str();
}

void TestConsole::writeFile(const std::string& name, std::string_view bytes) const {
  writeBytes(directory.path() / name, bytes);
}

std::optional<std::string> TestConsole::readFile(const std::string& name) const {
  return readBytes(directory.path() / name);
}

std::string valueLines(std::initializer_list<float> values) {
  std::string lines;
  for (float value : values) lines += plainNumberText(value) + "\r\n";
  return lines;
}

}  // namespace orvello::testing
