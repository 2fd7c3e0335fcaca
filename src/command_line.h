#pragma once

#include <optional>
#include <span>

namespace orvello {

// The program's arguments. Without any, the full-screen program runs
// (nothing is returned); otherwise the answer is written to standard output
// or standard error and the program ends with the status returned.
std::optional<int> answerCommandLine(std::span<char* const> arguments);

}  // namespace orvello
