#include "commands/command_line.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <iostream>
#include <vector>

#include "commands/command.h"
#include "commands/shown_output.h"
#include "results/results_error.h"
#include "text/shown_text.h"

#ifndef ORVELLO_VERSION
#define ORVELLO_VERSION "unknown"
#endif

namespace orvello::commands {

namespace {

constexpr char kPrintToVariable[] = "ORVELLO_PRINT_TO";

// Every command's own, told in the program's usage rather than in each help.
constexpr Option kHelp{"--help", "", "show this help and end"};
constexpr Option kShortHelp{"-h", "", "show this help and end"};

constexpr char kUsageOpening[] =
    "usage: orvello [--print-to FILE]\n"
    "       orvello COMMAND [OPTIONS]\n"
    "       orvello --help | --version\n"
    "\n"
    "Keeps the winning draws of your lottery games and picks numbers for your\n"
    "next plays. Without a command it runs full screen, in a terminal of at\n"
    "least 80 columns and 25 rows. It works in the current directory: SETUP\n"
    "there holds the current game, and each game keeps its draws there in a\n"
    "datafile of its own.\n"
    "\n"
    "  --print-to FILE   append each printed listing to FILE instead of printing it\n"
    "                    (also ORVELLO_PRINT_TO=FILE)\n"
    "  -h, --help        show this help and end\n"
    "  --version         show the version and end\n"
    "\n"
    "Commands (each with its own --help):\n";

constexpr char kUsageClosing[] =
    "Every command works on the current game (SETUP) unless --game names one.\n"
    "\n"
    "The manual: man orvello\n";

std::string usage() {
  std::string text = kUsageOpening;
  for (const Command* command : allCommands()) {
    std::string name(command->name);
    name.resize(std::max<std::size_t>(name.size() + 1, 9), ' ');
    text.append("  ").append(name).append(command->summary).append("\n");
  }
  return text + kUsageClosing;
}

const Command* commandNamed(const std::string& name) {
  for (const Command* command : allCommands()) {
    if (name == command->name) return command;
  }
  return nullptr;
}

int runCommand(const Command& command, const std::vector<std::string>& words) {
  std::ios::sync_with_stdio(false);
  ShownOutput shownOut(*std::cout.rdbuf()), shownErr(*std::cerr.rdbuf());
  ShownOutput shownListing(*std::cout.rdbuf(), ShownAs::ListingBytes);
  std::ostream out(&shownOut), err(&shownErr), exact(&shownListing);
  Io io{std::cin, out, err, exact};
  const std::string name(command.name);
  // One line on standard error; a usage fault points to the command's help.
  const auto failed = [&](std::string_view text, int failure) {
    err << "orvello " << name << ": " << text;
    if (failure == kBadUsage) err << " (see orvello " << name << " --help)";
    err << "\n" << std::flush;
    return failure;
  };
  int status = kDone;
  try {
    Options options = optionsOf(command);
    options.insert(options.end(), {&kHelp, &kShortHelp});
    const Arguments arguments(words, options);
    if (arguments.has(kHelp) || arguments.has(kShortHelp)) {
      io.out << helpText(command);
    } else {
      status = command.run(arguments, io);
    }
  } catch (const UsageError& error) {
    return failed(error.text, kBadUsage);
  } catch (const DataError& error) {
    return failed(error.text, kBadData);
  } catch (const ResultsError& error) {
    return failed(error.text, error.cause == ResultsError::Cause::Option ? kBadUsage : kBadData);
  } catch (const std::exception& error) {
    return failed(error.what(), kBadData);
  }
  out.flush();
  exact.flush();
  std::cout.flush();
  if (!out || !exact || !std::cout) return failed("cannot write to standard output", kBadData);
  err.flush();
  return status;
}

Start finished(int status) { return {true, status, {}}; }

// An answer that did not arrive whole is not a success.
Start answered(const std::string& text) {
  std::cout << text << std::flush;
  if (!std::cout) {
    std::cerr << "orvello: cannot write to standard output\n";
    return finished(kBadData);
  }
  return finished(kDone);
}

// One line, as a command's bad usage is.
Start wrongArguments(const std::string& why) {
  std::cerr << "orvello: " << why << " (see orvello --help)\n";
  return finished(kBadUsage);
}

// A word from the command line, as it may be shown.
std::string quoted(const std::string& word) {
  std::string text = "\"";
  text += shownText(word, shownOnTerminal());
  text += '"';
  return text;
}

}  // namespace

std::span<const Command* const> allCommands() {
  static constexpr const Command* kCommands[] = {&statsCommand, &importCommand, &exportCommand, &playsCommand,
                                                 &checkCommand, &backtestCommand, &wheelCommand,
                                                 &gameCommand, &oddsCommand};
  return kCommands;
}

Start start(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  Start screens;
  if (const char* printTo = std::getenv(kPrintToVariable)) screens.printTo = printTo;
  if (words.empty()) return screens;

  const std::string& first = words.front();
  if (const Command* command = commandNamed(first)) {
    return finished(runCommand(*command, std::vector<std::string>(words.begin() + 1, words.end())));
  }
  if (first == "--help" || first == "-h" || first == "--version") {
    if (words.size() > 1) return wrongArguments("unknown argument " + quoted(words[1]) + " after " + first);
    return answered(first != "--version" ? usage() : "orvello " ORVELLO_VERSION "\n");
  }
  if (first == "--print-to" || first.starts_with("--print-to=")) {
    const bool joined = first != "--print-to";
    const std::size_t used = joined ? 1 : 2;
    const std::string file = joined ? first.substr(11) : words.size() > 1 ? words[1] : "";
    if (file.empty()) return wrongArguments("--print-to takes one FILE");
    if (words.size() > used) return wrongArguments("unknown argument " + quoted(words[used]));
    screens.printTo = file;
    return screens;
  }
  if (first.starts_with("-")) return wrongArguments("unknown option " + quoted(first));
  return wrongArguments("unknown command " + quoted(first));
}

}  // namespace orvello::commands
