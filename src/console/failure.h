#pragma once

#include <stdexcept>
#include <string>

namespace orvello {

// A failing file, directory or printer operation. The text is what the user
// is shown ("File not found", "Path not found", "Input past end of file").
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file is being changed by another instance of the program.
class FileInUse : public Failure {
 public:
  FileInUse() : Failure("File in use elsewhere") {}
};

// Thrown by endProgram so that the stack unwinds to main, which restores
// the terminal before the process ends.
struct ProgramEnd {
  int status = 0;
};

}  // namespace orvello
