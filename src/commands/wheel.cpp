// Wheels: tickets over the player's numbers with a guarantee, proven
// before they are written.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sstream>

#include "commands/command.h"
#include "commands/game_data.h"
#include "commands/options.h"
#include "commands/shown_output.h"
#include "picks/big_unsigned.h"
#include "picks/listing_text.h"
#include "picks/pool_counts.h"
#include "picks/wheel.h"
#include "picks/generator.h"
#include "picks/wheel_bounds.h"
#include "picks/wheel_proof.h"
#include "text/shown_text.h"
#include "text/numbers.h"

namespace orvello::commands {

namespace {

constexpr char kWheelAbout[] =
    "Makes a wheel: tickets over your numbers such that whenever M of the numbers\n"
    "drawn are among yours, at least one ticket holds T of them. Every draw of M of\n"
    "your numbers (up to 16000000 draws) is counted before the wheel is written,\n"
    "so the guarantee is proven. NUMBERS are your numbers of the game's first\n"
    "pool, which is the one wheeled, or --count gives them.\n"
    "The tickets are written one a line, as plays writes plays, after a comment\n"
    "line that holds the command making the same wheel again (game, numbers,\n"
    "guarantee, seed and the work done as --effort), the size of the wheel and\n"
    "the best lower bound known here for it.\n";

constexpr char kWheelClosing[] =
    "On a terminal the search shows its progress on standard error, one line\n"
    "redrawn in place; Ctrl+C at any moment writes the best wheel found so far,\n"
    "proven as always, and a second Ctrl+C ends the program.\n";

constexpr Option kCount{"--count", "N", "the numbers 1 to N, or with --from the N hottest or coolest"};
constexpr Option kFrom{"--from", "hot|cool", "the numbers the stored draws hold most, or least, often"};
constexpr Option kSize{"--size", "K", "numbers a ticket (default: the game's picks, a keno game's most spots)"};
constexpr Option kGuarantee{"--guarantee", "TifM",
                            "T of any M drawn among your numbers (default 3if3; 4if6, say, for four of any six; TifT "
                            "is the plain covering)"};
constexpr Option kSeconds{"--seconds", "S",
                          "search and prove in up to S seconds (default 10), with S/10 of the default work"};
constexpr Option kEffort{"--effort", "E",
                         "search E steps, however long they take: the same seed and effort give the same wheel on "
                         "any machine (default 400000000)"};
// Read by seedOf as every --seed; its own default.
constexpr Option kWheelSeed{"--seed", "S", "0 to 4294967295 (default 1): the same seed, the same wheel"};
constexpr Option kTickets{"--tickets", "N",
                          "no more than N tickets: the most draws of M they can hold T of, as far as the search "
                          "finds, with the exact share held"};
constexpr Option kCheck{"--check", "FILE",
                        "the tickets of FILE (one a line, # lines passed over; - for standard input) over your "
                        "numbers (default: those on the tickets): each T if M they hold, and for the rest the exact "
                        "share of the draws held"};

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
  const auto countText = arguments.value(kCount);
  const auto from = arguments.value(kFrom);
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

// What a wheel is asked for, checked against the game.
struct WheelRequest {
  std::vector<int> numbers;
  int size = 0;
  Guarantee guarantee;
  std::optional<double> seconds;
  std::uint64_t work = 0;  // the steps of the search
  bool timed = false;      // whether the clock cuts it short
  std::uint64_t seed = 1;
  std::optional<std::size_t> budget;  // --tickets
  WheelAsk ask;
};

WheelRequest wheelRequest(const Arguments& arguments, const GameModel& game, Io& io) {
  WheelRequest request;
  request.numbers = playerNumbers(arguments, game, io);
  const int picks = game.pools.front().drawn;
  request.size = game.style == GameStyle::Keno ? game.mostSpots : picks;
  if (const auto text = arguments.value(kSize)) {
    const auto value = wholeNumberIn(*text, 1, 64);
    if (!value) throw UsageError{"--size " + *text + ": give the numbers a ticket holds"};
    request.size = static_cast<int>(*value);
  }
  const Guarantee guarantee = guaranteeFrom(arguments.value(kGuarantee).value_or("3if3"));
  if (guarantee.m > picks) {
    throw UsageError{"--guarantee " + std::to_string(guarantee.t) + "if" + std::to_string(guarantee.m) + ": " +
                     shown(game.name) + " draws " + std::to_string(picks) + " numbers, fewer than " +
                     std::to_string(guarantee.m)};
  }
  request.guarantee = guarantee;
  if (const auto text = arguments.value(kSeconds)) {
    const auto value = wholeNumberIn(*text, 1, 86400);
    if (!value) throw UsageError{"--seconds " + *text + ": give a whole number of seconds, 1 or more"};
    request.seconds = static_cast<double>(*value);
  }
  std::optional<std::uint64_t> effort;
  if (const auto text = arguments.value(kEffort)) {
    const auto value = wholeNumberIn(*text, 1, 1'000'000'000'000LL);
    if (!value) throw UsageError{"--effort " + *text + ": give a whole number of steps, 1 or more"};
    effort = static_cast<std::uint64_t>(*value);
  }
  // The default work, or a share of it for the seconds given; the clock
  // cuts the search short only where seconds were given, or nothing was.
  request.work = effort.value_or(
      static_cast<std::uint64_t>(static_cast<double>(kDefaultWheelEffort) * request.seconds.value_or(10) / 10));
  request.timed = request.seconds || !effort;
  request.seed = seedOf(arguments).value_or(1);
  if (const auto text = arguments.value(kTickets)) {
    const auto value = wholeNumberIn(*text, 1, 1'000'000);
    if (!value) throw UsageError{"--tickets " + *text + ": give a whole number of tickets from 1 to 1000000"};
    request.budget = static_cast<std::size_t>(*value);
  }
  request.ask = {static_cast<int>(request.numbers.size()), request.size, guarantee.t, guarantee.m, request.seed,
                 request.work};
  if (auto why = wheelRefusal(request.ask)) throw UsageError{*why};
  return request;
}

// The wheel found, its cover counted, and its tickets in the player's
// numbers, sorted.
struct FoundWheel {
  WheelResult wheel;
  WheelCover cover;
  std::vector<std::vector<int>> tickets;
};

// The search, cut short by the clock where it is timed and by Ctrl+C, its
// progress on a terminal's standard error; DataError where a wheel that
// claims its guarantee fails the proof.
FoundWheel searchedWheel(const WheelRequest& request, Io& io) {
  const WheelAsk& ask = request.ask;
  WheelControl control;
  if (request.timed) {
    control.deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                              std::chrono::duration<double>(request.seconds.value_or(10)));
  }
  interrupted = false;
  control.stop = &interrupted;
  const bool showProgress = ::isatty(STDERR_FILENO) == 1;
  if (showProgress) control.progress = [&io](const WheelProgress& progress) { redrawLine(io.err, progressText(progress)); };
  InterruptStopsSearch interrupt;
  FoundWheel found;
  found.wheel = request.budget ? wheelOfTickets(ask, *request.budget, control) : makeWheel(ask, control);
  if (showProgress) io.err << "\n" << std::flush;
  found.cover = wheelCover(ask.numbers, ask.t, ask.m, found.wheel.tickets);
  if (found.cover.missed != 0 && !request.budget) throw DataError{"the wheel found failed its proof; nothing was written"};
  for (const Ticket& ticket : found.wheel.tickets) {
    std::vector<int> played;
    for (int position : ticket) played.push_back(request.numbers[static_cast<std::size_t>(position)]);
    std::sort(played.begin(), played.end());
    found.tickets.push_back(std::move(played));
  }
  std::sort(found.tickets.begin(), found.tickets.end());
  return found;
}

// The printed listing of the tickets, as the printer gets it.
std::string wheelListing(const GameModel& game, int size, const std::vector<std::vector<int>>& tickets) {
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
  return text + printedText(closingLines());
}

// The comment line that makes the same wheel again and says what it holds,
// then the tickets one a line.
std::string wheelText(const GameModel& game, const WheelRequest& request, const FoundWheel& found) {
  const Guarantee& guarantee = request.guarantee;
  const WheelResult& wheel = found.wheel;
  const WheelCover& cover = found.cover;
  const std::uint64_t remakeEffort = wheel.cutShort ? wheel.effortUsed : request.work;
  std::string remake = remakeCommand(game, joinedNumbers(request.numbers), request.size, guarantee.t, guarantee.m,
                                     remakeEffort, request.seed);
  if (request.budget) {
    remake += " --tickets ";
    remake += std::to_string(*request.budget);
  }
  std::ostringstream out;
  out << "# " << remake << "  # " << counted(static_cast<long long>(found.tickets.size()), "ticket", "tickets")
      << " (at least " << wheel.lowerBound << " needed for every draw), " << guarantee.t << " if " << guarantee.m
      << " of " << request.numbers.size() << " numbers, ";
  if (cover.missed == 0) {
    out << "proven over all " << cover.draws << " draws of " << guarantee.m;
  } else {
    out << "held in " << shareOfDraws(cover.draws - cover.missed, cover.draws) << " of " << guarantee.m
        << ", each counted";
  }
  out << "; " << (wheel.madeBy == "search" ? "found by search" : wheel.madeBy)
      << (wheel.cutShort ? ", the search cut short" : "") << "\n";
  out << secondPoolNote(game, found.tickets.size());
  for (const auto& ticket : found.tickets) out << joinedNumbers(ticket) << "\n";
  return out.str();
}

// wheel --check FILE takes none of the search's options.
int runCheckTickets(const Arguments& arguments, const std::string& file, const GameModel& game, Io& io) {
  for (const Option* option : {&kGuarantee, &kTickets, &kSeconds, &kEffort, &kWheelSeed, &kSize, &kListing}) {
    if (arguments.given(*option)) throw UsageError{std::string("--check takes no ").append(option->name)};
  }
  const bool given = !arguments.rest().empty() || arguments.value(kCount);
  return checkTickets(file, given ? playerNumbers(arguments, game, io) : std::vector<int>{}, game, io);
}

int runWheel(const Arguments& arguments, Io& io) {
  const GameModel game = gameOf(arguments);
  if (game.style == GameStyle::Digits) {
    throw UsageError{"wheels are for lotto and keno games: a digit game's digits may repeat and match in place, "
                     "which no ticket of other digits covers"};
  }
  if (const auto file = arguments.value(kCheck)) return runCheckTickets(arguments, *file, game, io);
  const WheelRequest request = wheelRequest(arguments, game, io);
  const FoundWheel found = searchedWheel(request, io);
  if (arguments.has(kListing)) {
    io.exact << wheelListing(game, request.size, found.tickets);
  } else {
    io.out << wheelText(game, request, found);
  }
  return kDone;
}

}  // namespace

const Command wheelCommand{
    "wheel",
    "make a wheel with a proven guarantee",
    {"[NUMBERS...] [--count] [--from] [--size] [--guarantee] [--game] [--seconds|--effort] [--seed] [--tickets] "
     "[--listing]",
     "--check [NUMBERS...|--count] [--game]"},
    kWheelAbout,
    {{"",
      {&kCount, &kFrom, &kSize, &kGuarantee, &kGame, &kSeconds, &kEffort, &kWheelSeed, &kListing, &kTickets, &kCheck},
      kWheelClosing}},
    runWheel};

}  // namespace orvello::commands
