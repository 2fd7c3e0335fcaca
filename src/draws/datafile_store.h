#pragma once

#include <span>
#include <string>
#include <vector>

#include "files/files.h"
#include "games/console_game.h"

namespace orvello {

// A game's datafile holds one value a line, records of the draw's numbers
// followed by the end marker 99, newest draw first.

// The first six characters of the game name and ".DAT".
std::string datafileName(const GameDefinition& game);

// The values of a datafile in file order, as far as a limit.
struct StoredValues {
  std::vector<float> values;
  bool more = false;  // values remain beyond the limit
};

// One game's datafile on the file channels (channel 1). Every open closes
// every file first, and every failure throws Failure with every file
// closed, so that nothing is left half done.
class DatafileStore {
 public:
  DatafileStore(FileChannels& files, const GameDefinition& game);

  const std::string& name() const { return name_; }
  bool exists() const;

  // The lock for a change, to be held from the reading to the save (the
  // draw entry, the record browser, a deletion, an import). Throws FileInUse
  // when another instance holds it; reading for picks takes none.
  ChangeLock lockForChange() const;

  // Opens the datafile for reading.
  void open();
  // Reads the open datafile's values up to the limit, then closes it.
  StoredValues readValues(int limit);

  // A save of values as the whole datafile, atomic: the old file is
  // replaced only at commitSave, so a failure at any step leaves it whole.
  void openForSave();
  void writeValues(std::span<const float> values);  // one write a value
  void commitSave();
  void save(std::span<const float> values);  // the three steps in one

  void remove();

 private:
  template <class Step>
  auto closedOnFailure(Step step);

  FileChannels& files_;
  std::string name_;
};

}  // namespace orvello
