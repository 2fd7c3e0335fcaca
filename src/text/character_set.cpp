/*
 * Puts the user's LC_CTYPE in force for the whole process and answers questions from it. The
 * answers follow the current locale, so useUsersCharacterSet has to run first: a program starts in
 * "C".
 */
#include "text/character_set.h"

#include <langinfo.h>

#include <climits>
#include <clocale>
#include <cwchar>
#include <string_view>

namespace orvello {

bool useUsersCharacterSet() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) std::setlocale(LC_CTYPE, "C");
  return characterSetIsUtf8();
}

bool characterSetIsUtf8() {
  const char* name = nl_langinfo(CODESET);
  if (name == nullptr) return false;
  const std::string_view codeset = name;
  return codeset == "UTF-8" || codeset == "utf8";
}

std::optional<std::string> inCharacterSet(char32_t character, int columns) {
  const auto wide = static_cast<wchar_t>(character);
  // wcwidth gives -1 for an unprintable character, so that is refused here too.
  if (::wcwidth(wide) != columns) return std::nullopt;
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(bytes, wide, &state);
  if (length == static_cast<std::size_t>(-1)) return std::nullopt;
  return std::string(bytes, length);
}

}  // namespace orvello
