#include "datafiles/datafile.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string_view>

#include "console/failure.h"
#include "shell/bottom_prompt.h"

namespace orvello {

namespace {

constexpr int kChannel = 1;

int recordLength(const Program& program) { return program.state.game.drawSize() + 1; }

// Closes every file first, as every open of a datafile does.
bool openForReading(Program& program) {
  ConsoleServices& console = program.console;
  console.closeAllFiles();
  try {
    console.openFile(datafileName(program.state.game), FileMode::Reading, kChannel);
  } catch (const Failure&) {
    return false;
  }
  return true;
}

// Runs a reading step; the file is closed whether it succeeds or not.
template <class Read>
int readingClosed(ConsoleServices& console, Read read) {
  int count = 0;
  try {
    count = read();
  } catch (const Failure&) {
    console.closeAllFiles();
    throw;
  }
  console.closeFile(kChannel);
  return count;
}

Next showFileNotice(ConsoleServices& console, std::string_view text) {
  console.placeCursor({.row = 24, .column = 30});
  console.beep();
  console.printText(text);
  console.pause(std::chrono::milliseconds(1500));
  return Next::MainMenu;
}

// "A" gives false (the save is abandoned), "R" true (start it again).
bool askRetryAfterFailedSave(ConsoleServices& console) {
  showBottomMessage(console, 22, "DISK DRIVE NOT READY.   A=ABORT  R=RETRY");
  return abortOrRetry(console);
}

// One whole save. The files layer replaces the old file only when the
// written one is closed whole, so a failed save leaves the old file as it
// was; the Failure is passed on with every file closed.
void writeDatafile(Program& program, const std::function<void(ConsoleServices&)>& writeValues) {
  ConsoleServices& console = program.console;
  try {
    console.closeAllFiles();
    console.openFile(datafileName(program.state.game), FileMode::Writing, kChannel);
    showWaitMarker(console);
    writeValues(console);
    console.closeFile(kChannel);
  } catch (const Failure&) {
    console.closeAllFiles();
    throw;
  }
}

// The whole file is written anew on every try, so an abandoned save leaves
// the old file as it was.
Next saveDatafile(Program& program, const std::function<void(ConsoleServices&)>& writeValues,
                  bool clearMarker) {
  ConsoleServices& console = program.console;
  for (;;) {
    try {
      writeDatafile(program, writeValues);
      if (clearMarker) clearWaitMarker(console);
      return Next::MainMenu;
    } catch (const Failure&) {
      if (!askRetryAfterFailedSave(console)) return Next::MainMenu;
    }
  }
}

void writeValue(ConsoleServices& console, float value) {
  console.printNumber(value, true, fileChannel(kChannel));
}

}  // namespace

std::string datafileName(const GameDefinition& game) { return game.gameName.substr(0, 6) + ".DAT"; }

void showWaitMarker(ConsoleServices& console) {
  console.placeCursor({.row = 1, .column = 75});
  console.setColours(colours::blinking(colours::kBlack), colours::kRed);
  console.printText("WAIT");
  console.setColours(colours::kLightRed, colours::kBlue);
}

void clearWaitMarker(ConsoleServices& console) {
  console.placeCursor({.row = 1, .column = 75});
  console.printText("    ");
}

ChangeLock lockDatafileForChange(Program& program) {
  return program.console.files().lockForChange(datafileName(program.state.game));
}

bool openAllValues(Program& program) { return openForReading(program); }

int readAllValues(Program& program) {
  ConsoleServices& console = program.console;
  HistoryValues& values = program.state.values;
  return readingClosed(console, [&] {
    int count = 0;
    while (count < kValueSlots && !console.atEndOfFile(kChannel)) {
      values[++count] = console.readFieldNumber(kChannel);
    }
    return count;
  });
}

std::optional<int> loadForAppend(Program& program) {
  ConsoleServices& console = program.console;
  const std::string name = datafileName(program.state.game);
  console.closeAllFiles();
  try {
    console.openFile(name, FileMode::Reading, kChannel);
  } catch (const Failure&) {
    // Only a datafile that is not there makes a new one; one that is
    // there but cannot be opened must not be replaced by the new draws.
    if (console.files().findName(name).empty()) return std::nullopt;
    throw;
  }
  showWaitMarker(console);
  const int offset = recordLength(program);
  const int limit = kValueSlots - offset;
  HistoryValues& values = program.state.values;
  return readingClosed(console, [&] {
    int count = 0;
    while (count < limit && !console.atEndOfFile(kChannel)) {
      ++count;
      values[count + offset] = console.readFieldNumber(kChannel);
    }
    return count;
  });
}

bool openRecords(Program& program) { return openForReading(program); }

int readRecords(Program& program) {
  ConsoleServices& console = program.console;
  showWaitMarker(console);
  const int length = recordLength(program);
  HistoryRecords& records = program.state.records;
  const int count = readingClosed(console, [&] {
    for (int record = 1; record <= kMaxRecords; ++record) {
      for (int position = 1; position <= length; ++position) {
        records.value[record][position] = console.readFieldNumber(kChannel);
        if (console.atEndOfFile(kChannel)) return record;
      }
    }
    return kMaxRecords + 1;
  });
  clearWaitMarker(console);
  return count;
}

int recordCountLimit(const Program& program, int count) {
  if (recordLength(program) * count > kValueSlots) --count;
  // Short records leave room in the slots for more than 100 records, but
  // only 100 were read.
  return std::min(count, kMaxRecords);
}

namespace {

std::function<void(ConsoleServices&)> valuesWriter(const Program& program, int count) {
  const HistoryValues& values = program.state.values;
  return [&values, count](ConsoleServices& console) {
    for (int slot = 1; slot <= count; ++slot) writeValue(console, values[slot]);
  };
}

}  // namespace

void writeValues(Program& program, int count) { writeDatafile(program, valuesWriter(program, count)); }

Next saveValues(Program& program, int count) {
  return saveDatafile(program, valuesWriter(program, count), false);
}

Next saveRecords(Program& program) {
  const HistoryRecords& records = program.state.records;
  const int length = recordLength(program);
  return saveDatafile(
      program,
      [&](ConsoleServices& console) {
        for (int record = 1; record <= records.count; ++record) {
          for (int position = 1; position <= length; ++position) {
            writeValue(console, records.value[record][position]);
          }
        }
      },
      true);
}

Next deleteDatafile(Program& program) {
  ConsoleServices& console = program.console;
  try {
    console.deleteFile(datafileName(program.state.game));
  } catch (const Failure&) {
    return showMissingFileNotice(console);
  }
  return Next::MainMenu;
}

Next showMissingFileNotice(ConsoleServices& console) {
  return showFileNotice(console, "   FILE NOT FOUND             ");
}

Next showUnreadableFileNotice(ConsoleServices& console) {
  return showFileNotice(console, "   FILE CANNOT BE READ        ");
}

Next showInUseNotice(ConsoleServices& console) {
  return showFileNotice(console, "   FILE IN USE ELSEWHERE      ");
}

}  // namespace orvello
