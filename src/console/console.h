#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "console/clock.h"
#include "console/printer.h"
#include "console/speaker.h"
#include "console/keys.h"
#include "console/terminal.h"
#include "files/files.h"
#include "text/numbers.h"
#include "console/screen.h"

namespace orvello {

// Thrown by endProgram so that the stack unwinds to main, which restores
// the terminal before the process ends.
struct ProgramEnd {
  int status = 0;
};

// Where output goes: the screen, the printer, or an open file channel (1, 2).
struct Channel {
  int id = 0;
  static constexpr int kScreen = 0;
  static constexpr int kPrinter = -1;
  bool isScreen() const { return id == kScreen; }
  bool isPrinter() const { return id == kPrinter; }
  bool operator==(const Channel&) const = default;
};
inline constexpr Channel kScreen{Channel::kScreen};
inline constexpr Channel kPrinter{Channel::kPrinter};
inline constexpr Channel fileChannel(int number) { return Channel{number}; }

inline constexpr std::uint8_t kCapsLock = 0x40;

struct Devices {
  Terminal& terminal;
  Speaker& speaker;
  Printer& printer;
  Clock& clock;
};

// The one layer through which the program reaches the outside world:
// screen, keyboard, sound, printer, files and the way out.
class ConsoleServices {
 public:
  explicit ConsoleServices(Devices devices);

  // Screen and cursor.
  void setWidth(int columns);
  void clearScreen();
  void setColours(std::optional<int> foreground, std::optional<int> background = {},
                  std::optional<int> border = {});
  void placeCursor(const CursorPlacement& placement);
  std::uint8_t screenCharAt(int row, int column) const { return screen_.charAt(row, column); }
  const Screen& screen() const { return screen_; }

  // Output on a channel.
  void printText(std::string_view text, bool endLine = false, Channel channel = kScreen);
  void endLine(Channel channel = kScreen) { printText("", true, channel); }
  void tabTo(int column, Channel channel = kScreen);
  void printSpaces(int count, Channel channel = kScreen);
  void printNumber(float value, bool endLine = false, Channel channel = kScreen);
  void printFormatted(std::string_view format, std::initializer_list<FormatItem> items,
                      bool endLine = false, Channel channel = kScreen);

  // Keyboard. pollKey never waits; waitKey blocks until a key arrives.
  std::optional<Key> pollKey();
  Key waitKey();
  // Every key typed so far and not yet taken is thrown away: keys typed
  // while something ran on its own must not act on the screen after it.
  void dropWaitingKeys();
  std::string lineInputText(std::string_view prompt);
  // Throws Failure("Overflow") for a value beyond single precision.
  float lineInputNumber(std::string_view prompt);
  // A text answer taken as a number: its leading numeric part, 0 when it
  // has none, with no asking again for letters after the number. Throws
  // Failure("Overflow") for a value beyond single precision.
  float lineInputTextValue(std::string_view prompt);
  void clearFunctionKeyTexts() { functionKeyTexts_ = {}; }
  std::uint8_t lockFlags() const { return lockFlags_; }
  void setLockFlags(std::uint8_t flags) { lockFlags_ = flags; }

  // Sound.
  void beep();
  void playTone(int frequencyHz, float ticks);

  // Time.
  void pause(std::chrono::milliseconds length);
  TimeOfDay timeOfDay() { return devices_.clock.timeOfDay(); }

  // Files and directories (failures throw Failure).
  void openFile(std::string_view name, FileMode mode, int channel);
  void closeFile(int channel) { files_.close(channel); }
  void closeAllFiles() { files_.closeAll(); }
  std::string readFieldText(int channel) { return files_.readTextField(channel); }
  float readFieldNumber(int channel);
  bool atEndOfFile(int channel) const { return files_.atEnd(channel); }
  void deleteFile(std::string_view name) { files_.remove(name); }
  void listFiles(std::string_view pattern);
  void changeDirectory(std::string_view path) { files_.changeDirectory(path); }
  // There are no drive letters here: every drive is the current one.
  void selectDrive(char) {}
  FileChannels& files() { return files_; }

  // Finishes the printer's current job (one job per generation run).
  void endPrintJob() { devices_.printer.endJob(); }

  // Shows the screen as it now stands; done before every wait.
  void flush();

  // Closes every file and ends the program; the screen keeps what it shows.
  [[noreturn]] void endProgram(int status = 0);

 private:
  std::string readLine();
  void writeOut(std::string_view text, bool fitted, Channel channel);
  void fetchKeys(std::optional<std::chrono::milliseconds> timeout);
  Key takeKey();

  Devices devices_;
  Screen screen_;
  FileChannels files_;
  std::deque<Key> keys_;
  std::array<std::string, 10> functionKeyTexts_{};
  std::uint8_t lockFlags_ = 0;
  bool cursorForced_ = false;
  int printerColumn_ = 0;
};

}  // namespace orvello
