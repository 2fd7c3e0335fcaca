#pragma once

// One command of the command line: its options, the help made of them,
// and what it runs.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/arguments.h"
#include "commands/exit_status.h"
#include "commands/io.h"

namespace orvello::commands {

// Options under a heading of their own in a command's help, with what
// follows them; the first section's heading is empty.
struct HelpSection {
  std::string_view heading;
  Options options;
  std::string_view closing;
};

// A command's words are read with its options (and --help, which shows
// its help); run is given them and gives the exit status, errors written
// to io.err as one line each.
struct Command {
  std::string_view name;
  std::string_view summary;  // its line in the program's usage list
  // Its forms after "orvello NAME", options named without their values
  // ("[--game] [--last] FILE|-"): the values come from the definitions.
  std::vector<std::string_view> usage;
  std::string_view about;  // what it does, lines of at most 80 columns
  std::vector<HelpSection> sections;
  int (*run)(const Arguments& arguments, Io& io);
};

// Every option the command takes, in the order of its help.
Options optionsOf(const Command& command);
// "usage: orvello stats [--game GAME] ...", wrapped, each form a line.
std::string usageLines(const Command& command);
// The usage lines, what it does, and each option with its help.
std::string helpText(const Command& command);

extern const Command statsCommand;
extern const Command importCommand;
extern const Command exportCommand;
extern const Command playsCommand;
extern const Command backtestCommand;
extern const Command wheelCommand;
extern const Command checkCommand;
extern const Command gameCommand;
extern const Command oddsCommand;

// Every command, in the order of the usage list.
std::span<const Command* const> allCommands();

}  // namespace orvello::commands
