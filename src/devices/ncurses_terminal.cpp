#include "devices/ncurses_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/character_set.h"
#include "devices/signals.h"
#include "terminal/glyph_forms.h"
#include "terminal/key_decoder.h"
#include "terminal/screen_layout.h"
#include "terminal/screen_writer.h"
#include "terminal/terminal_cells.h"
#include "terminal/window_size.h"
#include "files/posix.h"
#include "console/screen.h"
#include "text/shown_text.h"

// ncurses' macros would take names such as border() and timeout.
#define NCURSES_NOMACROS
#include <curses.h>

namespace orvello {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr auto kEscapeDelay = KeyDecoder::kEscapeDelay;
constexpr int kRows = Screen::kRows;
constexpr int kColumns = Screen::kMaxColumns;  // terminal columns at either width
constexpr char kCtrlZ = 26;
constexpr char kCtrlC = 3;
// How long the start waits for a terminal asked for a larger size to say
// that it has one, so that the first screen is drawn at that size.
constexpr int kSizeAnswerMs = 200;

// Colour pairs at sixteen colours: one per foreground and background, then
// the bright backgrounds that only the border uses.
constexpr short kBrightBorderPairs = 1 + 16 * 8;
constexpr int kPairsForSixteen = kBrightBorderPairs + 8;
// At eight colours the 64 pairs are exactly enough once pair 0 is made to
// be white on black.
constexpr int kWhiteOnBlack = 7 * 8 + 0;

std::string capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// Without its padding ("$<5>"), which is a delay for tputs, not text.
std::string withoutPadding(std::string sequence) {
  for (std::size_t at; (at = sequence.find("$<")) != std::string::npos;) {
    const std::size_t end = sequence.find('>', at);
    if (end == std::string::npos) break;
    sequence.erase(at, end - at + 1);
  }
  return sequence;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The advice for a TERM the program cannot work with.
constexpr char kSetTerm[] = "set it to the name of your terminal, for instance TERM=xterm-256color";

std::string termProblem(const char* term, const char* problem) {
  return "TERM=" + shownText(term, shownOnTerminal()) + " " + problem + ": " + kSetTerm;
}

// The output side of the terminal: standard output when it is the
// terminal, else the controlling terminal itself.
int openOutput(bool& owned) {
  owned = false;
  if (::isatty(STDOUT_FILENO)) return STDOUT_FILENO;
  const int fd = ::open("/dev/tty", O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw std::runtime_error("cannot write to the terminal");
  owned = true;
  return fd;
}

}  // namespace

struct NcursesTerminal::Impl {
  int inputFd = STDIN_FILENO;
  int outputFd = -1;
  bool ownsOutputFd = false;
  std::FILE* inputFile = nullptr;
  std::FILE* outputFile = nullptr;
  SCREEN* session = nullptr;
  int wakeFd = -1;
  termios shellInput{}, shellOutput{}, programInput{}, programOutput{};
  TerminalLook look{ColourDepth::None, true};

  std::string enterScreen;    // smcup
  std::string leaveBytes;     // what a signal handler writes, the size given back apart
  std::string rescueBytes;    // what a signal handler writes
  std::string afterScreen;    // reset attributes, show the cursor, default shape
  std::string blockCursor, underlineCursor, defaultCursor;
  std::string bellBytes;
  // Where the character set is not UTF-8: each glyph's bytes, and the
  // sequence that makes the terminal's line drawing available again.
  std::shared_ptr<const GlyphTable> glyphs;
  std::string enableLineDrawing;

  KeyDecoder decoder;
  SteadyClock::time_point lastByteAt{};
  bool stopWanted = false;  // Ctrl+Z was typed

  // The size the terminal had before it was asked for one the screen fits
  // in, given back at the end while the terminal still has the size asked
  // for (not after the user chose another).
  std::optional<TerminalSize> sizeBefore;
  TerminalSize sizeAsked;
  bool sizeInRescue = false;  // the signal handlers give it back

  // The screen as last presented, laid out again after a resize or a
  // continue; what the terminal shows is the writer's to know.
  Screen shown;
  bool cursorForced = false;
  std::uint64_t shownVersion = ~std::uint64_t{0};
  TerminalPicture picture;  // the layout's room, kept from one draw to the next
  // ncurses sets the terminal up and gives it back; everything in between
  // goes out through our own writer, as ncurses ends every update by
  // resetting the attributes, which would cost each tone's frame some
  // thirty bytes.
  ScreenWriter writer{{}};  // made in setUp, once the terminal is known
  bool released = false;

  Impl();
  ~Impl();
  void setUp();
  void closeFiles();
  void setUpColours();
  void setUpCursorShapes(std::string_view term);
  void armRescue();
  void askForSize(std::string_view term);
  std::string sizeGivenBack(TerminalSize now) const;

  TerminalControls screenControls() const;
  void draw();
  void takeBack();
  void updateSize();
  struct Wake {
    bool resized = false;
    bool continued = false;
  };
  Wake takeWake();
  void handleWake();
  bool tooSmall() const { return LINES < kRows || COLS < kColumns; }
  void readInput();
  void takeWaitingInput();
  bool passEscapeDelay(SteadyClock::time_point now);
  void discardWhileTooSmall();
  void release(const Screen* last);
  void giveBack(const Screen* last);
};

NcursesTerminal::Impl::Impl() {
  try {
    setUp();
  } catch (...) {
    release(nullptr);
    closeFiles();
    throw;
  }
}

NcursesTerminal::Impl::~Impl() {
  release(nullptr);
  closeFiles();
}

void NcursesTerminal::Impl::closeFiles() {
  if (outputFile) std::fclose(outputFile);
  if (inputFile) std::fclose(inputFile);
  if (ownsOutputFd) ::close(outputFd);
  outputFile = inputFile = nullptr;
  ownsOutputFd = false;
}

void NcursesTerminal::Impl::setUp() {
  if (!::isatty(inputFd)) throw std::runtime_error("standard input is not a terminal");
  const bool utf8 = useUsersCharacterSet();
  outputFd = openOutput(ownsOutputFd);
  ::tcgetattr(inputFd, &shellInput);
  ::tcgetattr(outputFd, &shellOutput);

  wakeFd = signals::install();

  const int inputCopy = ::dup(inputFd);
  const int outputCopy = ::dup(outputFd);
  inputFile = inputCopy >= 0 ? ::fdopen(inputCopy, "r") : nullptr;
  outputFile = outputCopy >= 0 ? ::fdopen(outputCopy, "w") : nullptr;
  if (!inputFile || !outputFile) throw std::runtime_error("cannot open the terminal");

  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') throw std::runtime_error(std::string("TERM is not set: ") + kSetTerm);
  // The size comes from the terminal, not from LINES and COLUMNS.
  use_tioctl(TRUE);
  session = newterm(nullptr, outputFile, inputFile);
  if (!session) throw std::runtime_error(termProblem(term, "is not a terminal type terminfo knows"));
  if (capability("cup").empty()) {
    throw std::runtime_error(termProblem(term, "names a terminal that cannot place its cursor"));
  }
  raw();
  noecho();
  nonl();
  // A pending key must not cut a screen update short: the program waits
  // for keys right after it presents.
  typeahead(-1);
  intrflush(stdscr, FALSE);

  // The keys are read here, not by ncurses; raw on the input side too in
  // case it is another device than the output.
  termios modes = shellInput;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  ::tcsetattr(inputFd, TCSANOW, &modes);
  ::tcgetattr(inputFd, &programInput);
  ::tcgetattr(outputFd, &programOutput);

  setUpColours();
  if (!utf8) {
    glyphs = std::make_shared<const GlyphTable>(inCharacterSet, capability("acsc"),
                                                withoutPadding(capability("smacs")),
                                                withoutPadding(capability("rmacs")));
    enableLineDrawing = withoutPadding(capability("enacs"));
  }
  setUpCursorShapes(term);
  look.fullWidthForms = showsFullWidthForms(term);
  writer = ScreenWriter(screenControls());
  bellBytes = withoutPadding(capability("bel"));
  if (bellBytes.empty()) bellBytes = withoutPadding(capability("flash"));

  enterScreen = capability("smcup");
  const std::string resetAttributes = capability("sgr0");
  const std::string showCursor = capability("cnorm");
  // CAN first: it ends an escape sequence that the handler may have cut
  // into.
  afterScreen = resetAttributes + showCursor + defaultCursor;
  std::string leave(1, '\x18');
  if (glyphs) leave += withoutPadding(capability("rmacs"));
  leave += capability("rmcup");
  leave += afterScreen;
  leaveBytes = std::move(leave);
  armRescue();
  // What ncurses holds of its set-up goes out now, with a cleared screen:
  // from here on only the writer draws.
  wnoutrefresh(stdscr);
  doupdate();
  askForSize(term);
}

// Many terminals open at 80x24: those that can are asked for a row more.
void NcursesTerminal::Impl::askForSize(std::string_view term) {
  const TerminalSize now{LINES, COLS};
  const std::optional<TerminalSize> wanted = sizeToAskFor(now);
  if (!wanted || !takesSizeRequests(term)) return;
  sizeBefore = now;
  sizeAsked = *wanted;
  posix::writeAll(outputFd, sizeRequest(*wanted));
  pollfd watched{wakeFd, POLLIN, 0};
  int ready;
  // The resize's own signal cuts the wait short; its announcement is then
  // in the pipe.
  while ((ready = ::poll(&watched, 1, kSizeAnswerMs)) < 0 && errno == EINTR) {
  }
  if (ready > 0 && takeWake().resized) updateSize();
}

std::string NcursesTerminal::Impl::sizeGivenBack(TerminalSize now) const {
  return sizeBefore && now == sizeAsked ? sizeRequest(*sizeBefore) : std::string();
}

void NcursesTerminal::Impl::setUpColours() {
  if (!has_colors() || start_color() == ERR) return;
  if (COLORS >= 16 && COLOR_PAIRS >= kPairsForSixteen) {
    look.depth = ColourDepth::Sixteen;
    for (short fg = 0; fg < 16; ++fg) {
      for (short bg = 0; bg < 8; ++bg) init_pair(static_cast<short>(1 + fg * 8 + bg), fg, bg);
    }
    for (short bg = 8; bg < 16; ++bg) init_pair(static_cast<short>(kBrightBorderPairs + bg - 8), bg, bg);
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    look.depth = ColourDepth::Eight;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (short fg = 0; fg < 8; ++fg) {
      for (short bg = 0; bg < 8; ++bg) {
        const int index = fg * 8 + bg;
        if (index == kWhiteOnBlack) continue;
        init_pair(static_cast<short>(index == 0 ? kWhiteOnBlack : index), fg, bg);
      }
    }
  }
}

// The standard cursor-style sequence, through the terminal's own Ss and Se
// where it names them, or where the terminal is known to take it.
void NcursesTerminal::Impl::setUpCursorShapes(std::string_view term) {
  std::string set = capability("Ss");
  std::string reset = capability("Se");
  const bool inTmux = std::getenv("TMUX") != nullptr;
  if (set.empty() && (startsWith(term, "xterm") || startsWith(term, "tmux") ||
                      startsWith(term, "rxvt-unicode") || inTmux)) {
    set = "\x1b[%p1%d q";
    reset = "\x1b[0 q";
  }
  if (!set.empty()) {
    // Blinking, as the PC's cursor is.
    const auto styled = [&set](int style) {
      const char* sequence = tiparm(set.c_str(), style);
      return std::string(sequence ? sequence : "");
    };
    blockCursor = styled(1);
    underlineCursor = styled(3);
    defaultCursor = reset;
  } else if (term == "linux" || startsWith(term, "linux-")) {
    blockCursor = "\x1b[?6c";
    underlineCursor = "\x1b[?2c";
    defaultCursor = "\x1b[?0c";
  }
}

// Armed again whenever the size changes, for the size given back.
void NcursesTerminal::Impl::armRescue() {
  const std::string sizeBack = sizeGivenBack({LINES, COLS});
  sizeInRescue = !sizeBack.empty();
  rescueBytes = leaveBytes + sizeBack;
  signals::arm(signals::Rescue{inputFd, outputFd, shellInput, shellOutput, rescueBytes});
}

TerminalControls NcursesTerminal::Impl::screenControls() const {
  TerminalControls controls;
  const std::string cup = capability("cup");
  controls.moveTo = [cup](TerminalPosition at) {
    const char* move = tiparm(cup.c_str(), at.row, at.column);
    return withoutPadding(move ? move : "");
  };
  controls.shortMoves = cup == "\x1b[%i%p1%d;%p2%dH";
  controls.colours = look.depth != ColourDepth::None;
  controls.lastCellScrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  controls.hideCursor = withoutPadding(capability("civis"));
  controls.showCursor = withoutPadding(capability("cnorm"));
  controls.blockCursor = blockCursor;
  controls.underlineCursor = underlineCursor;
  controls.glyphs = glyphs;
  return controls;
}

void NcursesTerminal::Impl::draw() {
  if (picture.rows() != LINES || picture.columns() != COLS) picture = TerminalPicture(LINES, COLS);
  layOut(shown, cursorForced, look, picture);
  posix::writeAll(outputFd, writer.update(picture));
}

// After a stop (or a continue we did not stop for): the terminal's modes
// and screen are set up again.
void NcursesTerminal::Impl::takeBack() {
  ::tcsetattr(inputFd, TCSANOW, &programInput);
  if (outputFd != inputFd) ::tcsetattr(outputFd, TCSANOW, &programOutput);
  if (signals::rescued()) {
    posix::writeAll(outputFd, enterScreen + enableLineDrawing);
    // The stop gave the size back: the screen needs the larger one again.
    if (sizeInRescue) posix::writeAll(outputFd, sizeRequest(sizeAsked));
    armRescue();
  }
}

void NcursesTerminal::Impl::updateSize() {
  winsize size{};
  if (::ioctl(outputFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row == LINES && size.ws_col == COLS) return;
  resizeterm(size.ws_row, size.ws_col);
  if (sizeBefore) armRescue();
}

NcursesTerminal::Impl::Wake NcursesTerminal::Impl::takeWake() {
  Wake wake;
  std::array<char, 64> events;
  ssize_t count;
  while ((count = ::read(wakeFd, events.data(), events.size())) > 0) {
    for (ssize_t i = 0; i < count; ++i) {
      wake.resized |= events[i] == signals::kResized;
      wake.continued |= events[i] == signals::kContinued;
    }
  }
  return wake;
}

void NcursesTerminal::Impl::handleWake() {
  const auto [resized, continued] = takeWake();
  if (!resized && !continued) return;
  if (continued) takeBack();
  updateSize();
  // Whatever the terminal did with its cells meanwhile, every one is sent
  // again.
  writer.forget();
  draw();
}

void NcursesTerminal::Impl::readInput() {
  std::array<char, 256> bytes;
  const ssize_t count = ::read(inputFd, bytes.data(), bytes.size());
  if (count > 0) {
    // Ctrl+Z is taken from the bytes themselves: a typed arrow glyph also
    // decodes to its code, 26, and must not stop the program.
    std::string_view rest(bytes.data(), static_cast<std::size_t>(count));
    // While the notice is up, Ctrl+C leaves, as it would in a shell.
    if (tooSmall() && rest.find(kCtrlC) != std::string_view::npos) signals::interrupt();
    // Bytes that come after the escape delay do not join a held Esc.
    const auto now = SteadyClock::now();
    passEscapeDelay(now);
    for (std::size_t stop; (stop = rest.find(kCtrlZ)) != std::string_view::npos;) {
      decoder.feed(rest.substr(0, stop));
      rest.remove_prefix(stop + 1);
      stopWanted = true;
    }
    decoder.feed(rest);
    lastByteAt = now;
    discardWhileTooSmall();
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // The terminal has gone: end as a hangup ends.
  ::raise(SIGHUP);
  throw std::runtime_error("the terminal has gone");
}

// What the terminal has sent so far, without waiting: the keys typed
// while the program was busy are there at its next look, and a lone Esc
// read early has had its delay by then.
void NcursesTerminal::Impl::takeWaitingInput() {
  pollfd watched{inputFd, POLLIN, 0};
  while (::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
    readInput();
  }
}

bool NcursesTerminal::Impl::passEscapeDelay(SteadyClock::time_point now) {
  if (!decoder.holding() || now < lastByteAt + kEscapeDelay) return false;
  decoder.escapeDelayPassed();
  discardWhileTooSmall();
  return true;
}

// The screen the keys would act on cannot be seen: they are lost, with
// the bell to say so.
void NcursesTerminal::Impl::discardWhileTooSmall() {
  if (!tooSmall()) return;
  bool discarded = false;
  while (decoder.next()) discarded = true;
  if (discarded) posix::writeAll(outputFd, bellBytes);
}

void NcursesTerminal::Impl::release(const Screen* last) {
  if (released) return;
  released = true;
  signals::disarm();
  if (session) giveBack(last);
  // With the terminal given back, the handlers from before ours are back.
  signals::uninstall();
}

void NcursesTerminal::Impl::giveBack(const Screen* last) {
  const int columns = COLS;
  winsize size{};
  const bool measured = ::ioctl(outputFd, TIOCGWINSZ, &size) == 0;
  const std::string sizeBack =
      sizeGivenBack(measured ? TerminalSize{size.ws_row, size.ws_col} : TerminalSize{LINES, COLS});
  // On leaving, ncurses moves from where it believes the cursor to be, with
  // the attributes it believes set: both made true first.
  posix::writeAll(outputFd, writer.reset({0, 0}));
  endwin();
  ::tcsetattr(inputFd, TCSANOW, &shellInput);
  std::string text;
  if (last) {
    if (enterScreen.empty()) {
      text = "\r\n";  // no second screen: the last one is still there
    } else {
      // Leaving the program's screen wiped it: show it once more.
      text = plainScreenText(*last, look.depth, columns, look.fullWidthForms, glyphs.get());
    }
  }
  posix::writeAll(outputFd, text + afterScreen + sizeBack);
  delscreen(session);
  session = nullptr;
}

NcursesTerminal::NcursesTerminal() : impl_(std::make_unique<Impl>()) {}

NcursesTerminal::~NcursesTerminal() = default;

void NcursesTerminal::present(const Screen& screen, bool showCursor) {
  Impl& t = *impl_;
  if (t.released) return;
  t.handleWake();
  t.takeWaitingInput();
  if (screen.version() == t.shownVersion && showCursor == t.cursorForced) return;
  t.shownVersion = screen.version();
  t.cursorForced = showCursor;
  t.shown = screen;
  t.draw();
}

std::optional<Key> NcursesTerminal::readKey(std::optional<std::chrono::milliseconds> timeout) {
  Impl& t = *impl_;
  if (t.released) return std::nullopt;
  const auto deadline = timeout ? std::optional(SteadyClock::now() + *timeout) : std::nullopt;
  bool looked = false;  // a read that does not wait still takes what has come
  for (;;) {
    if (t.stopWanted) {
      // Raw mode leaves job control to the program: stop as the terminal
      // would have stopped the foreground processes.
      t.stopWanted = false;
      ::kill(0, SIGTSTP);
    }
    if (auto key = t.decoder.next()) return key;
    const auto now = SteadyClock::now();
    if (t.passEscapeDelay(now)) continue;
    // A lone Esc or a sequence begun is settled first, past the deadline
    // too: the rest of it is on its way, or it is the Esc key.
    const bool holding = t.decoder.holding();
    if (looked && !holding && deadline && now >= *deadline) return std::nullopt;

    std::optional<SteadyClock::time_point> wakeAt = deadline;
    if (holding) wakeAt = t.lastByteAt + kEscapeDelay;
    int waitMs = -1;
    if (wakeAt) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wakeAt - now);
      waitMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
    }
    pollfd watched[2] = {{t.inputFd, POLLIN, 0}, {t.wakeFd, POLLIN, 0}};
    if (::poll(watched, 2, waitMs) < 0) continue;  // a signal: the wake pipe says which
    looked = true;
    if (watched[1].revents & POLLIN) t.handleWake();
    if (watched[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) t.readInput();
  }
}

void NcursesTerminal::bell() {
  if (!impl_->released) posix::writeAll(impl_->outputFd, impl_->bellBytes);
}

void NcursesTerminal::restore(const Screen& screen) { impl_->release(&screen); }

}  // namespace orvello
