#pragma once

// A draw, and a list of draws as every command and the screens' store hold
// them. A list keeps its draws compactly: the numbers of every draw in one
// block, a byte a number, its date packed in three bytes, and the time of
// day, draw number and multiplier aside for the draws that have them. A
// million draws of a two-pool game take some 10 MB, where as many Draws
// would take 200. Each draw read from it is a Draw, the same as was put in.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orvello {

struct DrawDate {
  int year = 0;
  int month = 0;
  int day = 0;
  auto operator<=>(const DrawDate&) const = default;
};

struct Draw {
  std::optional<DrawDate> date;
  std::vector<std::vector<int>> groups;  // as drawGroups(game) lists them
  // Where the results gave them: the time of day, in minutes, and the
  // operator's draw number; they order the draws of one date.
  std::optional<int> minutes = std::nullopt;
  std::optional<long long> number = std::nullopt;
  // The multiplier drawn with it (Power Play, Megaplier), where the results
  // gave one.
  std::optional<int> multiplier = std::nullopt;
  bool operator==(const Draw&) const = default;
};

class DrawList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Draw;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Draw;
    const_iterator() = default;
    const_iterator(const DrawList* list, std::size_t at) : list_(list), at_(at) {}
    Draw operator*() const { return (*list_)[at_]; }
    Draw operator[](difference_type n) const { return (*list_)[at_ + static_cast<std::size_t>(n)]; }
    const_iterator& operator++() { return ++at_, *this; }
    const_iterator operator++(int) { return {list_, at_++}; }
    const_iterator& operator--() { return --at_, *this; }
    const_iterator operator--(int) { return {list_, at_--}; }
    const_iterator& operator+=(difference_type n) { return at_ += static_cast<std::size_t>(n), *this; }
    const_iterator& operator-=(difference_type n) { return at_ -= static_cast<std::size_t>(n), *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.at_ <=> b.at_; }

   private:
    const DrawList* list_ = nullptr;
    std::size_t at_ = 0;
  };
  using iterator = const_iterator;
  using value_type = Draw;
  using size_type = std::size_t;

  DrawList() = default;
  // An empty list for draws of groups of these counts of numbers.
  explicit DrawList(std::vector<std::uint8_t> shape);
  DrawList(std::initializer_list<Draw> draws);
  // A list is given and taken as a std::vector<Draw> where a caller works
  // on whole Draws.
  DrawList(const std::vector<Draw>& draws);  // NOLINT(google-explicit-constructor)
  operator std::vector<Draw>() const;        // NOLINT(google-explicit-constructor)

  std::size_t size() const { return dates_.size(); }
  bool empty() const { return dates_.empty(); }
  void reserve(std::size_t draws);
  void clear();

  Draw operator[](std::size_t i) const;
  Draw front() const { return (*this)[0]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  void push_back(const Draw& draw);
  // A draw of the list's shape given as its numbers in a row, group after
  // group, without a Draw built for it.
  void push_back(std::optional<DrawDate> date, std::span<const int> numbers, std::optional<int> minutes,
                 std::optional<long long> number, std::optional<int> multiplier);
  // The other list's draws after these.
  void append(const DrawList& other);
  // The newest `count` kept.
  void truncate(std::size_t count);
  // Oldest first where it was newest first.
  void reverse();
  // The draws for which `drop` holds (given each one's place) taken out.
  template <typename Drop>
  void eraseIf(Drop drop);
  // The draws in the order of their places in `order`.
  DrawList permuted(std::span<const std::uint32_t> order) const;
  void setDate(std::size_t i, std::optional<DrawDate> date);

  // What a draw holds, read without building it.
  std::optional<DrawDate> date(std::size_t i) const {
    if (whole_.empty()) return packedDateAt(i);
    return dateAside(i);
  }
  std::optional<int> minutes(std::size_t i) const {
    if (whole_.empty() && extras_.empty()) return std::nullopt;
    return minutesAside(i);
  }
  std::optional<long long> drawNumber(std::size_t i) const {
    if (whole_.empty() && extras_.empty()) return std::nullopt;
    return drawNumberAside(i);
  }
  // Whether the two draws have the same numbers, group for group, in the
  // same order.
  bool sameNumbersAt(std::size_t a, std::size_t b) const;
  // Whether the draw is held as its numbers and date alone, in the shape of
  // the list: then numbers(i) gives its numbers, group after group.
  bool plain(std::size_t i) const { return (whole_.empty() && extras_.empty()) || plainAside(i); }
  std::span<const std::uint8_t> numbers(std::size_t i) const {
    return {numbers_.data() + i * stride_, stride_};
  }
  // How many numbers each group of the list's draws holds.
  const std::vector<std::uint8_t>& shape() const { return shape_; }

  friend bool operator==(const DrawList& a, const DrawList& b);
  friend bool operator==(const DrawList& a, const std::vector<Draw>& b);

 private:
  struct Extras {
    std::optional<int> minutes;
    std::optional<long long> number;
    std::optional<int> multiplier;
  };
  template <typename T>
  static const T* found(const std::vector<std::pair<std::uint32_t, T>>& aside, std::size_t i);
  void shapeAs(const Draw& draw);
  std::optional<DrawDate> packedDateAt(std::size_t i) const {
    const std::uint32_t packed = dates_[i].value();
    if (packed == 0) return std::nullopt;
    return DrawDate{static_cast<int>(packed >> 9), static_cast<int>(packed >> 5 & 15), static_cast<int>(packed & 31)};
  }
  std::optional<DrawDate> dateAside(std::size_t i) const;
  std::optional<int> minutesAside(std::size_t i) const;
  std::optional<long long> drawNumberAside(std::size_t i) const;
  bool plainAside(std::size_t i) const;

  std::vector<std::uint8_t> shape_;
  bool shaped_ = false;
  std::size_t stride_ = 0;
  std::vector<std::uint8_t> numbers_;
  // year << 9 | month << 5 | day, 0 for none, in three bytes.
  struct PackedDate {
    PackedDate() = default;
    explicit PackedDate(std::uint32_t value)
        : bytes{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value >> 16)} {}
    std::uint32_t value() const {
      return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
             static_cast<std::uint32_t>(bytes[2]) << 16;
    }
    std::uint8_t bytes[3] = {0, 0, 0};
  };
  std::vector<PackedDate> dates_;
  // By place, in order: the draws' times, numbers and multipliers, and the
  // draws held whole (another shape, a number beyond a byte, a date beyond
  // the calendar's years).
  std::vector<std::pair<std::uint32_t, Extras>> extras_;
  std::vector<std::pair<std::uint32_t, Draw>> whole_;
};

template <typename Drop>
void DrawList::eraseIf(Drop drop) {
  std::size_t to = 0;
  std::size_t extra = 0, whole = 0;
  std::size_t keptExtras = 0, keptWhole = 0;
  for (std::size_t from = 0; from < size(); ++from) {
    const bool dropped = drop(from);
    while (extra < extras_.size() && extras_[extra].first < from) ++extra;
    while (whole < whole_.size() && whole_[whole].first < from) ++whole;
    if (dropped) continue;
    if (extra < extras_.size() && extras_[extra].first == from) {
      extras_[keptExtras++] = {static_cast<std::uint32_t>(to), std::move(extras_[extra].second)};
    }
    if (whole < whole_.size() && whole_[whole].first == from) {
      whole_[keptWhole++] = {static_cast<std::uint32_t>(to), std::move(whole_[whole].second)};
    }
    if (to != from) {
      dates_[to] = dates_[from];
      std::copy_n(numbers_.begin() + static_cast<std::ptrdiff_t>(from * stride_), stride_,
                  numbers_.begin() + static_cast<std::ptrdiff_t>(to * stride_));
    }
    ++to;
  }
  dates_.resize(to);
  numbers_.resize(to * stride_);
  extras_.resize(keptExtras);
  whole_.resize(keptWhole);
}

}  // namespace orvello
