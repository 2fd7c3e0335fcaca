#include <unistd.h>

#include <cstdio>
#include <exception>
#include <span>
#include <string>

#include "command_line.h"
#include "console/console.h"
#include "console/devices/cups_printer.h"
#include "console/devices/ncurses_terminal.h"
#include "console/devices/sdl_speaker.h"
#include "console/devices/system_clock.h"
#include "console/failure.h"
#include "flow.h"

namespace {

// Runs the program on the real devices. A failure's text is given back
// rather than printed: while the sound device is open, standard error
// leads nowhere, and the terminal must be restored before it can be read.
int run(std::string& lastWords) {
  using namespace orvello;
  NcursesTerminal terminal;
  SystemClock clock;
  SdlSpeaker speaker{clock};
  CupsPrinter printer;
  ConsoleServices console{Devices{terminal, speaker, printer, clock}};
  int status = 1;
  try {
    Program program{console, {}};
    status = runProgram(program);
  } catch (const ProgramEnd& end) {
    status = end.status;
  } catch (const std::exception& failure) {
    lastWords = failure.what();
  }
  terminal.restore(console.screen());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const auto arguments = argc > 0 ? std::span<char* const>(argv + 1, static_cast<std::size_t>(argc - 1))
                                  : std::span<char* const>();
  if (const auto status = orvello::answerCommandLine(arguments)) return *status;
  if (!::isatty(STDIN_FILENO)) {
    std::fputs("orvello: standard input is not a terminal\n", stderr);
    return 1;
  }
  std::string lastWords;
  int status = 1;
  try {
    status = run(lastWords);
  } catch (const std::exception& failure) {
    lastWords = failure.what();
  }
  if (!lastWords.empty()) std::fprintf(stderr, "orvello: %s\n", lastWords.c_str());
  return status;
}
