#pragma once

// How a command ends: its exit status, and the two errors that end it
// early, each shown as one line on standard error.

#include <string>

namespace orvello::commands {

inline constexpr int kDone = 0;
inline constexpr int kBadData = 1;
inline constexpr int kBadUsage = 2;

// Arguments that do not make a command: status 2, the line followed by
// where the command's help is.
struct UsageError {
  std::string text;
};

// Files or data that do not allow the command: status 1.
struct DataError {
  std::string text;
};

}  // namespace orvello::commands
