/*
 * Reads and rewrites one datafile through a single numbered channel, one number a line. A reading
 * is open, then readValues, which closes the channel itself. A save is openForSave, any number of
 * writeValues calls, then commitSave, whose close ends it.
 */
#include "draws/datafile_store.h"

#include "files/failure.h"
#include "files/file_values.h"
#include "text/numbers.h"

namespace orvello {

namespace {

constexpr int kChannel = 1;

}  // namespace

// A name shorter than six characters is used whole, since substr stops at its end.
std::string datafileName(const GameDefinition& game) { return game.gameName.substr(0, 6) + ".DAT"; }

DatafileStore::DatafileStore(FileChannels& files, const GameDefinition& game)
    : files_(files), name_(datafileName(game)) {}

bool DatafileStore::exists() const { return !files_.findName(name_).empty(); }

ChangeLock DatafileStore::lockForChange() const { return files_.lockForChange(name_); }

// Catches Failure alone and rethrows the same exception once every channel is closed, whatever
// step returns being passed through.
template <class Step>
auto DatafileStore::closedOnFailure(Step step) {
  try {
    return step();
  } catch (const Failure&) {
    files_.closeAll();
    throw;
  }
}

void DatafileStore::open() {
  files_.closeAll();
  files_.open(name_, FileMode::Reading, kChannel);
}

StoredValues DatafileStore::readValues(int limit) {
  StoredValues stored = closedOnFailure([&] {
    StoredValues read;
    // The limit is tested on values kept: 5 values read with limit 3 give 3 and more = true.
    while (static_cast<int>(read.values.size()) < limit && !files_.atEnd(kChannel)) {
      read.values.push_back(readNumberValue(files_, kChannel));
    }
    read.more = !files_.atEnd(kChannel);
    return read;
  });
  files_.close(kChannel);
  return stored;
}

void DatafileStore::openForSave() {
  closedOnFailure([&] {
    files_.closeAll();
    files_.open(name_, FileMode::Writing, kChannel);
  });
}

void DatafileStore::writeValues(std::span<const float> values) {
  closedOnFailure([&] {
    for (float value : values) files_.write(kChannel, plainNumberText(value) + "\r\n");
  });
}

void DatafileStore::commitSave() {
  closedOnFailure([&] { files_.close(kChannel); });
}

void DatafileStore::save(std::span<const float> values) {
  openForSave();
  writeValues(values);
  commitSave();
}

void DatafileStore::remove() { files_.remove(name_); }

}  // namespace orvello
