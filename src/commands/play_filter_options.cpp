#include "commands/play_filter_options.h"

#include <algorithm>

#include "picks/big_unsigned.h"
#include "text/numbers.h"

namespace orvello::commands {

constexpr Option kSum{"--sum", "A-B", "the play's numbers add up to A to B"};
constexpr Option kOdd{"--odd", "N|A-B", "N (or A to B) of its numbers are odd"};
constexpr Option kConsecutiveAtMost{"--consecutive-at-most", "N", "no run of more than N consecutive numbers"};
constexpr Option kInclude{"--include", "LIST", "these numbers in every play, as 7,12 (7,12+3: 3 of the second pool too)"};
constexpr Option kExclude{"--exclude", "LIST", "these numbers in none, as 13 (13+1 as --include)"};

HelpSection filterSection() {
  return {"Filters, for lotto and keno games, applied to every method (each play drawn\n"
          "exactly from the plays that pass, and no play twice); the first three on the\n"
          "first pool:\n",
          {&kSum, &kOdd, &kConsecutiveAtMost, &kInclude, &kExclude},
          "The share of all plays the filters keep is counted exactly and written on\n"
          "standard error; filters that keep fewer plays than asked are refused at once.\n"};
}

namespace {

constexpr long long kLargest = 100000;

int wholeOption(const Option& option, const std::string& text) {
  const auto value = wholeNumberIn(text, 0, kLargest);
  if (!value) throw UsageError{std::string(option.name) + " " + text + ": give whole numbers from 0"};
  return static_cast<int>(*value);
}

InclusiveRange rangeOption(const Option& option, const std::string& text, bool single) {
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) {
    if (!single) throw UsageError{std::string(option.name) + " " + text + ": give a range A-B"};
    const int value = wholeOption(option, text);
    return {value, value};
  }
  return {wholeOption(option, text.substr(0, dash)), wholeOption(option, text.substr(dash + 1))};
}

std::vector<int> listOption(const Option& option, const std::string& text) {
  std::vector<int> numbers;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find(',', at), text.size());
    numbers.push_back(wholeOption(option, text.substr(at, end - at)));
    at = end + 1;
  }
  return numbers;
}

std::string shareText(const FilterVerdict& verdict) {
  std::string percent = decimalRatio(verdict.kept * BigUnsigned(100), verdict.all, 2);
  if (percent == "0.00" && !verdict.kept.isZero()) percent = "less than 0.01";
  if (percent == "100.00" && verdict.kept < verdict.all) percent = "more than 99.99";
  return "the filters keep " + groupedDigits(verdict.kept.toString()) + " of the " +
         groupedDigits(verdict.all.toString()) + " possible plays (" + percent + "%)";
}

// Each pool's list of "7,12+3".
std::vector<std::vector<int>> poolLists(const Option& option, const std::string& text, std::size_t pools) {
  std::vector<std::vector<int>> lists;
  std::size_t at = 0;
  for (;;) {
    const std::size_t plus = text.find('+', at);
    const std::string part = text.substr(at, plus == std::string::npos ? std::string::npos : plus - at);
    lists.push_back(part.empty() ? std::vector<int>() : listOption(option, part));
    if (plus == std::string::npos) break;
    at = plus + 1;
  }
  if (lists.size() > pools) {
    throw UsageError{std::string(option.name) + " " + text + ": the game has " + std::to_string(pools) +
                     (pools == 1 ? " pool" : " pools") + ", and \"+\" parts the lists of its pools"};
  }
  return lists;
}

}  // namespace

std::vector<PlayFilters> filtersFrom(const Arguments& arguments, std::size_t pools) {
  std::vector<PlayFilters> filters(pools);
  PlayFilters& first = filters.front();
  if (auto text = arguments.value(kSum)) first.sum = rangeOption(kSum, *text, false);
  if (auto text = arguments.value(kOdd)) first.odd = rangeOption(kOdd, *text, true);
  if (auto text = arguments.value(kConsecutiveAtMost)) {
    first.consecutiveAtMost = wholeOption(kConsecutiveAtMost, *text);
  }
  if (auto text = arguments.value(kInclude)) {
    const auto lists = poolLists(kInclude, *text, pools);
    for (std::size_t p = 0; p < lists.size(); ++p) filters[p].include = lists[p];
  }
  if (auto text = arguments.value(kExclude)) {
    const auto lists = poolLists(kExclude, *text, pools);
    for (std::size_t p = 0; p < lists.size(); ++p) filters[p].exclude = lists[p];
  }
  return filters;
}

bool anyFilter(const PlayFilters& filters) {
  return filters.sum || filters.odd || filters.consecutiveAtMost || !filters.include.empty() ||
         !filters.exclude.empty();
}

bool anyFilter(const std::vector<PlayFilters>& filters) {
  return std::any_of(filters.begin(), filters.end(), [](const PlayFilters& f) { return anyFilter(f); });
}

PlayFilters methodFilters(const PlayShape& game, const PlayFilters& filters, const std::vector<int>& allowed,
                          const std::vector<int>& required) {
  PlayFilters drawn = filters;
  for (int number = game.lowest; number <= game.highest; ++number) {
    if (std::find(allowed.begin(), allowed.end(), number) == allowed.end() &&
        std::find(drawn.exclude.begin(), drawn.exclude.end(), number) == drawn.exclude.end()) {
      drawn.exclude.push_back(number);
    }
  }
  for (int number : required) {
    if (std::find(drawn.include.begin(), drawn.include.end(), number) == drawn.include.end()) {
      drawn.include.push_back(number);
    }
  }
  return drawn;
}

std::string checkedFilterShare(const PlayShape& game, const PlayFilters& filters, const std::vector<int>& allowed,
                               const std::vector<int>& required, std::uint64_t plays, const std::string& method) {
  const FilterVerdict all = filterVerdict(game, filters, plays);
  if (!all.problem.empty()) throw UsageError{all.problem};
  const PlayFilters drawn = methodFilters(game, filters, allowed, required);
  if (std::find_if(drawn.include.begin(), drawn.include.end(), [&](int n) {
        return std::find(drawn.exclude.begin(), drawn.exclude.end(), n) != drawn.exclude.end();
      }) != drawn.include.end()) {
    throw DataError{"a number the filters include is not among the numbers " + method + " plays are drawn from"};
  }
  const FilterVerdict fromMethod = filterVerdict(game, drawn, plays);
  if (!fromMethod.problem.empty()) {
    throw DataError{fromMethod.problem + ", among the numbers " + method + " plays are drawn from"};
  }
  return shareText(all);
}

}  // namespace orvello::commands
