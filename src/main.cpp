#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "commands/command_line.h"
#include "console/console.h"
#include "devices/cups_printer.h"
#include "devices/file_printer.h"
#include "devices/ncurses_terminal.h"
#include "devices/on_demand_library.h"
#include "devices/alsa_speaker.h"
#include "devices/signals.h"
#include "devices/system_clock.h"
#include "files/files.h"
#include "screens/flow.h"

namespace {

// Runs the program on the real devices. A failure's text is given back
// rather than printed: while the sound device is open, standard error
// leads nowhere, and the terminal must be restored before it can be read.
int run(std::string& lastWords, const std::string& printTo) {
  using namespace orvello;
  // A signal that ends the program leaves no half-written save behind.
  signals::addCleanUp(&FileChannels::removeTemporaryFilesNow);
  NcursesTerminal terminal;
  SystemClock clock;
  AlsaSpeaker speaker{clock};
  CupsPrinter printService;
  FilePrinter printFile{printTo};
  Printer& printer = printTo.empty() ? static_cast<Printer&>(printService) : printFile;
  ConsoleServices console{Devices{terminal, speaker, printer, clock}};
  // runProgram takes the program's end and the failures no screen took;
  // what is left here is trouble with the devices.
  int status = 1;
  try {
    Program program{console, {}};
    status = runProgram(program);
  } catch (const std::exception& failure) {
    lastWords = failure.what();
  }
  terminal.restore(console.screen());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const orvello::commands::Start start = orvello::commands::start(argc, argv);
  if (start.finished) return start.status;
  if (!::isatty(STDIN_FILENO)) {
    std::fputs("orvello: standard input is not a terminal; the screens need one (for the commands, see orvello --help)\n",
               stderr);
    return 1;
  }
  std::string lastWords;
  int status = 1;
  try {
    status = run(lastWords, start.printTo);
  } catch (const std::exception& failure) {
    lastWords = failure.what();
  }
  if (!lastWords.empty()) std::fprintf(stderr, "orvello: %s\n", lastWords.c_str());
  // Now that the terminal is back: why printing was not ready or the tones silent.
  for (const orvello::OnDemandLibrary* library : {&orvello::printServiceLibrary(), &orvello::soundLibrary()}) {
    if (const std::string note = library->missingNote(); !note.empty()) std::fprintf(stderr, "orvello: %s\n", note.c_str());
  }
  return status;
}
