#pragma once

#include <streambuf>
#include <string>

#include "console/shown_text.h"

namespace orvello::commands {

// What a command writes on standard output or standard error, passed line
// by line through the one escaping function: a name or field from a file
// or an argument can put no control sequence on the user's terminal, in
// the form the user's character set needs. Line ends and tabs stay. A
// printed listing on standard output goes as ShownAs::ListingBytes.
class ShownOutput : public std::streambuf {
 public:
  explicit ShownOutput(std::streambuf& to, ShownAs as = shownOnTerminal()) : to_(to), as_(as) {}
  ~ShownOutput() override { sync(); }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  bool pass(std::string_view text);
  std::streambuf& to_;
  ShownAs as_;
  std::string pending_;  // the line so far
  bool failed_ = false;
};

}  // namespace orvello::commands
