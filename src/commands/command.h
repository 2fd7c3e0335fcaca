#pragma once

#include <cstdint>
#include <fstream>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "games/game_model.h"
#include "results/fields.h"
#include "text/numbers.h"
#include "text/shown_text.h"

namespace orvello::commands {

// Exit statuses: what went wrong.
inline constexpr int kDone = 0;
inline constexpr int kBadData = 1;
inline constexpr int kBadUsage = 2;

// Arguments that do not make a command: shown as one line, status 2.
struct UsageError {
  std::string text;
};

// Files or data that do not allow the command: shown as one line, status 1.
struct DataError {
  std::string text;
};

// Standard input, and standard output and error through ShownOutput;
// exact is standard output for the bytes of a printed listing, nothing in
// them a terminal obeys (ShownAs::ListingBytes).
struct Io {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  std::ostream& exact;
};

// The text a command reads: the file at path, or standard input for "-";
// DataError when the file cannot be opened.
class InputText {
 public:
  InputText(const std::string& path, std::istream& standardInput);
  std::istream& stream() { return in_; }
  // How messages name it: its path, or "(standard input)".
  const std::string& label() const { return label_; }

 private:
  std::vector<char> buffer_;  // the file's, larger than the stream's own: fewer reads
  std::ifstream file_;
  std::istream& in_;
  std::string label_;
};

// A command's words after its name: options (--name, --name VALUE or
// --name=VALUE) and the rest in order. "--" ends the options; "-" is an
// ordinary word (standard input).
class Arguments {
 public:
  Arguments(const std::vector<std::string>& words, const std::set<std::string>& flags,
            const std::set<std::string>& valued);
  bool has(const std::string& flag) const { return flags_.contains(flag); }
  std::optional<std::string> value(const std::string& option) const;
  const std::vector<std::string>& rest() const { return rest_; }

 private:
  std::set<std::string> flags_;
  std::map<std::string, std::string> values_;
  std::vector<std::string> rest_;
};

// The seed --seed gives (0 to 4294967295), else one chosen at random;
// UsageError for another value.
std::uint32_t seedFrom(const Arguments& arguments);

// A word as a shell takes it back: as it is when it holds nothing a shell
// reads, else in single quotes.
std::string shellWord(const std::string& text);

}  // namespace orvello::commands
