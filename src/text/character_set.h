#pragma once

// What the terminal is taken to show: what the character set of the user's
// locale encodes. The screens and the command line's bars both ask here.

#include <optional>
#include <string>

namespace orvello {

// Takes the character type of the user's locale (LC_CTYPE alone: the
// number formats stay those of "C"), or that of "C" where it cannot be set;
// says whether its character set is UTF-8.
bool useUsersCharacterSet();

// Whether the character set in force is UTF-8.
bool characterSetIsUtf8();

// The character's bytes in the character set in force, where that has it
// and the locale gives it this many columns; nothing elsewhere.
std::optional<std::string> inCharacterSet(char32_t character, int columns = 1);

}  // namespace orvello
