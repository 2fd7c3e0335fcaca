#include "commands/stats_company.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "commands/exit_status.h"
#include "commands/game_data.h"
#include "commands/text_columns.h"
#include "picks/draw_company.h"
#include "picks/pool_counts.h"
#include "text/numbers.h"
#include "text/shown_text.h"

namespace orvello::commands {

constexpr Option kByPlace{"--by-place", "", "a digit game's counts place by place too"};
constexpr Option kPairs{"--pairs", "",
                        "the pairs of each pool drawn together most and least, beside the count each has by chance"};
constexpr Option kTriples{"--triples", "", "the same for three numbers together"};
constexpr Option kGaps{"--gaps", "", "each number's draws since it came and its longest gap"};
constexpr Option kSums{"--sums", "",
                       "the draws by the sum of the first pool's numbers and by their odd count, beside the exact "
                       "share of a fair draw"};
constexpr std::array<const Option*, 5> kSections{&kByPlace, &kPairs, &kTriples, &kGaps, &kSums};

void checkSection(const GameModel& game, const Option& section) {
  const std::string option(section.name);
  const bool digits = game.style == GameStyle::Digits;
  if (option == "--by-place" && !digits) {
    throw UsageError{"--by-place is for digit games: a lotto or keno draw's numbers have no places"};
  }
  if ((option == "--pairs" || option == "--triples" || option == "--sums") && digits) {
    throw UsageError{option + " is for lotto and keno games: a digit game's digits repeat and count in place" +
                     (option == "--sums" ? "" : " (--by-place)")};
  }
  const int size = option == "--pairs" ? 2 : option == "--triples" ? 3 : 0;
  if (size > 0 && std::none_of(game.pools.begin(), game.pools.end(), [&](const NumberPool& pool) { return pool.drawn >= size; })) {
    throw UsageError{option + ": no pool of " + shown(game.name) + " draws " + std::to_string(size) + " numbers"};
  }
}

namespace {

// How many of each list is shown.
constexpr std::size_t kShown = 10;

std::string placeName(std::size_t place) {
  const std::size_t n = place + 1;
  const char* suffix = n % 10 == 1 && n != 11 ? "st" : n % 10 == 2 && n != 12 ? "nd" : n % 10 == 3 && n != 13 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

std::string sinceText(std::optional<int> since) { return since ? std::to_string(*since) : "-"; }

// draws * ways / all, to two decimals.
std::string expectedText(int draws, const BigUnsigned& ways, const BigUnsigned& all) {
  return decimalRatio(BigUnsigned(static_cast<std::uint64_t>(draws)) * ways, all, 2);
}

std::string bonusAside(const GameModel& game, std::size_t pool) {
  return pool == 0 && game.bonusDrawn > 0 ? " (the bonus numbers aside)" : "";
}

std::string placesText(const GameModel& game, const std::vector<Draw>& draws, std::optional<int> last) {
  const std::vector<PoolCount> places = countPlaces(game, draws, last);
  std::string text = "\nby place (count, draws since):\ndigit";
  for (std::size_t p = 0; p < places.size(); ++p) text += padded(placeName(p), 11);
  text += '\n';
  for (int digit = places.front().lowest; digit <= places.front().highest; ++digit) {
    text += padded(std::to_string(digit), 5);
    for (const PoolCount& place : places) {
      text += padded(std::to_string(place.count(digit)), 7);
      text += padded(sinceText(place.drawsSince(digit)), 4);
    }
    text += '\n';
  }
  return text;
}

std::string combosText(const GameModel& game, const std::vector<Draw>& draws, std::optional<int> last, int size) {
  const std::string name = size == 2 ? "pairs" : "triples";
  std::string text;
  for (std::size_t p = 0; p < game.pools.size(); ++p) {
    const NumberPool& pool = game.pools[p];
    if (pool.drawn < size) continue;
    const ComboCounts counts = countCombos(game, p, draws, size, last);
    text += "\n" + name + " of the " + poolTitle(game, p) + bonusAside(game, p) + ": " + groupedDigits(counts.combinations.toString()) + ", " +
            groupedDigits(std::to_string(counts.drawn.size())) + " of them drawn; by chance each comes " +
            decimalRatio(counts.expectedNumerator, counts.expectedDenominator, 2) + " times in " +
            counted(counts.draws, "draw", "draws") + "\n";
    if (counts.drawn.empty()) continue;
    text += "most drawn:\n";
    for (std::size_t i = 0; i < std::min(kShown, counts.drawn.size()); ++i) {
      text += "  " + joinedNumbers(counts.drawn[i].numbers) + ": " + std::to_string(counts.drawn[i].count) + "\n";
    }
    text += "least drawn:\n";
    const BigUnsigned never = counts.combinations - BigUnsigned(counts.drawn.size());
    if (!never.isZero()) {
      text += "  " + groupedDigits(never.toString()) + " never drawn, the first of them: ";
      bool first = true;
      for (const auto& combination : counts.neverDrawn(pool, kShown)) {
        text += (first ? "" : ", ") + joinedNumbers(combination);
        first = false;
      }
      text += "\n";
    } else {
      for (std::size_t i = 0; i < std::min(kShown, counts.drawn.size()); ++i) {
        const ComboCount& combo = counts.drawn[counts.drawn.size() - 1 - i];
        text += "  " + joinedNumbers(combo.numbers) + ": " + std::to_string(combo.count) + "\n";
      }
    }
  }
  return text;
}

std::string gapsText(const GameModel& game, const std::vector<Draw>& draws, std::optional<int> last) {
  std::string text;
  for (std::size_t p = 0; p < game.pools.size(); ++p) {
    text += "\ngaps of the " + poolTitle(game, p) + " (draws without the number):\nnumber  since  longest\n";
    for (const NumberGap& gap : numberGaps(game, p, draws, last)) {
      text += padded(std::to_string(gap.number), 6) + padded(sinceText(gap.current), 7) +
              padded(std::to_string(gap.longest), 9) + "\n";
    }
  }
  return text;
}

std::string sumsText(const GameModel& game, const std::vector<Draw>& draws, std::optional<int> last) {
  SumsAndOdds figures;
  try {
    figures = sumsAndOdds(game, draws, last);
  } catch (const std::invalid_argument& error) {
    throw DataError{std::string("--sums: ") + error.what()};
  }
  const Distribution& sums = figures.sums;
  const int count = static_cast<int>(sums.ways.size());
  const int band = std::max(1, (count + 19) / 20);
  std::string text = "\nsums of the " + poolTitle(game, 0) + bonusAside(game, 0) + " (" + std::to_string(sums.lowest) + " to " +
                     std::to_string(sums.lowest + count - 1) + ") in " + counted(figures.draws, "draw", "draws") +
                     ", and the count a fair draw gives:\n";
  std::vector<std::string> labels, drawn, expected;
  for (int from = 0; from < count; from += band) {
    const int to = std::min(count, from + band) - 1;
    long long inBand = 0;
    BigUnsigned ways;
    for (int i = from; i <= to; ++i) {
      inBand += sums.drawn[static_cast<std::size_t>(i)];
      ways += sums.ways[static_cast<std::size_t>(i)];
    }
    labels.push_back(from == to ? std::to_string(sums.lowest + from)
                                : std::to_string(sums.lowest + from) + "-" + std::to_string(sums.lowest + to));
    drawn.push_back(std::to_string(inBand));
    expected.push_back(expectedText(figures.draws, ways, figures.all));
  }
  std::size_t width = 4;
  for (const std::string& label : labels) width = std::max(width, label.size());
  text += "sums" + std::string(width - 4, ' ') + "  drawn   fair\n";
  for (std::size_t i = 0; i < labels.size(); ++i) {
    text += labels[i] + std::string(width - labels[i].size(), ' ') + padded(drawn[i], 7) + padded(expected[i], 7) + "\n";
  }
  text += "\nodd counts of the " + poolTitle(game, 0) + bonusAside(game, 0) + ":\nodd  drawn   fair\n";
  for (std::size_t odd = 0; odd < figures.odds.ways.size(); ++odd) {
    if (figures.odds.ways[odd].isZero()) continue;
    text += padded(std::to_string(odd), 3) + padded(std::to_string(figures.odds.drawn[odd]), 7) +
            padded(expectedText(figures.draws, figures.odds.ways[odd], figures.all), 7) + "\n";
  }
  return text;
}

}  // namespace

std::string sectionText(const GameModel& game, const Option& section, const std::vector<Draw>& draws,
                        std::optional<int> last) {
  checkSection(game, section);
  const std::string option(section.name);
  if (option == "--by-place") return placesText(game, draws, last);
  if (option == "--pairs") return combosText(game, draws, last, 2);
  if (option == "--triples") return combosText(game, draws, last, 3);
  if (option == "--gaps") return gapsText(game, draws, last);
  return sumsText(game, draws, last);
}

}  // namespace orvello::commands
