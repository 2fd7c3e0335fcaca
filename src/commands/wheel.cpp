// Wheels: tickets over the player's numbers with a guarantee, proven
// before they are written.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sstream>

#include "commands/commands.h"
#include "commands/game_data.h"
#include "commands/shown_output.h"
#include "picks/big_unsigned.h"
#include "picks/listing_text.h"
#include "picks/pool_counts.h"
#include "picks/wheel.h"
#include "picks/generator.h"
#include "picks/wheel_bounds.h"
#include "picks/wheel_proof.h"
#include "text/shown_text.h"

namespace orvello::commands {

namespace {

constexpr char kWheelHelp[] =
    "usage: orvello wheel [NUMBERS...] [--count N] [--from hot|cool] [--size K]\n"
    "                     [--guarantee TifM] [--game GAME] [--seconds S | --effort E]\n"
    "                     [--seed S] [--tickets N] [--listing]\n"
    "       orvello wheel --check FILE [NUMBERS... | --count N] [--game GAME]\n"
    "Makes a wheel: tickets over your numbers such that whenever M of the numbers\n"
    "drawn are among yours, at least one ticket holds T of them. Every draw of M of\n"
    "your numbers (up to 16000000 draws) is counted before the wheel is written,\n"
    "so the guarantee is proven.\n"
    "The tickets are written one a line, as plays writes plays, after a comment\n"
    "line that holds the command making the same wheel again (game, numbers,\n"
    "guarantee, seed and the work done as --effort), the size of the wheel and\n"
    "the best lower bound known here for it.\n"
    "  NUMBERS         your numbers, or:\n"
    "  --count N       the numbers 1 to N, or with --from the N hottest or coolest\n"
    "  --from hot|cool the numbers the stored draws hold most, or least, often\n"
    "  --size K        numbers a ticket (default: the game's picks, a keno game's most\n"
    "                  spots)\n"
    "  --guarantee TifM  T of any M drawn among your numbers (default 3if3; 4if6,\n"
    "                  say, for four of any six; TifT is the plain covering)\n"
    "  --game GAME     a game of GAMES.TXT, NAME:DEFINITION (LOTTO:6/49+1), 3-DIGIT or\n"
    "                  4-DIGIT (default: SETUP's); its first pool is wheeled\n"
    "  --seconds S     search and prove in up to S seconds (default 10), with S/10 of\n"
    "                  the default work\n"
    "  --effort E      search E steps, however long they take: the same seed and\n"
    "                  effort give the same wheel on any machine (default 400000000)\n"
    "  --seed S        0 to 4294967295 (default 1): the same seed, the same wheel\n"
    "  --listing       write the printed listing of the tickets instead\n"
    "  --tickets N     no more than N tickets: the most draws of M they can hold T\n"
    "                  of, as far as the search finds, with the exact share held\n"
    "  --check FILE    the tickets of FILE (one a line, # lines passed over; - for\n"
    "                  standard input) over your numbers (default: those on the\n"
    "                  tickets): each T if M they hold, and for the rest the exact\n"
    "                  share of the draws held\n"
    "On a terminal the search shows its progress on standard error, one line\n"
    "redrawn in place; Ctrl+C at any moment writes the best wheel found so far,\n"
    "proven as always, and a second Ctrl+C ends the program.\n";

std::atomic<bool> interrupted{false};

// The first Ctrl+C ends the search; a second one ends the program as
// Ctrl+C always does.
extern "C" void stopSearch(int) {
  if (interrupted.exchange(true)) {
    ::signal(SIGINT, SIG_DFL);
    ::raise(SIGINT);
  }
}

// Ctrl+C ends the search, not the program, from the search's start until
// the wheel is written.
class InterruptStopsSearch {
 public:
  InterruptStopsSearch() {
    struct sigaction action {};
    action.sa_handler = stopSearch;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previous_);
  }
  ~InterruptStopsSearch() { sigaction(SIGINT, &previous_, nullptr); }
  InterruptStopsSearch(const InterruptStopsSearch&) = delete;
  InterruptStopsSearch& operator=(const InterruptStopsSearch&) = delete;

 private:
  struct sigaction previous_ {};
};

struct Guarantee {
  int t = 3;
  int m = 3;
};

Guarantee guaranteeFrom(const std::string& text) {
  const std::size_t at = text.find("if");
  const auto t = at == std::string::npos ? std::nullopt : wholeNumberIn(text.substr(0, at), 1, 64);
  const auto m = at == std::string::npos ? std::nullopt : wholeNumberIn(text.substr(at + 2), 1, 64);
  if (!t || !m) throw UsageError{"--guarantee " + text + ": give T if M, as 3if6"};
  return {static_cast<int>(*t), static_cast<int>(*m)};
}

std::string fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The N numbers of the first pool the stored draws hold most (hot) or
// least (cool) often, the lower number first among equal counts.
std::vector<int> numbersByCount(const GameModel& game, Io& io, bool hot, int count) {
  const PoolCount counts = countPools(game, periodDraws(game, storedDraws(game, io), std::nullopt, io).draws).front();
  std::vector<int> numbers;
  for (int n = counts.lowest; n <= counts.highest; ++n) numbers.push_back(n);
  std::stable_sort(numbers.begin(), numbers.end(), [&](int a, int b) {
    return hot ? counts.count(a) > counts.count(b) : counts.count(a) < counts.count(b);
  });
  numbers.resize(static_cast<std::size_t>(count));
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::vector<int> playerNumbers(const Arguments& arguments, const GameModel& game, Io& io) {
  const NumberPool& pool = game.pools.front();
  const std::string range = std::to_string(pool.lowest) + " to " + std::to_string(pool.highest);
  const auto countText = arguments.value("--count");
  const auto from = arguments.value("--from");
  std::optional<long long> count;
  if (countText) {
    count = wholeNumberIn(*countText, 1, pool.size());
    if (!count) {
      throw UsageError{"--count " + shown(*countText) + ": give a whole number from 1 to " + std::to_string(pool.size())};
    }
  }
  if (from && *from != "hot" && *from != "cool") throw UsageError{"--from " + shown(*from) + ": give hot or cool"};
  if (!arguments.rest().empty()) {
    if (count || from) throw UsageError{"give your numbers, or --count, not both"};
    std::vector<int> numbers;
    for (const std::string& word : arguments.rest()) {
      const auto number = wholeNumberIn(word, pool.lowest, pool.highest);
      if (!number) throw UsageError{shown(word) + " is not a number of the game's " + poolTitle(game, 0) + " (" + range + ")"};
      if (std::find(numbers.begin(), numbers.end(), *number) != numbers.end()) {
        throw UsageError{shown(word) + " comes twice in your numbers"};
      }
      numbers.push_back(static_cast<int>(*number));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  }
  if (!count) throw UsageError{"give your numbers, or --count N"};
  if (from) return numbersByCount(game, io, *from == "hot", static_cast<int>(*count));
  std::vector<int> numbers;
  for (int n = pool.lowest; n < pool.lowest + *count; ++n) numbers.push_back(n);
  return numbers;
}

// What the second pool costs: each ticket played with every choice of the
// second pool's numbers that the player wants covered.
std::string secondPoolNote(const GameModel& game, std::size_t tickets) {
  if (game.pools.size() < 2) return "";
  const NumberPool& second = game.pools[1];
  const BigUnsigned choices(subsetCount(second.size(), second.drawn));
  return "# the " + poolTitle(game, 1) + " (" + poolShape(second) + ") is not wheeled: each ticket is played with " +
         "a choice of its " + std::to_string(second.drawn) + (second.drawn == 1 ? " number" : " numbers") +
         "; to be sure of it too, play every ticket with each of its " + groupedDigits(choices.toString()) +
         " choices (" + groupedDigits((choices * BigUnsigned(static_cast<std::uint64_t>(tickets))).toString()) +
         " tickets)\n";
}

// The search's status line, redrawn in place on a terminal.
std::string progressText(const WheelProgress& progress) {
  std::string text = "wheel: ";
  text += counted(static_cast<long long>(progress.tickets), "ticket", "tickets");
  text += ", lower bound ";
  text += std::to_string(progress.lowerBound);
  if (progress.secondsLeft) {
    text += ", ";
    text += fixed(*progress.secondsLeft, 0);
    text += " s left";
  }
  return text;
}

// The command that makes the same wheel again: the game, the numbers, the
// guarantee, the seed and the work the search did (where the clock or
// Ctrl+C cut it short, the work up to then).
std::string remakeCommand(const GameModel& game, const std::string& numbers, int size, int t, int m,
                          std::uint64_t effort, std::uint64_t seed) {
  std::string text = "orvello wheel ";
  text += numbers;
  text += " --game ";
  text += gameOptionText(game);
  text += " --size ";
  text += std::to_string(size);
  text += " --guarantee ";
  text += std::to_string(t);
  text += "if";
  text += std::to_string(m);
  text += " --effort ";
  text += std::to_string(effort);
  text += " --seed ";
  text += std::to_string(seed);
  return text;
}

// The tickets of a file, one a line of numbers (spaces or commas between),
// as wheel and plays write them: blank lines and those starting with #
// are passed over. DataError names the line that is no ticket.
std::vector<std::vector<int>> ticketsFromFile(InputText& input, const NumberPool& pool) {
  const std::string range = std::to_string(pool.lowest) + " to " + std::to_string(pool.highest);
  std::vector<std::vector<int>> tickets;
  std::string line;
  for (long long number = 1; std::getline(input.stream(), line); ++number) {
    for (char& c : line) {
      if (c == ',' || c == '\r' || c == '\t') c = ' ';
    }
    std::istringstream words(line);
    std::vector<int> ticket;
    std::string word;
    while (words >> word) {
      if (ticket.empty() && word.starts_with("#")) break;
      const auto value = wholeNumberIn(word, pool.lowest, pool.highest);
      const std::string where = input.label() + ":" + std::to_string(number) + ": ";
      if (!value) throw DataError{where + shown(word, 20) + " is not a number of the game (" + range + ")"};
      if (std::find(ticket.begin(), ticket.end(), *value) != ticket.end()) {
        throw DataError{where + word + " comes twice on the ticket"};
      }
      ticket.push_back(static_cast<int>(*value));
    }
    if (!ticket.empty()) tickets.push_back(std::move(ticket));
  }
  if (input.stream().bad()) throw DataError{input.label() + ": cannot be read"};
  if (tickets.empty()) throw DataError{input.label() + ": no tickets"};
  return tickets;
}

// "36,000 of the 38,760 draws (92.88%)": exact counts, the share rounded
// but never to all or none when it is neither.
std::string shareOfDraws(std::uint64_t held, std::uint64_t draws) {
  std::string percent = decimalRatio(BigUnsigned(held) * BigUnsigned(100), BigUnsigned(draws), 2);
  if (held < draws && percent == "100.00") percent = "more than 99.99";
  if (held > 0 && percent == "0.00") percent = "less than 0.01";
  std::string text = groupedDigits(std::to_string(held));
  text += " of the ";
  text += groupedDigits(std::to_string(draws));
  text += " draws (";
  text += percent;
  text += "%)";
  return text;
}

// wheel --check FILE: for every number of drawn numbers M that the game
// draws and every T up to it, whether the tickets hold T of any M drawn
// among the numbers, or in how many of the draws.
int checkTickets(const std::string& path, const std::vector<int>& given, const GameModel& game, Io& io) {
  InputText input(path, io.in);
  const std::vector<std::vector<int>> tickets = ticketsFromFile(input, game.pools.front());
  std::vector<int> numbers = given;
  if (numbers.empty()) {
    for (const auto& ticket : tickets) numbers.insert(numbers.end(), ticket.begin(), ticket.end());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  }
  const int v = static_cast<int>(numbers.size());
  if (v > kMaxWheelNumbers) throw UsageError{"at most " + std::to_string(kMaxWheelNumbers) + " numbers can be wheeled"};
  std::vector<Ticket> positions;
  std::size_t largest = 0;
  for (const auto& ticket : tickets) {
    Ticket at;
    for (int n : ticket) {
      const auto found = std::find(numbers.begin(), numbers.end(), n);
      if (found == numbers.end()) throw DataError{input.label() + ": " + std::to_string(n) + " is on a ticket but not among your numbers"};
      at.push_back(static_cast<int>(found - numbers.begin()));
    }
    largest = std::max(largest, at.size());
    positions.push_back(std::move(at));
  }
  std::string text = "# ";
  text += counted(static_cast<long long>(tickets.size()), "ticket", "tickets");
  text += " over the ";
  text += counted(v, "number", "numbers");
  text += " ";
  text += joinedNumbers(numbers);
  text += "\n";
  const int drawn = std::min(game.pools.front().drawn, v);
  for (int m = 1; m <= drawn; ++m) {
    for (int t = 1; t <= std::min<int>(m, static_cast<int>(largest)); ++t) {
      text += std::to_string(t) + " if " + std::to_string(m) + ": ";
      if (subsetCount(v, m) > kMaxWheelDraws || wheelProofRefusal(v, t, m)) {
        text += "too many draws to count\n";
        continue;
      }
      const WheelCover cover = wheelCover(v, t, m, positions);
      if (cover.missed == 0) {
        text += "held in every one of the ";
        text += groupedDigits(std::to_string(cover.draws));
        text += " draws\n";
      } else {
        text += shareOfDraws(cover.draws - cover.missed, cover.draws);
        text += "\n";
      }
    }
  }
  io.out << text;
  return kDone;
}

int runWheel(const Arguments& arguments, Io& io) {
  const GameModel game = gameOf(arguments);
  if (game.style == GameStyle::Digits) {
    throw UsageError{"wheels are for lotto and keno games: a digit game's digits may repeat and match in place, "
                     "which no ticket of other digits covers"};
  }
  if (const auto file = arguments.value("--check")) {
    for (const char* option : {"--guarantee", "--tickets", "--seconds", "--effort", "--seed", "--size", "--listing"}) {
      if (arguments.has(option) || arguments.value(option)) throw UsageError{std::string("--check takes no ") + option};
    }
    const bool given = !arguments.rest().empty() || arguments.value("--count");
    return checkTickets(*file, given ? playerNumbers(arguments, game, io) : std::vector<int>{}, game, io);
  }
  const std::vector<int> numbers = playerNumbers(arguments, game, io);
  const int picks = game.pools.front().drawn;
  int size = game.style == GameStyle::Keno ? game.mostSpots : picks;
  if (const auto text = arguments.value("--size")) {
    const auto value = wholeNumberIn(*text, 1, 64);
    if (!value) throw UsageError{"--size " + *text + ": give the numbers a ticket holds"};
    size = static_cast<int>(*value);
  }
  const Guarantee guarantee = guaranteeFrom(arguments.value("--guarantee").value_or("3if3"));
  if (guarantee.m > picks) {
    throw UsageError{"--guarantee " + std::to_string(guarantee.t) + "if" + std::to_string(guarantee.m) + ": " +
                     shown(game.name) + " draws " + std::to_string(picks) + " numbers, fewer than " +
                     std::to_string(guarantee.m)};
  }
  std::optional<double> seconds;
  if (const auto text = arguments.value("--seconds")) {
    const auto value = wholeNumberIn(*text, 1, 86400);
    if (!value) throw UsageError{"--seconds " + *text + ": give a whole number of seconds, 1 or more"};
    seconds = static_cast<double>(*value);
  }
  std::optional<std::uint64_t> effort;
  if (const auto text = arguments.value("--effort")) {
    const auto value = wholeNumberIn(*text, 1, 1'000'000'000'000LL);
    if (!value) throw UsageError{"--effort " + *text + ": give a whole number of steps, 1 or more"};
    effort = static_cast<std::uint64_t>(*value);
  }
  // The default work, or a share of it for the seconds given; the clock
  // cuts the search short only where seconds were given, or nothing was.
  const std::uint64_t work =
      effort.value_or(static_cast<std::uint64_t>(static_cast<double>(kDefaultWheelEffort) * seconds.value_or(10) / 10));
  const bool timed = seconds || !effort;
  std::uint64_t seed = 1;
  if (const auto text = arguments.value("--seed")) {
    const auto value = wholeNumberIn(*text, 0, 4294967295LL);
    if (!value) throw UsageError{"--seed " + *text + ": give a whole number from 0 to 4294967295"};
    seed = static_cast<std::uint64_t>(*value);
  }
  std::optional<std::size_t> budget;
  if (const auto text = arguments.value("--tickets")) {
    const auto value = wholeNumberIn(*text, 1, 1'000'000);
    if (!value) throw UsageError{"--tickets " + *text + ": give a whole number of tickets from 1 to 1000000"};
    budget = static_cast<std::size_t>(*value);
  }
  WheelAsk ask{static_cast<int>(numbers.size()), size, guarantee.t, guarantee.m, seed, work};
  if (auto why = wheelRefusal(ask)) throw UsageError{*why};

  WheelControl control;
  if (timed) {
    control.deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                              std::chrono::duration<double>(seconds.value_or(10)));
  }
  interrupted = false;
  control.stop = &interrupted;
  const bool showProgress = ::isatty(STDERR_FILENO) == 1;
  if (showProgress) control.progress = [&io](const WheelProgress& progress) { redrawLine(io.err, progressText(progress)); };
  InterruptStopsSearch interrupt;
  const WheelResult wheel = budget ? wheelOfTickets(ask, *budget, control) : makeWheel(ask, control);
  if (showProgress) io.err << "\n" << std::flush;
  const WheelCover cover = wheelCover(ask.numbers, ask.t, ask.m, wheel.tickets);
  if (cover.missed != 0 && !budget) throw DataError{"the wheel found failed its proof; nothing was written"};

  std::vector<std::vector<int>> tickets;
  for (const Ticket& ticket : wheel.tickets) {
    std::vector<int> played;
    for (int position : ticket) played.push_back(numbers[static_cast<std::size_t>(position)]);
    std::sort(played.begin(), played.end());
    tickets.push_back(std::move(played));
  }
  std::sort(tickets.begin(), tickets.end());
  const std::string how = std::to_string(guarantee.t) + " if " + std::to_string(guarantee.m);
  if (arguments.has("--listing")) {
    const std::string name = shownText(game.name, ShownAs::PrinterBytes);
    const auto console = toConsoleGame(game);
    if (console && size > kPickSlots - 1) throw UsageError{"--listing: a printed play holds at most 11 numbers"};
    std::string text = printedText(listingHeading(name));
    const int count = static_cast<int>(tickets.size());
    for (int i = 0; i < count; ++i) {
      const std::vector<int>& ticket = tickets[static_cast<std::size_t>(i)];
      if (console) {
        text += printedText(playLines(name, size, i + 1, count, ticket));
      } else {
        text += printedText(playLinesOf(name, i + 1, count, numberedPlayLine(i + 1, joinedNumbers(ticket))));
      }
    }
    text += printedText(closingLines());
    io.exact << text;
    return kDone;
  }
  const std::uint64_t remakeEffort = wheel.cutShort ? wheel.effortUsed : work;
  std::string remake = remakeCommand(game, joinedNumbers(numbers), size, guarantee.t, guarantee.m, remakeEffort, seed);
  if (budget) {
    remake += " --tickets ";
    remake += std::to_string(*budget);
  }
  io.out << "# " << remake << "  # " << counted(static_cast<long long>(tickets.size()), "ticket", "tickets")
         << " (at least " << wheel.lowerBound << " needed for every draw), " << how << " of " << numbers.size()
         << " numbers, ";
  if (cover.missed == 0) {
    io.out << "proven over all " << cover.draws << " draws of " << guarantee.m;
  } else {
    io.out << "held in " << shareOfDraws(cover.draws - cover.missed, cover.draws) << " of " << guarantee.m
           << ", each counted";
  }
  io.out << "; " << (wheel.madeBy == "search" ? "found by search" : wheel.madeBy)
         << (wheel.cutShort ? ", the search cut short" : "") << "\n";
  io.out << secondPoolNote(game, tickets.size());
  for (const auto& ticket : tickets) io.out << joinedNumbers(ticket) << "\n";
  return kDone;
}

}  // namespace

const Command wheelCommand{"wheel", "make a wheel with a proven guarantee", {"--listing"},
                           {"--count", "--from", "--size", "--guarantee", "--game", "--seconds", "--effort", "--seed",
                            "--tickets", "--check"},
                           kWheelHelp,
                           runWheel};

}  // namespace orvello::commands
