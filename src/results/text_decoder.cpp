#include "results/text_decoder.h"

#include <algorithm>

namespace orvello {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

void TextDecoder::detect() {
  detected_ = true;
  const int a = source_.sbumpc();
  if (a == kEnd) return;
  const int b = source_.sbumpc();
  if (b == kEnd) {
    held_ = std::string(1, static_cast<char>(a));
    return;
  }
  if (a == 0xFF && b == 0xFE) {
    encoding_ = "UTF-16LE";
  } else if (a == 0xFE && b == 0xFF) {
    encoding_ = "UTF-16BE";
  } else if (a != 0 && b == 0) {
    // No mark: a first character of ASCII shows the order by its zero byte.
    encoding_ = "UTF-16LE";
    appendUtf8(held_, static_cast<char32_t>(a));
  } else if (a == 0 && b != 0) {
    encoding_ = "UTF-16BE";
    appendUtf8(held_, static_cast<char32_t>(b));
  } else {
    held_ = {static_cast<char>(a), static_cast<char>(b)};
    return;
  }
  bigEndian_ = encoding_ == "UTF-16BE";
  if (a == 0xFF || a == 0xFE) appendUtf8(held_, 0xFEFF);  // the reader skips the mark as UTF-8 writes it
}

// One 16-bit unit, or kEnd; an odd last byte ends the text.
int TextDecoder::nextUnit() {
  const int a = source_.sbumpc();
  if (a == kEnd) return kEnd;
  const int b = source_.sbumpc();
  if (b == kEnd) return kEnd;
  return bigEndian_ ? (a << 8 | b) : (b << 8 | a);
}

TextDecoder::int_type TextDecoder::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!detected_) detect();
  std::size_t size = 0;
  if (!held_.empty()) {
    size = held_.copy(buffer_.data(), buffer_.size());
    held_.clear();
  } else if (encoding_.empty()) {
    // What the source holds already, or one read's worth: never waiting
    // for more than a pipe has given.
    const int first = source_.sbumpc();
    if (first != kEnd) {
      buffer_[0] = static_cast<char>(first);
      const std::streamsize ready = std::min<std::streamsize>(source_.in_avail(), buffer_.size() - 1);
      size = 1 + static_cast<std::size_t>(ready > 0 ? source_.sgetn(buffer_.data() + 1, ready) : 0);
    }
  } else {
    std::string decoded;
    while (decoded.size() + 4 <= buffer_.size()) {
      const int unit = nextUnit();
      if (unit == kEnd) break;
      char32_t c = static_cast<char32_t>(unit);
      if (c >= 0xD800 && c <= 0xDBFF) {
        const int low = nextUnit();
        c = low >= 0xDC00 && low <= 0xDFFF ? 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00)
                                           : 0xFFFD;
      } else if (c >= 0xDC00 && c <= 0xDFFF) {
        c = 0xFFFD;
      }
      appendUtf8(decoded, c);
      if (decoded.back() == '\n') break;  // a line at a time, so that a reader waiting on a pipe is answered
    }
    size = decoded.copy(buffer_.data(), buffer_.size());
  }
  if (size == 0) return traits_type::eof();
  setg(buffer_.data(), buffer_.data(), buffer_.data() + size);
  return traits_type::to_int_type(*gptr());
}

}  // namespace orvello
