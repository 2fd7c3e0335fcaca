#pragma once

#include <streambuf>
#include <ostream>
#include <string>
#include <string_view>

#include "text/shown_text.h"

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

  // A status line drawn over the one before it on a terminal: back to the
  // line's start, the text escaped as any other, and spaces over what a
  // longer line before left. A newline written as usual ends it.
  void redrawLine(std::string_view text);

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  bool pass(std::string_view text);
  std::streambuf& to_;
  ShownAs as_;
  std::string pending_;  // the line so far
  std::size_t drawn_ = 0;  // the status line's length on the terminal
  bool failed_ = false;
};

// The stream's redrawLine where it is a ShownOutput; elsewhere the text as
// a line of its own.
void redrawLine(std::ostream& stream, std::string_view text);

}  // namespace orvello::commands
