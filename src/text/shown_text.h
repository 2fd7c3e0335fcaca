#pragma once

// The one way bytes from a file or an argument reach a terminal or
// standard output: as text that can only be read, never obeyed. Control
// characters (C0, DEL, and C1 as UTF-8 writes them), bytes that are no
// UTF-8, and the marks that turn the direction of text are written as
// \xNN escapes; for a terminal whose character set is not UTF-8, which
// obeys a lone byte from 0x80 to 0x9F, every such byte too, and every
// character its set lacks.

#include <string>
#include <string_view>

namespace orvello {

enum class ShownAs {
  // Text for a UTF-8 terminal or a script: every byte above.
  Utf8Text,
  // A printed listing: the bytes a printer takes for the names the screens
  // can type (code page 437 above 127) stay, but C0, DEL and the UTF-8
  // form of a C1 control, which a terminal would obey, are escaped.
  PrinterBytes,
  // Text for a terminal in a character set other than UTF-8 (Latin-1, or
  // the ASCII of the C locale): the user's, as the environment names it.
  EightBitText,
  // A printed listing on standard output: the printer's bytes, but no byte
  // from 0x80 to 0x9F, no bidi mark, and of the C0 controls only its line
  // and page ends and tabs.
  ListingBytes,
};

// How text is shown on the user's terminal: Utf8Text where the character
// set of the user's locale (LC_CTYPE, as the environment gives it) is
// UTF-8, else EightBitText.
ShownAs shownOnTerminal();

std::string shownText(std::string_view text, ShownAs as = ShownAs::Utf8Text);

// Text from a file or from SETUP as a message shows it (shownText), cut
// after `longest` characters with "...".
std::string shown(std::string_view text, std::size_t longest = std::string_view::npos);
// A field of a file as a message quotes it, cut after 40 characters.
std::string quotedField(std::string_view field);

// Whether the text would be shown unchanged.
bool isShownAsIs(std::string_view text, ShownAs as = ShownAs::Utf8Text);

}  // namespace orvello
