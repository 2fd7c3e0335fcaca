#pragma once

// File names as the program sees them: letters of either case alike, and
// never a name that leaves the current directory.

#include <string>
#include <string_view>

namespace orvello::file_names {

bool sameIgnoringCase(std::string_view a, std::string_view b);
// Name order with letter case ignored, case deciding only between names
// that are otherwise the same.
bool beforeIgnoringCase(const std::string& a, const std::string& b);
// "*" any run, "?" one character, letters of either case alike.
bool matchesPattern(std::string_view name, std::string_view pattern);
// A name that stays inside the current directory.
bool acceptable(std::string_view name);
// The actual name of a file in the current directory, found without
// regard to case (the name as given when it is there, else the first of
// those that differ only in case); empty when there is none.
std::string existingName(std::string_view name);
// The path with each part that does not exist as typed replaced by an
// entry whose name differs only in letter case (answers arrive in upper
// case while Caps Lock is on); the path as typed when none is found.
std::string pathIgnoringCase(std::string_view path);

}  // namespace orvello::file_names
