#include "console/console.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "files/failure.h"

namespace orvello {

namespace {

constexpr int kPrinterWidth = 80;
constexpr std::size_t kMaxAnswer = 255;

bool isBlank(char c) { return c == ' '; }

std::string_view trimLeft(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

bool onlyBlanks(std::string_view text) { return trimLeft(text).empty(); }

// The answer of a text line input; nothing when it must be typed again.
std::optional<std::string> textItem(std::string_view answer) {
  answer = trimLeft(answer);
  if (!answer.empty() && answer.front() == '"') {
    const auto close = answer.find('"', 1);
    if (close == std::string_view::npos) return std::string(answer.substr(1));
    if (!onlyBlanks(answer.substr(close + 1))) return std::nullopt;
    return std::string(answer.substr(1, close - 1));
  }
  if (answer.find(',') != std::string_view::npos) return std::nullopt;
  while (!answer.empty() && isBlank(answer.back())) answer.remove_suffix(1);
  return std::string(answer);
}

float singlePrecision(double value) {
  if (std::fabs(value) > std::numeric_limits<float>::max()) throw Failure("Overflow");
  return static_cast<float>(value);
}

}  // namespace

ConsoleServices::ConsoleServices(Devices devices) : devices_(devices) {}

void ConsoleServices::setWidth(int columns) { screen_.setWidth(columns); }

void ConsoleServices::clearScreen() { screen_.clear(); }

void ConsoleServices::setColours(std::optional<int> foreground, std::optional<int> background,
                                 std::optional<int> border) {
  screen_.setColours(foreground, background, border);
}

void ConsoleServices::placeCursor(const CursorPlacement& placement) {
  screen_.placeCursor(placement);
}

void ConsoleServices::writeOut(std::string_view text, bool fitted, Channel channel) {
  if (channel.isScreen()) {
    if (fitted) {
      screen_.writeFitted(text);
    } else {
      screen_.writeWrapping(text);
    }
  } else if (channel.isPrinter()) {
    devices_.printer.write(text);
    printerColumn_ += static_cast<int>(text.size());
  } else {
    files_.write(channel.id, text);
  }
}

void ConsoleServices::printText(std::string_view text, bool endLine, Channel channel) {
  if (channel.isScreen()) {
    screen_.writeFitted(text);
    if (endLine) screen_.endLine();
    return;
  }
  // One write for the text and its line end, so a printer that refuses it
  // can be sent the whole line again.
  std::string bytes(text);
  if (endLine) bytes += "\r\n";
  writeOut(bytes, true, channel);
  if (endLine && channel.isPrinter()) printerColumn_ = 0;
}

void ConsoleServices::tabTo(int column, Channel channel) {
  int width = kPrinterWidth;
  int current = printerColumn_ + 1;
  if (channel.isScreen()) {
    width = screen_.width();
    current = screen_.column();
  } else if (!channel.isPrinter()) {
    width = std::numeric_limits<int>::max();
    current = files_.column(channel.id) + 1;
  }
  const int target = column <= 1 ? 1 : (column - 1) % width + 1;
  if (current > target) {
    endLine(channel);
    current = 1;
  }
  writeOut(std::string(static_cast<std::size_t>(target - current), ' '), false, channel);
}

void ConsoleServices::printSpaces(int count, Channel channel) {
  if (count <= 0) return;
  if (channel.isScreen()) {
    count %= screen_.width();
  } else if (channel.isPrinter()) {
    count %= kPrinterWidth;
  }
  writeOut(std::string(static_cast<std::size_t>(count), ' '), false, channel);
}

void ConsoleServices::printNumber(float value, bool endLine, Channel channel) {
  printText(plainNumberText(value), endLine, channel);
}

void ConsoleServices::printFormatted(std::string_view format,
                                     std::initializer_list<FormatItem> items, bool endLine,
                                     Channel channel) {
  const std::string text = formatFields(format, items);
  if (channel.isScreen()) {
    screen_.writeWrapping(text);
    if (endLine) screen_.endLine();
  } else {
    printText(text, endLine, channel);
  }
}

void ConsoleServices::fetchKeys(std::optional<std::chrono::milliseconds> timeout) {
  while (auto key = devices_.terminal.readKey(timeout)) {
    if ((lockFlags_ & kCapsLock) && key->code >= 'a' && key->code <= 'z') {
      key->code = static_cast<std::uint8_t>(key->code - 'a' + 'A');
    }
    keys_.push_back(*key);
    timeout = std::chrono::milliseconds(0);
  }
}

Key ConsoleServices::takeKey() {
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

std::optional<Key> ConsoleServices::pollKey() {
  fetchKeys(std::chrono::milliseconds(0));
  if (keys_.empty()) return std::nullopt;
  return takeKey();
}

Key ConsoleServices::waitKey() {
  flush();
  while (keys_.empty()) {
    std::optional<std::chrono::milliseconds> timeout;
    if (const auto sounding = devices_.speaker.idle()) {
      timeout = std::chrono::ceil<std::chrono::milliseconds>(*sounding);
    }
    fetchKeys(timeout);
  }
  return takeKey();
}

void ConsoleServices::dropWaitingKeys() {
  fetchKeys(std::chrono::milliseconds(0));
  keys_.clear();
}

// Reads and echoes one line, with the PC line editor's keys.
std::string ConsoleServices::readLine() {
  if (screen_.pastEdge()) screen_.endLine();
  const int width = screen_.width();
  const int startRow = screen_.row();
  const int startColumn = screen_.column();
  const int lastRow = startRow == Screen::kRows ? Screen::kRows : Screen::kRows - 1;
  const std::size_t room = static_cast<std::size_t>((lastRow - startRow) * width + width - startColumn + 1);
  const std::size_t limit = std::min(kMaxAnswer, room);

  std::string line;
  std::size_t at = 0;
  bool inserting = false;
  std::size_t shown = 0;  // cells that hold echoed characters

  auto cellOf = [&](std::size_t index) {
    const int linear = startColumn - 1 + static_cast<int>(index);
    return std::pair{startRow + linear / width, linear % width + 1};
  };
  auto redraw = [&] {
    for (std::size_t i = 0; i < std::max(shown, line.size()); ++i) {
      const auto [r, c] = cellOf(i);
      screen_.setCell(r, c, i < line.size() ? static_cast<std::uint8_t>(line[i]) : ' ');
    }
    shown = line.size();
    if (at < limit) {
      const auto [r, c] = cellOf(at);
      screen_.moveCursor(r, c, false);
    } else {
      const auto [r, c] = cellOf(at - 1);
      screen_.moveCursor(r, c, true);
    }
  };
  auto typeChar = [&](char c) {
    if (inserting || at == line.size()) {
      if (line.size() >= limit) return false;
      line.insert(at, 1, c);
    } else {
      line[at] = c;
    }
    ++at;
    return true;
  };

  cursorForced_ = true;
  redraw();
  for (;;) {
    const Key key = waitKey();
    if (key.isExtended()) {
      switch (key.scan) {
        case keys::kLeft.scan: if (at > 0) --at; inserting = false; break;
        case keys::kRight.scan: if (at < line.size()) ++at; inserting = false; break;
        case keys::kHome.scan: at = 0; inserting = false; break;
        case keys::kEnd.scan: at = line.size(); inserting = false; break;
        case keys::kInsert.scan: inserting = !inserting; break;
        case keys::kDelete.scan: if (at < line.size()) line.erase(at, 1); break;
        default: {
          const int n = keys::functionNumber(key);
          if (n > 0 && n <= std::ssize(functionKeyTexts_)) {
            for (char c : functionKeyTexts_[n - 1]) typeChar(c);
          } else {
            beep();
          }
        }
      }
    } else {
      if (key == keys::kEnter) break;
      if (key == keys::kCtrlC) {
        cursorForced_ = false;
        at = line.size();
        redraw();
        screen_.writeFitted("*Break*");
        screen_.endLine();
        endProgram(0);
      }
      if (key == keys::kBackspace) {
        if (at > 0) line.erase(--at, 1);
      } else if (key == keys::kEsc) {
        line.clear();
        at = 0;
      } else if (key == keys::kTab) {
        // Up to the next screen column that is a multiple of eight plus one.
        do {
          if (!typeChar(' ')) break;
        } while ((startColumn - 1 + static_cast<int>(at)) % 8 != 0);
      } else if (key.code >= 32 && key.code != 127) {
        if (!typeChar(static_cast<char>(key.code))) beep();
      } else {
        beep();
      }
    }
    redraw();
  }
  cursorForced_ = false;
  at = 0;
  redraw();
  if (!line.empty()) {
    // Just after the last character, as if it had been printed.
    const auto [r, c] = cellOf(line.size() - 1);
    screen_.moveCursor(r, c == width ? c : c + 1, c == width);
  }
  screen_.endLine();
  return line;
}

std::string ConsoleServices::lineInputText(std::string_view prompt) {
  for (;;) {
    printText(std::string(prompt) + "? ");
    const std::string answer = readLine();
    if (auto item = textItem(answer)) return *item;
    screen_.endLine();
    printText("Redo from start", true);
  }
}

float ConsoleServices::lineInputNumber(std::string_view prompt) {
  for (;;) {
    printText(std::string(prompt) + "? ");
    const std::string answer = readLine();
    const std::size_t used = numericLength(answer);
    if (onlyBlanks(std::string_view(answer).substr(used)) &&
        (used > 0 || onlyBlanks(answer))) {
      return singlePrecision(numericValue(answer));
    }
    screen_.endLine();
    printText("Redo from start", true);
  }
}

float ConsoleServices::lineInputTextValue(std::string_view prompt) {
  return singlePrecision(numericValue(lineInputText(prompt)));
}

void ConsoleServices::beep() { devices_.terminal.bell(); }

void ConsoleServices::playTone(int frequencyHz, float ticks) {
  flush();
  const auto length = std::chrono::microseconds(std::lround(ticks / 18.2 * 1e6));
  devices_.speaker.play(frequencyHz, length);
}

void ConsoleServices::pause(std::chrono::milliseconds length) {
  flush();
  devices_.clock.sleepFor(length);
}

void ConsoleServices::flush() { devices_.terminal.present(screen_, cursorForced_); }

void ConsoleServices::endProgram(int status) {
  files_.closeAll();
  flush();
  throw ProgramEnd{status};
}

}  // namespace orvello
