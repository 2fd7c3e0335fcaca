#pragma once

#include <string>

namespace orvello {

// A results file that cannot be read as asked, as one line: the file's
// data, or an option naming columns that say nothing (a usage fault).
struct ResultsError {
  enum class Cause { Data, Option };
  Cause cause = Cause::Data;
  std::string text;
};

}  // namespace orvello
