#pragma once

#include <map>
#include <string>
#include <vector>

namespace orvello::testing {

struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the real orvello with these arguments in the current directory,
// standard input given, and waits for it. The environment is the test's
// with the given variables set (an empty value removes one).
CommandResult runOrvello(const std::vector<std::string>& arguments, const std::string& input = "",
                         const std::map<std::string, std::string>& environment = {});

}  // namespace orvello::testing
