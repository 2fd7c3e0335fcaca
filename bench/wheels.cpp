// Wheels a player would ask for, made with the default effort, each proven
// over every draw by the program's prover and by the tests' own: numbers,
// guarantee, ticket size, tickets found, the last round's size (before the
// known designs; "-" where it was refused), the lower bound, the known
// minimum where theory fixes it (a Steiner system meets Schönheim's bound),
// the seconds the wheel took and the milliseconds of the program's proof.
// `wheels_bench V K T M` makes one wheel; --effort N and --seed N change the
// search, --seconds S gives it a deadline as wheel --seconds does.

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "picks/wheel.h"
#include "picks/wheel_proof.h"
#include "support/wheel_check.h"

namespace {

struct Case {
  int numbers, ticketSize, t, m;
  int lastRound = 0;  // 0: refused, or not in the last round's table
  int known = 0;      // the minimum, where theory fixes it
};

const std::vector<Case> kTable = {
    // 6/49: tickets of 6
    {10, 6, 2, 2, 4}, {10, 6, 3, 3, 10}, {10, 6, 4, 4, 20}, {10, 6, 5, 5, 50}, {12, 6, 3, 6, 2},
    {12, 6, 4, 6, 6}, {12, 6, 5, 6, 39}, {12, 6, 4, 4, 41}, {14, 6, 3, 6, 4}, {15, 6, 4, 6, 21},
    {16, 6, 3, 6, 5}, {18, 6, 3, 6, 10}, {18, 6, 3, 3, 54}, {20, 6, 3, 6, 14}, {20, 6, 4, 6, 87},
    {22, 6, 3, 3, 77, 77}, {24, 6, 3, 6, 25}, {26, 6, 3, 3, 191, 130}, {30, 6, 2, 2, 31},
    {30, 6, 3, 6, 59}, {30, 6, 4, 6, 643}, {30, 6, 4, 4, 2808}, {49, 6, 4, 4, 20854},
    {49, 6, 3, 6}, {49, 6, 4, 6},
    // 5-number games: tickets of 5
    {10, 5, 2, 5, 2}, {10, 5, 3, 5, 2}, {10, 5, 4, 5, 14}, {12, 5, 3, 3, 29}, {15, 5, 3, 5, 13},
    {17, 5, 3, 3, 80, 68}, {20, 5, 3, 5, 39}, {20, 5, 2, 2, 21}, {21, 5, 2, 2, 0, 21},
    {25, 5, 3, 5, 88}, {30, 5, 3, 5, 173},
    // Tickets of 7 and 8 (keno spots, 7/35 games)
    {23, 7, 4, 4, 443, 253}, {24, 8, 5, 5, 1590, 759}, {49, 7, 2, 2, 0, 56}, {57, 8, 2, 2, 0, 57},
};

std::string figure(int value) { return value == 0 ? "-" : std::to_string(value); }

}  // namespace

int main(int argc, char** argv) {
  orvello::WheelAsk base;
  std::vector<Case> cases;
  std::vector<int> single;
  double seconds = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--effort" && i + 1 < argc) {
      base.effort = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--seed" && i + 1 < argc) {
      base.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::strtod(argv[++i], nullptr);
      base.effort = static_cast<std::uint64_t>(static_cast<double>(orvello::kDefaultWheelEffort) * seconds / 10);
    } else {
      single.push_back(std::atoi(arg.c_str()));
    }
  }
  if (single.size() == 4) {
    cases.push_back({single[0], single[1], single[2], single[3]});
  } else if (single.empty()) {
    cases = kTable;
  } else {
    std::fprintf(stderr, "usage: wheels_bench [--effort N | --seconds S] [--seed N] [V K T M]\n");
    return 2;
  }

  std::printf("%7s  %9s  %6s  %7s  %10s  %11s  %7s  %7s  %8s  %s\n", "numbers", "guarantee", "ticket", "tickets",
              "last round", "lower bound", "known", "seconds", "proof ms", "made by");
  bool allProven = true;
  for (const Case& c : cases) {
    orvello::WheelAsk ask = base;
    ask.numbers = c.numbers;
    ask.ticketSize = c.ticketSize;
    ask.t = c.t;
    ask.m = c.m;
    if (const auto refusal = orvello::wheelRefusal(ask)) {
      std::printf("%7d  %6dif%d  %6d  refused: %s\n", c.numbers, c.t, c.m, c.ticketSize, refusal->c_str());
      continue;
    }
    orvello::WheelControl control;
    const auto start = std::chrono::steady_clock::now();
    if (seconds > 0) {
      control.deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(seconds));
    }
    const orvello::WheelResult wheel = orvello::makeWheel(ask, control);
    const auto made = std::chrono::steady_clock::now();
    const bool holds = orvello::wheelHolds(c.numbers, c.t, c.m, wheel.tickets);
    const auto proven = std::chrono::steady_clock::now();
    const bool checked = !orvello::testing::whyNoWheel(c.numbers, c.ticketSize, c.t, c.m, wheel.tickets);
    allProven = allProven && holds && checked;
    std::printf("%7d  %6dif%d  %6d  %7zu  %10s  %11llu  %7s  %7.2f  %8.1f  %s%s\n", c.numbers, c.t, c.m,
                c.ticketSize, wheel.tickets.size(), figure(c.lastRound).c_str(),
                static_cast<unsigned long long>(wheel.lowerBound), figure(c.known).c_str(),
                std::chrono::duration<double>(proven - start).count(),
                std::chrono::duration<double, std::milli>(proven - made).count(), wheel.madeBy.c_str(),
                holds && checked ? "" : "  NOT PROVEN");
    std::fflush(stdout);
  }
  return allProven ? 0 : 1;
}
