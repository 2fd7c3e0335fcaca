#pragma once

// What a command reads and writes.

#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace orvello::commands {

// Standard input, and standard output and error through ShownOutput;
// exact is standard output for the bytes of a printed listing, nothing in
// them a terminal obeys (ShownAs::ListingBytes).
struct Io {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  std::ostream& exact;
};

// The text a command reads: the file at path, or standard input for "-";
// DataError when the file cannot be opened.
class InputText {
 public:
  InputText(const std::string& path, std::istream& standardInput);
  std::istream& stream() { return in_; }
  // How messages name it: its path, or "(standard input)".
  const std::string& label() const { return label_; }

 private:
  std::vector<char> buffer_;  // the file's, larger than the stream's own: fewer reads
  std::ifstream file_;
  std::istream& in_;
  std::string label_;
};

}  // namespace orvello::commands
