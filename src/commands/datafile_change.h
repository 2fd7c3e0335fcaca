#pragma once

#include <vector>

#include "commands/command.h"

namespace orvello::commands {

// A change of the game's datafile, from reading what it holds to saving it
// whole. Every command that changes a datafile opens it here and only here.
class DatafileChange {
 public:
  // Reads the stored values as the draw entry does; DataError when a
  // datafile is there but cannot be read (nothing may replace it then).
  explicit DatafileChange(CommandProgram& command);
  DatafileChange(const DatafileChange&) = delete;
  DatafileChange& operator=(const DatafileChange&) = delete;

  // The values read, newest first.
  const std::vector<float>& stored() const { return stored_; }
  bool existed() const { return existed_; }

  // Writes the values as the whole datafile, atomically; DataError when
  // the save fails, the old file left as it was.
  void save(const std::vector<float>& values);

 private:
  CommandProgram& command_;
  std::vector<float> stored_;
  bool existed_ = false;
};

}  // namespace orvello::commands
