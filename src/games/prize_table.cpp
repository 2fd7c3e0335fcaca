/*
 * Turns the written prizes of a game into a table and amounts back into text. Each comma-separated
 * item is split into words; the match is taken off the front according to the game's style, and
 * what remains must be the amount. Amounts are held as whole cents, so no rounding enters between
 * reading and printing. Anything that does not fit is refused with a GameTextError, which the
 * games file completes with the line it came from.
 */
#include "games/prize_table.h"

#include <algorithm>

#include "text/ascii.h"
#include "games/game_model.h"

namespace orvello {

namespace {


// The words are views into the caller's text and must not outlive it. Trimming on each round means
// that runs of blanks give no empty words.
std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  while (!(text = trimmedBlanks(text)).empty()) {
    const auto end = text.find_first_of(" \t");
    words.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end);
  }
  return words;
}

std::optional<int> wholeOf(std::string_view text, int most) {
  // Six digits at most keep the value at 999999 or below, so the sum cannot overflow; the caller's
  // own limit is applied afterwards.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > most) return std::nullopt;
  return value;
}

}  // namespace

// Collects the digits without the point, then scales to cents: "2.5" gives 25 with one decimal and
// becomes 250, "1,000" gives 1000 with none and becomes 100000. Commas are skipped before the
// point; after it a comma, like a second point, fails the digit check.
std::optional<long long> parseCents(std::string_view text) {
  std::string digits;
  int decimals = -1;
  for (char c : text) {
    if (c == ',' && decimals < 0) continue;
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    if (decimals >= 0 && ++decimals > 2) return std::nullopt;
    digits += c;
  }
  // Fifteen digits times 100 at most stays below 10^17, well inside a long long.
  if (digits.empty() || digits.size() > 15) return std::nullopt;
  long long cents = std::stoll(digits);
  for (int d = std::max(decimals, 0); d < 2; ++d) cents *= 10;
  return cents;
}

namespace {

// Does not return, so the callers may use a checked value straight after the refusal and need no
// return of their own.
[[noreturn]] void refuseItem(std::string_view item, const std::string& why) {
  std::string text = "prize line \"";
  text.append(item).append("\": ").append(why);
  throw GameTextError(text);
}

// The match of one item, its words before the amount.
PrizeTableLine matchOf(const GameModel& game, std::string_view item, std::vector<std::string_view>& words) {
  PrizeTableLine line;
  // Joins the first words with single blanks into the label and removes them, so that the caller
  // finds just the amount's words left.
  const auto take = [&](std::size_t count) {
    std::string label;
    for (std::size_t i = 0; i < count; ++i) label.append(i > 0 ? " " : "").append(words[i]);
    words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(count));
    return label;
  };
  const NumberPool& pool = game.pools.front();
  switch (game.style) {
    case GameStyle::Digits: {
      for (const char* bet : {"straight", "front pair", "back pair"}) {
        const auto betWords = wordsOf(bet);
        // Strictly more words than the bet has: at least one must remain as the amount.
        if (words.size() > betWords.size() && std::equal(betWords.begin(), betWords.end(), words.begin())) {
          line.bet = bet;
          line.label = take(betWords.size());
          return line;
        }
      }
      // "6-way box": as many ways as some ticket of the game's digits has.
      if (words.size() > 2 && words[1] == "box" && words[0].ends_with("-way")) {
        const auto ways = wholeOf(words[0].substr(0, words[0].size() - 4), 1000000);
        if (ways && *ways > 1) {
          line.bet = std::string(words[0]) + " box";
          line.label = take(2);
          return line;
        }
      }
      refuseItem(item, "a digit game's lines are straight, a box as 6-way box, front pair and back pair");
    }
    case GameStyle::Keno: {
      // "7 of 10 500" gives 7 matched of 10 spots and leaves 500. A bad first number leaves spots
      // empty too, so the single test of spots below covers both.
      const auto matched = words.size() > 3 && words[1] == "of" ? wholeOf(words[0], 1000) : std::nullopt;
      const auto spots = matched ? wholeOf(words[2], 1000) : std::nullopt;
      // A count of spots comes with its count matched.
      const int matchedCount = matched.value_or(0);
      const int spotCount = spots.value_or(0);
      // No more can be matched than the ticket has spots, nor more than the draw has numbers.
      if (!spots || spotCount < game.fewestSpots || spotCount > game.mostSpots || matchedCount > spotCount ||
          matchedCount > pool.drawn) {
        refuseItem(item, "a keno line is K of S, K matched of a ticket's S spots (" + std::to_string(game.fewestSpots) +
                             " to " + std::to_string(game.mostSpots) + ")");
      }
      line.matched = {matchedCount};
      line.spots = spotCount;
      line.label = take(3);
      return line;
    }
    case GameStyle::Lotto: break;
  }
  if (words.size() < 2) refuseItem(item, "give the line, then what it wins");
  const std::string_view match = words[0];
  if (game.pools.size() > 1) {
    const auto plus = match.find('+');
    // With 5 and 2 drawn, "3+1" gives 3 and 1, while "3+4" is refused because the second pool
    // draws just 2. Each side is held to its own pool.
    const auto first = plus == std::string_view::npos ? std::nullopt : wholeOf(match.substr(0, plus), pool.drawn);
    const auto second = first ? wholeOf(match.substr(plus + 1), game.pools[1].drawn) : std::nullopt;
    if (!second) {
      refuseItem(item, "a two-pool line is A+B, A of the first pool's " + std::to_string(pool.drawn) + " and B of the second's " +
                           std::to_string(game.pools[1].drawn));
    }
    line.matched = {*first, *second};
  } else {
    std::string_view count = match;
    // In a game without a bonus number the suffix stays on, and the number check then refuses it.
    if (game.bonusDrawn > 0 && count.ends_with("+bonus")) {
      line.withBonus = true;
      count.remove_suffix(6);
    }
    const auto matched = wholeOf(count, pool.drawn);
    // In a game of 6 numbers and a bonus, 5+bonus passes and 6+bonus does not: a ticket of six
    // that matched all six has no number left for the bonus.
    if (!matched || (line.withBonus && *matched == pool.drawn)) {
      refuseItem(item, std::string("a line is the numbers matched, 0 to ") + std::to_string(pool.drawn) +
                           (game.bonusDrawn > 0 ? ", with +bonus where the bonus number counts" : ""));
    }
    line.matched = {*matched};
  }
  line.label = take(1);
  return line;
}

// Expects the words left after the match. "share" alone leaves stated false, "share 140" gives
// 14000 cents with stated true, and a word too many ends in the refusal at the bottom.
PrizeAmount amountOf(std::string_view item, const std::vector<std::string_view>& words) {
  PrizeAmount amount;
  if (words.size() == 1 && words[0] == "jackpot") {
    amount.kind = PrizeAmount::Kind::Jackpot;
    return amount;
  }
  if (!words.empty() && words[0] == "share") {
    amount.kind = PrizeAmount::Kind::Share;
    if (words.size() == 1) return amount;
    if (words.size() == 2) {
      if (const auto cents = parseCents(words[1])) {
        amount.cents = *cents;
        amount.stated = true;
        return amount;
      }
    }
  } else if (words.size() == 1) {
    if (const auto cents = parseCents(words[0])) {
      amount.cents = *cents;
      return amount;
    }
  }
  refuseItem(item, "what a line wins is an amount (2.50), jackpot, or share with the amount expected or none");
}

}  // namespace

bool PrizeTable::bonusCounts(int matched) const {
  // The bonus flag is tested first: digit lines have no matches, and front() on their empty list
  // would be undefined.
  return std::any_of(lines.begin(), lines.end(),
                     [&](const PrizeTableLine& line) { return line.withBonus && line.matched.front() == matched; });
}

// Cuts off one item at a time, so the first bad item ends the reading. A comma after the last item
// is allowed, because the loop stops once just blanks are left; two commas in a row are refused.
std::vector<PrizeTableLine> parsePrizeLines(const GameModel& game, std::string_view text) {
  std::vector<PrizeTableLine> lines;
  while (!trimmedBlanks(text).empty()) {
    const auto comma = text.find(',');
    // An amount's thousands may be grouped: a comma followed by three digits
    // and then a comma, a blank or the end belongs to the amount.
    std::size_t end = comma;
    // In "5+0 1,000,000, 4+1 50" the first two commas are each followed by 000 and a comma, so the
    // search moves on; the third is followed by a blank and ends the item. The size test comes
    // first and keeps the three-digit look-ahead inside the text.
    while (end != std::string_view::npos && end + 4 <= text.size() &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(end) + 1, text.begin() + static_cast<std::ptrdiff_t>(end) + 4,
                       isAsciiDigit) &&
           (end + 4 == text.size() || text[end + 4] == ',' || text[end + 4] == ' ' || text[end + 4] == '.')) {
      end = text.find(',', end + 1);
    }
    const std::string_view item = trimmedBlanks(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (item.empty()) throw GameTextError("an empty prize line between two commas");
    std::vector<std::string_view> words = wordsOf(item);
    PrizeTableLine line = matchOf(game, item, words);
    line.amount = amountOf(item, words);
    for (const PrizeTableLine& earlier : lines) {
      // Labels are joined with single blanks, so extra blanks do not hide a repeated line.
      if (earlier.label == line.label) refuseItem(item, "the line " + line.label + " is given twice");
    }
    lines.push_back(std::move(line));
  }
  if (lines.empty()) throw GameTextError("give the prize lines, as 5+1 jackpot, 5+0 1000000, 4+1 50000");
  return lines;
}

std::vector<int> parseMultipliers(std::string_view text) {
  std::vector<int> values;
  for (std::string_view word : wordsOf(text)) {
    // "2x" and "2" mean the same. The values are separated by blanks, and a comma makes its word
    // fail; order and repeats are kept as given.
    if (word.ends_with('x')) word.remove_suffix(1);
    const auto value = wholeOf(word, 1000);
    if (!value || *value < 2) throw GameTextError("a multiplier's values are whole numbers, 2 to 1000, as 2 3 4 5 10");
    values.push_back(*value);
  }
  if (values.empty()) throw GameTextError("give the multiplier's values, as 2 3 4 5 10");
  return values;
}

// Expects cents of 0 or more, as parseCents gives. Grouped, 123456750 becomes "1,234,567.50": a
// comma goes in where 6 and then 3 digits remain. Cents are left out when zero and written with
// two digits otherwise.
std::string centsText(long long cents, bool grouped) {
  std::string whole = std::to_string(cents / 100);
  if (grouped) {
    std::string text;
    for (std::size_t i = 0; i < whole.size(); ++i) {
      if (i > 0 && (whole.size() - i) % 3 == 0) text += ',';
      text += whole[i];
    }
    whole = text;
  }
  if (cents % 100 == 0) return whole;
  const long long rest = cents % 100;
  whole += '.';
  whole += static_cast<char>('0' + rest / 10);
  whole += static_cast<char>('0' + rest % 10);
  return whole;
}

std::string amountText(const PrizeAmount& amount) {
  switch (amount.kind) {
    case PrizeAmount::Kind::Jackpot: return "the jackpot";
    case PrizeAmount::Kind::Share: return amount.stated ? "a share (about " + centsText(amount.cents, true) + ")" : "a share";
    case PrizeAmount::Kind::Fixed: break;
  }
  return centsText(amount.cents, true);
}

std::optional<std::string> multipliedText(const PrizeAmount& amount, int multiplier) {
  // A share is excluded even when its expected amount is stated.
  if (amount.kind != PrizeAmount::Kind::Fixed) return std::nullopt;
  return centsText(amount.cents * multiplier, true);
}

}  // namespace orvello
