#pragma once

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>

namespace orvello {

// A key as the PC keyboard gives it: an ordinary code 1-255, or code 0 with
// the scan code of an extended key.
struct Key {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  constexpr bool isExtended() const { return code == 0; }
  bool operator==(const Key&) const = default;
};

// Whether the key is the ordinary key of that character (its code, no
// scan code of an extended key): how a screen reads its choices ("Y",
// "N", "A").
constexpr bool isCharacterKey(Key key, char c) {
  return !key.isExtended() && key.code == static_cast<std::uint8_t>(c);
}

// The PC's key codes: every place that gives or reads a key names it here.
namespace keys {

constexpr Key extended(std::uint8_t scan) { return Key{0, scan}; }

// Ordinary keys that type no character.
inline constexpr Key kCtrlC{3};
inline constexpr Key kBackspace{8};
inline constexpr Key kTab{9};
inline constexpr Key kEnter{13};
inline constexpr Key kEsc{27};

// Extended keys.
inline constexpr Key kCtrlAt = extended(3);
inline constexpr Key kShiftTab = extended(15);
inline constexpr Key kHome = extended(71);
inline constexpr Key kUp = extended(72);
inline constexpr Key kPgUp = extended(73);
inline constexpr Key kLeft = extended(75);
inline constexpr Key kRight = extended(77);
inline constexpr Key kEnd = extended(79);
inline constexpr Key kDown = extended(80);
inline constexpr Key kPgDn = extended(81);
inline constexpr Key kInsert = extended(82);
inline constexpr Key kDelete = extended(83);

// An extended key plain and with the one modifier the PC keyboard reports
// for it (Alt over Ctrl over Shift). On the grey keys Shift changes nothing.
struct Variants {
  Key plain, shift, ctrl, alt;
};

inline constexpr Variants kEditingKeys[] = {
    {kHome, kHome, extended(119), extended(151)},
    {kUp, kUp, extended(141), extended(152)},
    {kPgUp, kPgUp, extended(132), extended(153)},
    {kLeft, kLeft, extended(115), extended(155)},
    {kRight, kRight, extended(116), extended(157)},
    {kEnd, kEnd, extended(117), extended(159)},
    {kDown, kDown, extended(145), extended(160)},
    {kPgDn, kPgDn, extended(118), extended(161)},
    {kInsert, kInsert, extended(146), extended(162)},
    {kDelete, kDelete, extended(147), extended(163)},
    {kShiftTab, kShiftTab, extended(148), extended(165)},
};

// F1 to F12.
inline constexpr Variants kFunctionKeys[] = {
    {extended(59), extended(84), extended(94), extended(104)},
    {extended(60), extended(85), extended(95), extended(105)},
    {extended(61), extended(86), extended(96), extended(106)},
    {extended(62), extended(87), extended(97), extended(107)},
    {extended(63), extended(88), extended(98), extended(108)},
    {extended(64), extended(89), extended(99), extended(109)},
    {extended(65), extended(90), extended(100), extended(110)},
    {extended(66), extended(91), extended(101), extended(111)},
    {extended(67), extended(92), extended(102), extended(112)},
    {extended(68), extended(93), extended(103), extended(113)},
    {extended(133), extended(135), extended(137), extended(139)},
    {extended(134), extended(136), extended(138), extended(140)},
};

// Fn, plain (n from 1 to 12).
constexpr Key function(int n) { return kFunctionKeys[n - 1].plain; }

// n for Fn plain, 0 for any other key.
constexpr int functionNumber(Key key) {
  for (int n = 1; n <= static_cast<int>(std::size(kFunctionKeys)); ++n) {
    if (function(n) == key) return n;
  }
  return 0;
}

enum class Modifier { None, Shift, Ctrl, Alt };

// A key of the tables above with a modifier; any other key as it is.
constexpr Key modified(Key key, Modifier modifier) {
  auto pick = [modifier](const Variants& variants) {
    switch (modifier) {
      case Modifier::Shift: return variants.shift;
      case Modifier::Ctrl: return variants.ctrl;
      case Modifier::Alt: return variants.alt;
      case Modifier::None: break;
    }
    return variants.plain;
  };
  for (const Variants& variants : kEditingKeys) {
    if (variants.plain == key) return pick(variants);
  }
  for (const Variants& variants : kFunctionKeys) {
    if (variants.plain == key) return pick(variants);
  }
  return key;
}

// The keys that type characters, a row at a time, by the code the PC gives
// for each with Alt: one code a key, shifted or not.
struct KeyRow {
  std::string_view plain;
  std::string_view shifted;
  std::uint8_t firstAltScan;
};
inline constexpr KeyRow kCharacterRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 120},
    {"qwertyuiop[]", "QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 43},
};

// The key that types c, or the ordinary key of that code, with Alt: an
// extended key. Nothing for a character that no key of the PC types.
constexpr std::optional<Key> withAlt(char c) {
  const Key key{static_cast<std::uint8_t>(c)};
  if (key == kBackspace) return extended(14);
  if (key == kTab) return modified(kShiftTab, Modifier::Alt);  // one key, Shift or not
  if (key == kEnter) return extended(28);
  if (c == ' ') return extended(57);
  for (const KeyRow& row : kCharacterRows) {
    for (std::string_view characters : {row.plain, row.shifted}) {
      if (const auto at = characters.find(c); at != std::string_view::npos) {
        return extended(static_cast<std::uint8_t>(row.firstAltScan + at));
      }
    }
  }
  return std::nullopt;
}

}  // namespace keys
}  // namespace orvello
