#include <cstdint>
#include <string>
#include <vector>

#include "commands/command.h"
#include "commands/options.h"
#include "results/fields.h"
#include "commands/play_filter_options.h"
#include "results/results_columns.h"
#include "picks/play_filters.h"
#include "text/numbers.h"

// Any bytes as the words of a command line, one a line: the filter
// options, the --columns list against a header made of the words, and
// every value as a whole number, a guarantee's T if M and the numbers of a
// field, as the commands read them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvello;
  using namespace orvello::commands;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  for (std::size_t at = 0; at <= bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    words.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  // The filters' own definitions, and options of the values read below.
  static constexpr Option kColumns{"--columns", "LIST", ""};
  static constexpr Option kGuarantee{"--guarantee", "TifM", ""};
  static constexpr Option kCount{"--count", "N", ""};
  Options options = filterSection().options;
  options.insert(options.end(), {&kColumns, &kGuarantee, &kCount, &kSpots, &kListing});
  try {
    const Arguments arguments(words, options);
    try {
      // The lists of two pools, as a two-pool game's options give them.
      const std::vector<orvello::PlayFilters> pools = filtersFrom(arguments, 2);
      if (pools.size() != 2) __builtin_trap();
      const orvello::PlayFilters& filters = pools.front();
      // A small game, so the exact count stays quick.
      const orvello::PlayShape shape{1, 12, 3};
      if (orvello::filterProblem(shape, filters).empty()) {
        const orvello::BigUnsigned kept = orvello::countPassingPlays(shape, filters);
        if (orvello::BigUnsigned(221) < kept) __builtin_trap();  // C(12, 3) = 220
      }
    } catch (const UsageError&) {
    }
    if (const auto list = arguments.value(kColumns)) {
      try {
        for (const ColumnItem& item : columnItems(*list)) {
          if (item.positions && item.positions->first > item.positions->last) __builtin_trap();
          if (!item.positions) {
            if (const auto range = namedRange(words, item.text)) {
              if (range->first < 0 || range->last >= static_cast<int>(words.size())) __builtin_trap();
            }
          }
        }
      } catch (const orvello::ResultsError&) {
      }
    }
    for (const std::string& word : words) {
      if (const auto value = wholeNumberIn(word, -1000, 1000)) {
        if (*value < -1000 || *value > 1000) __builtin_trap();
      }
      const std::size_t at = word.find("if");
      if (at != std::string::npos) {
        wholeNumberIn(word.substr(0, at), 1, 64);
        wholeNumberIn(word.substr(at + 2), 1, 64);
      }
      for (const std::string_view field : splitFields(word)) numberField(field);
    }
  } catch (const UsageError&) {
  }
  return 0;
}
