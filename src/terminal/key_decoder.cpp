#include "terminal/key_decoder.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/cp437.h"

namespace orvello {

namespace {

constexpr std::uint8_t kEscByte = 27;
constexpr std::size_t kLongestParameters = 16;

using keys::Modifier;

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8).
Modifier xtermModifier(int parameter) {
  const int bits = parameter - 1;
  if (bits <= 0) return Modifier::None;
  if (bits & (2 | 8)) return Modifier::Alt;
  if (bits & 4) return Modifier::Ctrl;
  return Modifier::Shift;
}

// The numbers of a parameter string; ':' sub-parameters are ignored.
std::vector<int> numbers(std::string_view text) {
  std::vector<int> result;
  while (true) {
    const std::size_t end = std::min(text.find(';'), text.size());
    std::string_view field = text.substr(0, end);
    field = field.substr(0, std::min(field.find(':'), field.size()));
    int value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    result.push_back(value);
    if (end == text.size()) break;
    text.remove_prefix(end + 1);
  }
  return result;
}

// The keys of "ESC [ n ~": the VT220 editing keys and function keys, with
// Home and End both as 1/4 (xterm, tmux, screen, the Linux console) and as
// 7/8 (rxvt), and 25-34 as the shifted F3-F10 of rxvt and the Linux console.
std::optional<Key> tildeKey(int number, Modifier& modifier) {
  switch (number) {
    case 1: case 7: return keys::kHome;
    case 2: return keys::kInsert;
    case 3: return keys::kDelete;
    case 4: case 8: return keys::kEnd;
    case 5: return keys::kPgUp;
    case 6: return keys::kPgDn;
    case 11: case 12: case 13: case 14: case 15: return keys::function(number - 10);
    case 17: case 18: case 19: case 20: case 21: return keys::function(number - 11);
    case 23: case 24: return keys::function(number - 12);
    case 25: case 26: modifier = Modifier::Shift; return keys::function(number - 22);
    case 28: case 29: modifier = Modifier::Shift; return keys::function(number - 23);
    case 31: case 32: case 33: case 34: modifier = Modifier::Shift; return keys::function(number - 24);
    default: return std::nullopt;
  }
}

// Final letters shared by "ESC [" and "ESC O": arrows, Home, End and F1-F4.
std::optional<Key> letterKey(char final) {
  switch (final) {
    case 'A': return keys::kUp;
    case 'B': return keys::kDown;
    case 'C': return keys::kRight;
    case 'D': return keys::kLeft;
    case 'H': return keys::kHome;
    case 'F': return keys::kEnd;
    case 'P': return keys::function(1);
    case 'Q': return keys::function(2);
    case 'R': return keys::function(3);
    case 'S': return keys::function(4);
    default: return std::nullopt;
  }
}

// rxvt sends Shift+arrows as "ESC [ a-d" and Ctrl+arrows as "ESC O a-d".
std::optional<Key> rxvtArrow(char final) {
  switch (final) {
    case 'a': return keys::kUp;
    case 'b': return keys::kDown;
    case 'c': return keys::kRight;
    case 'd': return keys::kLeft;
    default: return std::nullopt;
  }
}

// The keypad in application mode ("ESC O" and a letter) gives what its
// keys are labelled with.
std::optional<Key> keypadKey(char final) {
  if (final >= 'p' && final <= 'y') return Key{static_cast<std::uint8_t>('0' + (final - 'p'))};
  switch (final) {
    case 'M': return keys::kEnter;
    case 'I': return keys::kTab;
    case ' ': return Key{' '};
    case 'X': return Key{'='};
    case 'j': return Key{'*'};
    case 'k': return Key{'+'};
    case 'l': return Key{','};
    case 'm': return Key{'-'};
    case 'n': return Key{'.'};
    case 'o': return Key{'/'};
    default: return std::nullopt;
  }
}

// Esc and a byte together: the key that sent the byte, with Alt.
std::optional<Key> altKey(std::uint8_t byte) {
  if (byte == 127) byte = keys::kBackspace.code;  // whichever the terminal sends
  const Key key{byte};
  // Ctrl with Alt: the key Ctrl was held on ("ESC ^A" is Ctrl+Alt+A), but
  // for the keys that are control codes of their own.
  if (byte < 32 && key != keys::kBackspace && key != keys::kTab && key != keys::kEnter) {
    byte = static_cast<std::uint8_t>(byte + 64);
  }
  return keys::withAlt(static_cast<char>(byte));
}

bool isParameterByte(std::uint8_t byte) { return byte >= 0x30 && byte <= 0x3F; }
bool isIntermediateByte(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x2F; }
bool isFinalByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

void KeyDecoder::feed(std::string_view bytes) {
  for (const char c : bytes) take(static_cast<std::uint8_t>(c));
}

void KeyDecoder::escapeDelayPassed() {
  const bool bare = parameters_.empty() && !intermediate_;
  if (state_ == State::Escape) {
    emit(keys::kEsc);
  } else if (state_ == State::Csi && bare) {
    // No terminal sends "ESC [" alone: it was Alt+[.
    emit(*keys::withAlt('['));
  } else if (state_ == State::Ss3 && bare) {
    emit(*keys::withAlt('O'));
  }
  state_ = State::Ground;
  withAlt_ = false;
}

std::optional<Key> KeyDecoder::next() {
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::take(std::uint8_t byte) {
  switch (state_) {
    case State::Ground: ground(byte); break;
    case State::Escape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::Csi : State::Ss3;
        parameters_.clear();
        intermediate_ = false;
      } else if (byte == kEscByte) {
        // Esc typed twice is two Esc keys; the second may still begin a
        // sequence.
        emit(keys::kEsc);
      } else if (auto key = altKey(byte)) {
        emit(*key);
        state_ = State::Ground;
      } else {
        // A character beyond ASCII with Alt has no PC code: it is taken
        // whole and gives no key.
        state_ = State::Ground;
        ground(byte);
        withAlt_ = state_ == State::Utf8;
      }
      break;
    case State::Csi: csi(byte); break;
    case State::LinuxFunction:
      state_ = State::Ground;
      // The Linux console's F1-F5: "ESC [ [ A" to "ESC [ [ E".
      if (byte >= 'A' && byte <= 'E') {
        emit(keys::function(byte - 'A' + 1));
      } else if (!isFinalByte(byte) && !isIntermediateByte(byte) && !isParameterByte(byte)) {
        ground(byte);
      }
      break;
    case State::Ss3: ss3(byte); break;
    case State::Utf8: utf8(byte); break;
  }
}

void KeyDecoder::ground(std::uint8_t byte) {
  if (byte == kEscByte) {
    state_ = State::Escape;
  } else if (byte == 127 || byte == 8) {
    emit(keys::kBackspace);  // whichever the terminal sends
  } else if (byte == 0) {
    emit(keys::kCtrlAt);
  } else if (byte < 0x80) {
    emit(byte);
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    continuationsLeft_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    smallest_ = continuationsLeft_ == 3 ? 0x10000 : continuationsLeft_ == 2 ? 0x800 : 0x80;
    codePoint_ = byte & (0x3F >> continuationsLeft_);
    state_ = State::Utf8;
  }
  // Any other byte is no UTF-8 character start: dropped.
}

void KeyDecoder::csi(std::uint8_t byte) {
  if (byte == '[' && parameters_.empty() && !intermediate_) {
    state_ = State::LinuxFunction;
  } else if (isParameterByte(byte)) {
    if (parameters_.size() < kLongestParameters) parameters_ += static_cast<char>(byte);
    else intermediate_ = true;  // too long to be a key: swallowed at its end
  } else if (byte == '$') {
    finishCsi('$');  // rxvt's Shift, which is no final byte by the standard
  } else if (isIntermediateByte(byte)) {
    intermediate_ = true;
  } else if (isFinalByte(byte)) {
    finishCsi(static_cast<char>(byte));
  } else {
    // A control byte breaks the sequence off; it counts on its own.
    state_ = State::Ground;
    ground(byte);
  }
}

void KeyDecoder::ss3(std::uint8_t byte) {
  if (byte >= '0' && byte <= '9') {
    if (parameters_.size() < kLongestParameters) parameters_ += static_cast<char>(byte);
  } else if (byte == ';') {
    parameters_ += ';';
  } else if (byte >= 0x20 && byte <= 0x7E) {
    finishSs3(static_cast<char>(byte));
  } else {
    state_ = State::Ground;
    ground(byte);
  }
}

void KeyDecoder::utf8(std::uint8_t byte) {
  const bool withAlt = std::exchange(withAlt_, false);
  if ((byte & 0xC0) != 0x80) {
    state_ = State::Ground;  // the character broke off: dropped
    ground(byte);
    return;
  }
  codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
  if (--continuationsLeft_ > 0) {
    withAlt_ = withAlt;
    return;
  }
  state_ = State::Ground;
  if (withAlt) return;
  const bool valid = codePoint_ >= smallest_ && codePoint_ <= 0x10FFFF &&
                     !(codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF);
  if (!valid) return;
  // Characters the code page has arrive as their code; the others are lost.
  if (auto code = cp437Code(codePoint_)) emit(*code);
}

void KeyDecoder::finishCsi(char final) {
  state_ = State::Ground;
  if (intermediate_) return;
  if (!parameters_.empty() && !(parameters_[0] >= '0' && parameters_[0] <= ';')) {
    return;  // a private marker: a report, not a key
  }
  const std::vector<int> values = numbers(parameters_);
  Modifier modifier = values.size() > 1 ? xtermModifier(values[1]) : Modifier::None;

  std::optional<Key> key;
  switch (final) {
    case '~': key = tildeKey(values[0], modifier); break;
    case '$': modifier = Modifier::Shift; key = tildeKey(values[0], modifier); break;
    case '^': case '@': modifier = Modifier::Ctrl; key = tildeKey(values[0], modifier); break;
    case 'Z': key = keys::kShiftTab; break;
    default:
      key = letterKey(final);
      if (!key) {
        key = rxvtArrow(final);
        if (key) modifier = Modifier::Shift;
      }
  }
  if (key) emit(keys::modified(*key, modifier));
}

void KeyDecoder::finishSs3(char final) {
  state_ = State::Ground;
  if (auto key = keypadKey(final); key && parameters_.empty()) {
    emit(*key);
    return;
  }
  // Old xterms put the modifier straight after "ESC O" ("ESC O 2 P").
  const std::vector<int> values = numbers(parameters_);
  Modifier modifier = parameters_.empty() ? Modifier::None : xtermModifier(values.back());
  std::optional<Key> key = letterKey(final);
  if (!key) {
    key = rxvtArrow(final);
    if (key) modifier = Modifier::Ctrl;
  }
  if (key) emit(keys::modified(*key, modifier));
}

}  // namespace orvello
