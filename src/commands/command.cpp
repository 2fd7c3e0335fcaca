#include "commands/command.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <filesystem>

#include "commands/fields.h"
#include "console/ascii.h"
#include "console/numbers.h"
#include "console/shown_text.h"

namespace orvello::commands {

Arguments::Arguments(const std::vector<std::string>& words, const std::set<std::string>& flags,
                     const std::set<std::string>& valued) {
  bool options = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (options && word == "--") {
      options = false;
    } else if (options && word.size() > 1 && word[0] == '-') {
      const auto equals = word.find('=');
      const std::string name = word.substr(0, equals);
      if (valued.contains(name)) {
        if (equals != std::string::npos) {
          values_[name] = word.substr(equals + 1);
        } else if (i + 1 < words.size()) {
          values_[name] = words[++i];
        } else {
          throw UsageError{name + " needs a value"};
        }
      } else if (flags.contains(name) && equals == std::string::npos) {
        flags_.insert(name);
      } else {
        throw UsageError{"unknown option " + word};
      }
    } else {
      rest_.push_back(word);
    }
  }
}

std::optional<std::string> Arguments::value(const std::string& option) const {
  const auto found = values_.find(option);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

std::string shown(std::string_view text, std::size_t longest) {
  if (text.size() <= longest) return shownText(text);
  return shownText(text.substr(0, longest)) + "...";
}

std::string quotedField(std::string_view field) {
  std::string text = "\"";
  text += shown(field, 40);
  text += '"';
  return text;
}

namespace {

// One number, or a digit game's run of exactly its digits.
bool appendWordNumbers(const GameModel& game, std::string_view word, std::vector<float>& numbers) {
  if (game.style == GameStyle::Digits && static_cast<int>(word.size()) == drawSize(game) && word.size() > 1 &&
      word.find_first_not_of("0123456789") == std::string_view::npos) {
    for (char c : word) numbers.push_back(static_cast<float>(c - '0'));
    return true;
  }
  const auto number = numberField(word);
  if (number) numbers.push_back(*number);
  return number.has_value();
}

// 7-0-7: single digits, a dash between each.
bool isDashedDigits(std::string_view field) {
  if (field.size() < 3 || field.size() % 2 == 0) return false;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (i % 2 == 0 ? !isAsciiDigit(field[i]) : field[i] != '-') return false;
  }
  return true;
}

}  // namespace

bool appendFieldNumbers(const GameModel& game, std::string_view field, std::vector<float>& numbers) {
  const std::size_t before = numbers.size();
  if (game.style == GameStyle::Digits && isDashedDigits(field)) {
    for (std::size_t i = 0; i < field.size(); i += 2) numbers.push_back(static_cast<float>(field[i] - '0'));
    return true;
  }
  if (field.find(' ') == std::string_view::npos) return appendWordNumbers(game, field, numbers);
  // 03 07 12 25 31 44 09 in one field.
  std::size_t at = 0;
  while (at < field.size()) {
    if (field[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(field.find(' ', at), field.size());
    if (!appendWordNumbers(game, field.substr(at, end - at), numbers)) {
      numbers.resize(before);
      return false;
    }
    at = end;
  }
  return true;
}

std::optional<std::vector<float>> fieldNumbers(const GameModel& game, std::string_view field) {
  std::vector<float> numbers;
  if (!appendFieldNumbers(game, field, numbers)) return std::nullopt;
  return numbers;
}

std::string valueText(float value) {
  // Whole numbers as plain number text writes them, without its rounding.
  if (value == std::trunc(value) && std::fabs(value) < 1e6f) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long>(value)).ptr;
    return std::string(digits, end);
  }
  std::string text = plainNumberText(value);
  const auto first = text.find_first_not_of(' ');
  const auto last = text.find_last_not_of(' ');
  return first == std::string::npos ? text : text.substr(first, last - first + 1);
}

std::optional<long long> wholeNumberIn(std::string_view text, long long first, long long last) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < first || value > last) return std::nullopt;
  return value;
}

std::string shellWord(const std::string& text) {
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || std::strchr("_-+:/.=,", c) != nullptr;
  });
  if (plain) return text;
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::uint32_t seedFrom(const Arguments& arguments) {
  const auto text = arguments.value("--seed");
  if (!text) return std::random_device{}();
  const auto value = wholeNumberIn(*text, 0, 4294967295LL);
  if (!value) throw UsageError{"--seed " + *text + ": give a whole number from 0 to 4294967295"};
  return static_cast<std::uint32_t>(*value);
}

std::string counted(long long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

InputText::InputText(const std::string& path, std::istream& standardInput)
    : in_(path == "-" ? standardInput : file_), label_(path == "-" ? "(standard input)" : path) {
  if (path == "-") return;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) throw DataError{path + ": is a directory"};
  file_.open(path, std::ios::binary);
  if (!file_) throw DataError{path + ": cannot be opened (" + std::strerror(errno) + ")"};
}

}  // namespace orvello::commands
