/*
 * Turns raw bytes into text that a terminal shows instead of obeying, walking the input from the
 * front and either copying a character or writing its bytes as escapes. shownText picks the walk:
 * eightBitText asks the user's locale what is printable, listingBytes goes mostly byte by byte,
 * and the remaining modes decode UTF-8 by hand, without a locale. The locale is a separate object
 * made on first use, so no setlocale call has to come first.
 */
#include "text/shown_text.h"

#include <langinfo.h>
#include <locale.h>

#include <cwchar>
#include <cwctype>
#include <string_view>

namespace orvello {

namespace {

// The character type of the user's locale, apart from the process's own,
// so that asking it changes nothing else the program does.
locale_t usersCharacterType() {
  // Made once and kept for the life of the process; "C" stands in when the environment names a
  // locale that cannot be loaded.
  static const locale_t users = [] {
    locale_t made = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    return made != static_cast<locale_t>(0) ? made : ::newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
  }();
  return users;
}

void escape(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// The length of the well-formed UTF-8 character at the start, 0 when the
// bytes there are none.
std::size_t characterLength(std::string_view text, char32_t& code) {
  const auto first = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  if (first < 0x80) {
    code = first;
    return 1;
  }
  // C0 and C1 could only begin overlong forms, so leaving them out here spares the two-byte case a
  // check below.
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    code = first & 0x1F;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    code = first & 0x0F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    code = first & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and code points past Unicode are no UTF-8.
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return 0;
  }
  return length;
}

bool turnsDirection(char32_t code) {
  return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) || code == 0x200E ||
         code == 0x200F || code == 0x061C;
}

bool isC1(unsigned char c) { return c >= 0x80 && c <= 0x9F; }

// The length of the character of the user's character set at the start
// that a terminal in that set shows as it is: printable, no direction mark,
// no byte it would obey; 0 when there is none.
std::size_t shownCharacterLength(std::string_view text, locale_t users) {
  // mbrtowc and iswprint follow the calling thread's locale. It is switched for this thread alone
  // and put back before any return.
  const locale_t previous = ::uselocale(users);
  wchar_t wide = 0;
  std::mbstate_t state{};
  const std::size_t length = std::mbrtowc(&wide, text.data(), text.size(), &state);
  // For invalid or incomplete input mbrtowc returns (size_t)-1 or -2, both larger than any text,
  // so the size test refuses them; 0 means a NUL.
  const bool printable = length != 0 && length <= text.size() && std::iswprint(static_cast<wint_t>(wide)) != 0;
  ::uselocale(previous);
  if (!printable || turnsDirection(static_cast<char32_t>(wide))) return 0;
  // A multibyte set may use bytes from 0x80 to 0x9F inside a printable character; one such byte
  // refuses the whole character.
  for (std::size_t i = 0; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F || isC1(byte)) return 0;
  }
  return length;
}

std::string eightBitText(std::string_view text) {
  const locale_t users = usersCharacterType();
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text[0]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      text.remove_prefix(1);
      continue;
    }
    const std::size_t length = c < 0x20 || c == 0x7F ? 0 : shownCharacterLength(text, users);
    // Only the first byte is escaped, and the walk tries again from the next one, so a bad byte
    // does not swallow a good character after it.
    if (length == 0) {
      escape(out, c);
      text.remove_prefix(1);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return out;
}

std::string listingBytes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text[0]);
    char32_t code = 0;
    const std::size_t length = c >= 0x80 ? characterLength(text, code) : 0;
    // Handled as a whole so that E2 80 AE becomes \xE2\x80\xAE; byte by byte, only the 80 would be
    // escaped.
    if (length > 0 && turnsDirection(code)) {
      for (std::size_t i = 0; i < length; ++i) escape(out, static_cast<unsigned char>(text[i]));
      text.remove_prefix(length);
      continue;
    }
    const bool kept = c == '\r' || c == '\n' || c == '\f' || c == '\t';
    if ((c < 0x20 && !kept) || c == 0x7F || isC1(c)) {
      escape(out, c);
    } else {
      out += static_cast<char>(c);
    }
    text.remove_prefix(1);
  }
  return out;
}

}  // namespace

ShownAs shownOnTerminal() {
  const char* codeset = ::nl_langinfo_l(CODESET, usersCharacterType());
  const std::string_view name = codeset != nullptr ? codeset : "";
  return name == "UTF-8" || name == "utf8" ? ShownAs::Utf8Text : ShownAs::EightBitText;
}

std::string shownText(std::string_view text, ShownAs as) {
  if (as == ShownAs::EightBitText) return eightBitText(text);
  if (as == ShownAs::ListingBytes) return listingBytes(text);
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text[0]);
    if (c < 0x20 || c == 0x7F) {
      escape(out, c);
      text.remove_prefix(1);
      continue;
    }
    char32_t code = 0;
    const std::size_t length = characterLength(text, code);
    // U+0085 arrives as C2 85 and counts as a control. A lone 85 has length 0 instead:
    // PrinterBytes keeps it, Utf8Text escapes it.
    const bool control = length == 2 && code >= 0x80 && code <= 0x9F;
    if (as == ShownAs::PrinterBytes) {
      if (control) {
        escape(out, c);
        escape(out, static_cast<unsigned char>(text[1]));
        text.remove_prefix(2);
      } else {
        out += static_cast<char>(c);
        text.remove_prefix(1);
      }
      continue;
    }
    if (length == 0) {
      escape(out, c);
      text.remove_prefix(1);
    } else if (control || turnsDirection(code)) {
      for (std::size_t i = 0; i < length; ++i) escape(out, static_cast<unsigned char>(text[i]));
      text.remove_prefix(length);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
  }
  return out;
}

bool isShownAsIs(std::string_view text, ShownAs as) { return shownText(text, as) == text; }

std::string shown(std::string_view text, std::size_t longest) {
  // The limit counts input bytes. Cutting before escaping keeps every escape whole, but the result
  // can be longer than the limit, as one byte may become four characters.
  if (text.size() <= longest) return shownText(text);
  return shownText(text.substr(0, longest)) + "...";
}

std::string quotedField(std::string_view field) {
  std::string text = "\"";
  text += shown(field, 40);
  text += '"';
  return text;
}

}  // namespace orvello
