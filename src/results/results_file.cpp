#include "results/results_file.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <span>

#include "files/file_names.h"
#include "results/fields.h"
#include "results/results_columns.h"
#include "results/text_decoder.h"
#include "text/ascii.h"
#include "text/shown_text.h"
#include "draws/history.h"

namespace orvello {

namespace {

constexpr std::size_t kMostTitleLines = 20;

// The first bad lines, and how many there are; of those, how many lack a
// column named.
struct BadLines {
  void add(int line, std::string why, bool lacking, bool wordy) {
    ++count;
    if (lacking) ++lackingColumn;
    if (wordy) ++besideWords;
    if (shown.size() < kShownBadLines) shown.push_back({line, std::move(why)});
  }
  std::vector<BadLine> shown;
  long long count = 0;
  long long lackingColumn = 0;
  long long besideWords = 0;  // of numbers beside words --columns would leave out
};

// A good line's draw as held until the whole file is read: its date as the
// file gives it (a date such as 01/06/2024 as its two leading numbers, read
// day or month first at the end), its time and draw number where the file
// has them; its numbers apart, in one array for all.
struct HeldDraw {
  int line = 0;
  std::int16_t year = 0;  // 0: no date
  std::uint8_t first = 0;  // the month, or the first of two leading numbers
  std::uint8_t second = 0;
  bool ambiguous = false;
  std::int16_t minutes = -1;
  long long drawNumber = -1;
  std::int16_t multiplier = 0;  // 0: none given
  bool checkLater = false;  // against the numbers of its date, once read
};

// A held draw whose date such as 01/06/2024 is read once the file is.
struct AmbiguousDate {
  std::uint32_t place;
  int line;
  int year;
  int first;
  int second;
  bool checkLater;
};

// A date as one number, later dates larger, its time within it.
long long dateKey(int year, int month, int day, int minutes) {
  return (static_cast<long long>(year) * 10000 + month * 100 + day) * 1441 + minutes + 1;
}

// Midday, evening and the like, as a draw time: its minutes, or -1.
int drawTimeWord(std::string_view word) {
  struct Named {
    std::string_view word;
    int minutes;
  };
  static constexpr Named kTimes[] = {{"morning", 9 * 60}, {"day", 12 * 60},     {"midday", 12 * 60},
                                     {"noon", 12 * 60},   {"afternoon", 15 * 60}, {"evening", 19 * 60},
                                     {"night", 22 * 60}};
  for (const Named& time : kTimes) {
    if (file_names::sameIgnoringCase(word, time.word)) return time.minutes;
  }
  return -1;
}

std::vector<std::uint8_t> shapeOf(const GameModel& game) {
  std::vector<std::uint8_t> shape;
  for (const NumberGroup& group : drawGroups(game)) shape.push_back(static_cast<std::uint8_t>(std::clamp(group.count, 0, 255)));
  return shape;
}

class ResultsReader {
 public:
  ResultsReader(const GameModel& game, const ResultsOptions& options, std::string label)
      : game_(game),
        options_(options),
        label_(std::move(label)),
        size_(drawSize(game)),
        held_(shapeOf(game)),
        groups_(drawGroups(game)) {
    if (options.columns) {
      items_ = columnItems(*options.columns);
      for (const ColumnItem& item : items_) {
        if (item.positions) {
          ranges_.push_back(*item.positions);
        } else {
          named_ = true;
        }
      }
    }
    if (options.dateColumns) {
      dateItems_ = columnItems(*options.dateColumns);
      if (dateItems_.size() != 1 && dateItems_.size() != 3) {
        throw ResultsError{ResultsError::Cause::Option, "--date-columns " + shown(*options.dateColumns) +
                         ": give one column, or three: the year's, the month's and the day's"};
      }
      for (const ColumnItem& item : dateItems_) {
        if (!item.positions) {
          named_ = true;
        } else if (item.positions->first != item.positions->last) {
          throw ResultsError{ResultsError::Cause::Option, "--date-columns " + shown(*options.dateColumns) + ": " + shown(item.text) +
                           " is more than one column"};
        } else {
          dateColumns_.push_back(item.positions->first);
        }
      }
    }
    if (options.multiplierColumn) {
      const std::vector<ColumnItem> items = columnItems(*options.multiplierColumn);
      if (items.size() != 1 || (items[0].positions && items[0].positions->first != items[0].positions->last)) {
        throw ResultsError{ResultsError::Cause::Option, "--multiplier-column " + shown(*options.multiplierColumn) + ": give one column"};
      }
      multiplierItem_ = items[0];
      if (items[0].positions) {
        multiplierColumn_ = items[0].positions->first;
      } else {
        named_ = true;
      }
    }
    // The date's or the multiplier's columns alone named: the numbers are
    // all the others.
    allOthers_ = (options.dateColumns || options.multiplierColumn) && !options.columns;
    if (allOthers_) ranges_ = {{0, INT_MAX}};
    if (named_) {
      if (!allOthers_) ranges_.clear();
      dateColumns_.clear();
    }
    chosen_ = options.columns || options.dateColumns || options.multiplierColumn;
  }

  void cutLine(int number) {
    bad(number, "longer than " + std::to_string(LineReader::kLongestLine) + " characters", false, false);
  }

  void read(std::string_view line, int number) {
    numberFields_.clear();
    if (!recordFields(line, fields_, unquoted_)) {
      ++contentLines_;
      bad(number, "a quote opened and not closed", false, false);
      return;
    }
    if (std::all_of(fields_.begin(), fields_.end(), [](std::string_view field) { return field.empty(); }) ||
        fields_.front().starts_with("#")) {
      return;
    }
    ++contentLines_;
    if (named_ && !headerFound_) {
      if (resolveNames()) {
        headerFound_ = true;
        skipped(line);
      }
      return;  // above the header: titles
    }
    if (!holdsNumber()) {
      // A title or header line above the first draw; the same again below
      // it where files were joined. A header that names the columns of the
      // numbers settles which they are.
      if (!anyDraw_) {
        if (!chosen_ && !headerFound_) takeHeader();
        pending_.clear();
        skipped(line);
        return;
      }
      if (std::find(skippedLines_.begin(), skippedLines_.end(), line) != skippedLines_.end()) return;
    }
    HeldDraw draw;
    draw.line = number;
    numbers_.clear();
    bool lacking = false;
    wordy_ = false;
    std::optional<std::string> why = chosen_ ? columnsDraw(draw, lacking) : plainDraw(draw);
    if (!why) why = drawRefusal(draw);
    if (why) {
      // A line above the first draw may be a title, known as one when a
      // header follows.
      if (!anyDraw_ && pending_.size() < kMostTitleLines) {
        pending_.push_back({number, *why, lacking, wordy_});
        pendingLines_.emplace_back(line);
      } else {
        bad(number, *why, lacking, wordy_);
      }
      return;
    }
    if (!anyDraw_) {
      anyDraw_ = true;
      for (Pending& pending : pending_) bad(pending.line, std::move(pending.why), pending.lacking, pending.wordy);
      pending_.clear();
      pendingLines_.clear();
    }
    take(draw);
  }

  ReadResults finish(long long lines) {
    if (named_ && !headerFound_) {
      throw ResultsError{ResultsError::Cause::Data, label_ + ": no header line names the columns of " +
                      (options_.columns       ? "--columns " + shown(*options_.columns)
                       : options_.dateColumns ? "--date-columns " + shown(*options_.dateColumns)
                                              : "--multiplier-column " + shown(*options_.multiplierColumn))};
    }
    for (Pending& pending : pending_) bad(pending.line, std::move(pending.why), pending.lacking, pending.wordy);
    ReadResults results;
    results.lines = lines;
    results.empty = contentLines_ == 0;
    results.columnsFound = columnsFound_;
    results.columnsWouldHelp = bad_.besideWords > 0;
    results.multipliersLeftOut = multipliersLeftOut_;
    results.firstMultiplierLeftOut = std::move(firstMultiplierLeftOut_);
    results.secondPool = secondPoolMeant();
    if (held_.empty() && bad_.count > 0 && bad_.count == bad_.lackingColumn) {
      throw ResultsError{ResultsError::Cause::Data, (options_.columns ? "--columns " + shown(*options_.columns) : label_) + ": the file has " +
                      counted(widest_, "column", "columns")};
    }
    if (!held_.empty()) order(results);
    results.bad = std::move(bad_.shown);
    std::sort(results.bad.begin(), results.bad.end(), [](const BadLine& a, const BadLine& b) { return a.line < b.line; });
    if (results.bad.size() > kShownBadLines) results.bad.resize(kShownBadLines);
    results.badCount = bad_.count;
    return results;
  }

 private:
  struct Pending {
    int line;
    std::string why;
    bool lacking;
    bool wordy;
  };

  void bad(int line, std::string why, bool lacking, bool wordy) { bad_.add(line, std::move(why), lacking, wordy); }

  void skipped(std::string_view line) {
    for (const std::string& title : pendingLines_) {
      if (skippedLines_.size() < kMostTitleLines) skippedLines_.push_back(title);
    }
    pendingLines_.clear();
    if (skippedLines_.size() < kMostTitleLines) skippedLines_.emplace_back(line);
  }

  // The line's fields as strings, for reading a header.
  std::vector<std::string> headerFields() const { return {fields_.begin(), fields_.end()}; }

  bool resolveNames() {
    const std::vector<std::string> header = headerFields();
    std::vector<ColumnRange> ranges;
    if (allOthers_) ranges.push_back({0, INT_MAX});
    for (const ColumnItem& item : items_) {
      auto range = item.positions ? item.positions : namedRange(header, item.text);
      if (!range) return false;
      ranges.push_back(*range);
    }
    std::vector<int> dates;
    for (const ColumnItem& item : dateItems_) {
      auto range = item.positions ? item.positions : namedRange(header, item.text);
      if (!range || range->first != range->last) return false;
      dates.push_back(range->first);
    }
    std::optional<int> multiplier = multiplierColumn_;
    if (multiplierItem_ && !multiplierItem_->positions) {
      auto range = namedRange(header, multiplierItem_->text);
      if (!range || range->first != range->last) return false;
      multiplier = range->first;
    }
    multiplierColumn_ = multiplier;
    ranges_ = std::move(ranges);
    dateColumns_ = std::move(dates);
    return true;
  }

  // The columns a header names, taken as --columns would name them.
  void takeHeader() {
    const std::vector<std::string> fields = headerFields();
    const auto header = headerColumns(fields);
    if (!header) return;
    headerFound_ = true;
    chosen_ = true;
    for (int column : header->numbers) ranges_.push_back({column, column});
    if (dateColumns_.empty()) dateColumns_ = header->date;
    drawNumberColumn_ = header->drawNumber;
    drawTimeColumn_ = header->drawTime;
    multiplierColumn_ = header->multiplier;
    columnsFound_ = columnNames(fields, header->numbers) + " (the numbers)";
    if (!dateColumns_.empty()) columnsFound_ += "; " + columnNames(fields, dateColumns_) + " (the date)";
    if (drawNumberColumn_) columnsFound_ += "; " + columnNames(fields, {*drawNumberColumn_}) + " (the draw number)";
    if (drawTimeColumn_) columnsFound_ += "; " + columnNames(fields, {*drawTimeColumn_}) + " (the draw's time)";
    if (multiplierColumn_) columnsFound_ += "; " + columnNames(fields, {*multiplierColumn_}) + " (the multiplier)";
  }

  bool selected(int column) const {
    return std::any_of(ranges_.begin(), ranges_.end(),
                       [&](const ColumnRange& range) { return column >= range.first && column <= range.last; });
  }

  // A line with a number in the columns chosen; where some of them are
  // beyond its end, a number anywhere (the line then lacks the column).
  bool holdsNumber() {
    const bool lacking = chosen_ && std::any_of(ranges_.begin(), ranges_.end(), [&](const ColumnRange& range) {
      return range.first >= static_cast<int>(fields_.size()) ||
             (range.last != INT_MAX && range.last >= static_cast<int>(fields_.size()));
    });
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (chosen_ && !lacking && !selected(static_cast<int>(i))) continue;
      scratch_.clear();
      if (appendNumbers(fields_[i], scratch_)) return true;
    }
    return false;
  }

  // A date field as the history and export write it, "2026-12-24 draw
  // 3012 x3": the draw number and the multiplier taken off.
  static std::string_view withoutDrawNumber(std::string_view field, HeldDraw& draw) {
    const std::size_t blank = field.rfind(' ');
    const std::string_view last = blank == std::string_view::npos ? field : field.substr(blank + 1);
    if (last.starts_with('x')) {
      if (const auto multiplier = parseMultiplier(last)) {
        draw.multiplier = static_cast<std::int16_t>(*multiplier);
        field = field.substr(0, blank == std::string_view::npos ? 0 : blank);
        while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
      }
    }
    // "draw 3012" holds a blank, which a field of a date alone has not.
    if (blank == std::string_view::npos) return field;
    const std::size_t at = field.rfind("draw ");
    if (at == std::string_view::npos || (at > 0 && field[at - 1] != ' ')) return field;
    const auto number = wholeNumberIn(field.substr(at + 5), 0, 999'999'999'999);
    if (!number) return field;
    draw.drawNumber = *number;
    field = field.substr(0, at);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    return field;
  }

  // A field that is a date: any form dateField reads, or 20261224.
  static std::optional<DateField> dateOf(std::string_view field) {
    if (looksLikePackedDate(field)) {
      const auto digits = [&](std::size_t at, std::size_t count) {
        int value = 0;
        for (char c : field.substr(at, count)) value = value * 10 + (c - '0');
        return value;
      };
      return DateField{digits(0, 4), digits(4, 2), digits(6, 2)};
    }
    return dateField(field);
  }

  std::optional<std::string> setDate(HeldDraw& draw, const DateField& date, std::string_view text) {
    if (draw.year != 0) return std::string("two dates");
    if (date.twoDigitYear) {
      return quotedField(text) + " has a two-digit year, which may be of any century: give the year in full";
    }
    if (date.year < 1 || date.year > 9999) return quotedField(text) + " is not a date of the calendar";
    if (!date.ambiguous && !isCalendarDate(date.year, date.month, date.day)) {
      return quotedField(text) + " is not a date of the calendar";
    }
    draw.year = static_cast<std::int16_t>(date.year);
    draw.ambiguous = date.ambiguous;
    draw.first = static_cast<std::uint8_t>(date.ambiguous ? date.first : date.month);
    draw.second = static_cast<std::uint8_t>(date.ambiguous ? date.second : date.day);
    if (date.minutes >= 0) draw.minutes = static_cast<std::int16_t>(date.minutes);
    return std::nullopt;
  }

  // Every field a number or the date; a date may stand in several fields
  // (24 Dec 2026, December 24, 2026, 2026-12-24 20:00 parted at blanks).
  std::optional<std::string> plainDraw(HeldDraw& draw) {
    words_.clear();
    for (const std::string_view field : fields_) {
      const std::string_view word = withoutDrawNumber(field, draw);
      if (!word.empty()) words_.push_back(word);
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
      if (looksLikePackedDate(field)) {
        if (auto why = setDate(draw, *dateOf(field), field)) return why;
      } else if (appendNumbers(field, values_)) {
        numberFields_.push_back(field);
      } else if (auto date = dateField(field)) {
        if (auto why = setDate(draw, *date, field)) return why;
      } else {
        wordy_ = true;
        return quotedField(field) + " is neither a number nor a date";
      }
    }
    return std::nullopt;
  }

  std::optional<std::string> lackingColumn(int column, bool& lacking) {
    lacking = true;
    widest_ = std::max<long long>(widest_, static_cast<long long>(fields_.size()));
    return "no column " + std::to_string(column + 1) + ": the line has " +
           counted(static_cast<long long>(fields_.size()), "column", "columns");
  }

  // The numbers in the columns chosen, in their order, but for a date
  // there; the date in the date's columns, or in the first other column
  // that holds one; the draw number and time where the header names them.
  std::optional<std::string> columnsDraw(HeldDraw& draw, bool& lacking) {
    const int columns = static_cast<int>(fields_.size());
    for (const ColumnRange& range : ranges_) {
      const int last = std::min<int>(range.last, columns - 1);
      if (range.first >= columns) return lackingColumn(range.first, lacking);
      if (range.last != INT_MAX && range.last > last) return lackingColumn(range.last, lacking);
      for (int column = range.first; column <= last; ++column) {
        const std::string_view field = fields_[static_cast<std::size_t>(column)];
        if (allOthers_ && (field.empty() || column == multiplierColumn_ ||
                           std::find(dateColumns_.begin(), dateColumns_.end(), column) != dateColumns_.end())) {
          continue;
        }
        if (field.empty()) return "column " + std::to_string(column + 1) + " is empty";
        if (looksLikePackedDate(field) || !appendNumbers(field, values_)) {
          if (const auto date = dateOf(field); date && dateColumns_.empty()) {
            if (auto why = setDate(draw, *date, field)) return why;
            continue;
          }
          return quotedField(field) + " in column " + std::to_string(column + 1) + " is not a number";
        }
        numberFields_.push_back(field);
      }
    }
    if (!dateColumns_.empty()) {
      if (auto why = splitDate(draw, lacking)) return why;
    } else if (draw.year == 0) {
      for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (selected(static_cast<int>(i)) || fields_[i].empty()) continue;
        if (auto date = dateOf(fields_[i])) {
          if (auto why = setDate(draw, *date, fields_[i])) return why;
          break;
        }
      }
    }
    if (drawNumberColumn_ && *drawNumberColumn_ < columns) {
      const std::string_view field = fields_[static_cast<std::size_t>(*drawNumberColumn_)];
      if (auto number = wholeNumberIn(field, 0, 999'999'999)) {
        draw.drawNumber = *number;
      } else if (const int minutes = drawTimeWord(field); minutes >= 0 && draw.minutes < 0) {
        draw.minutes = static_cast<std::int16_t>(minutes);  // a "Draw" column of Midday and Evening
      }
    }
    if (drawTimeColumn_ && *drawTimeColumn_ < columns && draw.minutes < 0) {
      const std::string_view field = fields_[static_cast<std::size_t>(*drawTimeColumn_)];
      int minutes = drawTimeWord(field);
      if (minutes < 0) {
        // A time alone, read as the time of a date.
        if (auto time = dateField("2000-01-01 " + std::string(field))) minutes = time->minutes;
      }
      if (minutes >= 0) draw.minutes = static_cast<std::int16_t>(minutes);
    }
    if (multiplierColumn_ && *multiplierColumn_ < columns) {
      const std::string_view field = fields_[static_cast<std::size_t>(*multiplierColumn_)];
      if (!trimmedBlanks(field).empty()) {
        // A side column: a value that is no multiplier leaves the draw
        // without one, said, rather than the draw out.
        if (const auto multiplier = parseMultiplier(trimmedBlanks(field))) {
          draw.multiplier = static_cast<std::int16_t>(*multiplier);
        } else if (multipliersLeftOut_++ == 0) {
          firstMultiplierLeftOut_ = {draw.line, quotedField(field) + " in column " + std::to_string(*multiplierColumn_ + 1) +
                                                    " is not a multiplier (3, 3x or x3)"};
        }
      }
    }
    return std::nullopt;
  }

  // The date in its column, or in the year's, the month's and the day's.
  std::optional<std::string> splitDate(HeldDraw& draw, bool& lacking) {
    const int columns = static_cast<int>(fields_.size());
    for (int column : dateColumns_) {
      if (column >= columns) return lackingColumn(column, lacking);
    }
    const auto field = [&](std::size_t i) -> std::string_view {
      return fields_[static_cast<std::size_t>(dateColumns_[i])];
    };
    // Empty, the draw's date is not known.
    if (std::all_of(dateColumns_.begin(), dateColumns_.end(),
                    [&](int column) { return fields_[static_cast<std::size_t>(column)].empty(); })) {
      return std::nullopt;
    }
    if (dateColumns_.size() == 1) {
      const std::string_view text = withoutDrawNumber(field(0), draw);
      if (text.empty()) return std::nullopt;
      const auto date = dateOf(text);
      if (!date) return quotedField(field(0)) + " in column " + std::to_string(dateColumns_[0] + 1) + " is not a date";
      return setDate(draw, *date, text);
    }
    std::string text(field(2));
    text.append(" ").append(field(1)).append(" ").append(field(0));
    const auto year = wholeNumberIn(field(0), 1000, 9999);
    const auto month = wholeNumberIn(field(1), 1, 12);
    const auto day = wholeNumberIn(field(2), 1, 31);
    std::optional<DateField> date;
    if (year && month && day) {
      date = DateField{static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)};
    } else if (year && day) {
      date = dateField(text);  // the month by its name
    }
    if (!date) return quotedField(text) + " is not a date (day, month and year)";
    return setDate(draw, *date, text);
  }

  // Why the game cannot have drawn the line's numbers, or nothing when it
  // can. A same-range bonus game's draws with a whole count of numbers
  // are looked at first, for the signs of a second pool.
  std::optional<std::string> drawRefusal(HeldDraw& held) {
    const std::vector<std::string_view>& fields = numberFields_;
    const int count = static_cast<int>(values_.size());
    const bool digits = game_.style == GameStyle::Digits;
    if (count != size_) {
      if (digits && fields.size() == 1 && static_cast<int>(fields[0].size()) < size_ &&
          fields[0].find_first_not_of("0123456789") == std::string_view::npos) {
        values_.clear();
        return quotedField(fields[0]) + " has " + counted(static_cast<long long>(fields[0].size()), "digit", "digits") +
               " where a draw of " + shown(game_.name) + " has " + std::to_string(size_) +
               ": a spreadsheet may have dropped its leading zeros (" +
               std::string(static_cast<std::size_t>(size_) - fields[0].size(), '0') + std::string(fields[0]) + ")";
      }
      values_.clear();
      std::string why = counted(count, "number", "numbers") + " where a draw of " + shown(game_.name) +
                        " has " + std::to_string(size_);
      if (game_.bonusDrawn > 0) {
        why += " (" + std::to_string(game_.pools.front().drawn) + " and " +
               counted(game_.bonusDrawn, "bonus number", "bonus numbers") + ")";
      }
      if (count > size_ && !chosen_) wordy_ = true;
      return why;
    }
    for (float value : values_) {
      // Past a million no number is whole here; NaN is none either.
      if (!(std::fabs(value) <= 1e6f) || static_cast<float>(static_cast<int>(value)) != value) {
        values_.clear();
        return valueText(value) + " is not a whole number";
      }
      numbers_.push_back(static_cast<int>(value));
    }
    values_.clear();
    lookForSecondPool();
    // A game whose numbers changed: each draw under the numbers of its
    // date, which for 01/06/2024 is known once the file is read.
    if (!game_.earlier.empty() && held.ambiguous) {
      held.checkLater = true;
      return std::nullopt;
    }
    std::optional<DrawDate> date;
    if (held.year != 0) date = DrawDate{held.year, held.first, held.second};
    return refusalOf(date);
  }

  // The line's numbers checked as a draw of its date, in a Draw kept from
  // line to line.
  std::optional<std::string> refusalOf(std::optional<DrawDate> date) {
    checked_.date = date;
    checked_.groups.resize(groups_.size());
    auto next = numbers_.begin();
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      checked_.groups[g].assign(next, next + groups_[g].count);
      next += groups_[g].count;
    }
    if (const auto refusal = orvello::drawRefusal(game_, groups_, checked_)) return shown(refusal->text);
    return std::nullopt;
  }

  // A same-range bonus never drawn from the upper part of the pool, or
  // equal to one of the numbers of its own draw, is a second pool's.
  void lookForSecondPool() {
    if (game_.bonusDrawn <= 0 || game_.style != GameStyle::Lotto) return;
    const int drawn = game_.pools.front().drawn;
    ++bonusDraws_;
    for (std::size_t i = static_cast<std::size_t>(drawn); i < numbers_.size(); ++i) {
      const int bonus = numbers_[i];
      largestBonus_ = std::max(largestBonus_, bonus);
      if (std::find(numbers_.begin(), numbers_.begin() + drawn, bonus) != numbers_.begin() + drawn) ++bonusRepeats_;
    }
  }

  std::optional<SecondPoolMeant> secondPoolMeant() const {
    // Ten draws leave a true bonus number in the lower half by chance less
    // than once in a thousand; a bonus number the draw holds already is no
    // bonus number of its pool at all, but one draw alone may be a typing
    // slip.
    constexpr long long kDrawsToTell = 10;
    constexpr long long kDrawsToTellByRepeats = 5;
    if (game_.bonusDrawn <= 0 || game_.style != GameStyle::Lotto || largestBonus_ < 1) return std::nullopt;
    const NumberPool& main = game_.pools.front();
    if (2 * largestBonus_ > main.highest) return std::nullopt;
    std::string why;
    if (bonusDraws_ >= kDrawsToTell) {
      why = "the bonus numbers of all " + std::to_string(bonusDraws_) + " draws are " + std::to_string(largestBonus_) +
            " or less";
      if (bonusRepeats_ > 0) why += ", and " + counted(bonusRepeats_, "draw repeats", "draws repeat") + " one of its numbers";
    } else if (bonusRepeats_ > 0 && bonusDraws_ >= kDrawsToTellByRepeats) {
      why = counted(bonusRepeats_, "bonus number", "bonus numbers") + " of " + std::to_string(bonusDraws_) +
            " draws " + (bonusRepeats_ == 1 ? "repeats" : "repeat") + " a number of its draw, and none is above " +
            std::to_string(largestBonus_);
    } else {
      return std::nullopt;
    }
    GameModel twoPools = game_;
    twoPools.bonusDrawn = 0;
    twoPools.since = 0;
    twoPools.earlier.clear();
    twoPools.pools.push_back({game_.bonusDrawn, 1, largestBonus_});
    return SecondPoolMeant{twoPools, why + ", as a second pool's would be"};
  }

  // Either every draw has a date or none has: the first draw decides.
  void take(const HeldDraw& draw) {
    const bool dated = draw.year != 0;
    if (!dated_) {
      dated_ = dated;
      firstDrawLine_ = draw.line;
    }
    if (dated != *dated_) {
      bad(draw.line,
          *dated_ ? "no date, where line " + std::to_string(firstDrawLine_) + " has one"
                  : "a date, where line " + std::to_string(firstDrawLine_) + " has none",
          false, false);
      return;
    }
    std::optional<DrawDate> date;
    if (draw.ambiguous) {
      ambiguous_.push_back({static_cast<std::uint32_t>(held_.size()), draw.line, draw.year, draw.first, draw.second,
                            draw.checkLater});
    } else if (dated) {
      date = DrawDate{draw.year, draw.first, draw.second};
    }
    if (draw.minutes == 0) ++midnights_;
    held_.push_back(date, numbers_, draw.minutes >= 0 ? std::optional<int>(draw.minutes) : std::nullopt,
                    draw.drawNumber >= 0 ? std::optional<long long>(draw.drawNumber) : std::nullopt,
                    draw.multiplier > 0 ? std::optional<int>(draw.multiplier) : std::nullopt);
  }

  // Dates such as 01/06/2024: day or month first, as the options say, or
  // as the file's dates show (a first number above 12 is a day, a second a
  // month), or as the one reading that keeps the file's dates in order.
  bool dayFirst() const {
    if (options_.dayFirst) return *options_.dayFirst;
    int dayShown = 0, monthShown = 0;
    for (const AmbiguousDate& draw : ambiguous_) {
      if (draw.first > 12 && !dayShown) dayShown = draw.line;
      if (draw.second > 12 && !monthShown) monthShown = draw.line;
    }
    if (ambiguous_.empty()) return true;
    if (dayShown && monthShown) {
      throw ResultsError{ResultsError::Cause::Data, label_ + ": dates read day first on line " + std::to_string(dayShown) +
                      " and month first on line " + std::to_string(monthShown)};
    }
    if (dayShown || monthShown) return dayShown != 0;
    const bool dayOrdered = inOrder(true), monthOrdered = inOrder(false);
    if (dayOrdered != monthOrdered) return dayOrdered;
    throw ResultsError{ResultsError::Cause::Data, label_ + ": dates such as 01/06/2024 may be day or month first: give --day-first or --month-first"};
  }

  // Whether the dates, read so, rise or fall through the file.
  bool inOrder(bool dayFirst) const {
    int rising = 0, falling = 0;
    long long previous = -1;
    for (std::size_t i = 0; i < held_.size(); ++i) {
      const long long key = keyOf(i, dayFirst);
      if (previous >= 0 && key > previous) ++rising;
      if (previous >= 0 && key < previous) ++falling;
      previous = key;
    }
    return rising == 0 || falling == 0;
  }

  const AmbiguousDate* ambiguousAt(std::size_t i) const {
    if (ambiguous_.empty()) return nullptr;
    const auto at = std::lower_bound(ambiguous_.begin(), ambiguous_.end(), i,
                                     [](const AmbiguousDate& date, std::size_t place) { return date.place < place; });
    return at != ambiguous_.end() && at->place == i ? &*at : nullptr;
  }

  // The held draw's date, time and all as one number, its date read day or
  // month first where the file leaves it open.
  long long keyOf(std::size_t i, bool dayFirst) const {
    const int minutes = held_.minutes(i).value_or(-1);
    if (const AmbiguousDate* date = ambiguousAt(i)) {
      const int month = dayFirst ? date->second : date->first;
      const int day = dayFirst ? date->first : date->second;
      return dateKey(date->year, month, day, minutes);
    }
    const auto date = held_.date(i);
    if (!date) return 0;
    return dateKey(date->year, date->month, date->day, minutes);
  }
  long long keyOf(std::size_t i) const { return keyOf(i, true); }
  long long drawNumberOf(std::size_t i) const { return held_.drawNumber(i).value_or(-1); }

  // The held draws' numbers in a row, for ordering draws of one date.
  bool numbersBefore(std::size_t a, std::size_t b) const {
    if (held_.plain(a) && held_.plain(b)) {
      const auto x = held_.numbers(a), y = held_.numbers(b);
      return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    }
    return held_[a].groups < held_[b].groups;
  }

  // The dates such as 01/06/2024 read as decided, those no date of the
  // calendar so read, or no draw of the game on their date, left out.
  void readAmbiguousDates(bool readDayFirst) {
    if (ambiguous_.empty()) return;
    std::vector<bool> left(held_.size(), false);
    for (const AmbiguousDate& draw : ambiguous_) {
      const int month = readDayFirst ? draw.second : draw.first;
      const int day = readDayFirst ? draw.first : draw.second;
      if (!isCalendarDate(draw.year, month, day)) {
        bad(draw.line, "not a date of the calendar, read " + std::string(readDayFirst ? "day" : "month") + " first",
            false, false);
        left[draw.place] = true;
        continue;
      }
      if (draw.checkLater) {
        const Draw held = held_[draw.place];
        numbers_.clear();
        for (const auto& group : held.groups) numbers_.insert(numbers_.end(), group.begin(), group.end());
        if (auto why = refusalOf(DrawDate{draw.year, month, day})) {
          bad(draw.line, std::move(*why), false, false);
          left[draw.place] = true;
          continue;
        }
      }
      held_.setDate(draw.place, DrawDate{draw.year, month, day});
    }
    ambiguous_.clear();
    held_.eraseIf([&left](std::size_t i) { return left[i]; });
  }

  // The same dated line twice is one draw: the first kept. The draws from
  // `from` to `to` that repeat one before them are marked in `repeat`;
  // `oneRun`, they are of one date and draw number, and only their numbers
  // are compared, a few draws each with each.
  void repeatsAmong(std::size_t from, std::size_t to, std::vector<bool>& repeat, bool oneRun = true) {
    const auto mark = [&](std::size_t i) {
      if (repeat.empty()) repeat.assign(held_.size(), false);
      repeat[i] = true;
    };
    constexpr std::size_t kFewDraws = 8;
    if (oneRun && to - from <= kFewDraws) {
      for (std::size_t b = from + 1; b < to; ++b) {
        for (std::size_t a = from; a < b; ++a) {
          if (held_.sameNumbersAt(a, b)) {
            mark(b);
            break;
          }
        }
      }
      return;
    }
    std::vector<std::uint32_t> byNumbers;
    for (std::size_t i = from; i < to; ++i) byNumbers.push_back(static_cast<std::uint32_t>(i));
    std::stable_sort(byNumbers.begin(), byNumbers.end(), [&](std::uint32_t a, std::uint32_t b) {
      if (!oneRun) {
        const long long x = keyOf(a), y = keyOf(b);
        if (x != y) return x < y;
        if (drawNumberOf(a) != drawNumberOf(b)) return drawNumberOf(a) < drawNumberOf(b);
      }
      return numbersBefore(a, b);
    });
    for (std::size_t i = 1; i < byNumbers.size(); ++i) {
      const std::uint32_t a = byNumbers[i - 1], b = byNumbers[i];
      if ((oneRun || (keyOf(a) == keyOf(b) && drawNumberOf(a) == drawNumberOf(b))) && held_.sameNumbersAt(a, b)) mark(b);
    }
  }

  // The draws in the order of their dates, times and draw numbers, newest
  // first, those of one of them (or of none) as the file lists them; a
  // dated line that repeats another left out; the newest `keep` given.
  // A file in order, newest or oldest first, is taken as it stands or
  // turned round, in place.
  void order(ReadResults& results) {
    readAmbiguousDates(dayFirst());
    // How the dates and draw numbers go through the file.
    bool falling = true, rising = true, ties = false;
    // Lines of one date and draw number side by side are compared on the
    // way: a repeat among them is one wherever the others stand.
    std::vector<bool> repeat;
    std::pair<long long, long long> before;
    for (std::size_t i = 0, from = 0; i <= held_.size(); ++i) {
      const bool last = i == held_.size();
      const auto after = last ? before : std::pair(keyOf(i), drawNumberOf(i));
      if (i > 0 && !last) {
        if (after > before) falling = false;
        if (after < before) rising = false;
        if (after == before) ties = true;
      }
      if (i > 0 && (last || after != before)) {
        if (*dated_ && i - from > 1) repeatsAmong(from, i, repeat);
        from = i;
      }
      before = after;
    }
    if (*dated_ && !falling && !rising) repeatsAmong(0, held_.size(), repeat, false);
    if (!repeat.empty()) held_.eraseIf([&repeat](std::size_t i) { return repeat[i]; });
    // The file's own order: the later line newer where its dates, or else
    // its draw numbers, rise through it.
    bool laterNewer = options_.oldestFirst;
    if (!held_.empty()) {
      const std::size_t first = 0, last = held_.size() - 1;
      if (keyOf(first) != keyOf(last)) {
        laterNewer = keyOf(last) > keyOf(first);
      } else if (drawNumberOf(first) != drawNumberOf(last)) {
        laterNewer = drawNumberOf(last) > drawNumberOf(first);
      }
    }
    if (falling && (!laterNewer || !ties)) {
      // As it stands.
    } else if (rising && (laterNewer || !ties)) {
      held_.reverse();
    } else {
      std::vector<std::uint32_t> sorted(held_.size());
      for (std::size_t i = 0; i < sorted.size(); ++i) sorted[i] = static_cast<std::uint32_t>(i);
      std::stable_sort(sorted.begin(), sorted.end(), [&](std::uint32_t a, std::uint32_t b) {
        const long long x = keyOf(a), y = keyOf(b);
        if (x != y) return x > y;
        if (drawNumberOf(a) != drawNumberOf(b)) return drawNumberOf(a) > drawNumberOf(b);
        return laterNewer ? a > b : a < b;
      });
      held_ = held_.permuted(sorted);
    }
    results.drawCount = static_cast<long long>(held_.size());
    held_.truncate(options_.keep);
    if (midnights_ > 0) {
      // Midnight is the time of a timestamp that gives a date alone.
      DrawList draws(held_.shape());
      for (Draw draw : held_) {
        if (draw.minutes == 0) draw.minutes = std::nullopt;
        draws.push_back(draw);
      }
      held_ = std::move(draws);
    }
    results.draws = std::move(held_);
    held_ = DrawList();
  }

  // A field's numbers after `numbers`; a quoted field may part them with
  // commas too.
  bool appendNumbers(std::string_view field, std::vector<float>& numbers) const {
    if (std::none_of(field.begin(), field.end(), [](char c) { return c == ',' || c == ';'; })) {
      return appendFieldNumbers(game_, field, numbers);
    }
    std::string blanks(field);
    std::replace_if(blanks.begin(), blanks.end(), [](char c) { return c == ',' || c == ';'; }, ' ');
    return appendFieldNumbers(game_, blanks, numbers);
  }

  const GameModel& game_;
  const ResultsOptions& options_;
  std::string label_;
  int size_;
  std::vector<ColumnItem> items_;
  std::vector<ColumnItem> dateItems_;
  bool named_ = false;        // --columns, --date-columns or --multiplier-column names a header's columns
  bool headerFound_ = false;  // the header that names them, or names the numbers' columns
  bool chosen_ = false;       // the numbers in the columns chosen, not every field of a line
  bool allOthers_ = false;    // chosen: every column but the date's and the multiplier's
  std::optional<ColumnItem> multiplierItem_;
  std::vector<ColumnRange> ranges_;
  std::vector<int> dateColumns_;
  std::optional<int> drawNumberColumn_;
  std::optional<int> drawTimeColumn_;
  std::optional<int> multiplierColumn_;
  long long multipliersLeftOut_ = 0;
  BadLine firstMultiplierLeftOut_{0, {}};
  std::string columnsFound_;

  std::vector<std::string_view> fields_;  // of the line read, or of unquoted_
  std::string unquoted_;
  std::vector<std::string_view> words_;
  std::vector<std::string_view> numberFields_;
  std::vector<float> scratch_;
  std::vector<float> values_;
  std::vector<int> numbers_;
  bool anyDraw_ = false;
  long long contentLines_ = 0;
  std::vector<Pending> pending_;
  std::vector<std::string> pendingLines_;
  std::vector<std::string> skippedLines_;
  bool wordy_ = false;  // the line's numbers are beside words
  long long widest_ = 0;

  long long bonusDraws_ = 0;
  long long bonusRepeats_ = 0;
  int largestBonus_ = 0;

  BadLines bad_;
  std::optional<bool> dated_;
  int firstDrawLine_ = 0;
  DrawList held_;
  std::vector<NumberGroup> groups_;
  Draw checked_;
  std::vector<AmbiguousDate> ambiguous_;  // by place
  long long midnights_ = 0;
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
  if (in.bad() || text.bad()) throw ResultsError{ResultsError::Cause::Data, label + ": cannot be read"};
  return reader.finish(lines.number());
}

}  // namespace orvello
