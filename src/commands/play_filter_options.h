#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands/command.h"
#include "picks/play_filters.h"

namespace orvello::commands {

// The options of the filters players use on their plays, and their
// section of the help.
extern const Option kSum;
extern const Option kOdd;
extern const Option kConsecutiveAtMost;
extern const Option kInclude;
extern const Option kExclude;
HelpSection filterSection();

// The filters the options give, one a pool: --sum, --odd and
// --consecutive-at-most on the first pool, --include and --exclude on each
// pool in turn, the pools' lists parted by "+" (7,12+3). UsageError for one
// that cannot be read.
std::vector<PlayFilters> filtersFrom(const Arguments& arguments, std::size_t pools);
bool anyFilter(const PlayFilters& filters);
bool anyFilter(const std::vector<PlayFilters>& filters);

// The filters with the method's numbers as filters of their own: the
// numbers not `allowed` excluded, the `required` ones included.
PlayFilters methodFilters(const PlayShape& game, const PlayFilters& filters, const std::vector<int>& allowed,
                          const std::vector<int>& required);

// The filters as the plays of a run must pass them, checked before any
// play is made: UsageError when no play of the game can pass them or too
// few distinct ones for the run; DataError when that comes only from the
// numbers the method draws from (`allowed`, with `required` in every play).
// Gives the line that says what share of all plays they keep.
std::string checkedFilterShare(const PlayShape& game, const PlayFilters& filters, const std::vector<int>& allowed,
                               const std::vector<int>& required, std::uint64_t plays, const std::string& method);

}  // namespace orvello::commands
