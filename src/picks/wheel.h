#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "picks/wheel_constructions.h"

namespace orvello {

// The work the search may do, in visits of a draw (an m-subset) as it
// weighs and makes its moves, not in seconds: the same effort and seed give
// the same wheel on any machine. The default took at most 7 s on one core
// for each wheel of bench/wheels.cpp (10 to 30 numbers, up to 5 if 6).
inline constexpr std::uint64_t kDefaultWheelEffort = 400'000'000;

// The search keeps a count for every draw of m of the numbers (12 bytes
// each): no more than this many draws, a little over the 13,983,816 draws
// of 6 of 49.
inline constexpr std::uint64_t kMaxWheelDraws = 16'000'000;
inline constexpr int kMaxWheelNumbers = 64;

// A wheel of `numbers` numbers in tickets of `ticketSize`: whenever m of the
// drawn numbers are among them, some ticket holds t of those.
struct WheelAsk {
  int numbers = 0;
  int ticketSize = 0;
  int t = 0;
  int m = 0;
  std::uint64_t seed = 1;
  std::uint64_t effort = kDefaultWheelEffort;
};

// Why no wheel can be made for the ask, in one line, or none.
std::optional<std::string> wheelRefusal(const WheelAsk& ask);

struct WheelProgress {
  std::size_t tickets = 0;  // the smallest wheel found so far
  std::uint64_t lowerBound = 0;
  std::optional<double> secondsLeft;  // until the deadline, if there is one
};

struct WheelControl {
  std::optional<std::chrono::steady_clock::time_point> deadline;
  const std::atomic<bool>* stop = nullptr;  // set (from a signal handler) to end early
  std::function<void(const WheelProgress&)> progress;
};

struct WheelResult {
  std::vector<Ticket> tickets;
  std::uint64_t lowerBound = 0;
  std::string madeBy;     // the construction's name, or "search"
  bool cutShort = false;  // the deadline or the stop flag came first
  // The work done: asked again with this effort and the same seed, the
  // search makes the same wheel, also where the clock cut it short.
  std::uint64_t effortUsed = 0;
};

// The smallest wheel found, a valid one also when cut short; an ask that
// wheelRefusal refuses throws std::invalid_argument with its reason.
WheelResult makeWheel(const WheelAsk& ask, const WheelControl& control = {});

// The most draws held that `tickets` tickets give, as far as the search
// finds: all of them where that many are enough (then perhaps fewer
// tickets), else the tickets that missed the fewest draws it came across.
// lowerBound is the full wheel's; throws as makeWheel does, and for 0.
WheelResult wheelOfTickets(const WheelAsk& ask, std::size_t tickets, const WheelControl& control = {});

}  // namespace orvello
