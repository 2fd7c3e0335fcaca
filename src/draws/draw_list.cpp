/*
 * Holds draws by place in parallel arrays, a packed date and stride_ number bytes for each, with
 * two side tables for what does not fit there. A draw in whole_ still occupies its date and number
 * slot, so that place times stride_ finds the numbers of every other draw; its entry overrides
 * that slot, which is why readers look in whole_ first. The shape comes from the constructor or
 * the first draw added. Whatever adds, moves or drops draws must keep both side tables in
 * ascending order of place, because found searches them by bisection.
 */
#include "draws/draw_list.h"

#include <algorithm>

namespace orvello {

namespace {

// Five bits for the day and four for the month lie below the year: 15 March 2024 gives 2024 * 512
// + 3 * 32 + 15 = 1036399.
std::uint32_t packedDate(const DrawDate& date) {
  return static_cast<std::uint32_t>(date.year) << 9 | static_cast<std::uint32_t>(date.month) << 5 |
         static_cast<std::uint32_t>(date.day);
}

// These ranges keep the packed fields from overlapping and the result within three bytes. Month
// and day being at least 1, a packed date is never 0, the value for no date. Only ranges are
// tested, so 30 February passes.
bool packable(const DrawDate& date) {
  return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31;
}

}  // namespace

// Null when the place has no entry. The pointer leads into the table, so it holds only until that
// table changes.
template <typename T>
const T* DrawList::found(const std::vector<std::pair<std::uint32_t, T>>& aside, std::size_t i) {
  if (aside.empty()) return nullptr;
  const auto at = std::lower_bound(aside.begin(), aside.end(), i,
                                   [](const std::pair<std::uint32_t, T>& entry, std::size_t place) {
                                     return entry.first < place;
                                   });
  return at != aside.end() && at->first == i ? &at->second : nullptr;
}

// Marks the list shaped at once, so the first draw added is measured against this shape instead of
// setting it.
DrawList::DrawList(std::vector<std::uint8_t> shape) : shape_(std::move(shape)), shaped_(true) {
  for (std::uint8_t count : shape_) stride_ += count;
}

DrawList::DrawList(std::initializer_list<Draw> draws) {
  reserve(draws.size());
  for (const Draw& draw : draws) push_back(draw);
}

DrawList::DrawList(const std::vector<Draw>& draws) {
  reserve(draws.size());
  for (const Draw& draw : draws) push_back(draw);
}

DrawList::operator std::vector<Draw>() const {
  std::vector<Draw> draws;
  draws.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) draws.push_back((*this)[i]);
  return draws;
}

void DrawList::reserve(std::size_t draws) {
  dates_.reserve(draws);
  // Before the shape is known the stride is 0, so only the dates can be given room.
  if (shaped_) numbers_.reserve(draws * stride_);
}

// The shape goes too: the next draw added sets a new one.
void DrawList::clear() { *this = DrawList(); }

bool DrawList::plainAside(std::size_t i) const { return !found(whole_, i) && !found(extras_, i); }

std::optional<DrawDate> DrawList::dateAside(std::size_t i) const {
  if (const Draw* draw = found(whole_, i)) return draw->date;
  return packedDateAt(i);
}

Draw DrawList::operator[](std::size_t i) const {
  if (const Draw* draw = found(whole_, i)) return *draw;
  Draw draw;
  draw.date = packedDateAt(i);
  draw.groups.reserve(shape_.size());
  const std::uint8_t* next = numbers_.data() + i * stride_;
  for (std::uint8_t count : shape_) {
    draw.groups.emplace_back(next, next + count);
    next += count;
  }
  if (const Extras* extras = found(extras_, i)) {
    draw.minutes = extras->minutes;
    draw.number = extras->number;
    draw.multiplier = extras->multiplier;
  }
  return draw;
}

// Expects an empty shape_, as it appends to it. A group of 300 numbers is entered as 255, so
// push_back then finds the sizes unequal and holds that draw whole.
void DrawList::shapeAs(const Draw& draw) {
  for (const auto& group : draw.groups) shape_.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(group.size(), 255)));
  stride_ = 0;
  for (std::uint8_t count : shape_) stride_ += count;
  shaped_ = true;
}

void DrawList::push_back(std::optional<DrawDate> date, std::span<const int> numbers, std::optional<int> minutes,
                         std::optional<long long> number, std::optional<int> multiplier) {
  const bool fits = shaped_ && numbers.size() == stride_ && (!date || packable(*date)) &&
                    std::all_of(numbers.begin(), numbers.end(), [](int n) { return n >= 0 && n <= 255; });
  // The numbers are cut into groups by the shape and handed to the other push_back, which decides
  // how to hold them. With shape {5, 1}, four numbers make groups of 4 and 0, so the draw is held
  // whole; the min keeps the cut from running past the last number.
  if (!fits) {
    Draw draw{date, {}, minutes, number, multiplier};
    auto next = numbers.begin();
    for (std::uint8_t count : shape_) {
      const auto end = next + std::min<std::ptrdiff_t>(count, numbers.end() - next);
      draw.groups.emplace_back(next, end);
      next = end;
    }
    push_back(draw);
    return;
  }
  const auto place = static_cast<std::uint32_t>(size());
  dates_.push_back(PackedDate(date ? packedDate(*date) : 0));
  const std::size_t at = numbers_.size();
  numbers_.resize(at + stride_);
  std::transform(numbers.begin(), numbers.end(), numbers_.begin() + static_cast<std::ptrdiff_t>(at),
                 [](int n) { return static_cast<std::uint8_t>(n); });
  if (minutes || number || multiplier) extras_.push_back({place, Extras{minutes, number, multiplier}});
}

// A whole draw answers for itself even when it has no minutes, since it keeps no entry in extras_.
std::optional<int> DrawList::minutesAside(std::size_t i) const {
  if (const Draw* draw = found(whole_, i)) return draw->minutes;
  const Extras* extras = found(extras_, i);
  return extras ? extras->minutes : std::nullopt;
}

std::optional<long long> DrawList::drawNumberAside(std::size_t i) const {
  if (const Draw* draw = found(whole_, i)) return draw->number;
  const Extras* extras = found(extras_, i);
  return extras ? extras->number : std::nullopt;
}

bool DrawList::sameNumbersAt(std::size_t a, std::size_t b) const {
  // The slot of a whole draw does not speak for its numbers, so if either draw is whole both are
  // built and their groups compared. Otherwise the two slots have equal length and their bytes
  // suffice.
  if (whole_.empty() || (!found(whole_, a) && !found(whole_, b))) {
    const auto x = numbers(a), y = numbers(b);
    return std::equal(x.begin(), x.end(), y.begin());
  }
  return (*this)[a].groups == (*this)[b].groups;
}

void DrawList::setDate(std::size_t i, std::optional<DrawDate> date) {
  // A draw already whole stays whole, even if the new date could be packed.
  for (auto& [at, draw] : whole_) {
    if (at == i) {
      draw.date = date;
      return;
    }
  }
  if (date && !packable(*date)) {
    // Built before the insert, so that the copy takes along the numbers and extras the draw has so
    // far. Its extras entry is then dropped, as the whole draw carries them.
    Draw draw = (*this)[i];
    draw.date = date;
    const auto at = std::lower_bound(whole_.begin(), whole_.end(), i,
                                     [](const auto& entry, std::size_t place) { return entry.first < place; });
    whole_.insert(at, {static_cast<std::uint32_t>(i), std::move(draw)});
    std::erase_if(extras_, [i](const auto& entry) { return entry.first == i; });
    return;
  }
  dates_[i] = PackedDate(date ? packedDate(*date) : 0);
}

DrawList DrawList::permuted(std::span<const std::uint32_t> order) const {
  DrawList list(shape_);
  // The constructor used above marks the list shaped; copying the flag lets an unshaped source
  // give a list that still takes its shape from its first draw.
  list.shaped_ = shaped_;
  list.dates_.reserve(order.size());
  list.numbers_.reserve(order.size() * stride_);
  // New places are handed out in rising order, which keeps the side tables sorted whatever the
  // order asked for. A place left out is dropped and one named twice is copied twice.
  for (std::uint32_t from : order) {
    const auto place = static_cast<std::uint32_t>(list.size());
    list.dates_.push_back(dates_[from]);
    const auto slot = numbers(from);
    list.numbers_.insert(list.numbers_.end(), slot.begin(), slot.end());
    if (const Extras* extras = found(extras_, from)) list.extras_.push_back({place, *extras});
    if (const Draw* draw = found(whole_, from)) list.whole_.push_back({place, *draw});
  }
  return list;
}

void DrawList::push_back(const Draw& draw) {
  if (!shaped_) shapeAs(draw);
  // Taken before dates_ grows, since size() counts the dates.
  const auto place = static_cast<std::uint32_t>(size());
  bool fits = draw.groups.size() == shape_.size() && (!draw.date || packable(*draw.date));
  for (std::size_t g = 0; fits && g < shape_.size(); ++g) {
    fits = draw.groups[g].size() == shape_[g] &&
           std::all_of(draw.groups[g].begin(), draw.groups[g].end(), [](int n) { return n >= 0 && n <= 255; });
  }
  // A draw that does not fit gets date 0 and zero bytes here, keeping later places aligned with
  // their slots.
  dates_.push_back(PackedDate(fits && draw.date ? packedDate(*draw.date) : 0));
  const std::size_t at = numbers_.size();
  numbers_.resize(at + stride_, 0);
  if (!fits) {
    whole_.emplace_back(place, draw);
    return;
  }
  std::uint8_t* next = numbers_.data() + at;
  for (const auto& group : draw.groups) {
    for (int number : group) *next++ = static_cast<std::uint8_t>(number);
  }
  if (draw.minutes || draw.number || draw.multiplier) {
    extras_.push_back({place, Extras{draw.minutes, draw.number, draw.multiplier}});
  }
}

void DrawList::append(const DrawList& other) {
  if (other.empty()) return;
  // Copying takes over the other list's shape as well, replacing one this list was given while
  // empty.
  if (empty()) {
    *this = other;
    return;
  }
  if (other.shape_ != shape_) {
    // Another shape: each draw put in as itself.
    reserve(size() + other.size());
    for (std::size_t i = 0; i < other.size(); ++i) push_back(other[i]);
    return;
  }
  // Must be read before the dates are inserted. With 100 draws here, the other list's entry at
  // place 3 moves to 103, after every entry already held.
  const auto offset = static_cast<std::uint32_t>(size());
  numbers_.insert(numbers_.end(), other.numbers_.begin(), other.numbers_.end());
  dates_.insert(dates_.end(), other.dates_.begin(), other.dates_.end());
  for (const auto& [at, extras] : other.extras_) extras_.push_back({at + offset, extras});
  for (const auto& [at, draw] : other.whole_) whole_.push_back({at + offset, draw});
}

void DrawList::truncate(std::size_t count) {
  if (count >= size()) return;
  dates_.resize(count);
  numbers_.resize(count * stride_);
  const auto beyond = [count](const auto& entry) { return entry.first >= count; };
  std::erase_if(extras_, beyond);
  std::erase_if(whole_, beyond);
}

void DrawList::reverse() {
  const std::size_t n = size();
  std::reverse(dates_.begin(), dates_.end());
  // Swaps whole slots, so the numbers within a draw keep their order. j is one past the slot to
  // swap: of 3 draws, 0 and 2 change places, then i = 1 and j = 2 end the loop with the middle one
  // untouched.
  for (std::size_t i = 0, j = n; i + 1 < j; ++i, --j) {
    std::swap_ranges(numbers_.begin() + static_cast<std::ptrdiff_t>(i * stride_),
                     numbers_.begin() + static_cast<std::ptrdiff_t>((i + 1) * stride_),
                     numbers_.begin() + static_cast<std::ptrdiff_t>((j - 1) * stride_));
  }
  // Of 5 draws, place 1 becomes 3. The renumbering leaves the places descending, so the entries
  // are reversed to make them ascend again.
  const auto turned = [n](auto& aside) {
    for (auto& entry : aside) entry.first = static_cast<std::uint32_t>(n - 1 - entry.first);
    std::reverse(aside.begin(), aside.end());
  };
  turned(extras_);
  turned(whole_);
}

// Compares the draws as built, so two lists are equal even where one holds a draw whole and the
// other holds it packed.
bool operator==(const DrawList& a, const DrawList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

bool operator==(const DrawList& a, const std::vector<Draw>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace orvello
