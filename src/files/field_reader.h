#pragma once

// Fields read from a text file as the program's own files hold them:
// texts (quoted or up to a comma) and numbers (up to a blank or a comma),
// each followed by blanks and one comma or line end.

#include <string>

#include "files/posix.h"

namespace orvello {

class FieldReader {
 public:
  // The file of that name in the current directory (through links as
  // shared_directory.h allows). A file of ours is small: it is read whole,
  // under a shared lock that a rewrite in place holds while it writes, so
  // it is never seen half rewritten; and as a rewrite cut short by this
  // user is to finish it. A larger file, none of ours, is read a piece at
  // a time. Throws Failure.
  explicit FieldReader(const std::string& name);

  std::string readText();
  std::string readNumber();  // the raw text of a number field
  bool atEnd();

 private:
  int peek();
  int get();
  void refill();
  void skipBlanks();
  void takeLineEnd();
  void finishField();
  void checkNotAtEnd();

  std::string buffer_;  // the bytes from position_ on, or all of them
  std::size_t position_ = 0;
  posix::Descriptor stream_;  // a large file, until its end
};

}  // namespace orvello
