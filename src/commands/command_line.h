#pragma once

#include <string>

namespace orvello::commands {

// What the program's arguments ask for: a command, which has run by the
// time this returns (finished, with its exit status), or the screens,
// printing into printTo instead of the print service when it is set.
struct Start {
  bool finished = false;
  int status = 0;
  std::string printTo;
};

// Reads the arguments (and ORVELLO_PRINT_TO); runs a command, --help or
// --version on the spot.
Start start(int argc, char** argv);

}  // namespace orvello::commands
