#include <unistd.h>

#include <cstdio>
#include <exception>

#include "console/console.h"
#include "console/devices/ncurses_terminal.h"
#include "console/devices/silent_speaker.h"
#include "console/devices/system_clock.h"
#include "console/devices/temporary_null_printer.h"
#include "console/failure.h"
#include "flow.h"

int main() {
  using namespace orvello;
  if (!::isatty(STDIN_FILENO)) {
    std::fputs("orvello: standard input is not a terminal\n", stderr);
    return 1;
  }
  try {
    NcursesTerminal terminal;
    SystemClock clock;
    SilentSpeaker speaker{clock};
    TemporaryNullPrinter printer;
    ConsoleServices console{Devices{terminal, speaker, printer, clock}};
    try {
      Program program{console, {}};
      const int status = runProgram(program);
      terminal.restore(console.screen());
      return status;
    } catch (const ProgramEnd& end) {
      terminal.restore(console.screen());
      return end.status;
    } catch (const std::exception& failure) {
      // The last resort: the terminal first, so that the text can be read.
      terminal.restore(console.screen());
      std::fprintf(stderr, "orvello: %s\n", failure.what());
      return 1;
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "orvello: %s\n", failure.what());
    return 1;
  }
}
