// Plays checked against a draw.
#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

#include "commands/command.h"
#include "commands/options.h"
#include "results/fields.h"
#include "commands/game_data.h"
#include "results/text_decoder.h"
#include "picks/digit_bets.h"
#include "picks/listing_text.h"
#include "picks/prizes.h"
#include "text/numbers.h"
#include "text/shown_text.h"

namespace orvello::commands {

namespace {

constexpr char kCheckAbout[] =
    "Checks plays against a draw: NUMBERS are the draw's numbers, each pool's in\n"
    "turn (\"+\" between them, or not: 3 7 12 25 31 + 4 9), the bonus numbers last.\n"
    "The plays are read from FILE (- or none: standard input), as orvello plays\n"
    "or a saved listing writes them, and each is answered as it is read: the\n"
    "numbers it matched, pool by pool (3+1), a keno ticket's as 7 of 10, a digit\n"
    "game's digit by digit in place and the bets it wins (straight, its box as\n"
    "3-way or 6-way, 4-, 6-, 12- or 24-way, front pair, back pair); then a\n"
    "summary line. With the game's prizes in GAMES.TXT, what each winning line\n"
    "wins is named (\"; wins 100\"), with what the multiplier's values make of\n"
    "it, or against a stored draw that has its multiplier, with that one.\n"
    "Against the stored draws instead, oldest first: a line for each draw and\n"
    "play that met a line (DATE  PLAY: WHAT IT MATCHED), then a summary of the\n"
    "draws checked and the lines met by kind. A line is met when it wins a prize\n"
    "of the game's table; without one, with at least half of a play's numbers\n"
    "(rounded up) matched over its pools, and a digit ticket when it wins a\n"
    "bet; with --at-least, with N numbers (digits in place) matched. Draws\n"
    "without a date are checked by --all only. A game whose numbers changed is\n"
    "checked under the numbers of --numbers-of DAY, a draw of that day.\n";

// Not backtest's --plays: the file of the plays checked.
constexpr Option kPlaysFile{"--plays", "FILE", "where the plays are"};
constexpr Option kDate{"--date", "DATE", "the draws of that day (YYYY-MM-DD)"};
constexpr Option kFromDate{"--from", "DATE", "advance play: the draws from that day on, as many as --draws"};
constexpr Option kDraws{"--draws", "N", "with --from: how many draws the ticket plays"};
constexpr Option kSince{"--since", "DATE", "every draw from that day on"};
constexpr Option kAll{"--all", "", "every stored draw"};
constexpr Option kAtLeast{"--at-least", "N", "with the stored draws: the numbers matched that meet a line"};

using Groups = std::vector<std::vector<int>>;

void wordsOf(std::string_view text, std::vector<std::string_view>& words) {
  words.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == ',' || text[at] == '\t' || text[at] == ';')) ++at;
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != ',' && text[end] != '\t' && text[end] != ';') ++end;
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end;
  }
}

// Numbers in groups of the given sizes: "+" between the groups, or, without
// it, the groups' numbers one after the other. A digit game's digits may
// come as one word (707) or dashed (7-0-7). False, and why in `why`, when
// they are not numbers; `groups` and `scratch` are reused from one line to
// the next, so that a long list of plays costs no allocation a line.
bool groupsOf(const GameModel& game, const std::vector<std::string_view>& words, const std::vector<int>& sizes,
              std::string& why, Groups& groups, std::vector<float>& scratch) {
  std::size_t used = 1;
  if (groups.empty()) groups.emplace_back();
  groups.front().clear();
  for (std::string_view word : words) {
    if (word == "+") {
      if (groups.size() <= used) groups.emplace_back();
      groups[used++].clear();
      continue;
    }
    scratch.clear();
    if (!appendFieldNumbers(game, word, scratch)) {
      why = quotedField(word) + " is not a number";
      return false;
    }
    for (float number : scratch) {
      if (number != static_cast<float>(static_cast<int>(number)) || number < 0 || number > 100000) {
        why = quotedField(word) + " is not a whole number";
        return false;
      }
      groups[used - 1].push_back(static_cast<int>(number));
    }
  }
  groups.resize(used);
  if (used == 1 && sizes.size() > 1) {
    std::size_t total = 0;
    for (int size : sizes) total += static_cast<std::size_t>(size);
    if (groups.front().size() == total) {
      const std::vector<int> all = groups.front();
      groups.resize(sizes.size());
      std::size_t at = 0;
      for (std::size_t g = 0; g < sizes.size(); ++g) {
        groups[g].assign(all.begin() + static_cast<std::ptrdiff_t>(at),
                         all.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(sizes[g])));
        at += static_cast<std::size_t>(sizes[g]);
      }
    }
  }
  return true;
}

// The draw from the command's words, checked as every draw of the game is.
Draw readDraw(const GameModel& game, const std::vector<std::string>& words) {
  std::vector<std::string_view> all, parts;
  for (const std::string& word : words) {
    wordsOf(word, parts);
    all.insert(all.end(), parts.begin(), parts.end());
  }
  std::vector<int> sizes;
  for (const NumberGroup& group : drawGroups(game)) sizes.push_back(group.count);
  std::string why;
  Groups read;
  std::vector<float> scratch;
  if (!groupsOf(game, all, sizes, why, read, scratch)) throw UsageError{"the draw: " + why};
  const Groups* groups = &read;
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
  // The play is the reader's own until the next call.
  const Play* next(std::string& bad) {
    bad.clear();
    while (reader_.next(line_)) {
      std::string_view text = line_;
      if (!text.empty() && text.front() == '\f') text.remove_prefix(1);
      std::vector<std::string_view>& words = words_;
      wordsOf(text, words);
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
      Play& play = play_;
      play.line = reader_.number();
      std::string why;
      if (groupsOf(game_, words, sizes_, why, play.groups, scratch_)) {
        if (auto refusal = playRefusal(game_, play.groups)) why = *refusal;
      }
      if (reader_.cut()) why = "longer than " + std::to_string(LineReader::kLongestLine) + " characters";
      if (!why.empty()) bad = label_ + ":" + std::to_string(play.line) + ": " + why;
      return &play;
    }
    if (text_.bad()) throw DataError{label_ + ": cannot be read"};
    return nullptr;
  }

  // Whether the next line would wait for the input to give more.
  bool waiting() { return !reader_.holdsMore() && decoder_.in_avail() <= 0; }

 private:
  const GameModel& game_;
  std::vector<int> sizes_;
  TextDecoder decoder_;
  std::istream text_;
  LineReader reader_;
  std::string label_;
  std::string line_;
  std::vector<std::string_view> words_;
  std::vector<float> scratch_;
  Play play_;
  bool inListing_ = false;
};

// What a play matched: each pool's numbers (a digit game's in place), and
// a same-range game's bonus numbers among its numbers.
struct Match {
  std::vector<int> key;  // the sort of the summary: each pool's matches (and spots), the bonus
  std::string result;    // "3+1", "2 matches", "7 of 10"
  std::string shown;     // "(7 12 31 + 9)"
  std::string bets;      // a digit ticket's bets won: "straight, 3-way box"
  std::string prize;     // with a prize table, what it wins: "100 (200 to 1,000 with the multiplier)"
  int matched = 0;       // over every pool
  // Kept from one play to the next, so that a long list of plays costs no
  // allocation a play.
  std::vector<int> hitCounts;
  std::vector<std::string> hits;
  std::string bonusHits;
};

void appendNumber(std::string& text, int number) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, end);
}

// What a line of the prize table wins: its amount, and a fixed amount's
// value with the draw's multiplier where the draw has one ("100, 300 with
// the draw's 3x multiplier"), else its values with the game's.
std::string prizeWon(const GameModel& game, const PrizeTableLine& line, std::optional<int> drawn) {
  std::string text = amountText(line.amount);
  const std::vector<int>& multipliers = game.prizes->multipliers;
  if (line.amount.kind != PrizeAmount::Kind::Fixed) return text;
  if (drawn) {
    text.append(", ").append(*multipliedText(line.amount, *drawn)).append(" with the draw's ");
    appendNumber(text, *drawn);
    return text.append("x multiplier");
  }
  if (multipliers.empty()) return text;
  const auto [least, most] = std::minmax_element(multipliers.begin(), multipliers.end());
  text.append(" (").append(*multipliedText(line.amount, *least)).append(" to ");
  text.append(*multipliedText(line.amount, *most)).append(" with the multiplier)");
  return text;
}

// Each pool's numbers matched, counted and written ("7 12", a digit
// game's in place as "7 - 3"), the match emptied first.
void matchPools(const GameModel& game, const Draw& draw, const Play& play, Match& match) {
  const bool digits = game.style == GameStyle::Digits;
  match.key.clear();
  match.hitCounts.clear();
  match.result.clear();
  match.shown.clear();
  match.bets.clear();
  match.prize.clear();
  match.matched = 0;
  match.hits.resize(play.groups.size());
  for (std::size_t p = 0; p < play.groups.size(); ++p) {
    const std::vector<int>& numbers = play.groups[p];
    const std::vector<int>& against = draw.groups[p];
    std::string& hits = match.hits[p];
    hits.clear();
    int count = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const bool hit = digits ? i < against.size() && against[i] == numbers[i]
                              : std::find(against.begin(), against.end(), numbers[i]) != against.end();
      if (hit) ++count;
      if (digits) {
        if (i > 0) hits += ' ';
        if (hit) {
          appendNumber(hits, numbers[i]);
        } else {
          hits += '-';
        }
      } else if (hit) {
        if (!hits.empty()) hits += ' ';
        appendNumber(hits, numbers[i]);
      }
    }
    match.hitCounts.push_back(count);
    match.matched += count;
    match.key.push_back(count);
    if (game.style == GameStyle::Keno) match.key.push_back(static_cast<int>(numbers.size()));
  }
}

// "7 of 10", "3+1", "no match", "2 matches".
void resultOf(const GameModel& game, const Play& play, Match& match) {
  const std::vector<int>& hitCounts = match.hitCounts;
  if (game.style == GameStyle::Keno) {
    appendNumber(match.result, hitCounts.front());
    match.result += " of ";
    appendNumber(match.result, static_cast<int>(play.groups.front().size()));
  } else if (game.pools.size() > 1) {
    for (std::size_t p = 0; p < hitCounts.size(); ++p) {
      if (p > 0) match.result += '+';
      appendNumber(match.result, hitCounts[p]);
    }
  } else if (hitCounts.front() == 0) {
    match.result += "no match";
  } else {
    appendNumber(match.result, hitCounts.front());
    match.result += hitCounts.front() == 1 ? " match" : " matches";
  }
}

// A digit ticket's bets won, and their prizes.
void digitBetsOf(const GameModel& game, const Draw& draw, const Play& play, Match& match) {
  const DigitBets bets = digitBets(play.groups.front(), draw.groups.front());
  match.bets = digitBetsText(bets, play.groups.front());
  for (const PrizeTableLine* prize : digitPrizes(game, bets, play.groups.front())) {
    if (!match.prize.empty()) match.prize += ", ";
    match.prize.append(prizeWon(game, *prize, draw.multiplier)).append(" (").append(prize->bet).append(")");
  }
  match.key.push_back(bets.straight);
  match.key.push_back(bets.box);
  match.key.push_back(bets.frontPair);
  match.key.push_back(bets.backPair);
}

// A same-range game's bonus numbers among the play's numbers.
void bonusOf(const GameModel& game, const Draw& draw, const Play& play, Match& match) {
  std::string& bonusHits = match.bonusHits;
  const std::vector<int>& bonus = draw.groups.back();
  for (int n : play.groups.front()) {
    if (std::find(bonus.begin(), bonus.end(), n) == bonus.end()) continue;
    if (!bonusHits.empty()) bonusHits += ' ';
    appendNumber(bonusHits, n);
  }
  match.key.push_back(bonusHits.empty() ? 0 : 1);
  if (!bonusHits.empty()) match.result += game.bonusDrawn == 1 ? " and the bonus number" : " and a bonus number";
}

// " (7 31 + 9)", " (7 31)", " (+ 9)": what each pool matched; nothing
// where none did.
void shownHits(Match& match) {
  std::string& shown = match.shown;
  shown.assign(" (");
  shown += match.hits.front();
  for (std::size_t p = 1; p < match.hits.size(); ++p) {
    if (match.hits[p].empty()) continue;
    shown += shown.size() == 2 ? "+ " : " + ";
    shown += match.hits[p];
  }
  if (!match.bonusHits.empty()) {
    shown += shown.size() == 2 ? "bonus " : ", bonus ";
    shown += match.bonusHits;
  }
  if (shown.size() == 2) {
    shown.clear();
  } else {
    shown += ')';
  }
}

void matchOf(const GameModel& game, const Draw& draw, const Play& play, Match& match) {
  const bool digits = game.style == GameStyle::Digits;
  matchPools(game, draw, play, match);
  resultOf(game, play, match);
  if (digits) digitBetsOf(game, draw, play, match);
  match.bonusHits.clear();
  if (game.bonusDrawn > 0) bonusOf(game, draw, play, match);
  if (!digits && game.prizes) {
    const std::vector<int> line =
        game.style == GameStyle::Keno ? std::vector<int>{match.hitCounts.front()} : match.hitCounts;
    const int spots = static_cast<int>(play.groups.front().size());
    if (const PrizeTableLine* prize = prizeOf(game, line, !match.bonusHits.empty(), spots)) {
      match.prize = prizeWon(game, *prize, draw.multiplier);
      match.key.push_back(1);
    }
  }
  // The same line wins another amount at another multiplier.
  if (!match.prize.empty() && draw.multiplier) match.key.push_back(*draw.multiplier);
  shownHits(match);
}

// What a play's line says, and the kind the summary counts it under.
std::string lineText(const Match& match) {
  std::string text = match.result + match.shown;
  if (!match.bets.empty()) text.append("; ").append(match.bets);
  if (!match.prize.empty()) text.append("; wins ").append(match.prize);
  return text;
}
std::string kindText(const Match& match) {
  std::string text = match.result;
  if (!match.bets.empty()) text.append(" (").append(match.bets).append(")");
  if (!match.prize.empty()) text.append(", winning ").append(match.prize);
  return text;
}

// The kinds of results, most matched first, each with how many had it.
using ResultCounts = std::map<std::vector<int>, std::pair<std::string, long long>, std::greater<>>;
void countResult(ResultCounts& counts, const Match& match) {
  auto& entry = counts[match.key];
  if (entry.second++ == 0) entry.first = kindText(match);
}
std::string countsText(const ResultCounts& counts) {
  std::string text;
  for (const auto& [key, result] : counts) {
    text += text.empty() ? " " : ", ";
    text.append(std::to_string(result.second)).append(" with ").append(result.first);
  }
  return text;
}

// The bad lines said, and the status they leave.
int badLinesStatus(long long badLines, const std::string& label, Io& io) {
  if (badLines == 0) return kDone;
  io.err << "orvello check: " << counted(badLines, "bad line", "bad lines") << " in " << label << "\n";
  return kBadData;
}

// Plays against one draw typed on the command line, each answered as it is
// read: written out before the input is waited for, so that a reader at
// the other end of a pipe is answered.
int checkTypedDraw(const GameModel& game, const Draw& draw, PlaysReader& plays, const std::string& label, Io& io) {
  ResultCounts results;
  long long checked = 0, badLines = 0;
  std::string bad, line;
  Match match;
  for (;;) {
    if (plays.waiting()) io.out.flush();
    const Play* play = plays.next(bad);
    if (!play) break;
    if (!bad.empty()) {
      ++badLines;
      io.err << bad << "\n";
      continue;
    }
    matchOf(game, draw, *play, match);
    ++checked;
    countResult(results, match);
    line = playText(play->groups);
    line += ": ";
    line += lineText(match);
    line += '\n';
    io.out << line;
  }
  if (checked > 0) io.out << counted(checked, "play", "plays") << ":" << countsText(results) << "\n";
  const int status = badLinesStatus(badLines, label, io);
  if (checked == 0 && status == kDone) throw DataError{label + ": no plays"};
  return status;
}

// Which stored draws the plays are checked against.
struct StoredChoice {
  enum class Kind { Date, From, Since, All } kind = Kind::All;
  DrawDate date;
  int draws = 0;                // --from's
  std::optional<int> atLeast;   // the numbers matched that meet a line
};

DrawDate dateOf(const std::string& option, const std::string& text) {
  const auto date = parseDrawDate(text);
  if (!date) throw UsageError{option + " " + shown(text) + ": give a day as YYYY-MM-DD"};
  return *date;
}

int positiveOf(const std::string& option, const std::string& text, int most) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || value > most) throw UsageError{option + " " + shown(text) + ": give a count of 1 to " + std::to_string(most)};
    value = value * 10 + (c - '0');
  }
  if (text.empty() || value < 1 || value > most) {
    throw UsageError{option + " " + shown(text) + ": give a count of 1 to " + std::to_string(most)};
  }
  return value;
}

// Nothing when the draw is typed on the command line.
std::optional<StoredChoice> storedChoiceOf(const Arguments& arguments) {
  StoredChoice choice;
  int ways = 0;
  if (const auto date = arguments.value(kDate)) {
    ++ways;
    choice = {StoredChoice::Kind::Date, dateOf("--date", *date), 0, {}};
  }
  if (const auto date = arguments.value(kFromDate)) {
    ++ways;
    const auto draws = arguments.value(kDraws);
    if (!draws) throw UsageError{"--from needs --draws N: the advance play's count of draws"};
    choice = {StoredChoice::Kind::From, dateOf("--from", *date), positiveOf("--draws", *draws, 100000), {}};
  } else if (arguments.value(kDraws)) {
    throw UsageError{"--draws goes with --from DATE"};
  }
  if (const auto date = arguments.value(kSince)) {
    ++ways;
    choice = {StoredChoice::Kind::Since, dateOf("--since", *date), 0, {}};
  }
  if (arguments.has(kAll)) {
    ++ways;
    choice = {StoredChoice::Kind::All, {}, 0, {}};
  }
  if (ways > 1 || (ways == 1 && !arguments.rest().empty())) {
    throw UsageError{"give the draw's numbers, or one of --date, --from, --since and --all"};
  }
  if (const auto atLeast = arguments.value(kAtLeast)) {
    if (ways == 0) throw UsageError{"--at-least goes with the stored draws (--date, --from, --since or --all)"};
    choice.atLeast = positiveOf("--at-least", *atLeast, 1000);
  }
  if (ways == 0) return std::nullopt;
  return choice;
}

// A stored draw as the lines name it: its date, or where it has none its
// place counted from the oldest ("draw 17").
struct CheckedDraw {
  const Draw* draw = nullptr;
  std::string name;
};

std::vector<CheckedDraw> chosenDraws(const GameModel& game, const std::vector<Draw>& stored, const StoredChoice& choice,
                                     Io& io) {
  std::vector<CheckedDraw> chosen;
  long long undated = 0;
  for (std::size_t i = stored.size(); i-- > 0;) {
    const Draw& draw = stored[i];
    std::string name = draw.date ? drawDateText(*draw.date) : std::string("draw ");
    if (!draw.date) name += std::to_string(stored.size() - i);
    if (choice.kind == StoredChoice::Kind::All) {
      chosen.push_back({&draw, name});
      continue;
    }
    if (!draw.date) {
      ++undated;
      continue;
    }
    const bool wanted = choice.kind == StoredChoice::Kind::Date ? *draw.date == choice.date : *draw.date >= choice.date;
    if (!wanted) continue;
    if (choice.kind == StoredChoice::Kind::From && static_cast<int>(chosen.size()) == choice.draws) break;
    chosen.push_back({&draw, name});
  }
  const std::string day = drawDateText(choice.date);
  if (undated > 0) io.err << "orvello check: " << counted(undated, "draw without a date", "draws without a date") << " not checked (--all checks them)\n";
  if (chosen.empty()) {
    std::string text = drawsFileLabel(game) + ": no draw ";
    if (choice.kind == StoredChoice::Kind::Date) {
      text.append("of ").append(day);
    } else {
      text.append("from ").append(day).append(" on");
    }
    const auto newest = std::find_if(stored.begin(), stored.end(), [](const Draw& d) { return d.date.has_value(); });
    if (newest == stored.end()) {
      text += " (none has a date)";
    } else {
      text.append(" (the newest dated draw is of ").append(drawDateText(*newest->date)).append(")");
    }
    throw DataError{text};
  }
  if (choice.kind == StoredChoice::Kind::From && static_cast<int>(chosen.size()) < choice.draws) {
    io.err << "orvello check: " << chosen.size() << " of the " << choice.draws << " draws from " << day
           << " on are stored\n";
  }
  return chosen;
}

// Whether a play met a line: a prize of the game's table won, or without
// one the numbers matched (at least half of the play's, rounded up, unless
// `atLeast` says), or a digit ticket's bet won.
bool lineMet(const GameModel& game, const Match& match, const Play& play, std::optional<int> atLeast) {
  if (game.prizes && !atLeast) return !match.prize.empty();
  if (game.style == GameStyle::Digits && !atLeast) return !match.bets.empty();
  const int picked = static_cast<int>(play.groups.front().size());
  return match.matched >= atLeast.value_or((picked + 1) / 2);
}

// Every play against every chosen draw, oldest draw first: a line for each
// line met, then the summary.
int checkStoredDraws(const GameModel& game, const StoredChoice& choice, PlaysReader& reader, const std::string& label,
                     Io& io) {
  std::vector<Play> plays;
  long long badLines = 0;
  std::string bad;
  while (const Play* play = reader.next(bad)) {
    if (!bad.empty()) {
      ++badLines;
      io.err << bad << "\n";
      continue;
    }
    plays.push_back(*play);
  }
  if (plays.empty()) {
    const int status = badLinesStatus(badLines, label, io);
    if (status == kDone) throw DataError{label + ": no plays"};
    return status;
  }
  const std::vector<Draw> stored = storedDraws(game, io);
  const std::vector<CheckedDraw> draws = chosenDraws(game, stored, choice, io);
  ResultCounts met;
  Match match;
  for (const CheckedDraw& checked : draws) {
    for (const Play& play : plays) {
      matchOf(game, *checked.draw, play, match);
      if (!lineMet(game, match, play, choice.atLeast)) continue;
      countResult(met, match);
      io.out << checked.name << "  " << playText(play.groups) << ": " << lineText(match) << "\n";
    }
  }
  std::string summary = counted(static_cast<long long>(draws.size()), "draw", "draws") + " checked";
  if (draws.size() > 1) summary.append(" (").append(draws.front().name).append(" to ").append(draws.back().name).append(")");
  summary.append(" against ").append(counted(static_cast<long long>(plays.size()), "play", "plays")).append(":");
  summary += met.empty() ? std::string(" no line met") : countsText(met);
  io.out << summary << "\n";
  return badLinesStatus(badLines, label, io);
}

int runCheck(const Arguments& arguments, Io& io) {
  // A game whose numbers changed is checked under the numbers of the day
  // asked for, else under the current ones.
  const GameModel game = numbersOf(gameOf(arguments), arguments.value(kNumbersOf)).game;
  const std::optional<StoredChoice> stored = storedChoiceOf(arguments);
  std::optional<Draw> typed;
  if (!stored) typed = readDraw(game, arguments.rest());
  InputText input(arguments.value(kPlaysFile).value_or("-"), io.in);
  const std::string label = input.label();
  PlaysReader plays(game, input.stream(), label);
  const int status = stored ? checkStoredDraws(game, *stored, plays, label, io) : checkTypedDraw(game, *typed, plays, label, io);
  if (input.stream().bad()) throw DataError{label + ": cannot be read"};
  return status;
}

}  // namespace

const Command checkCommand{
    "check",
    "check plays against a draw, or the stored draws",
    {"[--game] [--numbers-of] [--plays] NUMBERS...",
     "[--game] [--plays] --date | --from --draws | --since | --all [--at-least]"},
    kCheckAbout,
    {{"", {&kGame, &kPlaysFile, &kNumbersOf, &kDate, &kFromDate, &kDraws, &kSince, &kAll, &kAtLeast}, ""}},
    runCheck};

}  // namespace orvello::commands
