#pragma once

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>

namespace orvello::testing {

// A Latin-1 locale that `locale -a` lists, if this machine has one
// (scripts/setup --tests generates en_US.ISO-8859-1).
inline std::optional<std::string> latin1Locale() {
  std::optional<std::string> found;
  FILE* names = ::popen("locale -a 2>/dev/null", "r");
  if (names == nullptr) return found;
  char line[256];
  while (!found && std::fgets(line, sizeof line, names)) {
    std::string name = line;
    if (!name.empty() && name.back() == '\n') name.pop_back();
    std::string folded;
    for (char c : name) folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (folded.ends_with(".iso88591") || folded.ends_with(".iso-8859-1")) found = name;
  }
  ::pclose(names);
  return found;
}

inline constexpr const char* kNoLatin1Locale =
    "no Latin-1 locale on this machine (locale -a lists none; scripts/setup --tests generates one)";

}  // namespace orvello::testing
