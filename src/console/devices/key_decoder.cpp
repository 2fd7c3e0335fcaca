#include "console/devices/key_decoder.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include "console/devices/cp437.h"

namespace orvello {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::size_t kLongestParameters = 16;

// The scan codes of an extended key, plain and with the one modifier the PC
// keyboard reports for it (Alt over Ctrl over Shift). On the grey keys Shift
// changes nothing.
struct Extended {
  std::uint8_t plain, shift, ctrl, alt;
};

constexpr Extended kHome{71, 71, 119, 151};
constexpr Extended kUp{72, 72, 141, 152};
constexpr Extended kPgUp{73, 73, 132, 153};
constexpr Extended kLeft{75, 75, 115, 155};
constexpr Extended kRight{77, 77, 116, 157};
constexpr Extended kEnd{79, 79, 117, 159};
constexpr Extended kDown{80, 80, 145, 160};
constexpr Extended kPgDn{81, 81, 118, 161};
constexpr Extended kInsert{82, 82, 146, 162};
constexpr Extended kDelete{83, 83, 147, 163};
constexpr Extended kShiftTab{15, 15, 148, 165};

constexpr Extended functionKey(int n) {
  if (n == 11) return {133, 135, 137, 139};
  if (n == 12) return {134, 136, 138, 140};
  const auto i = static_cast<std::uint8_t>(n - 1);
  return {static_cast<std::uint8_t>(59 + i), static_cast<std::uint8_t>(84 + i),
          static_cast<std::uint8_t>(94 + i), static_cast<std::uint8_t>(104 + i)};
}

enum class Modifier { None, Shift, Ctrl, Alt };

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8).
Modifier xtermModifier(int parameter) {
  const int bits = parameter - 1;
  if (bits <= 0) return Modifier::None;
  if (bits & (2 | 8)) return Modifier::Alt;
  if (bits & 4) return Modifier::Ctrl;
  return Modifier::Shift;
}

Key extendedKey(const Extended& key, Modifier modifier) {
  switch (modifier) {
    case Modifier::Shift: return Key{0, key.shift};
    case Modifier::Ctrl: return Key{0, key.ctrl};
    case Modifier::Alt: return Key{0, key.alt};
    case Modifier::None: break;
  }
  return Key{0, key.plain};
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
std::optional<Extended> tildeKey(int number, Modifier& modifier) {
  switch (number) {
    case 1: case 7: return kHome;
    case 2: return kInsert;
    case 3: return kDelete;
    case 4: case 8: return kEnd;
    case 5: return kPgUp;
    case 6: return kPgDn;
    case 11: case 12: case 13: case 14: case 15: return functionKey(number - 10);
    case 17: case 18: case 19: case 20: case 21: return functionKey(number - 11);
    case 23: case 24: return functionKey(number - 12);
    case 25: case 26: modifier = Modifier::Shift; return functionKey(number - 22);
    case 28: case 29: modifier = Modifier::Shift; return functionKey(number - 23);
    case 31: case 32: case 33: case 34: modifier = Modifier::Shift; return functionKey(number - 24);
    default: return std::nullopt;
  }
}

// Final letters shared by "ESC [" and "ESC O": arrows, Home, End and F1-F4.
std::optional<Extended> letterKey(char final) {
  switch (final) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    case 'P': return functionKey(1);
    case 'Q': return functionKey(2);
    case 'R': return functionKey(3);
    case 'S': return functionKey(4);
    default: return std::nullopt;
  }
}

// rxvt sends Shift+arrows as "ESC [ a-d" and Ctrl+arrows as "ESC O a-d".
std::optional<Extended> rxvtArrow(char final) {
  switch (final) {
    case 'a': return kUp;
    case 'b': return kDown;
    case 'c': return kRight;
    case 'd': return kLeft;
    default: return std::nullopt;
  }
}

// The keypad in application mode ("ESC O" and a letter) gives what its
// keys are labelled with.
std::optional<std::uint8_t> keypadKey(char final) {
  if (final >= 'p' && final <= 'y') return static_cast<std::uint8_t>('0' + (final - 'p'));
  switch (final) {
    case 'M': return 13;
    case 'I': return 9;
    case ' ': return ' ';
    case 'X': return '=';
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    default: return std::nullopt;
  }
}

// The scan code of the key that types a character: what the PC gives for
// that key with Alt. Shifted or not, a key has one scan code.
struct KeyRow {
  std::string_view plain;
  std::string_view shifted;
  std::uint8_t firstScan;
};
constexpr KeyRow kAltRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 120},
    {"qwertyuiop[]", "QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
};
constexpr std::uint8_t kAltBackspace = 14;
constexpr std::uint8_t kAltEnter = 28;
constexpr std::uint8_t kAltSpace = 57;
constexpr std::uint8_t kAltTab = 165;
constexpr std::uint8_t kAltLeftBracket = 26;
constexpr std::uint8_t kAltO = 24;

std::optional<std::uint8_t> altScan(std::uint8_t byte) {
  if (byte == 8 || byte == 127) return kAltBackspace;
  if (byte == 9) return kAltTab;
  if (byte == 13) return kAltEnter;
  if (byte == ' ') return kAltSpace;
  // Ctrl with Alt: the key Ctrl was held on ("ESC ^A" is Ctrl+Alt+A).
  if (byte < 32) byte = static_cast<std::uint8_t>(byte + 64);
  for (const KeyRow& row : kAltRows) {
    for (std::string_view keys : {row.plain, row.shifted}) {
      if (const auto at = keys.find(static_cast<char>(byte)); at != std::string_view::npos) {
        return static_cast<std::uint8_t>(row.firstScan + at);
      }
    }
  }
  return std::nullopt;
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
    emit(kEsc);
  } else if (state_ == State::Csi && bare) {
    // No terminal sends "ESC [" alone: it was Alt+[.
    emit(Key{0, kAltLeftBracket});
  } else if (state_ == State::Ss3 && bare) {
    emit(Key{0, kAltO});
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
      } else if (byte == kEsc) {
        // Esc typed twice is two Esc keys; the second may still begin a
        // sequence.
        emit(kEsc);
      } else if (auto scan = altScan(byte)) {
        emit(Key{0, *scan});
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
        emit(Key{0, functionKey(byte - 'A' + 1).plain});
      } else if (!isFinalByte(byte) && !isIntermediateByte(byte) && !isParameterByte(byte)) {
        ground(byte);
      }
      break;
    case State::Ss3: ss3(byte); break;
    case State::Utf8: utf8(byte); break;
  }
}

void KeyDecoder::ground(std::uint8_t byte) {
  if (byte == kEsc) {
    state_ = State::Escape;
  } else if (byte == 127 || byte == 8) {
    emit(8);  // Backspace, whichever the terminal sends
  } else if (byte == 0) {
    emit(Key{0, 3});  // Ctrl+@, as the PC gives it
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

  std::optional<Extended> key;
  switch (final) {
    case '~': key = tildeKey(values[0], modifier); break;
    case '$': modifier = Modifier::Shift; key = tildeKey(values[0], modifier); break;
    case '^': case '@': modifier = Modifier::Ctrl; key = tildeKey(values[0], modifier); break;
    case 'Z': key = kShiftTab; break;
    default:
      key = letterKey(final);
      if (!key) {
        key = rxvtArrow(final);
        if (key) modifier = Modifier::Shift;
      }
  }
  if (key) emit(extendedKey(*key, modifier));
}

void KeyDecoder::finishSs3(char final) {
  state_ = State::Ground;
  if (auto code = keypadKey(final); code && parameters_.empty()) {
    emit(*code);
    return;
  }
  // Old xterms put the modifier straight after "ESC O" ("ESC O 2 P").
  const std::vector<int> values = numbers(parameters_);
  Modifier modifier = parameters_.empty() ? Modifier::None : xtermModifier(values.back());
  std::optional<Extended> key = letterKey(final);
  if (!key) {
    key = rxvtArrow(final);
    if (key) modifier = Modifier::Ctrl;
  }
  if (key) emit(extendedKey(*key, modifier));
}

}  // namespace orvello
