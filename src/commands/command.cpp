#include "commands/command.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace orvello::commands {

namespace {

constexpr std::size_t kWidth = 79;
// Where an option's help starts: after "  --numbers-of DAY  ".
constexpr std::size_t kHelpColumn = 20;

// Words laid out in lines of at most kWidth: the first after `first`
// (already written), the others after `indent` blanks.
std::string wrapped(const std::vector<std::string>& words, std::size_t first, std::size_t indent) {
  std::string text;
  std::size_t column = first;
  bool lineStart = true;
  for (const std::string& word : words) {
    if (!lineStart && column + 1 + word.size() > kWidth) {
      text += '\n';
      text.append(indent, ' ');
      column = indent;
      lineStart = true;
    }
    if (!lineStart) {
      text += ' ';
      ++column;
    }
    text += word;
    column += word.size();
    lineStart = false;
  }
  return text;
}

// The words of a text, a word that starts with "-" kept with the one
// before it: no line of a help starts with an option that is not its own
// ("without --columns"), nor parts "cut -f".
std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) {
    if (word.starts_with("-") && !words.empty()) {
      words.back().append(" ").append(word);
    } else {
      words.push_back(word);
    }
  }
  return words;
}

const Option* optionNamed(const Options& options, std::string_view name) {
  const auto found = std::find_if(options.begin(), options.end(), [&](const Option* o) { return o->name == name; });
  return found == options.end() ? nullptr : *found;
}

// A word of a usage form with each option's value put after its name:
// "[--seconds|--effort]" is "[--seconds S|--effort E]".
std::string usageWord(const Command& command, const Options& options, const std::string& word) {
  std::string text;
  std::size_t at = 0;
  while (at < word.size()) {
    const std::size_t start = word.find("--", at);
    if (start == std::string::npos) break;
    std::size_t end = start + 2;
    while (end < word.size() && (std::islower(static_cast<unsigned char>(word[end])) || word[end] == '-')) ++end;
    const std::string_view name = std::string_view(word).substr(start, end - start);
    const Option* option = optionNamed(options, name);
    if (!option) {
      throw std::logic_error(std::string(command.name) + "'s usage names " + std::string(name) + ", which it does not take");
    }
    text.append(word, at, end - at);
    if (!option->flag()) text.append(" ").append(option->value);
    at = end;
  }
  return text.append(word, at);
}

std::string optionLine(const Option& option) {
  std::string line = "  ";
  line += option.name;
  if (!option.flag()) line.append(" ").append(option.value);
  if (line.size() + 2 > kHelpColumn) {
    line += '\n';
    line.append(kHelpColumn, ' ');
  } else {
    line.resize(kHelpColumn, ' ');
  }
  return line + wrapped(wordsOf(option.help), kHelpColumn, kHelpColumn) + "\n";
}

void appendParagraphs(std::string& text, std::string_view paragraphs) {
  text += paragraphs;
  if (!paragraphs.empty() && paragraphs.back() != '\n') text += '\n';
}

}  // namespace

Options optionsOf(const Command& command) {
  Options options;
  for (const HelpSection& section : command.sections) options.insert(options.end(), section.options.begin(), section.options.end());
  return options;
}

std::string usageLines(const Command& command) {
  const Options options = optionsOf(command);
  std::string text;
  for (std::size_t form = 0; form < command.usage.size(); ++form) {
    std::string line = form == 0 ? "usage: orvello " : "       orvello ";
    line += command.name;
    std::vector<std::string> words;
    for (const std::string& word : wordsOf(command.usage[form])) words.push_back(usageWord(command, options, word));
    if (!words.empty()) line += ' ';
    text += line + wrapped(words, line.size(), line.size()) + "\n";
  }
  return text;
}

std::string helpText(const Command& command) {
  std::string text = usageLines(command);
  appendParagraphs(text, command.about);
  for (const HelpSection& section : command.sections) {
    appendParagraphs(text, section.heading);
    for (const Option* option : section.options) text += optionLine(*option);
    appendParagraphs(text, section.closing);
  }
  return text;
}

}  // namespace orvello::commands
