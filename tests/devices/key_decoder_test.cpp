#include "console/devices/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace orvello {

void PrintTo(const Key& key, std::ostream* out) {
  if (key.code == 0) {
    *out << "{0," << int(key.scan) << "}";
  } else {
    *out << int(key.code);
  }
}

namespace {

// In a case's input an empty chunk is the escape delay passing.
const std::string kDelay;

Key ext(std::uint8_t scan) { return Key{0, scan}; }
Key ch(std::uint8_t code) { return Key{code, 0}; }

constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                       kDown = 80, kPgDn = 81, kInsert = 82, kDelete = 83;
constexpr std::uint8_t F(int n) { return static_cast<std::uint8_t>(58 + n); }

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
      {"Enter is CR", {"\r"}, {ch(13)}},
      {"Tab", {"\t"}, {ch(9)}},
      {"Backspace as DEL", {"\x7f"}, {ch(8)}},
      {"Backspace as BS", {"\b"}, {ch(8)}},
      {"Ctrl+C is a key in raw mode", {"\x03"}, {ch(3)}},
      {"Ctrl+Z", {"\x1a"}, {ch(26)}},
      {"Ctrl+@ is extended 3", {std::string(1, '\0')}, {ext(3)}},
  });
}

TEST(KeyDecoder, EscapeAloneWaitsForTheDelay) {
  KeyDecoder decoder;
  decoder.feed("\x1b");
  EXPECT_TRUE(decoder.holding());
  EXPECT_EQ(decoder.next(), std::nullopt);
  decoder.escapeDelayPassed();
  EXPECT_FALSE(decoder.holding());
  EXPECT_EQ(decoder.next(), ch(27));
  EXPECT_EQ(decoder.next(), std::nullopt);
}

TEST(KeyDecoder, EscapeFollowedByOtherKeys) {
  expectCases({
      {"Esc, delay, then a letter", {"\x1b", kDelay, "Y"}, {ch(27), ch('Y')}},
      {"Esc Esc", {"\x1b\x1b", kDelay}, {ch(27), ch(27)}},
      {"Esc Esc then an arrow", {"\x1b\x1b[A"}, {ch(27), ext(kUp)}},
      {"Esc, delay, then [A typed", {"\x1b", kDelay, "[A"}, {ch(27), ch('['), ch('A')}},
      {"a sequence cut short is dropped", {"\x1b[1;", kDelay, "x"}, {ch('x')}},
  });
}

// Esc and a key within the delay is the key with Alt: one extended key,
// the PC's scan code of the key, whatever the Shift.
TEST(KeyDecoder, EscapeAndAKeyTogetherIsThatKeyWithAlt) {
  expectCases({
      {"Alt+X", {"\x1bx"}, {ext(45)}},
      {"Alt+Shift+X", {"\x1bX"}, {ext(45)}},
      {"Alt+C in two reads", {"\x1b", "c"}, {ext(46)}},
      {"Alt+Q, Alt+A, Alt+Z", {"\x1bq\x1b" "a\x1b" "z"}, {ext(16), ext(30), ext(44)}},
      {"Alt+1, Alt+0, Alt+=", {"\x1b" "1\x1b" "0\x1b="}, {ext(120), ext(129), ext(131)}},
      {"Alt+! is Alt+1", {"\x1b!"}, {ext(120)}},
      {"Alt+/ and Alt+?", {"\x1b/\x1b?"}, {ext(53), ext(53)}},
      {"Alt+Space", {"\x1b "}, {ext(57)}},
      {"Alt+Enter", {"\x1b\r"}, {ext(28)}},
      {"Alt+Backspace as DEL", {"\x1b\x7f"}, {ext(14)}},
      {"Alt+Tab", {"\x1b\t"}, {ext(165)}},
      {"Ctrl+Alt+A", {"\x1b\x01"}, {ext(30)}},
      {"Alt+[ (nothing follows)", {"\x1b[", kDelay}, {ext(26)}},
      {"Alt+O (nothing follows)", {"\x1bO", kDelay}, {ext(24)}},
      {"Alt+e acute: no PC code, no key", {"\x1b\xc3\xa9" "a"}, {ch('a')}},
      {"Alt+e acute in pieces", {"\x1b\xc3", "\xa9", "a"}, {ch('a')}},
      {"then a plain character again", {"\x1b\xc3\xa9\xc3\xa9"}, {ch(130)}},
  });
}

TEST(KeyDecoder, CursorAndEditingKeys) {
  expectCases({
      {"arrows, normal mode", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {ext(kUp), ext(kDown), ext(kRight), ext(kLeft)}},
      {"arrows, application mode", {"\x1bOA\x1bOB\x1bOC\x1bOD"}, {ext(kUp), ext(kDown), ext(kRight), ext(kLeft)}},
      {"Home: xterm CSI H", {"\x1b[H"}, {ext(kHome)}},
      {"Home: application mode", {"\x1bOH"}, {ext(kHome)}},
      {"Home: tmux, screen, Linux console", {"\x1b[1~"}, {ext(kHome)}},
      {"Home: rxvt", {"\x1b[7~"}, {ext(kHome)}},
      {"End: xterm CSI F", {"\x1b[F"}, {ext(kEnd)}},
      {"End: application mode", {"\x1bOF"}, {ext(kEnd)}},
      {"End: tmux, screen, Linux console", {"\x1b[4~"}, {ext(kEnd)}},
      {"End: rxvt", {"\x1b[8~"}, {ext(kEnd)}},
      {"Insert, Delete", {"\x1b[2~\x1b[3~"}, {ext(kInsert), ext(kDelete)}},
      {"Page Up, Page Down", {"\x1b[5~\x1b[6~"}, {ext(kPgUp), ext(kPgDn)}},
      {"Shift+Tab", {"\x1b[Z"}, {ext(15)}},
  });
}

TEST(KeyDecoder, FunctionKeys) {
  expectCases({
      {"F1-F4 xterm", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {ext(F(1)), ext(F(2)), ext(F(3)), ext(F(4))}},
      {"F1-F5 rxvt, tmux", {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"},
       {ext(F(1)), ext(F(2)), ext(F(3)), ext(F(4)), ext(F(5))}},
      {"F1-F5 Linux console", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
       {ext(F(1)), ext(F(2)), ext(F(3)), ext(F(4)), ext(F(5))}},
      {"F6-F10", {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"},
       {ext(F(6)), ext(F(7)), ext(F(8)), ext(F(9)), ext(F(10))}},
      {"F11, F12", {"\x1b[23~\x1b[24~"}, {ext(133), ext(134)}},
  });
}

TEST(KeyDecoder, ModifiedKeysGetThePcCodes) {
  expectCases({
      {"xterm Ctrl+Left", {"\x1b[1;5D"}, {ext(115)}},
      {"xterm Shift+Up is Up", {"\x1b[1;2A"}, {ext(kUp)}},
      {"xterm Alt+Home", {"\x1b[1;3H"}, {ext(151)}},
      {"xterm Ctrl+Page Down", {"\x1b[6;5~"}, {ext(118)}},
      {"xterm Shift+F1", {"\x1b[1;2P"}, {ext(84)}},
      {"old xterm Shift+F1", {"\x1bO2P"}, {ext(84)}},
      {"xterm Ctrl+F5", {"\x1b[15;5~"}, {ext(98)}},
      {"xterm Alt+F10", {"\x1b[21;3~"}, {ext(113)}},
      {"rxvt Ctrl+Home", {"\x1b[7^"}, {ext(119)}},
      {"rxvt Shift+Delete", {"\x1b[3$"}, {ext(kDelete)}},
      {"rxvt Ctrl+Right", {"\x1bOc"}, {ext(116)}},
      {"rxvt Shift+Left", {"\x1b[d"}, {ext(kLeft)}},
      {"rxvt Shift+F3", {"\x1b[25~"}, {ext(86)}},
  });
}

TEST(KeyDecoder, KeypadInApplicationMode) {
  expectCases({
      {"digits", {"\x1bOp\x1bOq\x1bOu\x1bOy"}, {ch('0'), ch('1'), ch('5'), ch('9')}},
      {"Enter", {"\x1bOM"}, {ch(13)}},
      {"operators", {"\x1bOj\x1bOk\x1bOm\x1bOo\x1bOn"}, {ch('*'), ch('+'), ch('-'), ch('/'), ch('.')}},
  });
}

TEST(KeyDecoder, SequencesArriveInPieces) {
  expectCases({
      {"split after ESC", {"\x1b", "[A"}, {ext(kUp)}},
      {"split in the parameters", {"\x1b[1", "5", "~"}, {ext(F(5))}},
      {"one byte at a time", {"\x1b", "[", "2", "4", "~", "z"}, {ext(134), ch('z')}},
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
      {"a control byte breaks a sequence off", {"\x1b[1\r"}, {ch(13)}},
      {"a new Esc breaks a sequence off", {"\x1b[1\x1b[B"}, {ext(kDown)}},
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
