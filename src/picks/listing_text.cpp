#include "picks/listing_text.h"

#include <algorithm>

#include "text/numbers.h"
#include "picks/generator.h"

namespace orvello {

namespace {

constexpr int kPlaysPerPage = 20;
constexpr int kHeadingMargin = 5;  // empty lines above and below the heading
constexpr std::string_view kTitle = "LOTTO SELECTIONS";
constexpr std::size_t kTitleIndent = 33;

// One line layout per pick count: the play number, then one field per slot.
struct PlayLayout {
  const char* format;
  int slots;
};

PlayLayout playLayout(int pickCount) {
  if (pickCount > 6) {
    return {"    ##)       ##    ##   ##   ##   ##   ##   ##   ##   ##   ##   ##   ##", 12};
  }
  if (pickCount == 6) return {"       ##)       ##     ##    ##    ##    ##    ##", 6};
  if (pickCount == 5) return {"       ##)       ##     ##    ##    ##    ##", 5};
  if (pickCount == 4) return {"       ##)       ##     ##    ##    ##", 4};
  return {"       ##)       ##     ##    ##", 3};
}

void append(std::vector<std::string>& lines, std::vector<std::string> more) {
  lines.insert(lines.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

std::vector<std::string> listingHeading(std::string_view gameName) {
  const int nameColumn = wholeNumber((84.0F - static_cast<float>(gameName.size())) / 2.0F);
  std::vector<std::string> lines(kHeadingMargin);
  lines.push_back(std::string(kTitleIndent, ' ') + std::string(kTitle));
  lines.push_back(std::string(static_cast<std::size_t>(std::max(nameColumn, 1) - 1), ' ') + std::string(gameName));
  lines.resize(lines.size() + kHeadingMargin);
  return lines;
}

bool isListingTitle(std::string_view line) { return line.find(kTitle) != std::string_view::npos; }

std::vector<std::string> playLinesOf(std::string_view gameName, int playNumber, int plays, std::string_view line) {
  std::vector<std::string> lines;
  if (playNumber > kPlaysPerPage && playNumber % kPlaysPerPage == 1) append(lines, listingHeading(gameName));
  lines.emplace_back();
  lines.emplace_back(line);
  if (playNumber % kPlaysPerPage == 0 && playNumber < plays) lines.emplace_back("\f");
  return lines;
}

std::vector<std::string> playLines(std::string_view gameName, int pickCount, int playNumber, int plays,
                                   std::span<const int> numbers) {
  const PlayLayout layout = playLayout(std::clamp(pickCount, 1, kPickSlots));
  std::vector<FormatItem> items{playNumber};
  for (std::size_t slot = 0; slot < static_cast<std::size_t>(layout.slots); ++slot) {
    items.emplace_back(slot < numbers.size() ? numbers[slot] : 0);
  }
  return playLinesOf(gameName, playNumber, plays, formatFields(layout.format, items));
}

std::string numberedPlayLine(int playNumber, std::string_view numbers) {
  std::string line = std::to_string(playNumber);
  line.insert(0, line.size() < 9 ? 9 - line.size() : 0, ' ');
  line += ")     ";
  std::size_t at = 0;
  while (at < numbers.size()) {
    const std::size_t end = std::min(numbers.find(' ', at), numbers.size());
    std::string word(numbers.substr(at, end - at));
    if (!word.empty()) line += std::string(word.size() < 6 ? 6 - word.size() : 1, ' ') + word;
    at = end + 1;
  }
  return line;
}

std::vector<std::string> closingLines() {
  return {"", std::string(19, ' ') + "GOOD LUCK!  MAY THE JACKPOT BE YOURS!"};
}

std::string printedText(std::span<const std::string> lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace orvello
