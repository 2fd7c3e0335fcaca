// Plays checked against a draw.
#include <algorithm>
#include <functional>
#include <map>

#include "commands/commands.h"
#include "commands/fields.h"
#include "commands/game_data.h"
#include "commands/text_decoder.h"
#include "picks/listing_text.h"

namespace orvello::commands {

namespace {

const std::string kCheckHelp = std::string(
    "usage: orvello check [--game GAME] [--numbers-of DAY] [--plays FILE] NUMBERS...\n"
    "Checks plays against a draw: NUMBERS are the draw's numbers, each pool's in\n"
    "turn (\"+\" between them, or not: 3 7 12 25 31 + 4 9), the bonus numbers last.\n"
    "The plays are read from FILE (- or none: standard input), as orvello plays\n"
    "or a saved listing writes them, and each is answered as it is read: the\n"
    "numbers it matched, pool by pool (3+1), a keno ticket's as 7 of 10, a digit\n"
    "game's digit by digit in place; then a summary line.\n") +
    kGameOptionHelp + "  --plays FILE    where the plays are\n"
    "  --numbers-of DAY  for a game whose numbers changed: a draw of that day\n"
    "                (YYYY-MM-DD), checked under its numbers, not the current ones\n";

using Groups = std::vector<std::vector<int>>;

std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == ',' || text[at] == '\t' || text[at] == ';')) ++at;
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != ',' && text[end] != '\t' && text[end] != ';') ++end;
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

// Numbers in groups of the given sizes: "+" between the groups, or, without
// it, the groups' numbers one after the other. A digit game's digits may
// come as one word (707) or dashed (7-0-7). Why not, in `why`.
std::optional<Groups> groupsOf(const GameModel& game, const std::vector<std::string_view>& words,
                               const std::vector<int>& sizes, std::string& why) {
  Groups groups(1);
  for (std::string_view word : words) {
    if (word == "+") {
      groups.emplace_back();
      continue;
    }
    std::vector<float> numbers;
    if (!appendFieldNumbers(game, word, numbers)) {
      why = quotedField(word) + " is not a number";
      return std::nullopt;
    }
    for (float number : numbers) {
      if (number != static_cast<float>(static_cast<int>(number)) || number < 0 || number > 100000) {
        why = quotedField(word) + " is not a whole number";
        return std::nullopt;
      }
      groups.back().push_back(static_cast<int>(number));
    }
  }
  if (groups.size() == 1 && sizes.size() > 1) {
    const std::vector<int> all = groups.front();
    Groups split;
    std::size_t at = 0;
    for (int size : sizes) {
      if (at + static_cast<std::size_t>(size) > all.size()) break;
      split.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at), all.begin() + static_cast<std::ptrdiff_t>(at + size));
      at += static_cast<std::size_t>(size);
    }
    if (at == all.size() && split.size() == sizes.size()) groups = std::move(split);
  }
  return groups;
}

// The draw from the command's words, checked as every draw of the game is.
Draw readDraw(const GameModel& game, const std::vector<std::string>& words) {
  std::vector<std::string_view> all;
  for (const std::string& word : words) {
    for (std::string_view part : wordsOf(word)) all.push_back(part);
  }
  std::vector<int> sizes;
  for (const NumberGroup& group : drawGroups(game)) sizes.push_back(group.count);
  std::string why;
  const auto groups = groupsOf(game, all, sizes, why);
  if (!groups) throw UsageError{"the draw: " + why};
  std::vector<int> numbers;
  for (const auto& group : *groups) numbers.insert(numbers.end(), group.begin(), group.end());
  const auto draw = drawOfNumbers(game, std::nullopt, numbers);
  if (!draw || (groups->size() > 1 && groups->size() != sizes.size())) {
    throw UsageError{"give the draw: " + counted(drawSize(game), "number", "numbers") + ", " + gameShape(game) +
                     (game.bonusDrawn > 0 ? " (the bonus numbers last)" : "")};
  }
  if (const auto refusal = drawRefusal(game, *draw)) throw UsageError{"the draw: " + shown(refusal->text)};
  return *draw;
}

// Why the numbers are no play of the game (its pools' picks, a keno
// ticket's spots); nothing when they are one.
std::optional<std::string> playRefusal(const GameModel& game, const Groups& play) {
  if (play.size() != game.pools.size()) {
    return std::to_string(play.size()) + " groups of numbers where a play of " + shown(game.name) + " has " +
           std::to_string(game.pools.size());
  }
  for (std::size_t p = 0; p < play.size(); ++p) {
    const NumberPool& pool = game.pools[p];
    const int size = static_cast<int>(play[p].size());
    const bool keno = game.style == GameStyle::Keno;
    if (keno ? size < game.fewestSpots || size > game.mostSpots : size != pool.drawn) {
      return counted(size, "number", "numbers") + " where " + (game.pools.size() > 1 ? "the " + poolTitle(game, p) + " of " : "") +
             "a play of " + shown(game.name) + " has " +
             (keno ? std::to_string(game.fewestSpots) + " to " + std::to_string(game.mostSpots)
                   : std::to_string(pool.drawn));
    }
    for (int n : play[p]) {
      if (n < pool.lowest || n > pool.highest) {
        return std::to_string(n) + " is not a number of the " + poolTitle(game, p) + " (" +
               std::to_string(pool.lowest) + " to " + std::to_string(pool.highest) + ")";
      }
      if (game.style != GameStyle::Digits && std::count(play[p].begin(), play[p].end(), n) > 1) {
        return std::to_string(n) + " comes twice in the play";
      }
    }
  }
  return std::nullopt;
}

struct Play {
  Groups groups;
  int line = 0;
};

// The plays of a text, plain or a saved listing (from its heading on), a
// line at a time, in any encoding a results file may have.
class PlaysReader {
 public:
  PlaysReader(const GameModel& game, std::istream& in, const std::string& label)
      : game_(game), decoder_(*in.rdbuf()), text_(&decoder_), reader_(text_, label), label_(label) {
    for (const NumberPool& pool : game.pools) sizes_.push_back(pool.drawn);
    if (game.style == GameStyle::Keno) sizes_.front() = game.mostSpots;
  }

  // The next play, or nothing at the end; why a line is no play in `bad`.
  std::optional<Play> next(std::string& bad) {
    bad.clear();
    while (reader_.next(line_)) {
      std::string_view text = line_;
      if (!text.empty() && text.front() == '\f') text.remove_prefix(1);
      std::vector<std::string_view> words = wordsOf(text);
      if (words.empty() || words.front().starts_with("#")) continue;
      if (isListingTitle(text)) {
        inListing_ = true;
        continue;
      }
      if (inListing_) {
        // A play's line, "  1)   3   7 ..."; the others are its headings.
        if (!words.front().ends_with(")")) continue;
        words.erase(words.begin());
        // The console's layout fills the slots beyond the picks with 0.
        if (game_.pools.size() == 1 && game_.style != GameStyle::Keno) {
          while (static_cast<int>(words.size()) > game_.pools.front().drawn && words.back() == "0") words.pop_back();
        }
      }
      Play play{{}, reader_.number()};
      std::string why;
      if (auto groups = groupsOf(game_, words, sizes_, why)) {
        play.groups = std::move(*groups);
        if (auto refusal = playRefusal(game_, play.groups)) why = *refusal;
      }
      if (reader_.cut()) why = "longer than " + std::to_string(LineReader::kLongestLine) + " characters";
      if (!why.empty()) bad = label_ + ":" + std::to_string(play.line) + ": " + why;
      return play;
    }
    if (text_.bad()) throw DataError{label_ + ": cannot be read"};
    return std::nullopt;
  }

  // Whether the next line would wait for the input to give more.
  bool waiting() { return decoder_.in_avail() <= 0; }

 private:
  const GameModel& game_;
  std::vector<int> sizes_;
  TextDecoder decoder_;
  std::istream text_;
  LineReader reader_;
  std::string label_;
  std::string line_;
  bool inListing_ = false;
};

// What a play matched: each pool's numbers (a digit game's in place), and
// a same-range game's bonus numbers among its numbers.
struct Match {
  std::vector<int> key;  // the sort of the summary: each pool's matches (and spots), the bonus
  std::string result;    // "3+1", "2 matches", "7 of 10"
  std::string shown;     // "(7 12 31 + 9)"
};

Match matchOf(const GameModel& game, const Draw& draw, const Play& play) {
  Match match;
  const bool digits = game.style == GameStyle::Digits;
  std::vector<std::string> matched;
  std::vector<int> hitCounts;
  for (std::size_t p = 0; p < play.groups.size(); ++p) {
    const std::vector<int>& numbers = play.groups[p];
    const std::vector<int>& against = draw.groups[p];
    std::string hits;
    int count = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const bool hit = digits ? i < against.size() && against[i] == numbers[i]
                              : std::find(against.begin(), against.end(), numbers[i]) != against.end();
      if (hit) ++count;
      if (digits) {
        if (i > 0) hits += ' ';
        hits += hit ? std::to_string(numbers[i]) : std::string("-");
      } else if (hit) {
        if (!hits.empty()) hits += ' ';
        hits += std::to_string(numbers[i]);
      }
    }
    hitCounts.push_back(count);
    match.key.push_back(count);
    if (game.style == GameStyle::Keno) match.key.push_back(static_cast<int>(numbers.size()));
    matched.push_back(hits);
  }
  if (game.style == GameStyle::Keno) {
    match.result = std::to_string(hitCounts.front()) + " of " + std::to_string(play.groups.front().size());
  } else if (game.pools.size() > 1) {
    // Appended piece by piece: GCC 12 sees overlapping copies at -O3 otherwise.
    for (std::size_t p = 0; p < hitCounts.size(); ++p) {
      if (p > 0) match.result += '+';
      match.result += std::to_string(hitCounts[p]);
    }
  } else {
    match.result = hitCounts.front() == 0 ? std::string("no match") : counted(hitCounts.front(), "match", "matches");
  }
  std::string bonusHits;
  if (game.bonusDrawn > 0) {
    const std::vector<int>& bonus = draw.groups.back();
    for (int n : play.groups.front()) {
      if (std::find(bonus.begin(), bonus.end(), n) == bonus.end()) continue;
      if (!bonusHits.empty()) bonusHits += ' ';
      bonusHits += std::to_string(n);
    }
    match.key.push_back(bonusHits.empty() ? 0 : 1);
    if (!bonusHits.empty()) match.result += game.bonusDrawn == 1 ? " and the bonus number" : " and a bonus number";
  }
  // "(7 31 + 9)", "(7 31)", "(+ 9)": what each pool matched.
  std::string shownText = matched.front();
  for (std::size_t p = 1; p < matched.size(); ++p) {
    if (!matched[p].empty()) shownText += (shownText.empty() ? "+ " : " + ") + matched[p];
  }
  if (!bonusHits.empty()) shownText += (shownText.empty() ? "bonus " : ", bonus ") + bonusHits;
  if (!shownText.empty()) match.shown = " (" + shownText + ")";
  return match;
}

int runCheck(const Arguments& arguments, Io& io) {
  // A draw of a game whose numbers changed, under the numbers of its day.
  const GameModel game = numbersOf(gameOf(arguments), arguments.value("--numbers-of")).game;
  const Draw draw = readDraw(game, arguments.rest());
  InputText input(arguments.value("--plays").value_or("-"), io.in);
  const std::string& label = input.label();
  PlaysReader plays(game, input.stream(), label);
  // Each result as its play is read: written out before the input is
  // waited for, so that a reader at the other end of a pipe is answered.
  std::map<std::vector<int>, std::pair<std::string, long long>, std::greater<>> results;
  long long checked = 0, badLines = 0;
  std::string bad;
  for (;;) {
    if (plays.waiting()) io.out.flush();
    const std::optional<Play> play = plays.next(bad);
    if (!play) break;
    if (!bad.empty()) {
      ++badLines;
      io.err << bad << "\n";
      continue;
    }
    const Match match = matchOf(game, draw, *play);
    ++checked;
    auto& entry = results[match.key];
    entry.first = match.result;
    ++entry.second;
    io.out << playText(play->groups) << ": " << match.result << match.shown << "\n";
  }
  if (input.stream().bad()) throw DataError{label + ": cannot be read"};
  if (checked > 0) {
    std::string summary = counted(checked, "play", "plays") + ":";
    bool first = true;
    for (const auto& [key, result] : results) {
      summary += first ? " " : ", ";
      summary += std::to_string(result.second) + " with " + result.first;
      first = false;
    }
    io.out << summary << "\n";
  }
  if (badLines > 0) {
    io.err << "orvello check: " << counted(badLines, "bad line", "bad lines") << " in " << label << "\n";
    return kBadData;
  }
  if (checked == 0) throw DataError{label + ": no plays"};
  return kDone;
}

}  // namespace

const Command checkCommand{"check", "check plays against a draw", {}, {"--game", "--plays", "--numbers-of"}, kCheckHelp.c_str(),
                           runCheck};

}  // namespace orvello::commands
