#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace orvello {

// A failing file, directory or printer operation. The text is what the user
// is shown ("File not found", "Path not found", "Input past end of file").
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file is being changed elsewhere: by another instance of the program,
// or by whoever else holds a lock on it.
class FileInUse : public Failure {
 public:
  // The holder as the system tells it ("process 4242 (flock) of user
  // nobody"), when it does.
  explicit FileInUse(std::string holder = {}) : Failure("File in use elsewhere"), holder_(std::move(holder)) {}
  const std::string& holder() const { return holder_; }

 private:
  std::string holder_;
};

}  // namespace orvello
