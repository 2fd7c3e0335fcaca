#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

// In the namespace of Key, so that text + a key finds the + below.
namespace orvello {

// Keys for a test to type: text, each character one key, and keys by name,
// joined with + ("ABC" + keys::kHome + "X").
class Keystrokes {
 public:
  Keystrokes() = default;
  Keystrokes(Key key) : keys_{key} {}
  Keystrokes(std::string_view text) {
    for (const char c : text) keys_.push_back(Key{static_cast<std::uint8_t>(c)});
  }
  Keystrokes(const char* text) : Keystrokes(std::string_view(text)) {}
  Keystrokes(const std::string& text) : Keystrokes(std::string_view(text)) {}

  Keystrokes& operator+=(const Keystrokes& more) {
    keys_.insert(keys_.end(), more.keys_.begin(), more.keys_.end());
    return *this;
  }
  const std::vector<Key>& keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

inline Keystrokes operator+(Keystrokes first, const Keystrokes& second) { return first += second; }

// How a failed expectation shows a key: its code, or 0 and its scan code.
inline void PrintTo(const Key& key, std::ostream* out) {
  if (key.isExtended()) {
    *out << "{0," << int(key.scan) << "}";
  } else {
    *out << int(key.code);
  }
}

}  // namespace orvello
