#include "commands/results_file.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <set>

#include "commands/fields.h"
#include "commands/results_columns.h"
#include "commands/text_decoder.h"
#include "console/ascii.h"
#include "datafiles/history.h"

namespace orvello::commands {

namespace {

constexpr char kColumnsHint[] = " (--columns says which columns hold the numbers)";
constexpr std::size_t kMostTitleLines = 20;

// ---- The newest draws, held within a bound ----

long long dateKey(const DateField& date) {
  return (static_cast<long long>(date.year) * 10000 + date.month * 100 + date.day) * 1441 + date.minutes + 1;
}

struct Entry {
  long long key = 0;
  int line = 0;
  std::vector<float> values;
  std::optional<DateField> date;
};

// The newest `keep` draws by date, draws of one date (or of none) ordered
// as the file lists them: the later line the newer, or the earlier.
class Window {
 public:
  Window(std::size_t keep, bool laterNewer) : keep_(keep), entries_(Newer{laterNewer}) {}

  void offer(long long key, int line, const std::vector<float>& values, const std::optional<DateField>& date) {
    const Entry probe{key, line, {}, {}};
    if (entries_.size() >= keep_ && (keep_ == 0 || !entries_.key_comp()(probe, *entries_.rbegin()))) return;
    // The same dated line twice is one draw; many draws of one date cost
    // no more than as many dates.
    if (date && dated_.contains({key, values})) {
      ++repeats_;
      return;
    }
    entries_.insert(Entry{key, line, values, date});
    if (date) dated_.insert({key, values});
    if (entries_.size() > keep_) {
      const auto last = std::prev(entries_.end());
      if (last->date) dated_.erase({last->key, last->values});
      entries_.erase(last);
    }
  }

  long long repeats() const { return repeats_; }

  std::vector<ResultDraw> draws() const {
    std::vector<ResultDraw> draws;
    for (const Entry& entry : entries_) draws.push_back({entry.values, entry.line, entry.date});
    return draws;
  }

 private:
  struct Newer {
    bool laterNewer;
    bool operator()(const Entry& a, const Entry& b) const {
      if (a.key != b.key) return a.key > b.key;
      return laterNewer ? a.line > b.line : a.line < b.line;
    }
  };
  std::size_t keep_;
  std::set<Entry, Newer> entries_;
  std::set<std::pair<long long, std::vector<float>>> dated_;
  long long repeats_ = 0;
};

// The first bad lines, and how many there are.
struct BadLines {
  void add(int line, std::string why) {
    ++count;
    if (shown.size() < kShownBadLines) shown.push_back({line, std::move(why)});
  }
  std::vector<BadLine> shown;
  long long count = 0;
};

// One way of reading dates such as 01/06/2024: day first (0) or month
// first (1). Where the file has none, both readings are the same.
struct Reading {
  explicit Reading(std::size_t keep) : windows{Window(keep, false), Window(keep, true)} {}
  std::array<Window, 2> windows;  // the earlier line newer, the later
  BadLines bad;
  long long draws = 0;
  std::optional<long long> firstKey;
  long long lastKey = 0;
};

class ResultsReader {
 public:
  ResultsReader(const GameModel& game, const ResultsOptions& options, std::string label)
      : game_(game), options_(options), label_(std::move(label)), readings_{Reading(options.keep), Reading(options.keep)} {
    if (options.columns) {
      items_ = columnItems(*options.columns);
      named_ = std::any_of(items_.begin(), items_.end(), [](const ColumnItem& item) { return !item.positions; });
      if (!named_) {
        for (const ColumnItem& item : items_) ranges_.push_back(*item.positions);
      }
    }
  }

  void cutLine(int number) {
    bad(number, "longer than " + std::to_string(LineReader::kLongestLine) + " characters");
  }

  void read(std::string_view line, int number) {
    numberFields_.clear();
    if (!recordFields(line, fields_)) {
      bad(number, "a quote opened and not closed");
      return;
    }
    if (std::all_of(fields_.begin(), fields_.end(), [](const std::string& field) { return field.empty(); }) ||
        fields_.front().starts_with("#")) {
      return;
    }
    if (named_ && !headerFound_) {
      if (resolveNames()) {
        headerFound_ = true;
        skipped(line);
      }
      return;  // above the header: titles
    }
    if (!holdsNumber()) {
      // A title or header line above the first draw; the same again below
      // it where files were joined.
      if (!anyDraw_) {
        pending_.clear();
        skipped(line);
        return;
      }
      if (std::find(skippedLines_.begin(), skippedLines_.end(), line) != skippedLines_.end()) return;
    }
    ResultDraw draw;
    draw.line = number;
    std::optional<std::string> why = options_.columns ? columnsDraw(draw) : plainDraw(draw);
    if (!why) why = drawRefusal(draw.values);
    if (why) {
      // A line above the first draw may be a title, known as one when a
      // header follows.
      if (!anyDraw_ && pending_.size() < kMostTitleLines) {
        pending_.push_back({number, *why});
        pendingLines_.emplace_back(line);
      } else {
        bad(number, *why);
      }
      return;
    }
    if (!anyDraw_) {
      anyDraw_ = true;
      for (BadLine& pending : pending_) bad(pending.line, std::move(pending.why));
      pending_.clear();
      pendingLines_.clear();
    }
    take(draw);
  }

  ReadResults finish(bool oldestFirst) {
    if (named_ && !headerFound_) {
      throw DataError{label_ + ": no header line names the columns of --columns " + shown(*options_.columns)};
    }
    for (BadLine& pending : pending_) bad(pending.line, std::move(pending.why));
    const int reading = settledReading();
    Reading& chosen = readings_[static_cast<std::size_t>(reading)];
    bool laterNewer = oldestFirst;
    if (dated_.value_or(false) && chosen.firstKey && *chosen.firstKey != chosen.lastKey) {
      laterNewer = chosen.lastKey > *chosen.firstKey;
    }
    const Window& window = chosen.windows[laterNewer ? 1 : 0];
    ReadResults results;
    results.draws = window.draws();
    results.drawCount = chosen.draws - window.repeats();
    results.bad = common_.shown;
    results.bad.insert(results.bad.end(), chosen.bad.shown.begin(), chosen.bad.shown.end());
    std::sort(results.bad.begin(), results.bad.end(), [](const BadLine& a, const BadLine& b) { return a.line < b.line; });
    if (results.bad.size() > kShownBadLines) results.bad.resize(kShownBadLines);
    results.badCount = common_.count + chosen.bad.count;
    return results;
  }

 private:
  void bad(int line, std::string why) { common_.add(line, std::move(why)); }

  void skipped(std::string_view line) {
    for (const std::string& title : pendingLines_) {
      if (skippedLines_.size() < kMostTitleLines) skippedLines_.push_back(title);
    }
    pendingLines_.clear();
    if (skippedLines_.size() < kMostTitleLines) skippedLines_.emplace_back(line);
  }

  bool resolveNames() {
    std::vector<ColumnRange> ranges;
    for (const ColumnItem& item : items_) {
      auto range = item.positions ? item.positions : namedRange(fields_, item.text);
      if (!range) return false;
      ranges.push_back(*range);
    }
    ranges_ = std::move(ranges);
    return true;
  }

  bool selected(int column) const {
    return std::any_of(ranges_.begin(), ranges_.end(),
                       [&](const ColumnRange& range) { return column >= range.first && column <= range.last; });
  }

  bool holdsNumber() {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (options_.columns && !selected(static_cast<int>(i))) continue;
      scratch_.clear();
      if (appendNumbers(fields_[i], scratch_)) return true;
    }
    return false;
  }

  std::optional<std::string> setDate(ResultDraw& draw, const DateField& date, std::string_view text) {
    if (draw.date) return std::string("two dates");
    if (date.twoDigitYear) {
      return quotedField(text) + " has a two-digit year, which may be of any century: give the year in full";
    }
    if (!date.ambiguous && !isCalendarDate(date.year, date.month, date.day)) {
      return quotedField(text) + " is not a date of the calendar";
    }
    draw.date = date;
    return std::nullopt;
  }

  // Every field a number or the date; a date may stand in several fields
  // (24 Dec 2026, December 24, 2026, 2026-12-24 20:00 parted at blanks).
  std::optional<std::string> plainDraw(ResultDraw& draw) {
    words_.clear();
    for (const std::string& field : fields_) {
      if (!field.empty()) words_.push_back(field);
    }
    const std::size_t count = words_.size();
    const auto worded = [this](std::size_t j) {
      return std::any_of(words_[j].begin(), words_[j].end(), [](char c) { return isAsciiLetter(c) || c == ':'; });
    };
    for (std::size_t j = 0; j < count;) {
      bool joined = false;
      // Every date form in several fields has a word or a time in its first two.
      const bool mayJoin = j + 1 < count && (worded(j) || worded(j + 1));
      for (std::size_t k = std::min<std::size_t>(4, count - j); mayJoin && k >= 2 && !joined; --k) {
        std::string text(words_[j]);
        for (std::size_t i = j + 1; i < j + k; ++i) {
          text += ' ';
          text += words_[i];
        }
        if (auto date = dateField(text)) {
          if (auto why = setDate(draw, *date, text)) return why;
          j += k;
          joined = true;
        }
      }
      if (joined) continue;
      const std::string_view field = words_[j++];
      if (appendNumbers(field, draw.values)) {
        numberFields_.push_back(field);
      } else if (auto date = dateField(field)) {
        if (auto why = setDate(draw, *date, field)) return why;
      } else {
        return quotedField(field) + " is neither a number nor a date" + kColumnsHint;
      }
    }
    return std::nullopt;
  }

  // The numbers in the columns named, in their order; the date in the
  // first other column that holds one.
  std::optional<std::string> columnsDraw(ResultDraw& draw) {
    for (const ColumnRange& range : ranges_) {
      const int last = std::min<int>(range.last, static_cast<int>(fields_.size()) - 1);
      const int lacking = range.first >= static_cast<int>(fields_.size()) ? range.first
                          : range.last != INT_MAX && range.last > last ? range.last
                                                                       : -1;
      if (lacking >= 0) {
        return "no column " + std::to_string(lacking + 1) + ": the line has " +
               counted(static_cast<long long>(fields_.size()), "column", "columns");
      }
      for (int column = range.first; column <= last; ++column) {
        const std::string& field = fields_[static_cast<std::size_t>(column)];
        if (field.empty()) return "column " + std::to_string(column + 1) + " is empty";
        if (!appendNumbers(field, draw.values)) {
          return quotedField(field) + " in column " + std::to_string(column + 1) + " is not a number";
        }
        numberFields_.push_back(field);
      }
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (selected(static_cast<int>(i)) || fields_[i].empty()) continue;
      if (auto date = dateField(fields_[i])) return setDate(draw, *date, fields_[i]);
    }
    return std::nullopt;
  }

  // Why the game cannot have drawn it, or nothing when it can; for a count
  // that is not the draw's, what may have made it.
  std::optional<std::string> drawRefusal(const std::vector<float>& values) {
    const std::vector<std::string_view>& fields = numberFields_;
    const int size = drawSize(game_);
    const int count = static_cast<int>(values.size());
    const bool digits = game_.style == GameStyle::Digits;
    if (count != size) {
      for (std::string_view field : fields) {
        if (looksLikePackedDate(field)) {
          return quotedField(field) + " looks like a date, but a date needs its separators, as " +
                 std::string(field.substr(0, 4)) + "-" + std::string(field.substr(4, 2)) + "-" +
                 std::string(field.substr(6));
        }
      }
      if (digits && fields.size() == 1 && static_cast<int>(fields[0].size()) < size &&
          fields[0].find_first_not_of("0123456789") == std::string_view::npos) {
        return quotedField(fields[0]) + " has " + counted(static_cast<long long>(fields[0].size()), "digit", "digits") +
               " where a draw of " + shown(game_.name) + " has " + std::to_string(size) +
               ": a spreadsheet may have dropped its leading zeros (" +
               std::string(static_cast<std::size_t>(size) - fields[0].size(), '0') + std::string(fields[0]) + ")";
      }
      std::string why = counted(count, "number", "numbers") + " where a draw of " + shown(game_.name) +
                        " has " + std::to_string(size);
      if (game_.bonusDrawn > 0) {
        why += " (" + std::to_string(game_.pools.front().drawn) + " and " +
               counted(game_.bonusDrawn, "bonus number", "bonus numbers") + ")";
      }
      if (count > size && !options_.columns) why += kColumnsHint;
      return why;
    }
    std::vector<int> numbers;
    for (float value : values) {
      if (value != std::floor(value) || std::fabs(value) > 1e6f) return valueText(value) + " is not a whole number";
      numbers.push_back(static_cast<int>(value));
    }
    const auto draw = drawOfNumbers(game_, std::nullopt, numbers);
    const auto refusal = orvello::drawRefusal(game_, *draw);
    if (!refusal) return std::nullopt;
    std::string why = shown(refusal->text);
    // A same-range bonus that is no number of the pool: a second pool, meant.
    if (drawGroups(game_)[refusal->group].bonus) {
      int largest = 0;
      for (int n : draw->groups[refusal->group]) largest = std::max(largest, n);
      if (const auto hint = secondPoolHint(game_, largest)) why += " (" + shown(*hint) + ")";
    }
    return why;
  }

  // Either every draw has a date or none has: the first draw decides.
  void take(const ResultDraw& draw) {
    if (!dated_) {
      dated_ = draw.date.has_value();
      firstDrawLine_ = draw.line;
    }
    if (draw.date.has_value() != *dated_) {
      bad(draw.line, *dated_ ? "no date, where line " + std::to_string(firstDrawLine_) + " has one"
                             : "a date, where line " + std::to_string(firstDrawLine_) + " has none");
      return;
    }
    if (draw.date && draw.date->ambiguous) {
      ambiguous_ = true;
      if (draw.date->first > 12 && !dayShown_) dayShown_ = draw.line;
      if (draw.date->second > 12 && !monthShown_) monthShown_ = draw.line;
    }
    for (int r = 0; r < 2; ++r) {
      Reading& reading = readings_[static_cast<std::size_t>(r)];
      std::optional<DateField> date = draw.date;
      if (date && date->ambiguous) {
        const bool dayFirst = r == 0;
        date->day = dayFirst ? date->first : date->second;
        date->month = dayFirst ? date->second : date->first;
        if (!isCalendarDate(date->year, date->month, date->day)) {
          reading.bad.add(draw.line, "not a date of the calendar, read " + std::string(dayFirst ? "day" : "month") + " first");
          continue;
        }
      }
      const long long key = date ? dateKey(*date) : 0;
      ++reading.draws;
      if (!reading.firstKey) reading.firstKey = key;
      reading.lastKey = key;
      for (Window& window : reading.windows) window.offer(key, draw.line, draw.values, date);
    }
  }

  // Dates such as 01/06/2024: day or month first, as the options say or as
  // the file shows (a first number above 12 is a day).
  int settledReading() const {
    if (options_.dayFirst) return *options_.dayFirst ? 0 : 1;
    if (!ambiguous_) return 0;
    if (dayShown_ && monthShown_) {
      throw DataError{label_ + ": dates read day first on line " + std::to_string(dayShown_) +
                      " and month first on line " + std::to_string(monthShown_)};
    }
    if (!dayShown_ && !monthShown_) {
      throw DataError{label_ + ": dates such as 01/06/2024 may be day or month first: give --day-first or --month-first"};
    }
    return dayShown_ ? 0 : 1;
  }

  // A field's numbers after `numbers`; a quoted field may part them with
  // commas too.
  bool appendNumbers(std::string_view field, std::vector<float>& numbers) const {
    if (field.find_first_of(",;") == std::string_view::npos) return appendFieldNumbers(game_, field, numbers);
    std::string blanks(field);
    std::replace_if(blanks.begin(), blanks.end(), [](char c) { return c == ',' || c == ';'; }, ' ');
    return appendFieldNumbers(game_, blanks, numbers);
  }

  const GameModel& game_;
  const ResultsOptions& options_;
  std::string label_;
  std::vector<ColumnItem> items_;
  bool named_ = false;
  bool headerFound_ = false;
  std::vector<ColumnRange> ranges_;

  std::vector<std::string> fields_;
  std::vector<std::string_view> words_;
  std::vector<std::string_view> numberFields_;
  std::vector<float> scratch_;
  bool anyDraw_ = false;
  std::vector<BadLine> pending_;
  std::vector<std::string> pendingLines_;
  std::vector<std::string> skippedLines_;

  BadLines common_;
  std::optional<bool> dated_;
  int firstDrawLine_ = 0;
  bool ambiguous_ = false;
  int dayShown_ = 0;
  int monthShown_ = 0;
  std::array<Reading, 2> readings_;
};

}  // namespace

ReadResults readResults(std::istream& in, const GameModel& game, const ResultsOptions& options,
                        const std::string& label) {
  TextDecoder decoder(*in.rdbuf());
  std::istream text(&decoder);
  ResultsReader reader(game, options, label);
  LineReader lines(text, label);
  std::string line;
  while (lines.next(line)) {
    if (lines.cut()) {
      reader.cutLine(lines.number());
      continue;
    }
    reader.read(line, lines.number());
  }
  if (in.bad() || text.bad()) throw DataError{label + ": cannot be read"};
  return reader.finish(options.oldestFirst);
}

}  // namespace orvello::commands
