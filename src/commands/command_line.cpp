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

constexpr char kHelp[] =
    "usage: orvello [--print-to FILE]\n"
    "       orvello COMMAND [OPTIONS]\n"
    "Keeps the winning draws of your lottery games and picks numbers for the next\n"
    "plays, in the current directory. Without a command it runs full-screen.\n"
    "  --print-to FILE   append each printed listing to FILE instead of printing it\n"
    "                    (also ORVELLO_PRINT_TO=FILE)\n"
    "  --help, --version\n"
    "Commands (each with its own --help):\n"
    "  stats    the counts behind the hot and cool-but-due picks\n"
    "  import   store the draws of a results file\n"
    "  export   write the stored draws, one a line\n"
    "  plays    make plays, or their printed listing\n"
    "  check    check plays against a draw\n"
    "Every command works on the current game (SETUP) unless --game names one.\n"
    "See orvello(1).\n";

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
  if (first == "--help" && words.size() == 1) {
    std::cout << kHelp << std::flush;
    return finished(0);
  }
  if (first == "--version" && words.size() == 1) {
    std::cout << "orvello " << ORVELLO_VERSION << "\n" << std::flush;
    return finished(0);
  }
  if (first == "--print-to" && words.size() == 2 && !words[1].empty()) {
    screens.printTo = words[1];
    return screens;
  }
  if (first.starts_with("--print-to=") && words.size() == 1 && first.size() > 11) {
    screens.printTo = first.substr(11);
    return screens;
  }
  if (first == "--print-to") {
    std::cerr << "orvello: --print-to takes one FILE (see orvello --help)\n";
  } else if (first.starts_with("-")) {
    std::cerr << "orvello: unknown option " << first << " (see orvello --help)\n";
  } else {
    std::cerr << "orvello: unknown command " << first << " (see orvello --help)\n";
  }
  return finished(2);
}

}  // namespace orvello::commands
