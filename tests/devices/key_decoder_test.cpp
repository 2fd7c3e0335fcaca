#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/keystrokes.h"

namespace orvello {
namespace {

using namespace keys;

// In a case's input an empty chunk is the escape delay passing.
const std::string kDelay;

Key ch(std::uint8_t code) { return Key{code, 0}; }
Key alt(char c) { return *withAlt(c); }
Key alt(Key key) { return modified(key, Modifier::Alt); }
Key ctrl(Key key) { return modified(key, Modifier::Ctrl); }
Key shift(Key key) { return modified(key, Modifier::Shift); }

struct Case {
  std::string name;
  std::vector<std::string> input;
  std::vector<Key> keys;
};

std::vector<Key> decode(const std::vector<std::string>& input) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (const std::string& chunk : input) {
    if (chunk.empty()) {
      decoder.escapeDelayPassed();
    } else {
      decoder.feed(chunk);
    }
    while (auto key = decoder.next()) keys.push_back(*key);
  }
  return keys;
}

void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(decode(c.input), c.keys) << c.name;
}

TEST(KeyDecoder, PlainBytes) {
  expectCases({
      {"letters and digits", {"aZ5 "}, {ch('a'), ch('Z'), ch('5'), ch(' ')}},
      {"Enter is CR", {"\r"}, {kEnter}},
      {"Tab", {"\t"}, {kTab}},
      {"Backspace as DEL", {"\x7f"}, {kBackspace}},
      {"Backspace as BS", {"\b"}, {kBackspace}},
      {"Ctrl+C is a key in raw mode", {"\x03"}, {kCtrlC}},
      {"Ctrl+Z", {"\x1a"}, {ch(26)}},
      {"Ctrl+@ is an extended key", {std::string(1, '\0')}, {kCtrlAt}},
  });
}

TEST(KeyDecoder, EscapeAloneWaitsForTheDelay) {
  KeyDecoder decoder;
  decoder.feed("\x1b");
  EXPECT_TRUE(decoder.holding());
  EXPECT_EQ(decoder.next(), std::nullopt);
  decoder.escapeDelayPassed();
  EXPECT_FALSE(decoder.holding());
  EXPECT_EQ(decoder.next(), kEsc);
  EXPECT_EQ(decoder.next(), std::nullopt);
}

TEST(KeyDecoder, EscapeFollowedByOtherKeys) {
  expectCases({
      {"Esc, delay, then a letter", {"\x1b", kDelay, "Y"}, {kEsc, ch('Y')}},
      {"Esc Esc", {"\x1b\x1b", kDelay}, {kEsc, kEsc}},
      {"Esc Esc then an arrow", {"\x1b\x1b[A"}, {kEsc, kUp}},
      {"Esc, delay, then [A typed", {"\x1b", kDelay, "[A"}, {kEsc, ch('['), ch('A')}},
      {"a sequence cut short is dropped", {"\x1b[1;", kDelay, "x"}, {ch('x')}},
  });
}

// Esc and a key within the delay is the key with Alt: one extended key,
// the PC's scan code of the key, whatever the Shift.
TEST(KeyDecoder, EscapeAndAKeyTogetherIsThatKeyWithAlt) {
  expectCases({
      {"Alt+X", {"\x1bx"}, {alt('x')}},
      {"Alt+Shift+X", {"\x1bX"}, {alt('x')}},
      {"Alt+C in two reads", {"\x1b", "c"}, {alt('c')}},
      {"Alt+Q, Alt+A, Alt+Z", {"\x1bq\x1b" "a\x1b" "z"}, {alt('q'), alt('a'), alt('z')}},
      {"Alt+1, Alt+0, Alt+=", {"\x1b" "1\x1b" "0\x1b="}, {alt('1'), alt('0'), alt('=')}},
      {"Alt+! is Alt+1", {"\x1b!"}, {alt('1')}},
      {"Alt+/ and Alt+?", {"\x1b/\x1b?"}, {alt('/'), alt('/')}},
      {"Alt+Space", {"\x1b "}, {alt(' ')}},
      {"Alt+Enter", {"\x1b\r"}, {alt('\r')}},
      {"Alt+Backspace as DEL", {"\x1b\x7f"}, {alt('\b')}},
      {"Alt+Tab", {"\x1b\t"}, {alt('\t')}},
      {"Ctrl+Alt+A", {"\x1b\x01"}, {alt('a')}},
      {"Alt+[ (nothing follows)", {"\x1b[", kDelay}, {alt('[')}},
      {"Alt+O (nothing follows)", {"\x1bO", kDelay}, {alt('O')}},
      {"Alt+e acute: no PC code, no key", {"\x1b\xc3\xa9" "a"}, {ch('a')}},
      {"Alt+e acute in pieces", {"\x1b\xc3", "\xa9", "a"}, {ch('a')}},
      {"then a plain character again", {"\x1b\xc3\xa9\xc3\xa9"}, {ch(130)}},
  });
}

TEST(KeyDecoder, CursorAndEditingKeys) {
  expectCases({
      {"arrows, normal mode", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {kUp, kDown, kRight, kLeft}},
      {"arrows, application mode", {"\x1bOA\x1bOB\x1bOC\x1bOD"}, {kUp, kDown, kRight, kLeft}},
      {"Home: xterm CSI H", {"\x1b[H"}, {kHome}},
      {"Home: application mode", {"\x1bOH"}, {kHome}},
      {"Home: tmux, screen, Linux console", {"\x1b[1~"}, {kHome}},
      {"Home: rxvt", {"\x1b[7~"}, {kHome}},
      {"End: xterm CSI F", {"\x1b[F"}, {kEnd}},
      {"End: application mode", {"\x1bOF"}, {kEnd}},
      {"End: tmux, screen, Linux console", {"\x1b[4~"}, {kEnd}},
      {"End: rxvt", {"\x1b[8~"}, {kEnd}},
      {"Insert, Delete", {"\x1b[2~\x1b[3~"}, {kInsert, kDelete}},
      {"Page Up, Page Down", {"\x1b[5~\x1b[6~"}, {kPgUp, kPgDn}},
      {"Shift+Tab", {"\x1b[Z"}, {kShiftTab}},
  });
}

TEST(KeyDecoder, FunctionKeys) {
  expectCases({
      {"F1-F4 xterm", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {function(1), function(2), function(3), function(4)}},
      {"F1-F5 rxvt, tmux", {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"},
       {function(1), function(2), function(3), function(4), function(5)}},
      {"F1-F5 Linux console", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
       {function(1), function(2), function(3), function(4), function(5)}},
      {"F6-F10", {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"},
       {function(6), function(7), function(8), function(9), function(10)}},
      {"F11, F12", {"\x1b[23~\x1b[24~"}, {function(11), function(12)}},
  });
}

TEST(KeyDecoder, ModifiedKeysGetThePcCodes) {
  expectCases({
      {"xterm Ctrl+Left", {"\x1b[1;5D"}, {ctrl(kLeft)}},
      {"xterm Shift+Up is Up", {"\x1b[1;2A"}, {kUp}},
      {"xterm Alt+Home", {"\x1b[1;3H"}, {alt(kHome)}},
      {"xterm Ctrl+Page Down", {"\x1b[6;5~"}, {ctrl(kPgDn)}},
      {"xterm Shift+F1", {"\x1b[1;2P"}, {shift(function(1))}},
      {"old xterm Shift+F1", {"\x1bO2P"}, {shift(function(1))}},
      {"xterm Ctrl+F5", {"\x1b[15;5~"}, {ctrl(function(5))}},
      {"xterm Alt+F10", {"\x1b[21;3~"}, {alt(function(10))}},
      {"rxvt Ctrl+Home", {"\x1b[7^"}, {ctrl(kHome)}},
      {"rxvt Shift+Delete", {"\x1b[3$"}, {kDelete}},
      {"rxvt Ctrl+Right", {"\x1bOc"}, {ctrl(kRight)}},
      {"rxvt Shift+Left", {"\x1b[d"}, {kLeft}},
      {"rxvt Shift+F3", {"\x1b[25~"}, {shift(function(3))}},
  });
}

TEST(KeyDecoder, KeypadInApplicationMode) {
  expectCases({
      {"digits", {"\x1bOp\x1bOq\x1bOu\x1bOy"}, {ch('0'), ch('1'), ch('5'), ch('9')}},
      {"Enter", {"\x1bOM"}, {kEnter}},
      {"operators", {"\x1bOj\x1bOk\x1bOm\x1bOo\x1bOn"}, {ch('*'), ch('+'), ch('-'), ch('/'), ch('.')}},
  });
}

TEST(KeyDecoder, SequencesArriveInPieces) {
  expectCases({
      {"split after ESC", {"\x1b", "[A"}, {kUp}},
      {"split in the parameters", {"\x1b[1", "5", "~"}, {function(5)}},
      {"one byte at a time", {"\x1b", "[", "2", "4", "~", "z"}, {function(12), ch('z')}},
  });
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  expectCases({
      {"unknown final", {"\x1b[5;7yq"}, {ch('q')}},
      {"unknown number", {"\x1b[99~q"}, {ch('q')}},
      {"keypad 5 in normal mode", {"\x1b[Eq\x1b[Gq"}, {ch('q'), ch('q')}},
      {"a private report", {"\x1b[?1;2cq"}, {ch('q')}},
      {"a focus event", {"\x1b[Iq"}, {ch('q')}},
      {"with an intermediate", {"\x1b[1 qq"}, {ch('q')}},
      {"very long parameters", {"\x1b[" + std::string(40, '1') + "~q"}, {ch('q')}},
      {"unknown Linux console function", {"\x1b[[Zq"}, {ch('q')}},
      {"a control byte breaks a sequence off", {"\x1b[1\r"}, {kEnter}},
      {"a new Esc breaks a sequence off", {"\x1b[1\x1b[B"}, {kDown}},
  });
}

TEST(KeyDecoder, TypedUtf8BecomesCodePageCodes) {
  expectCases({
      {"e acute", {"\xc3\xa9"}, {ch(130)}},
      {"double horizontal line", {"\xe2\x95\x90"}, {ch(205)}},
      {"no-break space", {"\xc2\xa0"}, {ch(255)}},
      {"a glyph of a control code", {"\xe2\x98\xba"}, {ch(1)}},
      {"split over reads", {"\xe2\x95", "\x90"}, {ch(205)}},
      {"not in the code page: dropped", {"\xe2\x82\xac" "a"}, {ch('a')}},
      {"emoji: dropped", {"\xf0\x9f\x98\x80" "a"}, {ch('a')}},
      {"overlong form: dropped", {"\xe0\x81\x81" "a"}, {ch('a')}},
      {"stray continuation byte: dropped", {"\x80" "a"}, {ch('a')}},
      {"broken off by ASCII", {"\xe2\x95" "a"}, {ch('a')}},
      {"cut short by the delay", {"\xe2\x95", kDelay, "a"}, {ch('a')}},
  });
}

}  // namespace
}  // namespace orvello
