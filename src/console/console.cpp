#include "console/console.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "files/failure.h"
#include "text/ascii.h"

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

// One line as it is typed, with the PC line editor's keys: its
// characters, the cursor's place and the insert mode, echoed cell by cell
// from where the input began, wrapping at the screen's width and never
// below the last row the screen keeps.
class LineEditor {
 public:
  explicit LineEditor(Screen& screen)
      : screen_(screen), width_(screen.width()), startRow_(screen.row()), startColumn_(screen.column()) {
    const int lastRow = startRow_ == Screen::kRows ? Screen::kRows : Screen::kRows - 1;
    const auto room = static_cast<std::size_t>((lastRow - startRow_) * width_ + width_ - startColumn_ + 1);
    limit_ = std::min(kMaxAnswer, room);
  }

  // Echoes the line (blanking what it no longer covers) and puts the
  // cursor at its place.
  void show() {
    for (std::size_t i = 0; i < std::max(shown_, line_.size()); ++i) {
      const auto [r, c] = cellOf(i);
      screen_.setCell(r, c, i < line_.size() ? static_cast<std::uint8_t>(line_[i]) : ' ');
    }
    shown_ = line_.size();
    if (at_ < limit_) {
      const auto [r, c] = cellOf(at_);
      screen_.moveCursor(r, c, false);
    } else {
      const auto [r, c] = cellOf(at_ - 1);
      screen_.moveCursor(r, c, true);
    }
  }

  // What the key does to the line; false for a key it refuses (the
  // caller beeps). Enter and Ctrl+C are the caller's.
  bool take(Key key, const FunctionKeyTexts& functionKeyTexts) {
    return key.isExtended() ? takeExtended(key, functionKeyTexts) : takeOrdinary(key);
  }

  // Ctrl+C: the whole line shown, "*Break*" after it, and a new line.
  void showBroken() {
    at_ = line_.size();
    show();
    screen_.writeFitted("*Break*");
    screen_.endLine();
  }

  // Enter: the line as typed, the cursor just after its last character as
  // if it had been printed, then a new line.
  std::string entered() {
    at_ = 0;
    show();
    if (!line_.empty()) {
      const auto [r, c] = cellOf(line_.size() - 1);
      screen_.moveCursor(r, c == width_ ? c : c + 1, c == width_);
    }
    screen_.endLine();
    return line_;
  }

 private:
  std::pair<int, int> cellOf(std::size_t index) const {
    const int linear = startColumn_ - 1 + static_cast<int>(index);
    return {startRow_ + linear / width_, linear % width_ + 1};
  }

  // A character at the cursor, over the one there unless inserting; false
  // when the line is full.
  bool type(char c) {
    if (inserting_ || at_ == line_.size()) {
      if (line_.size() >= limit_) return false;
      line_.insert(at_, 1, c);
    } else {
      line_[at_] = c;
    }
    ++at_;
    return true;
  }

  // Blanks up to the next screen column that is a multiple of eight plus
  // one, or until the line is full.
  void typeTab() {
    do {
      if (!type(' ')) break;
    } while ((startColumn_ - 1 + static_cast<int>(at_)) % 8 != 0);
  }

  // The cursor keys, Insert, Delete, and a function key's text typed.
  bool takeExtended(Key key, const FunctionKeyTexts& functionKeyTexts) {
    switch (key.scan) {
      case keys::kLeft.scan: if (at_ > 0) --at_; inserting_ = false; return true;
      case keys::kRight.scan: if (at_ < line_.size()) ++at_; inserting_ = false; return true;
      case keys::kHome.scan: at_ = 0; inserting_ = false; return true;
      case keys::kEnd.scan: at_ = line_.size(); inserting_ = false; return true;
      case keys::kInsert.scan: inserting_ = !inserting_; return true;
      case keys::kDelete.scan: if (at_ < line_.size()) line_.erase(at_, 1); return true;
      default: break;
    }
    const int n = keys::functionNumber(key);
    if (n <= 0 || n > std::ssize(functionKeyTexts)) return false;
    for (char c : functionKeyTexts[static_cast<std::size_t>(n - 1)]) type(c);
    return true;
  }

  // Backspace, Esc (the line emptied), Tab, and a character typed.
  bool takeOrdinary(Key key) {
    if (key == keys::kBackspace) {
      if (at_ > 0) line_.erase(--at_, 1);
      return true;
    }
    if (key == keys::kEsc) {
      line_.clear();
      at_ = 0;
      return true;
    }
    if (key == keys::kTab) {
      typeTab();
      return true;
    }
    return key.code >= 32 && key.code != 127 && type(static_cast<char>(key.code));
  }

  Screen& screen_;
  const int width_;
  const int startRow_;
  const int startColumn_;
  std::size_t limit_ = 0;
  std::string line_;
  std::size_t at_ = 0;
  bool inserting_ = false;
  std::size_t shown_ = 0;  // cells that hold echoed characters
};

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
    if (lockFlags_ & kCapsLock) key->code = static_cast<std::uint8_t>(asciiUpper(static_cast<char>(key->code)));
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

std::string ConsoleServices::readLine() {
  if (screen_.pastEdge()) screen_.endLine();
  LineEditor editor(screen_);
  cursorForced_ = true;
  editor.show();
  for (;;) {
    const Key key = waitKey();
    if (key == keys::kEnter) break;
    if (key == keys::kCtrlC) {
      cursorForced_ = false;
      editor.showBroken();
      endProgram(0);
    }
    if (!editor.take(key, functionKeyTexts_)) beep();
    editor.show();
  }
  cursorForced_ = false;
  return editor.entered();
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
