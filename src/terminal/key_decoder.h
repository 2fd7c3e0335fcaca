#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.h"

namespace orvello {

// Turns the bytes a terminal sends into PC keys. The many sequences that
// terminals send for one key are folded into that key; a sequence it does
// not know is swallowed whole. Bytes that may still grow into a longer
// sequence (a lone Esc, part of a sequence or of a UTF-8 character) are held
// until more bytes come or the caller says that the escape delay has passed,
// so the caller keeps the time and tests can play it. Esc and a key within
// the delay is that key with Alt, as the PC gives it: code 0 and the scan
// code of the key.
class KeyDecoder {
 public:
  // How long a lone Esc waits for the rest of a sequence. Terminals send a
  // sequence, and Alt with a key, in one write.
  static constexpr std::chrono::milliseconds kEscapeDelay{25};

  void feed(std::string_view bytes);
  // Nothing followed in time: a lone Esc is the Esc key, and a sequence
  // begun is dropped.
  void escapeDelayPassed();
  bool holding() const { return state_ != State::Ground; }
  std::optional<Key> next();

 private:
  enum class State { Ground, Escape, Csi, LinuxFunction, Ss3, Utf8 };

  void take(std::uint8_t byte);
  void ground(std::uint8_t byte);
  void csi(std::uint8_t byte);
  void ss3(std::uint8_t byte);
  void utf8(std::uint8_t byte);
  void finishCsi(char final);
  void finishSs3(char final);
  void emit(Key key) { keys_.push_back(key); }
  void emit(std::uint8_t code) { keys_.push_back(Key{code, 0}); }

  State state_ = State::Ground;
  std::string parameters_;  // of the sequence under way
  bool intermediate_ = false;
  char32_t codePoint_ = 0;
  int continuationsLeft_ = 0;
  char32_t smallest_ = 0;   // below it the UTF-8 form was overlong
  bool withAlt_ = false;    // the UTF-8 character under way came after Esc
  std::deque<Key> keys_;
};

}  // namespace orvello
