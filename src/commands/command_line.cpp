#include "commands/command_line.h"

#include <cstdlib>
#include <iostream>
#include <vector>

#include "commands/commands.h"

#ifndef ORVELLO_VERSION
#define ORVELLO_VERSION "unknown"
#endif

namespace orvello::commands {

namespace {

constexpr char kPrintToVariable[] = "ORVELLO_PRINT_TO";

constexpr char kUsage[] =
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
    "  --help            show this help and end\n"
    "  --version         show the version and end\n"
    "\n"
    "Commands (each with its own --help):\n"
    "  stats    the counts behind the hot and cool-but-due picks\n"
    "  import   store the draws of a results file\n"
    "  export   write the stored draws, one a line\n"
    "  plays    make plays, or their printed listing\n"
    "  check    check plays against a draw\n"
    "Every command works on the current game (SETUP) unless --game names one.\n"
    "\n"
    "The manual: man orvello\n";

using Command = int (*)(const std::vector<std::string>&, Io&);

Command commandNamed(const std::string& name) {
  if (name == "stats") return statsCommand;
  if (name == "import") return importCommand;
  if (name == "export") return exportCommand;
  if (name == "plays") return playsCommand;
  if (name == "check") return checkCommand;
  return nullptr;
}

int runCommand(const std::string& name, Command command, const std::vector<std::string>& words) {
  std::ios::sync_with_stdio(false);
  Io io{std::cin, std::cout, std::cerr};
  int status = kDone;
  try {
    status = command(words, io);
  } catch (const UsageError& error) {
    std::cerr << "orvello " << name << ": " << error.text << " (see orvello " << name << " --help)\n";
    return kBadUsage;
  } catch (const DataError& error) {
    std::cerr << "orvello " << name << ": " << error.text << "\n";
    return kBadData;
  } catch (const std::exception& error) {
    std::cerr << "orvello " << name << ": " << error.what() << "\n";
    return kBadData;
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "orvello " << name << ": cannot write to standard output\n";
    return kBadData;
  }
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

Start wrongArguments(const std::string& why) {
  std::cerr << "orvello: " << why << "\n\n" << kUsage;
  return finished(kBadUsage);
}

std::string quoted(const std::string& word) { return "\"" + word + "\""; }

}  // namespace

Start start(int argc, char** argv) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  Start screens;
  if (const char* printTo = std::getenv(kPrintToVariable)) screens.printTo = printTo;
  if (words.empty()) return screens;

  const std::string& first = words.front();
  if (Command command = commandNamed(first)) {
    return finished(runCommand(first, command, std::vector<std::string>(words.begin() + 1, words.end())));
  }
  if (first == "--help" || first == "--version") {
    if (words.size() > 1) return wrongArguments("unknown argument " + quoted(words[1]));
    return answered(first == "--help" ? kUsage : "orvello " ORVELLO_VERSION "\n");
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
