#include "commands/arguments.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "commands/exit_status.h"
#include "text/ascii.h"

namespace orvello::commands {

namespace {

const Option* named(std::span<const Option* const> options, std::string_view name) {
  const auto found = std::find_if(options.begin(), options.end(), [&](const Option* o) { return o->name == name; });
  return found == options.end() ? nullptr : *found;
}

}  // namespace

Arguments::Arguments(const std::vector<std::string>& words, std::span<const Option* const> options)
    : options_(options.begin(), options.end()) {
  bool reading = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (reading && word == "--") {
      reading = false;
    } else if (reading && word.size() > 1 && word[0] == '-') {
      const auto equals = word.find('=');
      const std::string name = word.substr(0, equals);
      const Option* option = named(options, name);
      if (option && !option->flag()) {
        if (equals != std::string::npos) {
          values_[name] = word.substr(equals + 1);
        } else if (i + 1 < words.size()) {
          values_[name] = words[++i];
        } else {
          throw UsageError{name + " needs a value"};
        }
      } else if (option && equals == std::string::npos) {
        flags_.insert(name);
      } else {
        throw UsageError{"unknown option " + word};
      }
    } else {
      rest_.push_back(word);
    }
  }
}

const Option& Arguments::taken(const Option& option) const {
  const Option* own = named(options_, option.name);
  if (!own || own->flag() != option.flag()) {
    throw std::logic_error("the command does not take " + std::string(option.name));
  }
  return *own;
}

bool Arguments::has(const Option& flag) const { return flags_.contains(taken(flag).name); }

std::optional<std::string> Arguments::value(const Option& option) const {
  const auto found = values_.find(taken(option).name);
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

}  // namespace orvello::commands
