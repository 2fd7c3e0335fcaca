#include "commands/datafile_change.h"

#include <algorithm>
#include <optional>

#include "console/failure.h"
#include "datafiles/datafile.h"

namespace orvello::commands {

DatafileChange::DatafileChange(CommandProgram& command) : command_(command) {
  try {
    lock_ = lockDatafileForChange(command.program);
  } catch (const FileInUse&) {
    throw DataError{datafileLabel(command.game()) + ": in use elsewhere (another orvello is changing it); nothing was changed"};
  }
  std::optional<int> read;
  try {
    read = loadForAppend(command.program);
  } catch (const Failure& failure) {
    throw DataError{datafileLabel(command.game()) + ": cannot be read (" + failure.what() + "); nothing was changed"};
  }
  existed_ = read.has_value();
  // The draw entry leaves the slots of one draw free in front.
  const int offset = drawSize(command.game()) + 1;
  const HistoryValues& values = command.state().values;
  stored_.assign(values.begin() + 1 + offset, values.begin() + 1 + offset + read.value_or(0));
}

void DatafileChange::save(const std::vector<float>& values) {
  HistoryValues& slots = command_.state().values;
  const int count = std::min(static_cast<int>(values.size()), kValueSlots);
  std::copy_n(values.begin(), count, slots.begin() + 1);
  try {
    writeValues(command_.program, count);
  } catch (const Failure& failure) {
    throw DataError{datafileLabel(command_.game()) + ": cannot be saved (" + failure.what() + "); the old file is kept"};
  }
}

}  // namespace orvello::commands
