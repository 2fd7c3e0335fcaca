#include "command_line.h"

#include <cstdio>
#include <string_view>

namespace orvello {

namespace {

constexpr std::string_view kUsage =
    "Usage: orvello\n"
    "       orvello --help\n"
    "       orvello --version\n"
    "\n"
    "Keeps the winning draws of your lottery games and picks numbers for your\n"
    "next plays, full screen in a terminal of at least 80 columns and 25 rows.\n"
    "It works in the current directory: SETUP there holds the current game,\n"
    "and each game keeps its draws there in a datafile of its own.\n"
    "\n"
    "  --help     show this help and end\n"
    "  --version  show the version and end\n"
    "\n"
    "The manual: man orvello\n";

constexpr int kWrongArguments = 2;

// An answer that did not arrive whole is not a success.
int answered(std::string_view text) {
  const bool whole = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  if (std::fflush(stdout) != 0 || !whole) {
    std::fputs("orvello: cannot write to standard output\n", stderr);
    return 1;
  }
  return 0;
}

int wrongArgument(std::string_view argument) {
  std::fprintf(stderr, "orvello: unknown argument \"%.*s\"\n\n", static_cast<int>(argument.size()),
               argument.data());
  std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
  return kWrongArguments;
}

using Rest = std::span<char* const>;

int help(Rest) { return answered(kUsage); }
int version(Rest) { return answered("orvello " ORVELLO_VERSION "\n"); }

// Each first argument the program knows, and what answers it; the rest of
// the arguments go along.
struct Command {
  std::string_view word;
  int (*answer)(Rest rest);
  bool takesMore = false;
};

constexpr Command kCommands[] = {
    {"--help", help},
    {"--version", version},
};

}  // namespace

std::optional<int> answerCommandLine(std::span<char* const> arguments) {
  if (arguments.empty()) return std::nullopt;
  const std::string_view first = arguments.front();
  const Rest rest = arguments.subspan(1);
  for (const Command& command : kCommands) {
    if (command.word != first) continue;
    if (!command.takesMore && !rest.empty()) return wrongArgument(rest.front());
    return command.answer(rest);
  }
  return wrongArgument(first);
}

}  // namespace orvello
