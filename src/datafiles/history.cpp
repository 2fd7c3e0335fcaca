#include "datafiles/history.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>

#include "console/whole_file.h"

namespace orvello {

namespace {

// Twenty years of a daily keno game are some 600 kB.
constexpr std::size_t kHistoryLimit = 64u << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// How long a change waits for another command's change of the file to end.
constexpr std::chrono::milliseconds kLockPatience{3000};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

void appendPadded(std::string& text, int value, int width) {
  const std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) text.append(static_cast<std::size_t>(width) - digits.size(), '0');
  text += digits;
}

std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string withoutThe(const std::string& label) { return label.starts_with("the ") ? label.substr(4) : label; }

// The numbers of one group: blank-separated whole numbers, or for digits a
// run of exactly the group's digits ("707"). Why not, when they are not.
std::optional<std::string> readGroup(std::string_view field, const NumberGroup& group, std::vector<int>& numbers) {
  field = trimmed(field);
  numbers.clear();
  if (group.repeats && field.size() == static_cast<std::size_t>(group.count) && field.size() > 1 &&
      std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    for (char c : field) numbers.push_back(c - '0');
    return std::nullopt;
  }
  // Past this many, the numbers are counted and not kept: no group has
  // as many, and a planted line of them costs no memory.
  constexpr std::size_t kMostKept = 1000;
  std::size_t words = 0;
  std::size_t at = 0;
  while (at < field.size()) {
    if (isBlank(field[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < field.size() && !isBlank(field[end])) ++end;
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
  if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > daysIn(date.year, date.month)) {
    return std::nullopt;
  }
  return date;
}

std::string drawDateText(const DrawDate& date) {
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

std::optional<DrawRefusal> drawRefusal(const GameModel& game, const Draw& draw) {
  const std::vector<NumberGroup> groups = drawGroups(game);
  if (draw.groups.size() != groups.size()) {
    return DrawRefusal{"a draw of " + game.name + " has " + std::to_string(groups.size()) + " groups of numbers, not " +
                           std::to_string(draw.groups.size()),
                       std::min(groups.size(), draw.groups.size())};
  }
  std::vector<bool> seen;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const NumberGroup& group = groups[g];
    const std::vector<int>& numbers = draw.groups[g];
    const auto refused = [g](std::string text) { return DrawRefusal{std::move(text), g}; };
    if (static_cast<int>(numbers.size()) != group.count) {
      return refused(withoutThe(group.label) + ": " + counted(numbers.size(), "number", "numbers") + " where " +
                     game.name + " draws " + std::to_string(group.count));
    }
    // The bonus numbers differ from the main pool's too: its marks stay.
    if (!group.bonus) seen.assign(static_cast<std::size_t>(group.highest + 1), false);
    for (int number : numbers) {
      if (number < group.lowest || number > group.highest) {
        return refused(std::to_string(number) + " is not a number of " + group.label + " (" +
                       std::to_string(group.lowest) + " to " + std::to_string(group.highest) + ")");
      }
      if (group.repeats) continue;
      if (seen[static_cast<std::size_t>(number)]) {
        const auto& main = draw.groups.front();
        if (group.bonus && std::find(main.begin(), main.end(), number) != main.end()) {
          return refused(std::to_string(number) + " is a bonus number and one of the numbers too: " + game.name +
                         " draws its bonus numbers from the numbers left");
        }
        return refused(std::to_string(number) + " comes twice in " + group.label);
      }
      seen[static_cast<std::size_t>(number)] = true;
    }
  }
  return std::nullopt;
}

bool sameNumbers(const GameModel& game, const Draw& a, const Draw& b) {
  if (game.style == GameStyle::Digits) return a.groups == b.groups;
  return numbersKey(game, a) == numbersKey(game, b);
}

std::string historyText(const GameModel& game, const std::vector<Draw>& draws) {
  std::string fields;
  for (const NumberGroup& group : drawGroups(game)) fields.append(",").append(withoutThe(group.label));
  std::string text = "# " + formatGameLine(game) + ", newest draw first: date (YYYY-MM-DD, or none)" + fields + "\n";
  text.reserve(text.size() + draws.size() * static_cast<std::size_t>(12 + 4 * drawSize(game)));
  char number[16];
  for (const Draw& draw : draws) {
    if (draw.date) text += drawDateText(*draw.date);
    for (const std::vector<int>& group : draw.groups) {
      text += ',';
      for (std::size_t i = 0; i < group.size(); ++i) {
        if (i > 0) text += ' ';
        const auto result = std::to_chars(number, number + sizeof number, group[i]);
        text.append(number, result.ptr);
      }
    }
    text += '\n';
  }
  return text;
}

std::vector<Draw> parseHistory(const GameModel& game, std::string_view text, std::string_view label) {
  const std::vector<NumberGroup> groups = drawGroups(game);
  std::vector<Draw> draws;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  int lineNumber = 0;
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
    const std::string_view content = trimmed(line);
    if (content.empty() || content.front() == '#') continue;

    // Counted before split, so a line of commas costs no memory.
    const auto fieldCount = static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
    if (fieldCount != groups.size() + 1) {
      refuse(counted(fieldCount, "field", "fields") + " where a draw of " + game.name +
             " has " + std::to_string(groups.size() + 1) + ": " + fieldsWanted(groups));
    }
    fields.clear();
    for (std::size_t at = 0;;) {
      const auto comma = line.find(',', at);
      fields.push_back(line.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
      if (comma == std::string_view::npos) break;
      at = comma + 1;
    }
    Draw draw;
    if (const std::string_view date = trimmed(fields[0]); !date.empty()) {
      draw.date = parseDrawDate(date);
      if (!draw.date) refuse(std::string(date) + " is not a date (YYYY-MM-DD, or none)");
    }
    draw.groups.resize(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (auto refusal = readGroup(fields[g + 1], groups[g], draw.groups[g])) refuse(*refusal);
    }
    if (auto refusal = drawRefusal(game, draw)) refuse(refusal->text);
    draws.push_back(std::move(draw));
  }
  return draws;
}

std::vector<Draw> readHistory(const GameModel& game) {
  const std::string name = historyFileName(game);
  const auto text = readWholeFile(name, kHistoryLimit);
  if (!text) return {};
  return parseHistory(game, *text, existingName(name));
}

std::size_t countHistoryDraws(const GameModel& game) {
  const std::string name = historyFileName(game);
  const auto text = readWholeFile(name, kHistoryLimit);
  if (!text) return 0;
  // A piece of lines at a time, so the count holds one piece's draws.
  constexpr std::size_t kPieceLines = 4096;
  std::string_view rest = *text;
  std::size_t count = 0;
  for (bool first = true; !rest.empty(); first = false) {
    std::size_t end = 0;
    for (std::size_t lines = 0; lines < kPieceLines && end < rest.size(); ++lines) {
      end = std::min(rest.find('\n', end), rest.size() - 1) + 1;
    }
    if (!first && rest.starts_with(kByteOrderMark)) throw GameTextError(name + ": a byte-order mark inside the file");
    count += parseHistory(game, rest.substr(0, end), name).size();
    rest.remove_prefix(end);
  }
  return count;
}

HistoryChange::HistoryChange(const GameModel& game)
    : game_(game), name_(historyFileName(game)), lock_(ChangeLock::take(name_, kLockPatience)) {
  const auto text = readWholeFile(name_, kHistoryLimit);
  existed_ = text.has_value();
  if (existed_) {
    name_ = existingName(name_);
    draws_ = parseHistory(game_, *text, name_);
  }
}

void HistoryChange::save(const std::vector<Draw>& draws) {
  FileFaults none;
  save(draws, none);
}

void HistoryChange::save(const std::vector<Draw>& draws, FileFaults& faults) {
  saveWholeFile(name_, historyText(game_, draws), lock_, faults);
  draws_ = draws;
  existed_ = true;
}

MergedHistory mergeDraws(const GameModel& game, const std::vector<Draw>& stored, const std::vector<Draw>& incoming) {
  MergedHistory merged;
  std::map<DrawDate, std::vector<std::size_t>> storedOn;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (stored[i].date) storedOn[*stored[i].date].push_back(i);
  }
  std::vector<bool> matched(stored.size(), false);
  std::vector<Draw> dated;
  std::vector<const Draw*> undated;
  for (const Draw& draw : incoming) {
    if (!draw.date) {
      undated.push_back(&draw);
      continue;
    }
    bool known = false;
    if (const auto found = storedOn.find(*draw.date); found != storedOn.end()) {
      for (std::size_t i : found->second) {
        if (!matched[i] && sameNumbers(game, stored[i], draw)) {
          matched[i] = known = true;
          break;
        }
      }
    }
    if (known) {
      ++merged.known;
    } else {
      dated.push_back(draw);
    }
  }
  std::stable_sort(dated.begin(), dated.end(), [](const Draw& a, const Draw& b) { return *a.date > *b.date; });

  std::vector<Draw> history;
  history.reserve(stored.size() + dated.size());
  std::size_t s = 0, d = 0;
  while (s < stored.size() || d < dated.size()) {
    const bool takeNew = d < dated.size() &&
                         (s == stored.size() || (stored[s].date && *dated[d].date >= *stored[s].date));
    history.push_back(takeNew ? std::move(dated[d++]) : stored[s++]);
  }
  merged.added = static_cast<int>(dated.size());

  // The longest run of the oldest undated draws that repeats the newest of
  // the history.
  std::size_t overlap = std::min(undated.size(), history.size());
  for (; overlap > 0; --overlap) {
    const std::size_t first = undated.size() - overlap;
    bool repeats = true;
    for (std::size_t i = 0; i < overlap && repeats; ++i) repeats = sameNumbers(game, *undated[first + i], history[i]);
    if (repeats) break;
  }
  const std::size_t fresh = undated.size() - overlap;
  merged.known += static_cast<int>(overlap);
  merged.added += static_cast<int>(fresh);
  merged.draws.reserve(fresh + history.size());
  for (std::size_t i = 0; i < fresh; ++i) merged.draws.push_back(*undated[i]);
  merged.draws.insert(merged.draws.end(), std::make_move_iterator(history.begin()),
                      std::make_move_iterator(history.end()));
  return merged;
}

}  // namespace orvello
