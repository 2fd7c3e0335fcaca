#pragma once

#include <array>
#include <streambuf>
#include <string>

namespace orvello {

// The bytes of a text as UTF-8: a spreadsheet's "Unicode text" export is
// UTF-16, with its byte-order mark or without one (then told by the zero
// bytes of its first characters), and is given as UTF-8 here; any other
// text passes as it is.
class TextDecoder : public std::streambuf {
 public:
  explicit TextDecoder(std::streambuf& source) : source_(source) {}
  // "UTF-16LE", "UTF-16BE", or empty for a text passed as it is; known once
  // the first character has been read.
  const std::string& encoding() const { return encoding_; }

 protected:
  int_type underflow() override;

 private:
  void detect();
  int nextUnit();

  std::streambuf& source_;
  bool detected_ = false;
  bool bigEndian_ = false;
  std::string encoding_;
  std::string held_;  // bytes read while detecting, passed on first
  std::array<char, 1 << 16> buffer_{};
};

}  // namespace orvello
