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

#include "console/files.h"
#include "shell/program_state.h"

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

// What a command works on: the file channels of the current directory and
// the program's state (the game, the values read, the counts, the run).
// Nothing here can draw, prompt or wait.
struct CommandState {
  CommandState() = default;
  CommandState(const CommandState&) = delete;
  CommandState& operator=(const CommandState&) = delete;
  const GameDefinition& game() const { return state.game; }

  FileChannels files;
  ProgramState state;
};

// Makes the game of --game (3-DIGIT, 4-DIGIT, NAME:PICKS/HIGHEST[+BONUS],
// or the name of the game in SETUP) the current one, or the game in SETUP
// when none is given.
void selectGame(CommandState& command, const std::optional<std::string>& option);

// The game as --game takes it: 3-DIGIT, or LOTTO:6/49+1.
std::string gameOptionText(const GameDefinition& game);

// The draw size and the datafile's name, for messages.
int drawSize(const GameDefinition& game);
std::string datafileLabel(const GameDefinition& game);

// Reads the datafile's newest values into HistoryValues as the method
// screen does; DataError when there is none or it cannot be read. Gives
// how many were read.
int readStoredValues(CommandState& command);

// Why the draw entry would refuse a value of a draw (or a play, as
// `what` says) given the values taken before it; nothing when it takes it.
std::optional<std::string> valueRefusal(const GameDefinition& game, const std::vector<float>& taken, float value,
                                        std::string_view what);

// Text from a file or from SETUP made safe to show on a terminal: control
// characters as \xHH. A field is also cut after 40 characters.
std::string shown(std::string_view text, std::size_t longest = std::string_view::npos);
std::string quotedField(std::string_view field);

// The numbers of one field: a number, or for a digit game a run of exactly
// its digits, as 707 for 7 0 7, or its digits with dashes (7-0-7); blanks
// inside it part numbers (03 07 12 25). Nothing when it is none of these.
std::optional<std::vector<float>> fieldNumbers(const GameDefinition& game, std::string_view field);
// The same, put after `numbers`; false (and `numbers` as it was) when none.
bool appendFieldNumbers(const GameDefinition& game, std::string_view field, std::vector<float>& numbers);

// A stored value as text: its plain number text without the blanks.
std::string valueText(float value);

// A whole number in first..last, or nothing.
std::optional<long long> wholeNumberIn(std::string_view text, long long first, long long last);

// The seed --seed gives (0 to 4294967295), else one chosen at random;
// UsageError for another value.
std::uint32_t seedFrom(const Arguments& arguments);

// A word as a shell takes it back: as it is when it holds nothing a shell
// reads, else in single quotes.
std::string shellWord(const std::string& text);

// "1 draw", "2 draws".
std::string counted(long long count, std::string_view one, std::string_view many);

}  // namespace orvello::commands
