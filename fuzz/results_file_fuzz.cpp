#include <sstream>
#include <string>
#include <vector>

#include "commands/command.h"
#include "results/fields.h"
#include "results/results_file.h"

// Any bytes as a results file's lines and as plays to check against a
// draw: the fields, numbers and dates they are cut into, the draws import
// would store, and the whole check, which writes no file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvello;
  using namespace orvello::commands;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::istringstream lines(bytes);
  LineReader reader(lines, "fuzz");
  std::string line;
  std::vector<std::string> fields;
  try {
    while (reader.next(line)) {
      if (line.size() > LineReader::kLongestLine) __builtin_trap();
      for (std::string_view field : splitFields(line)) {
        numberField(field);
        if (auto date = dateField(field)) isCalendarDate(date->year, date->month, date->day);
      }
      recordFields(line, fields);
    }
  } catch (const orvello::ResultsError&) {
  }
  // Columns by position, by the header's names, found by the header or
  // not at all; a date in three columns; a multiplier's column; a game
  // whose numbers changed.
  const std::vector<ResultsOptions> options = {{false, std::nullopt, std::nullopt, std::nullopt, 40},
                                               {true, true, std::nullopt, std::nullopt, 3},
                                               {false, false, "2-8", std::nullopt, 40},
                                               {false, std::nullopt, "Ball 1-Ball 6,Bonus", std::nullopt, 40},
                                               {false, std::nullopt, "4-", "3,1,2", 40},
                                               {false, std::nullopt, std::nullopt, std::nullopt, 40, "9"},
                                               {false, std::nullopt, "2-8", std::nullopt, 40, "Power Play"}};
  const std::vector<orvello::GameModel> games = {orvello::parseGameOption("LOTTO:6/49+1"),
                                                 orvello::parseGameOption("POWERBALL:5/69+1/26 since 2015-10-07, 5/59+1/35")};
  for (const orvello::GameModel& game : games) {
    for (const ResultsOptions& option : options) {
      std::istringstream in(bytes);
      try {
        const ReadResults results = readResults(in, game, option, "fuzz");
        if (results.draws.size() > option.keep) __builtin_trap();
        for (const orvello::Draw& draw : results.draws) {
          if (orvello::drawRefusal(game, draw)) __builtin_trap();
        }
      } catch (const orvello::ResultsError&) {
      }
    }
  }
  const std::vector<std::vector<std::string>> checks = {
      {"--game", "LOTTO:6/49+1", "3", "7", "12", "25", "31", "44", "9"}, {"--game", "3-DIGIT", "707"}};
  for (const auto& words : checks) {
    std::istringstream in(bytes);
    std::ostringstream out, err;
    Io io{in, out, err, out};
    try {
      checkCommand.run(Arguments(words, optionsOf(checkCommand)), io);
    } catch (const UsageError&) {
    } catch (const DataError&) {
    } catch (const orvello::ResultsError&) {
    }
  }
  return 0;
}
