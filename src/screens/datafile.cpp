#include "screens/datafile.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

#include "files/failure.h"
#include "draws/draw_store.h"
#include "screens/bottom_prompt.h"

namespace orvello {

namespace {

int recordLength(const Program& program) { return program.state.game.drawSize() + 1; }

DatafileStore storeOf(Program& program) { return DatafileStore(program.console.files(), program.state.game); }

bool openForReading(Program& program) {
  try {
    storeOf(program).open();
  } catch (const Failure&) {
    return false;
  }
  return true;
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

// One whole save, the WAIT marker shown once the file is open; the Failure
// is passed on with every file closed, the old file left whole.
void writeDatafile(Program& program, std::span<const float> values) {
  DatafileStore store = storeOf(program);
  store.openForSave();
  showWaitMarker(program.console);
  store.writeValues(values);
  store.commitSave();
}

// The whole file is written anew on every try, so an abandoned save leaves
// the old file as it was.
Next saveDatafile(Program& program, std::span<const float> values, bool clearMarker) {
  ConsoleServices& console = program.console;
  for (;;) {
    try {
      writeDatafile(program, values);
      takeInScreensSave(program.console.files(), program.state.game);
      if (clearMarker) clearWaitMarker(console);
      return Next::MainMenu;
    } catch (const Failure&) {
      if (!askRetryAfterFailedSave(console)) return Next::MainMenu;
    }
  }
}

std::span<const float> valueSlots(const Program& program, int count) {
  return std::span<const float>(program.state.values).subspan(1, static_cast<std::size_t>(count));
}

}  // namespace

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

ChangeLock lockDatafileForChange(Program& program) { return storeOf(program).lockForChange(); }

bool openAllValues(Program& program) { return openForReading(program); }

int readAllValues(Program& program) {
  const StoredValues read = storeOf(program).readValues(kValueSlots);
  std::copy(read.values.begin(), read.values.end(), program.state.values.begin() + 1);
  return static_cast<int>(read.values.size());
}

std::optional<int> loadForAppend(Program& program) {
  DatafileStore store = storeOf(program);
  try {
    store.open();
  } catch (const Failure&) {
    // Only a datafile that is not there makes a new one; one that is
    // there but cannot be opened must not be replaced by the new draws.
    if (!store.exists()) return std::nullopt;
    throw;
  }
  showWaitMarker(program.console);
  const int offset = recordLength(program);
  const StoredValues read = store.readValues(kValueSlots - offset);
  std::copy(read.values.begin(), read.values.end(), program.state.values.begin() + 1 + offset);
  return static_cast<int>(read.values.size());
}

bool openRecords(Program& program) { return openForReading(program); }

int readRecords(Program& program) {
  showWaitMarker(program.console);
  const int length = recordLength(program);
  const StoredValues read = storeOf(program).readValues(kMaxRecords * length);
  if (read.values.empty()) throw Failure("Input past end of file");
  HistoryRecords& records = program.state.records;
  for (std::size_t i = 0; i < read.values.size(); ++i) {
    records.value[i / static_cast<std::size_t>(length) + 1][i % static_cast<std::size_t>(length) + 1] = read.values[i];
  }
  clearWaitMarker(program.console);
  const int lastRecord = static_cast<int>(read.values.size() - 1) / length + 1;
  return read.more ? kMaxRecords + 1 : lastRecord;
}

int recordCountLimit(const Program& program, int count) {
  if (recordLength(program) * count > kValueSlots) --count;
  // Short records leave room in the slots for more than 100 records, but
  // only 100 were read.
  return std::min(count, kMaxRecords);
}

void writeValues(Program& program, int count) { writeDatafile(program, valueSlots(program, count)); }

Next saveValues(Program& program, int count) { return saveDatafile(program, valueSlots(program, count), false); }

Next saveRecords(Program& program) {
  const HistoryRecords& records = program.state.records;
  const int length = recordLength(program);
  std::vector<float> values;
  for (int record = 1; record <= records.count; ++record) {
    for (int position = 1; position <= length; ++position) values.push_back(records.value[record][position]);
  }
  return saveDatafile(program, values, true);
}

Next deleteDatafile(Program& program) {
  try {
    removeGameDraws(program.console.files(), program.state.game);
  } catch (const Failure&) {
    return showMissingFileNotice(program.console);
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
