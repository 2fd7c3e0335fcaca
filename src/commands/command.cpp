#include "commands/command.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <filesystem>

#include "results/fields.h"
#include "text/ascii.h"
#include "text/numbers.h"
#include "text/shown_text.h"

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

InputText::InputText(const std::string& path, std::istream& standardInput)
    : in_(path == "-" ? standardInput : file_), label_(path == "-" ? "(standard input)" : path) {
  if (path == "-") return;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) throw DataError{path + ": is a directory"};
  buffer_.resize(1 << 16);
  file_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  file_.open(path, std::ios::binary);
  if (!file_) throw DataError{path + ": cannot be opened (" + std::strerror(errno) + ")"};
}

}  // namespace orvello::commands
