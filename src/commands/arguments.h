#pragma once

// The words of a command line: the options a command takes, each defined
// once, and the words given to it read by those definitions.

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvello::commands {

// One option of the commands, written once and used by every command that
// takes it: what it is called, what it takes, and its line of --help (one
// paragraph, wrapped where the help is made). Options that share a name but
// not a meaning (check's --plays FILE, backtest's --plays N) are two.
struct Option {
  std::string_view name;   // "--seed"
  std::string_view value;  // the name of its value, "S"; empty for a flag
  std::string_view help;

  bool flag() const { return value.empty(); }
};

using Options = std::vector<const Option*>;

// A command's words after its name, read by its options (--name, --name
// VALUE or --name=VALUE) and the rest in order. "--" ends the options; "-"
// is an ordinary word (standard input). UsageError for an option the
// command does not take, or one without its value.
class Arguments {
 public:
  Arguments(const std::vector<std::string>& words, std::span<const Option* const> options);
  bool has(const Option& flag) const;
  std::optional<std::string> value(const Option& option) const;
  // Given at all: the flag, or the option with its value.
  bool given(const Option& option) const { return has(option) || value(option).has_value(); }
  const std::vector<std::string>& rest() const { return rest_; }

 private:
  // The option of this command by that name; a command asking for one it
  // does not take is a fault of the program (std::logic_error).
  const Option& taken(const Option& option) const;

  std::vector<const Option*> options_;
  std::set<std::string, std::less<>> flags_;
  std::map<std::string, std::string, std::less<>> values_;
  std::vector<std::string> rest_;
};

// A word as a shell takes it back: as it is when it holds nothing a shell
// reads, else in single quotes.
std::string shellWord(const std::string& text);

}  // namespace orvello::commands
