#include "text/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace orvello {
namespace {

struct ShownCase {
  const char* what;
  std::string text;
  std::string asText;
  std::string asPrinterBytes;
};

TEST(ShownText, EscapesWhatATerminalWouldObey) {
  const ShownCase cases[] = {
      {"plain", "LOTTO 6/49", "LOTTO 6/49", "LOTTO 6/49"},
      {"escape sequence", "A\x1b[2JB", "A\\x1B[2JB", "A\\x1B[2JB"},
      {"title change", "\x1b]0;owned\x07", "\\x1B]0;owned\\x07", "\\x1B]0;owned\\x07"},
      {"line ends and DEL", "a\r\nb\x7f", "a\\x0D\\x0Ab\\x7F", "a\\x0D\\x0Ab\\x7F"},
      {"C1 in UTF-8", "x\xc2\x9b" "31m", "x\\xC2\\x9B31m", "x\\xC2\\x9B31m"},
      {"UTF-8 letters", "\xc3\x89LITE", "\xc3\x89LITE", "\xc3\x89LITE"},
      {"code page 437 letters", "CAF\x82", "CAF\\x82", "CAF\x82"},
      {"a lone C1 byte", "\x9b" "1m", "\\x9B1m", "\x9b" "1m"},
      {"direction turned", "A\xe2\x80\xae" "B", "A\\xE2\\x80\\xAEB", "A\xe2\x80\xae" "B"},
      {"overlong slash", "\xc0\xaf", "\\xC0\\xAF", "\xc0\xaf"},
      {"cut-short character", "A\xe2\x82", "A\\xE2\\x82", "A\xe2\x82"},
      {"emoji", "\xf0\x9f\x8e\xb1", "\xf0\x9f\x8e\xb1", "\xf0\x9f\x8e\xb1"},
  };
  for (const ShownCase& c : cases) {
    EXPECT_EQ(shownText(c.text), c.asText) << c.what;
    EXPECT_EQ(shownText(c.text, ShownAs::PrinterBytes), c.asPrinterBytes) << c.what;
    EXPECT_EQ(isShownAsIs(c.text), c.text == c.asText) << c.what;
  }
}

// A printed listing on standard output: its layout and its code page 437
// bytes stay, but no byte from 0x80 to 0x9F, no bidi mark and no other
// control.
TEST(ShownText, AListingOnStandardOutputKeepsItsBytesButNoControl) {
  const std::pair<std::string, std::string> cases[] = {
      {"LOTTO\r\n\f\t1 2\r\n", "LOTTO\r\n\f\t1 2\r\n"},
      {"\xc9\xcd\xbb \xb0\xdb", "\xc9\xcd\xbb \xb0\xdb"},
      {"CAF\x82 \x9b" "2J", "CAF\\x82 \\x9B2J"},
      {"A\xe2\x80\xae" "B\xe2\x81\xa6", "A\\xE2\\x80\\xAEB\\xE2\\x81\\xA6"},
      {"\x1b[2J\x07\x7f", "\\x1B[2J\\x07\\x7F"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(shownText(text, ShownAs::ListingBytes), shown) << text;
}

// For a terminal outside UTF-8, whatever the character set: no byte from
// 0x80 to 0x9F, not even inside a character the set has, and no control.
TEST(ShownText, AnEightBitTerminalGetsNoByteFrom0x80To0x9F) {
  for (const std::string text : {"Q\xe2\x80\x9b", "\x9b" "2J", "\xc2\x85", "A\x1b[2J", "\xe2\x80\xae"}) {
    const std::string shown = shownText(text, ShownAs::EightBitText);
    for (const char c : shown) {
      EXPECT_FALSE(static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F) << shown;
      EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << shown;
    }
    EXPECT_NE(shown, text);
  }
  EXPECT_EQ(shownText("LOTTO 6/49", ShownAs::EightBitText), "LOTTO 6/49");
}

}  // namespace
}  // namespace orvello
