#pragma once

#include <termios.h>

#include <string_view>

namespace orvello::signals {

// What a signal handler needs to give the terminal back on its own: the
// modes to set again and the bytes that leave the program's screen, reset
// the attributes and show the cursor.
struct Rescue {
  int inputFd = -1;
  int outputFd = -1;
  termios inputModes{};
  termios outputModes{};
  std::string_view bytes;
};

// What the wake pipe carries.
inline constexpr char kResized = 'W';
inline constexpr char kContinued = 'C';

// Work to be done before a signal ends the program, such as removing the
// temporary files of saves under way. It runs inside a signal handler, so it
// must be async-signal-safe. Kept for the life of the process; a hook added
// twice runs once.
using CleanUp = void (*)() noexcept;
void addCleanUp(CleanUp hook);

// Installs every handler, keeping the ones they replace; returns the read
// end of the wake pipe, on which a resize and a continue after a stop are
// announced. To be done before ncurses sets up, so that it installs none of
// its own. Installed already, it does nothing more.
//
// A terminating signal (SIGTERM, SIGHUP, SIGINT, ...) rescues the terminal,
// runs the clean-ups, calls the handler it replaced if that was a function
// and ends the process with status 128 + the signal if that returns; a
// fatal one (SIGSEGV, SIGABRT, ...) rescues and cleans up too, then goes on
// to the handler it replaced, by default dying of the signal. SIGTSTP rescues the
// terminal before the stop; the program takes it back when the continue is
// announced. SIGPIPE is ignored from then on.
int install();
// Puts back the handlers that install replaced, where ours are still in
// place: for when the terminal has been given back.
void uninstall();

// The program holds the terminal: the handlers rescue it as given.
void arm(const Rescue& rescue);
// The program gave the terminal back itself.
void disarm();
// A handler rescued the terminal since the last arm (a stop).
bool rescued();

// Ends the program as SIGINT ends it (the terminal rescued, the clean-ups
// run, status 130), for a Ctrl+C that raw mode kept from the terminal's
// own signal; also when SIGINT was ignored from the start.
[[noreturn]] void interrupt();

}  // namespace orvello::signals
