#include "draws/history.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <functional>
#include <map>
#include <set>

#include "games/calendar.h"
#include "text/ascii.h"
#include "files/whole_file.h"

namespace orvello {

namespace {

// Twenty years of a daily keno game are some 600 kB.
constexpr std::size_t kHistoryLimit = 64u << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// How long a change waits for another command's change of the file to end.
constexpr std::chrono::milliseconds kLockPatience{3000};



int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

void appendPadded(std::string& text, int value, int width) {
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto size = static_cast<int>(end - digits);
  if (size < width) text.append(static_cast<std::size_t>(width - size), '0');
  text.append(digits, static_cast<std::size_t>(end - digits));
}

std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string withoutThe(const std::string& label) { return label.starts_with("the ") ? label.substr(4) : label; }

// The numbers of one group: blank-separated whole numbers, or for digits a
// run of exactly the group's digits ("707"). Why not, when they are not.
std::optional<std::string> readGroup(std::string_view field, const NumberGroup& group, std::vector<int>& numbers) {
  field = trimmedBlanks(field);
  numbers.clear();
  if (group.repeats && field.size() == static_cast<std::size_t>(group.count) && field.size() > 1 &&
      std::all_of(field.begin(), field.end(), [](char c) { return isAsciiDigit(c); })) {
    for (char c : field) numbers.push_back(c - '0');
    return std::nullopt;
  }
  // Past this many, the numbers are counted and not kept: no group has
  // as many, and a planted line of them costs no memory.
  constexpr std::size_t kMostKept = 1000;
  std::size_t words = 0;
  std::size_t at = 0;
  while (at < field.size()) {
    if (isBlankOrTab(field[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < field.size() && !isBlankOrTab(field[end])) ++end;
    const std::string_view word = field.substr(at, end - at);
    int value = 0;
    const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || stop != word.data() + word.size() || word.front() == '-') {
      return std::string(word) + " is not a number";
    }
    if (++words <= kMostKept) numbers.push_back(value);
    at = end;
  }
  if (words > kMostKept) {
    return withoutThe(group.label) + ": " + counted(words, "number", "numbers") + ", more than any draw has";
  }
  return std::nullopt;
}

std::string fieldsWanted(const std::vector<NumberGroup>& groups) {
  std::string text = "its date";
  for (const NumberGroup& group : groups) text += ", " + withoutThe(group.label);
  return text;
}

// Each group sorted, for comparing draws; digits keep their order.
std::vector<std::vector<int>> numbersKey(const GameModel& game, const Draw& draw) {
  std::vector<std::vector<int>> key = draw.groups;
  if (game.style != GameStyle::Digits) {
    for (auto& group : key) std::sort(group.begin(), group.end());
  }
  return key;
}

}  // namespace

std::optional<DrawDate> parseDrawDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const DrawDate date{digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2)};
  if (!isCalendarDate(date.year, date.month, date.day)) return std::nullopt;
  return date;
}

std::string drawDateText(const DrawDate& date) {
  if (date.year >= 0 && date.year <= 9999 && date.month >= 0 && date.month <= 99 && date.day >= 0 && date.day <= 99) {
    std::string text = "0000-00-00";
    for (int i = 3, year = date.year; i >= 0; --i, year /= 10) text[static_cast<std::size_t>(i)] = static_cast<char>('0' + year % 10);
    text[5] = static_cast<char>('0' + date.month / 10);
    text[6] = static_cast<char>('0' + date.month % 10);
    text[8] = static_cast<char>('0' + date.day / 10);
    text[9] = static_cast<char>('0' + date.day % 10);
    return text;
  }
  std::string text;
  appendPadded(text, date.year, 4);
  text += '-';
  appendPadded(text, date.month, 2);
  text += '-';
  appendPadded(text, date.day, 2);
  return text;
}

std::optional<Draw> drawOfNumbers(const GameModel& game, std::optional<DrawDate> date, const std::vector<int>& numbers) {
  if (static_cast<int>(numbers.size()) != drawSize(game)) return std::nullopt;
  Draw draw{date, {}};
  auto next = numbers.begin();
  for (const NumberGroup& group : drawGroups(game)) {
    draw.groups.emplace_back(next, next + group.count);
    next += group.count;
  }
  return draw;
}

namespace {

std::optional<DrawRefusal> refusalUnder(const GameModel& game, const std::vector<NumberGroup>& groups, const Draw& draw);

// "POWERBALL's numbers since 2012-01-15 and before 2015-10-07, 5/59+1/35".
std::string periodText(const GameModel& game, const NumbersOnDay& numbers) {
  std::string text = game.name + "'s numbers";
  if (numbers.since != 0) text += " since " + dayText(numbers.since);
  if (numbers.until != 0) text += std::string(numbers.since != 0 ? " and" : "") + " before " + dayText(numbers.until);
  return text + ", " + formatDefinition(numbers.game);
}

}  // namespace

std::optional<DrawRefusal> drawRefusal(const GameModel& game, const Draw& draw) {
  return drawRefusal(game, drawGroups(game), draw);
}

std::optional<DrawRefusal> drawRefusal(const GameModel& game, const std::vector<NumberGroup>& groups, const Draw& draw) {
  if (game.earlier.empty() || !draw.date) return refusalUnder(game, groups, draw);
  const int day = calendarDay(draw.date->year, draw.date->month, draw.date->day);
  const auto numbers = numbersOnDay(game, day);
  if (!numbers) {
    const NumbersPeriod& first = game.earlier.back();
    return DrawRefusal{drawDateText(*draw.date) + " is before " + game.name + "'s first numbers, since " +
                           dayText(first.since),
                       0};
  }
  auto refusal = refusalUnder(numbers->game, drawGroups(numbers->game), draw);
  if (refusal) refusal->text += " (" + periodText(game, *numbers) + ")";
  return refusal;
}

namespace {

std::optional<DrawRefusal> refusalUnder(const GameModel& game, const std::vector<NumberGroup>& groups, const Draw& draw) {
  if (draw.groups.size() != groups.size()) {
    return DrawRefusal{"a draw of " + game.name + " has " + std::to_string(groups.size()) + " groups of numbers, not " +
                           std::to_string(draw.groups.size()),
                       std::min(groups.size(), draw.groups.size())};
  }
  // The numbers seen in the group, and for the bonus numbers in the main
  // pool's too: below 512 in a few words on the stack.
  constexpr int kFewNumbers = 512;
  std::array<std::uint64_t, kFewNumbers / 64> few{};
  std::vector<bool> many;
  const auto seen = [&](int number) {
    if (number < kFewNumbers) return (few[static_cast<std::size_t>(number) / 64] >> (number % 64) & 1) != 0;
    return static_cast<std::size_t>(number) < many.size() && many[static_cast<std::size_t>(number)];
  };
  const auto see = [&](int number) {
    if (number < kFewNumbers) {
      few[static_cast<std::size_t>(number) / 64] |= std::uint64_t{1} << (number % 64);
      return;
    }
    if (static_cast<std::size_t>(number) >= many.size()) many.resize(static_cast<std::size_t>(number) + 1);
    many[static_cast<std::size_t>(number)] = true;
  };
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const NumberGroup& group = groups[g];
    const std::vector<int>& numbers = draw.groups[g];
    const auto refused = [g](std::string text) { return DrawRefusal{std::move(text), g}; };
    if (static_cast<int>(numbers.size()) != group.count) {
      return refused(withoutThe(group.label) + ": " + counted(numbers.size(), "number", "numbers") + " where " +
                     game.name + " draws " + std::to_string(group.count));
    }
    // The bonus numbers differ from the main pool's too: its marks stay.
    if (!group.bonus) {
      few.fill(0);
      many.clear();
    }
    for (int number : numbers) {
      if (number < group.lowest || number > group.highest) {
        return refused(std::to_string(number) + " is not a number of " + group.label + " (" +
                       std::to_string(group.lowest) + " to " + std::to_string(group.highest) + ")");
      }
      if (group.repeats) continue;
      if (seen(number)) {
        const auto& main = draw.groups.front();
        if (group.bonus && std::find(main.begin(), main.end(), number) != main.end()) {
          return refused(std::to_string(number) + " is a bonus number and one of the numbers too: " + game.name +
                         " draws its bonus numbers from the numbers left");
        }
        return refused(std::to_string(number) + " comes twice in " + group.label);
      }
      see(number);
    }
  }
  return std::nullopt;
}

}  // namespace

bool sameNumbers(const GameModel& game, const Draw& a, const Draw& b) {
  if (game.style == GameStyle::Digits) return a.groups == b.groups;
  return numbersKey(game, a) == numbersKey(game, b);
}

namespace {

constexpr std::string_view kWindowMark = "# window: ";

std::string hexText(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return text;
}

std::optional<std::uint64_t> hexValue(std::string_view text) {
  std::uint64_t value = 0;
  if (text.size() != 16) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "# window: 39 draws, digest 0123456789abcdef, before fedcba9876543210";
// a mark edited out of shape is none, and the datafile is then taken as
// changed by something else.
std::optional<WindowMark> windowMarkOf(std::string_view line) {
  if (!line.starts_with(kWindowMark)) return std::nullopt;
  line.remove_prefix(kWindowMark.size());
  WindowMark mark;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), mark.draws);
  if (error != std::errc() || mark.draws < 0) return std::nullopt;
  line.remove_prefix(static_cast<std::size_t>(end - line.data()));
  constexpr std::string_view kDigest = " draws, digest ";
  if (!line.starts_with(kDigest)) return std::nullopt;
  line.remove_prefix(kDigest.size());
  const auto digest = hexValue(line.substr(0, 16));
  if (!digest) return std::nullopt;
  mark.digest = *digest;
  line.remove_prefix(16);
  constexpr std::string_view kBefore = ", before ";
  if (line.starts_with(kBefore)) {
    mark.before = hexValue(line.substr(kBefore.size()));
    if (!mark.before) return std::nullopt;
  } else if (!trimmedBlanks(line).empty()) {
    return std::nullopt;
  }
  return mark;
}

}  // namespace

namespace {

// "2026-12-24", "19:00", "draw 3012", "x3", each perhaps left out, in that
// order.
bool readWhen(std::string_view text, Draw& draw) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::size_t w = 0;
  if (w < words.size() && words[w].size() == 10) {
    draw.date = parseDrawDate(words[w]);
    if (!draw.date) return false;
    ++w;
  }
  if (w < words.size() && words[w].size() == 5 && words[w][2] == ':') {
    const int hours = digitsAt(words[w], 0, 2), minutes = digitsAt(words[w], 3, 2);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return false;
    draw.minutes = hours * 60 + minutes;
    ++w;
  }
  if (w + 1 < words.size() && words[w] == "draw") {
    long long number = 0;
    const std::string_view digits = words[w + 1];
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || number < 0) return false;
    draw.number = number;
    w += 2;
  }
  if (w < words.size() && words[w].starts_with('x')) {
    draw.multiplier = parseMultiplier(words[w]);
    if (!draw.multiplier) return false;
    ++w;
  }
  return w == words.size() && w > 0;
}

// A history edited by hand: its dated draws put back in date order, each
// date's as the file lists them, where no undated draw stands among them.
void putInDateOrder(DrawList& draws, const std::vector<int>& lines, std::string_view label) {
  std::optional<DrawDate> previous;
  std::optional<std::size_t> outOfPlace;
  bool undated = false;
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const std::optional<DrawDate> date = draws.date(i);
    if (!date) {
      undated = true;
      continue;
    }
    if (previous && *date > *previous && !outOfPlace) outOfPlace = i;
    previous = date;
  }
  if (!outOfPlace) return;
  if (undated) {
    throw GameTextError(std::string(label) + ":" + std::to_string(lines[*outOfPlace]) + ": " +
                        drawWhenText(draws[*outOfPlace]) +
                        " is later than a draw above it, and undated draws stand among them, so their places "
                        "cannot be told: put it in its place (the newest draw first)");
  }
  std::vector<Draw> sorted = draws;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Draw& a, const Draw& b) { return *a.date > *b.date; });
  draws = sorted;
}

}  // namespace

std::string drawWhenText(const Draw& draw) {
  std::string text;
  if (draw.date) text += drawDateText(*draw.date);
  if (draw.minutes) {
    if (!text.empty()) text += ' ';
    appendPadded(text, *draw.minutes / 60, 2);
    text += ':';
    appendPadded(text, *draw.minutes % 60, 2);
  }
  if (draw.number) {
    if (!text.empty()) text += ' ';
    text += "draw ";
    text += std::to_string(*draw.number);
  }
  if (draw.multiplier) {
    if (!text.empty()) text += ' ';
    text += 'x';
    text += std::to_string(*draw.multiplier);
  }
  return text;
}

std::optional<int> parseMultiplier(std::string_view text) {
  if (text.starts_with('x')) {
    text.remove_prefix(1);
  } else if (text.ends_with('x') || text.ends_with('X')) {
    text.remove_suffix(1);
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 || value > kMostMultiplier) {
    return std::nullopt;
  }
  return value;
}

std::optional<bool> drawnAfter(const Draw& a, const Draw& b) {
  if (!a.date || !b.date) return std::nullopt;
  if (*a.date != *b.date) return *a.date > *b.date;
  if (a.minutes && b.minutes && *a.minutes != *b.minutes) return *a.minutes > *b.minutes;
  if (a.number && b.number && *a.number != *b.number) return *a.number > *b.number;
  return std::nullopt;
}

void writeHistoryText(const GameModel& game, const DrawList& draws, const std::optional<WindowMark>& window,
                      const std::function<void(std::string_view)>& write) {
  std::string fields;
  for (const NumberGroup& group : drawGroups(game)) fields.append(",").append(withoutThe(group.label));
  std::string text = "# " + formatGameLine(game) + ", newest draw first: date (YYYY-MM-DD, or none)" + fields + "\n";
  if (window) {
    text += kWindowMark;
    text += std::to_string(window->draws);
    text += " draws, digest ";
    text += hexText(window->digest);
    if (window->before) {
      text += ", before ";
      text += hexText(*window->before);
    }
    text += '\n';
  }
  // Written a piece at a time: a million draws are never one string.
  constexpr std::size_t kPiece = 64u << 10;
  text.reserve(kPiece + 4096);
  char number[24];
  const std::vector<std::uint8_t>& shape = draws.shape();
  // The draws of one date follow each other: its text is made once.
  std::optional<DrawDate> lastDate;
  std::string dateText;
  for (std::size_t d = 0; d < draws.size(); ++d) {
    if (draws.plain(d)) {
      if (const auto date = draws.date(d)) {
        if (date != lastDate) {
          dateText = drawDateText(*date);
          lastDate = date;
        }
        text += dateText;
      }
      // The numbers, each below 256, made in place and added at once.
      const std::span<const std::uint8_t> numbers = draws.numbers(d);
      const std::size_t start = text.size();
      text.resize(start + 4 * numbers.size() + shape.size());
      char* out = text.data() + start;
      std::size_t at = 0;
      for (std::uint8_t count : shape) {
        *out++ = ',';
        for (std::size_t i = 0; i < count; ++i, ++at) {
          if (i > 0) *out++ = ' ';
          const unsigned n = numbers[at];
          if (n >= 100) *out++ = static_cast<char>('0' + n / 100);
          if (n >= 10) *out++ = static_cast<char>('0' + n / 10 % 10);
          *out++ = static_cast<char>('0' + n % 10);
        }
      }
      text.resize(static_cast<std::size_t>(out - text.data()));
    } else {
      const Draw draw = draws[d];
      text += drawWhenText(draw);
      for (const std::vector<int>& group : draw.groups) {
        text += ',';
        for (std::size_t i = 0; i < group.size(); ++i) {
          if (i > 0) text += ' ';
          const auto result = std::to_chars(number, number + sizeof number, group[i]);
          text.append(number, result.ptr);
        }
      }
    }
    text += '\n';
    if (text.size() >= kPiece) {
      write(text);
      text.clear();
    }
  }
  if (!text.empty()) write(text);
}

std::string historyText(const GameModel& game, const DrawList& draws, const std::optional<WindowMark>& window) {
  std::string text;
  writeHistoryText(game, draws, window, [&text](std::string_view piece) { text += piece; });
  return text;
}

HistoryFile parseHistoryFile(const GameModel& game, std::string_view text, std::string_view label) {
  const std::vector<NumberGroup> groups = drawGroups(game);
  HistoryFile file;
  DrawList& draws = file.draws;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int lineNumber = 0;
  std::vector<int> lines;  // each draw's
  std::vector<std::string_view> fields;
  auto refuse = [&](const std::string& reason) {
    throw GameTextError(std::string(label) + ":" + std::to_string(lineNumber) + ": " + reason);
  };
  while (!text.empty()) {
    ++lineNumber;
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string_view content = trimmedBlanks(line);
    if (content.empty()) continue;
    if (content.front() == '#') {
      if (draws.empty() && !file.window) file.window = windowMarkOf(content);
      continue;
    }

    // No more fields than a draw has are split off: a line of commas costs
    // no more than a draw.
    fields.clear();
    for (std::size_t at = 0;;) {
      const auto comma = line.find(',', at);
      fields.push_back(line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
      if (comma == std::string_view::npos || fields.size() > groups.size() + 1) break;
      at = comma + 1;
    }
    if (fields.size() != groups.size() + 1) {
      const std::size_t all = static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
      refuse(counted(all, "field", "fields") +
             " where a draw of " + game.name + " has " + std::to_string(groups.size() + 1) + ": " +
             fieldsWanted(groups));
    }
    Draw draw;
    if (const std::string_view when = trimmedBlanks(fields[0]); !when.empty() && !readWhen(when, draw)) {
      refuse(std::string(when) + " is not a date (YYYY-MM-DD, or none)");
    }
    draw.groups.resize(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (auto refusal = readGroup(fields[g + 1], groups[g], draw.groups[g])) refuse(*refusal);
    }
    if (auto refusal = drawRefusal(game, draw)) refuse(refusal->text);
    lines.push_back(lineNumber);
    draws.push_back(draw);
  }
  putInDateOrder(draws, lines, label);
  return file;
}

std::vector<Draw> parseHistory(const GameModel& game, std::string_view text, std::string_view label) {
  return parseHistoryFile(game, text, label).draws;
}

HistoryFile readHistoryFile(const GameModel& game) {
  const std::string name = historyFileName(game);
  const auto text = readWholeFile(name, kHistoryLimit);
  if (!text) return {};
  return parseHistoryFile(game, *text, existingName(name));
}

HistoryCount countHistoryDraws(const GameModel& game) {
  const std::string name = historyFileName(game);
  const auto text = readWholeFile(name, kHistoryLimit);
  HistoryCount count;
  if (!text) return count;
  constexpr std::size_t kPieceLines = 4096;
  std::string_view rest = *text;
  for (bool first = true; !rest.empty(); first = false) {
    std::size_t end = 0;
    for (std::size_t lines = 0; lines < kPieceLines && end < rest.size(); ++lines) {
      end = std::min(rest.find('\n', end), rest.size() - 1) + 1;
    }
    if (!first && rest.starts_with(kByteOrderMark)) throw GameTextError(name + ": a byte-order mark inside the file");
    HistoryFile piece = parseHistoryFile(game, rest.substr(0, end), name);
    if (first) count.window = piece.window;
    count.draws += piece.draws.size();
    rest.remove_prefix(end);
  }
  return count;
}

std::vector<Draw> readHistory(const GameModel& game) { return readHistoryFile(game).draws; }

HistoryChange::HistoryChange(const GameModel& game)
    : game_(game), name_(historyFileName(game)), lock_(ChangeLock::take(name_, kLockPatience)) {
  read();
}

HistoryChange::HistoryChange(const GameModel& game, GuardedElsewhere) : game_(game), name_(historyFileName(game)) {
  read();
}

void HistoryChange::read() {
  const auto text = readWholeFile(name_, kHistoryLimit);
  existed_ = text.has_value();
  if (existed_) {
    name_ = existingName(name_);
    file_ = parseHistoryFile(game_, *text, name_);
  }
}

void HistoryChange::save(DrawList draws, const std::optional<WindowMark>& window) {
  FileFaults none;
  save(std::move(draws), window, none);
}

void HistoryChange::save(DrawList draws, const std::optional<WindowMark>& window, FileFaults& faults) {
  saveWholeFile(
      name_,
      [&](AtomicSave& file) {
        writeHistoryText(game_, draws, window, [&file](std::string_view piece) { file.append(piece); });
      },
      lock_, faults);
  file_.draws = std::move(draws);
  file_.window = window;
  existed_ = true;
}

namespace {

// A draw's numbers as one value, the same for draws of the same numbers.
std::uint64_t numbersHash(const GameModel& game, const Draw& draw) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const std::vector<int>& group : numbersKey(game, draw)) {
    for (int number : group) hash = (hash ^ static_cast<std::uint64_t>(number + 1)) * 1099511628211ULL;
    hash = (hash ^ 0xFFFFU) * 1099511628211ULL;
  }
  return hash;
}

// Knuth-Morris-Pratt over the draws' hashes: for each place of `text`, the
// longest run of `pattern`'s first draws ending there.
std::vector<std::size_t> failureOf(const std::vector<std::uint64_t>& pattern) {
  std::vector<std::size_t> failure(pattern.size(), 0);
  for (std::size_t i = 1, k = 0; i < pattern.size(); ++i) {
    while (k > 0 && pattern[i] != pattern[k]) k = failure[k - 1];
    if (pattern[i] == pattern[k]) ++k;
    failure[i] = k;
  }
  return failure;
}

// The longest run at the end of `text` that `pattern` starts with, or,
// with `whole`, the first place (its end) where all of `pattern` stands.
struct RunFound {
  std::size_t length = 0;
  std::optional<std::size_t> end;
};
RunFound runOf(const std::vector<std::uint64_t>& pattern, const std::vector<std::uint64_t>& text, bool whole) {
  RunFound found;
  if (pattern.empty()) return found;
  const std::vector<std::size_t> failure = failureOf(pattern);
  std::size_t k = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    while (k > 0 && (k == pattern.size() || text[i] != pattern[k])) k = failure[k - 1];
    if (text[i] == pattern[k]) ++k;
    if (whole && k == pattern.size()) {
      found.end = i + 1;
      return found;
    }
  }
  found.length = k;
  return found;
}

bool sameRun(const GameModel& game, const std::vector<const Draw*>& a, std::size_t aFrom, const std::vector<Draw>& b,
             std::size_t bFrom, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (!sameNumbers(game, *a[aFrom + i], b[bFrom + i])) return false;
  }
  return true;
}

// Undated stored draws that a file's dated draws repeat take the file's
// dates, so that they are known by date and not stored again: a datafile
// the screens made before its history, or draws typed on the screens,
// before a dated download. Each run of undated draws is matched against
// the file's draws dated between its dated neighbours, by the longest run
// of the same draws that goes on to the oldest of either (two draws at
// least, but for a run of one undated draw, so that a draw repeated by
// chance is not taken for one stored). Nothing when no draw takes a date.
std::optional<std::vector<Draw>> withDatesByOverlap(const GameModel& game, const std::vector<Draw>& stored,
                                                    const std::vector<Draw>& incoming) {
  if (std::all_of(stored.begin(), stored.end(), [](const Draw& draw) { return draw.date.has_value(); })) {
    return std::nullopt;
  }
  std::vector<const Draw*> dated;
  for (const Draw& draw : incoming) {
    if (draw.date) dated.push_back(&draw);
  }
  if (dated.empty()) return std::nullopt;
  const auto newerFirst = [](const Draw* a, const Draw* b) { return *a->date > *b->date; };
  std::stable_sort(dated.begin(), dated.end(), newerFirst);
  // The file's draws known by their date already are no candidates.
  std::set<std::pair<DrawDate, std::vector<std::vector<int>>>> storedByDate;
  for (const Draw& draw : stored) {
    if (draw.date) storedByDate.insert({*draw.date, numbersKey(game, draw)});
  }
  std::vector<Draw> draws = stored;
  bool changed = false;
  for (std::size_t from = 0; from < draws.size();) {
    if (draws[from].date) {
      ++from;
      continue;
    }
    std::size_t to = from;
    while (to < draws.size() && !draws[to].date) ++to;
    // The file's draws dated from the older neighbour to the newer one.
    auto first = dated.begin(), last = dated.end();
    if (from > 0) {
      const Draw bound{draws[from - 1].date, {}};
      first = std::lower_bound(dated.begin(), dated.end(), &bound, newerFirst);
    }
    if (to < draws.size()) {
      const Draw bound{draws[to].date, {}};
      last = std::upper_bound(first, dated.end(), &bound, newerFirst);
    }
    std::vector<const Draw*> candidates;
    for (auto it = first; it != last; ++it) {
      if (!storedByDate.contains({*(*it)->date, numbersKey(game, **it)})) candidates.push_back(*it);
    }
    // The longest run of the same draws, by their hashes: where each
    // undated draw stands, then each candidate.
    std::map<std::uint64_t, std::vector<std::size_t>> runAt;
    std::vector<std::uint64_t> runHashes;
    for (std::size_t i = from; i < to; ++i) {
      runHashes.push_back(numbersHash(game, draws[i]));
      runAt[runHashes.back()].push_back(i - from);
    }
    std::vector<std::uint64_t> candidateHashes;
    for (const Draw* draw : candidates) candidateHashes.push_back(numbersHash(game, *draw));
    std::size_t bestLength = 0, bestRun = 0, bestCandidate = 0;
    for (std::size_t j = 0; j < candidateHashes.size(); ++j) {
      const auto found = runAt.find(candidateHashes[j]);
      if (found == runAt.end()) continue;
      for (std::size_t i : found->second) {
        if (i > 0 && j > 0 && runHashes[i - 1] == candidateHashes[j - 1]) continue;  // not where a run starts
        std::size_t length = 0;
        while (i + length < runHashes.size() && j + length < candidateHashes.size() &&
               runHashes[i + length] == candidateHashes[j + length] &&
               sameNumbers(game, draws[from + i + length], *candidates[j + length])) {
          ++length;
        }
        // Older than the run the two agree to the end of one of them.
        const bool toTheEnd = i + length == runHashes.size() || j + length == candidates.size();
        if (toTheEnd && (length >= 2 || runHashes.size() == 1) && length > bestLength) {
          bestLength = length;
          bestRun = i;
          bestCandidate = j;
        }
      }
    }
    for (std::size_t k = 0; k < bestLength; ++k) {
      Draw& draw = draws[from + bestRun + k];
      draw.date = candidates[bestCandidate + k]->date;
      if (!draw.multiplier) draw.multiplier = candidates[bestCandidate + k]->multiplier;
    }
    changed = changed || bestLength > 0;
    from = to;
  }
  if (!changed) return std::nullopt;
  return draws;
}

}  // namespace

namespace {

// Two draws of one date are of the same slot where both have draw numbers
// and they are the same, or else both have times and they are the same;
// where neither tells, nothing tells them apart. The times and draw
// numbers of a date's stored draws, to tell at once of a draw of that date
// whether it is of the slot of one of them (`shared`), and whether nothing
// tells it from one of them (`untold`).
struct StoredSlots {
  std::set<long long> numbers;         // of the draws with a number
  std::set<int> unnumberedMinutes;     // the times of those without one
  std::set<int> minutes;               // the times of all
  bool anyUnnumbered = false;
  bool anyUnnumberedUntimed = false;
  bool anyUntimed = false;
  bool any = false;

  std::pair<bool, bool> against(const Draw& draw) const {
    if (draw.number) {
      const bool shared = numbers.contains(*draw.number) || (draw.minutes && unnumberedMinutes.contains(*draw.minutes));
      return {shared, draw.minutes ? anyUnnumberedUntimed : anyUnnumbered};
    }
    const bool shared = draw.minutes && minutes.contains(*draw.minutes);
    return {shared, draw.minutes ? anyUntimed : any};
  }
};

StoredSlots slotsOf(const std::vector<const Draw*>& stored) {
  StoredSlots slots;
  for (const Draw* draw : stored) {
    slots.any = true;
    if (draw->number) {
      slots.numbers.insert(*draw->number);
    } else {
      slots.anyUnnumbered = true;
      if (draw->minutes) {
        slots.unnumberedMinutes.insert(*draw->minutes);
      } else {
        slots.anyUnnumberedUntimed = true;
      }
    }
    if (draw->minutes) {
      slots.minutes.insert(*draw->minutes);
    } else {
      slots.anyUntimed = true;
    }
  }
  return slots;
}

// Whether a file's draw can be a stored draw of the same date and numbers:
// the multiplier tells them apart only where both have one.
bool sameMultiplier(const Draw& a, const Draw& b) {
  return !a.multiplier || !b.multiplier || *a.multiplier == *b.multiplier;
}


// The whole merge, on whole draws.
// The stored draws are taken, not copied, into the merged list.
MergedHistory mergeWholeDraws(const GameModel& game, std::vector<Draw> storedAsGiven, std::vector<Draw> incoming) {
  std::optional<std::vector<Draw>> redated = withDatesByOverlap(game, storedAsGiven, incoming);
  std::vector<Draw>& stored = redated ? *redated : storedAsGiven;
  MergedHistory merged;
  // The stored draws the file completes: a date, a multiplier taken.
  std::set<const Draw*> completed;
  if (redated) {
    for (std::size_t i = 0; i < stored.size(); ++i) {
      if (stored[i].date != storedAsGiven[i].date) completed.insert(&stored[i]);
    }
    std::vector<Draw>().swap(storedAsGiven);
  }
  // The file's draws are moved, not copied, into the list: a file of a
  // million draws is held once.
  std::map<DrawDate, std::vector<Draw*>> incomingOn;
  std::vector<const Draw*> undated;
  for (Draw& draw : incoming) {
    if (draw.date) {
      incomingOn[*draw.date].push_back(&draw);
    } else {
      undated.push_back(&draw);
    }
  }
  // Each date's stored draws by their numbers, and the file's draws of it:
  // only the dates the file has, so that a short download beside a long
  // history indexes what it touches.
  std::map<DrawDate, std::map<std::vector<std::vector<int>>, std::vector<const Draw*>>> storedOn;
  std::map<DrawDate, std::vector<const Draw*>> storedDrawsOn;
  for (const Draw& draw : stored) {
    if (draw.date && incomingOn.contains(*draw.date)) {
      storedOn[*draw.date][numbersKey(game, draw)].push_back(&draw);
      storedDrawsOn[*draw.date].push_back(&draw);
    }
  }
  // Stored draws without a multiplier that the file repeats with one.
  std::map<const Draw*, int> multiplierTaken;
  std::vector<Draw> dated;
  // Newest date first, so that the file's draws, newest first, need no sort.
  for (auto each = incomingOn.rbegin(); each != incomingOn.rend(); ++each) {
    const DrawDate& date = each->first;
    std::vector<Draw*>& draws = each->second;
    const auto found = storedOn.find(date);
    std::vector<Draw*> fresh;
    int unrepeated = 0;
    if (found == storedOn.end()) {
      fresh = draws;
    } else {
      auto& left = found->second;
      for (Draw* draw : draws) {
        auto same = left.find(numbersKey(game, *draw));
        std::vector<const Draw*>* candidates = same == left.end() ? nullptr : &same->second;
        // The stored draw of the same multiplier, or else one without.
        auto repeated = candidates ? std::find_if(candidates->begin(), candidates->end(),
                                                  [&](const Draw* was) { return was->multiplier == draw->multiplier; })
                                   : std::vector<const Draw*>::iterator();
        if (candidates && repeated == candidates->end()) {
          repeated = std::find_if(candidates->begin(), candidates->end(),
                                  [&](const Draw* was) { return sameMultiplier(*was, *draw); });
        }
        if (candidates && repeated != candidates->end()) {
          if (!(*repeated)->multiplier && draw->multiplier) multiplierTaken[*repeated] = *draw->multiplier;
          candidates->erase(repeated);
          ++merged.known;
        } else {
          fresh.push_back(draw);
        }
      }
      for (const auto& [key, left] : left) unrepeated += static_cast<int>(left.size());
    }
    // A fresh draw whose time or number tells it from every stored draw of
    // the date is a draw of its own; one that shares a stored draw's, or
    // cannot be told from one, corrects it.
    // The stored draws' slots are gathered once, so that a date of many
    // draws costs no more than their count.
    const StoredSlots slots = found == storedOn.end() || fresh.empty() ? StoredSlots{} : slotsOf(storedDrawsOn[date]);
    const auto correcting = [&](const Draw* draw) {
      if (found == storedOn.end()) return false;
      const auto [shared, untold] = slots.against(*draw);
      return shared || (untold && unrepeated > 0);
    };
    if (std::any_of(fresh.begin(), fresh.end(), correcting)) {
      merged.conflicts.push_back(date);
      merged.conflicting += static_cast<int>(fresh.size());
      continue;
    }
    for (Draw* draw : fresh) dated.push_back(std::move(*draw));
  }
  // `dated` stands newest date first, the file's order kept within a date.
  // What the file's dated draws were held in goes before the list is made.
  incomingOn.clear();
  if (undated.empty()) std::vector<Draw>().swap(incoming);

  // The stored draws' indexes are done with.
  storedOn.clear();
  storedDrawsOn.clear();
  std::vector<Draw> history;
  history.reserve(stored.size() + dated.size());
  std::size_t s = 0, d = 0;
  while (s < stored.size() || d < dated.size()) {
    const bool takeNew = d < dated.size() &&
                         (s == stored.size() || (stored[s].date && *dated[d].date >= *stored[s].date &&
                                                 drawnAfter(dated[d], stored[s]).value_or(true)));
    if (takeNew) {
      history.push_back(std::move(dated[d++]));
      continue;
    }
    history.push_back(std::move(stored[s]));
    if (const auto taken = multiplierTaken.find(&stored[s]); taken != multiplierTaken.end()) {
      history.back().multiplier = taken->second;
      completed.insert(&stored[s]);
    }
    ++s;
  }
  merged.added = static_cast<int>(dated.size());
  merged.completed = static_cast<int>(completed.size());
  std::vector<Draw>().swap(dated);

  std::vector<std::uint64_t> undatedHashes, historyHashes;
  for (const Draw* draw : undated) undatedHashes.push_back(numbersHash(game, *draw));
  for (const Draw& draw : history) historyHashes.push_back(numbersHash(game, draw));
  std::size_t front = undated.size();  // the undated draws that go in front, from the newest
  std::size_t back = 0;                // those that go at the end, from the oldest
  if (!undated.empty()) {
    const RunFound within = runOf(undatedHashes, historyHashes, true);
    const std::size_t at = within.end ? *within.end - undated.size() : 0;
    const bool held = within.end && (undated.size() >= 2 || at == 0) && sameRun(game, undated, 0, history, at, undated.size());
    // The whole history within the file, the file's other draws newer and
    // older than it (two draws at least, as a run found further in).
    const RunFound around = !held && history.size() >= 2 && undated.size() > history.size()
                                ? runOf(historyHashes, undatedHashes, true)
                                : RunFound{};
    const std::size_t aroundAt = around.end ? *around.end - history.size() : 0;
    if (held) {
      front = 0;
    } else if (around.end && sameRun(game, undated, aroundAt, history, 0, history.size())) {
      front = aroundAt;
      back = undated.size() - *around.end;
    } else {
      // The oldest of the file's draws repeating the newest of the history.
      const std::vector<std::uint64_t> newest(historyHashes.begin(),
                                              historyHashes.begin() + static_cast<std::ptrdiff_t>(std::min(historyHashes.size(), undated.size())));
      const std::size_t later = runOf(newest, undatedHashes, false).length;
      if (later > 0 && sameRun(game, undated, undated.size() - later, history, 0, later)) {
        front = undated.size() - later;
      } else {
        // The newest of the file's draws repeating the oldest of the history.
        std::vector<std::uint64_t> oldestFirst(historyHashes.rbegin(), historyHashes.rend());
        oldestFirst.resize(std::min(oldestFirst.size(), undated.size()));
        const std::vector<std::uint64_t> fileOldestFirst(undatedHashes.rbegin(), undatedHashes.rend());
        const std::size_t earlier = runOf(oldestFirst, fileOldestFirst, false).length;
        if (earlier >= 2 && sameRun(game, undated, 0, history, history.size() - earlier, earlier)) {
          front = 0;
          back = undated.size() - earlier;
        }
      }
    }
  }
  merged.known += static_cast<int>(undated.size() - front - back);
  merged.added += static_cast<int>(front + back);
  if (front == 0 && back == 0) {
    merged.draws = history;
    return merged;
  }
  merged.draws.reserve(front + history.size() + back);
  for (std::size_t i = 0; i < front; ++i) merged.draws.push_back(*undated[i]);
  for (const Draw& draw : history) merged.draws.push_back(draw);
  for (std::size_t i = undated.size() - back; i < undated.size(); ++i) merged.draws.push_back(*undated[i]);
  return merged;
}

// Whether every draw is dated, and the dates fall or stay through the list:
// its newest date then, else nothing.
std::optional<std::optional<DrawDate>> newestInOrder(const DrawList& draws) {
  std::optional<DrawDate> newest, previous;
  for (std::size_t i = 0; i < draws.size(); ++i) {
    const std::optional<DrawDate> date = draws.date(i);
    if (!date || (previous && *date > *previous)) return std::nullopt;
    if (!newest) newest = date;
    previous = date;
  }
  return newest;
}

}  // namespace

MergedHistory mergeDraws(const GameModel& game, const DrawList& stored, DrawList incoming) {
  // Dated draws in date order, all of them later than every stored draw,
  // itself dated: none is known, none conflicts, and all go in front as they
  // stand, which is what the whole merge makes of them, read in one pass.
  if (!incoming.empty()) {
    const auto newestStored = newestInOrder(stored);
    const auto newestIncoming = newestInOrder(incoming);
    if (newestStored && newestIncoming && (!*newestStored || *incoming.date(incoming.size() - 1) > **newestStored)) {
      MergedHistory merged;
      merged.added = static_cast<int>(incoming.size());
      merged.draws = std::move(incoming);
      merged.draws.append(stored);
      return merged;
    }
    // Dated draws beside a dated history in date order: the stored draws
    // older than every one of them take no part, and follow the merge of
    // the others as they stand.
    std::optional<DrawDate> oldest;
    for (std::size_t i = 0; i < incoming.size(); ++i) {
      const auto date = incoming.date(i);
      if (!date) {
        oldest = std::nullopt;
        break;
      }
      if (!oldest || *date < *oldest) oldest = date;
    }
    if (newestStored && oldest) {
      std::size_t newer = 0;
      while (newer < stored.size() && !(*stored.date(newer) < *oldest)) ++newer;
      if (newer < stored.size()) {
        DrawList top = stored, older = stored;
        top.truncate(newer);
        older.eraseIf([newer](std::size_t i) { return i < newer; });
        MergedHistory merged = mergeWholeDraws(game, top, incoming);
        merged.draws.append(older);
        return merged;
      }
    }
  }
  return mergeWholeDraws(game, stored, incoming);
}

}  // namespace orvello
