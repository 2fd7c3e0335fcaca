#pragma once

// A datafile as the screens hold it: one value a line, each draw's record
// closed by its end marker.

#include <array>

namespace orvello {

inline constexpr float kRecordEndMarker = 99;
inline constexpr int kValueSlots = 333;
inline constexpr int kMaxRecords = 100;
// The newest values a datafile keeps when draws are added to it, by the
// draw entry or an import.
inline constexpr int kMostAddedValues = 312;

// A datafile as one run of values, slots 1..333 in file order (slot 0 unused).
using HistoryValues = std::array<float, kValueSlots + 1>;

// A datafile split into records 1..100 of positions 1..12 (0s unused).
struct HistoryRecords {
  std::array<std::array<float, 13>, kMaxRecords + 1> value{};
  int count = 0;
};

}  // namespace orvello
