// The manual and each command's --help tell of the same options: every
// option a command's --help describes is in its usage lines and in the
// manual's entry for the command, with the default the help gives; the
// manual's synopsis of a command names no option the command lacks. Both
// sides are read from where they live, the commands and their options from
// the program's own --help and the entries from doc/orvello.1, so an option
// added to either fails here until the other tells of it too.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command.h"
#include "commands/command_process.h"

namespace orvello::testing {
namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The options a text names (--csv, --oldest-first), each once, in order.
std::vector<std::string> optionsIn(const std::string& text) {
  static const std::regex kOption("--[a-z][a-z-]*[a-z]");
  std::vector<std::string> options;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kOption); it != std::sregex_iterator(); ++it) {
    if (std::find(options.begin(), options.end(), it->str()) == options.end()) options.push_back(it->str());
  }
  return options;
}

bool names(const std::string& text, const std::string& option) {
  const std::vector<std::string> options = optionsIn(text);
  return std::find(options.begin(), options.end(), option) != options.end();
}

// The default a help line gives its option: "(default 10)", "(default:
// SETUP's)", "(default 3if3; ...)"; nothing where it names none.
std::optional<std::string> defaultIn(const std::string& description) {
  static const std::regex kBracketed(R"(\(default:? ([^);]+)\))");
  static const std::regex kRunning(R"(default:? ([^);,]+))");
  std::smatch match;
  if (std::regex_search(description, match, kBracketed) || std::regex_search(description, match, kRunning)) {
    std::string value = match[1].str();
    while (!value.empty() && value.back() == ' ') value.pop_back();
    if (!value.empty()) return value;
  }
  return std::nullopt;
}

struct HelpOption {
  std::vector<std::string> names;  // "--day-first, --month-first" is one line for two
  std::string description;
};

struct Help {
  std::string usage;  // the usage lines, joined
  std::vector<HelpOption> options;
};

// The usage lines are the first and those indented under it; an option is a
// line that starts, indented, with one, its description what follows its
// name and argument, and the lines indented under it.
Help helpOf(const std::string& text) {
  const std::vector<std::string> lines = linesOf(text);
  Help help;
  std::size_t i = 0;
  for (; i < lines.size() && (i == 0 || lines[i].starts_with(" ")); ++i) help.usage += lines[i] + "\n";
  std::size_t indent = 0;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || start == 0) {
      indent = 0;
      continue;
    }
    if (line.compare(start, 2, "--") == 0) {
      const std::size_t gap = line.find("  ", start);
      const std::string head = line.substr(start, gap == std::string::npos ? std::string::npos : gap - start);
      help.options.push_back({optionsIn(head), gap == std::string::npos ? "" : line.substr(gap)});
      indent = start;
    } else if (indent != 0 && start > indent) {
      help.options.back().description += " " + line.substr(start);
    } else {
      indent = 0;
    }
  }
  return help;
}

// The roff source as man shows its words, near enough: the macros' names,
// font changes and quotes gone, \- a hyphen, blanks run together.
std::string plainText(const std::string& roff) {
  static const std::vector<std::string> kFontMacros = {".B", ".I", ".BR", ".RB", ".IR", ".RI", ".BI", ".IB"};
  std::string joined;
  for (const std::string& line : linesOf(roff)) {
    std::string words = line;
    if (line.starts_with(".")) {
      const std::size_t space = line.find(' ');
      const std::string macro = line.substr(0, space);
      if (space == std::string::npos ||
          std::find(kFontMacros.begin(), kFontMacros.end(), macro) == kFontMacros.end()) {
        continue;
      }
      words = line.substr(space + 1);
      words.erase(std::remove(words.begin(), words.end(), '"'), words.end());
    }
    joined += words + " ";
  }
  static const std::vector<std::pair<std::regex, std::string>> kEscapes = {
      {std::regex(R"(\\f[BIRP])"), ""}, {std::regex(R"(\\-)"), "-"},   {std::regex(R"(\\\(dq)"), "\""},
      {std::regex(R"(\\\(aq)"), "'"},   {std::regex(R"(\\&)"), ""},     {std::regex(" +"), " "},
  };
  for (const auto& [escape, replacement] : kEscapes) joined = std::regex_replace(joined, escape, replacement);
  return joined;
}

// The manual's COMMANDS: what precedes the entries (which holds what every
// command shares, --game), and each entry by the command it begins with,
// with its first line and the forms under it (.TQ), the command's synopsis.
struct ManualCommands {
  std::string shared;
  std::map<std::string, std::string> entries;
  std::map<std::string, std::string> synopses;
};

ManualCommands manualCommands() {
  std::ifstream in(ORVELLO_MANUAL);
  const std::string manual{std::istreambuf_iterator<char>(in), {}};
  ManualCommands commands;
  const std::size_t start = manual.find("\n.SH COMMANDS\n");
  if (start == std::string::npos) return commands;
  const std::size_t end = manual.find("\n.SH ", start + 1);
  const std::string section = manual.substr(start, end - start);
  const std::string entryStart = "\n.TP\n.B ";
  std::size_t at = section.find(entryStart);
  commands.shared = plainText(section.substr(0, at));
  while (at != std::string::npos) {
    const std::size_t next = section.find(entryStart, at + 1);
    const std::string entry = section.substr(at + 5, next == std::string::npos ? std::string::npos : next - at - 5);
    // Its first line, and each further form under .TQ.
    std::size_t end = entry.find('\n');
    while (end != std::string::npos && entry.compare(end, 8, "\n.TQ\n.B ") == 0) end = entry.find('\n', end + 5);
    const std::string synopsis = entry.substr(0, end);
    const std::string name = synopsis.substr(3, synopsis.find(' ', 3) - 3);
    commands.entries[name] = plainText(entry);
    commands.synopses[name] = plainText(synopsis);
    at = next;
  }
  return commands;
}

// The commands orvello --help lists, one an indented line under its
// heading.
std::vector<std::string> commandNames() {
  std::vector<std::string> commands;
  bool listed = false;
  for (const std::string& line : linesOf(runOrvello({"--help"}).out)) {
    static const std::regex kCommand("  ([a-z]+) .*");
    std::smatch match;
    if (line.starts_with("Commands")) {
      listed = true;
    } else if (listed && std::regex_match(line, match, kCommand)) {
      commands.push_back(match[1].str());
    } else {
      listed = false;
    }
  }
  return commands;
}

// Somewhere in the text the option is told with its default: the value
// soon after the option's name.
bool toldWithDefault(const std::string& text, const std::string& option, const std::string& value) {
  for (std::size_t at = text.find(option); at != std::string::npos; at = text.find(option, at + 1)) {
    if (text.substr(at, 400).find(value) != std::string::npos) return true;
  }
  return false;
}

TEST(ManualAndHelp, EveryOptionIsInTheUsageLinesAndInTheManualWithItsDefault) {
  const ManualCommands manual = manualCommands();
  ASSERT_FALSE(manual.entries.empty()) << "no command entries in " << ORVELLO_MANUAL;
  const std::vector<std::string> commands = commandNames();
  ASSERT_GE(commands.size(), 2U);
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const CommandResult result = runOrvello({command, "--help"});
    ASSERT_EQ(result.status, 0) << result.err;
    const Help help = helpOf(result.out);
    ASSERT_TRUE(manual.entries.contains(command)) << "the manual has no entry for it";
    const std::string& entry = manual.entries.at(command);
    std::vector<std::string> described;
    for (const HelpOption& option : help.options) {
      for (const std::string& name : option.names) {
        described.push_back(name);
        EXPECT_TRUE(names(help.usage, name)) << name << " is not in the usage lines:\n" << help.usage;
        EXPECT_TRUE(names(entry, name) || names(manual.shared, name)) << name << " is not in the manual's entry";
        if (const std::optional<std::string> value = defaultIn(option.description)) {
          EXPECT_TRUE(toldWithDefault(entry, name, *value) || toldWithDefault(manual.shared, name, *value))
              << name << ": the manual does not give its default, " << *value;
        }
      }
    }
    for (const std::string& name : optionsIn(manual.synopses.at(command))) {
      EXPECT_NE(std::find(described.begin(), described.end(), name), described.end())
          << "the manual's synopsis names " << name << ", which --help does not describe";
    }
  }
  for (const auto& [name, entry] : manual.entries) {
    EXPECT_NE(std::find(commands.begin(), commands.end(), name), commands.end())
        << "the manual has an entry for " << name << ", which orvello --help does not list";
  }
}

// The manual against the options' definitions themselves: each command's
// entry names every option the command takes, with its value as the
// definition names it (--last N, --method random|hot|cool), --game perhaps
// in the text all commands share; its synopsis names the same options as
// the definitions (--game, which every command takes, aside); and every
// command has an entry.
TEST(ManualAndOptions, EachEntryTellsOfTheOptionsTheCommandIsDefinedWith) {
  const ManualCommands manual = manualCommands();
  ASSERT_FALSE(manual.entries.empty()) << "no command entries in " << ORVELLO_MANUAL;
  for (const commands::Command* command : commands::allCommands()) {
    const std::string name(command->name);
    SCOPED_TRACE(name);
    ASSERT_TRUE(manual.entries.contains(name)) << "the manual has no entry for it";
    const std::string& entry = manual.entries.at(name);
    std::vector<std::string> defined;
    for (const commands::Option* option : commands::optionsOf(*command)) {
      defined.emplace_back(option->name);
      std::string told(option->name);
      if (!option->flag()) told.append(" ").append(option->value);
      EXPECT_TRUE(entry.find(told) != std::string::npos || manual.shared.find(told) != std::string::npos)
          << "the manual's entry does not tell of " << told;
    }
    const std::vector<std::string> synopsis = optionsIn(manual.synopses.at(name));
    for (const std::string& option : synopsis) {
      EXPECT_NE(std::find(defined.begin(), defined.end(), option), defined.end())
          << "the manual's synopsis names " << option << ", which the command does not take";
    }
    for (const std::string& option : defined) {
      EXPECT_TRUE(option == "--game" || std::find(synopsis.begin(), synopsis.end(), option) != synopsis.end())
          << "the manual's synopsis does not name " << option;
    }
  }
  for (const auto& [name, entry] : manual.entries) {
    const auto all = commands::allCommands();
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const commands::Command* c) { return c->name == name; }))
        << "the manual has an entry for " << name << ", which is no command";
  }
}

// The help made of the definitions: every option once, with its value, in
// the usage lines and as a line of its own; no option twice in a command;
// no line wider than a terminal of 80 columns.
TEST(ManualAndOptions, EachHelpIsMadeOfTheCommandsDefinitions) {
  for (const commands::Command* command : commands::allCommands()) {
    SCOPED_TRACE(std::string(command->name));
    const std::string text = commands::helpText(*command);
    const Help help = helpOf(text);
    std::vector<std::string> described;
    for (const HelpOption& option : help.options) described.insert(described.end(), option.names.begin(), option.names.end());
    std::vector<std::string> defined;
    for (const commands::Option* option : commands::optionsOf(*command)) {
      const std::string name(option->name);
      EXPECT_EQ(std::count(defined.begin(), defined.end(), name), 0) << name << " is defined twice";
      defined.push_back(name);
      std::string withValue = name;
      if (!option->flag()) withValue.append(" ").append(option->value);
      EXPECT_NE(help.usage.find(withValue), std::string::npos) << withValue << " is not in the usage lines";
      const bool ownLine = text.find("\n  " + withValue + " ") != std::string::npos ||
                           text.find("\n  " + withValue + "\n") != std::string::npos;
      EXPECT_TRUE(ownLine) << withValue << " has no line of its own";
    }
    EXPECT_EQ(described, defined);
    for (const std::string& line : linesOf(text)) EXPECT_LE(line.size(), 80U) << line;
  }
}

// A command reads only the options it is defined with: asking for another
// is the program's fault, and a word it does not take the user's.
TEST(ManualAndOptions, ArgumentsAreReadByTheCommandsOwnDefinitions) {
  static constexpr commands::Option kTaken{"--taken", "N", ""};
  static constexpr commands::Option kFlag{"--flag", "", ""};
  static constexpr commands::Option kOther{"--other", "N", ""};
  const commands::Options options{&kTaken, &kFlag};
  const commands::Arguments arguments({"--taken=3", "word", "--flag", "--", "--other"}, options);
  EXPECT_EQ(arguments.value(kTaken), "3");
  EXPECT_TRUE(arguments.has(kFlag));
  EXPECT_TRUE(arguments.given(kTaken));
  EXPECT_EQ(arguments.rest(), (std::vector<std::string>{"word", "--other"}));
  EXPECT_THROW((void)arguments.value(kOther), std::logic_error);
  try {
    commands::Arguments({"--other", "1"}, options);
    ADD_FAILURE() << "--other was taken";
  } catch (const commands::UsageError& error) {
    EXPECT_EQ(error.text, "unknown option --other");
  }
  try {
    commands::Arguments({"--taken"}, options);
    ADD_FAILURE() << "--taken was taken without its value";
  } catch (const commands::UsageError& error) {
    EXPECT_EQ(error.text, "--taken needs a value");
  }
}

// The usage lines take each option's value from its definition, and a form
// that names an option the command lacks is the program's fault.
TEST(ManualAndOptions, UsageLinesTakeTheValuesFromTheDefinitions) {
  static constexpr commands::Option kSeconds{"--seconds", "S", "seconds"};
  static constexpr commands::Option kEffort{"--effort", "E", "steps"};
  static constexpr commands::Option kQuiet{"--quiet", "", "say less"};
  const commands::Command made{"made", "", {"[--seconds|--effort] [--quiet] FILE", "--quiet"}, "",
                               {{"", {&kSeconds, &kEffort, &kQuiet}, ""}}, nullptr};
  EXPECT_EQ(commands::usageLines(made),
            "usage: orvello made [--seconds S|--effort E] [--quiet] FILE\n"
            "       orvello made --quiet\n");
  EXPECT_EQ(commands::helpText(made),
            "usage: orvello made [--seconds S|--effort E] [--quiet] FILE\n"
            "       orvello made --quiet\n"
            "  --seconds S       seconds\n"
            "  --effort E        steps\n"
            "  --quiet           say less\n");
  const commands::Command wrong{"wrong", "", {"[--loud]"}, "", {{"", {&kQuiet}, ""}}, nullptr};
  EXPECT_THROW(commands::usageLines(wrong), std::logic_error);
}

// The reading of a help text itself, on a made-up one in the shapes the
// commands' use.
TEST(ManualAndHelp, AHelpTextIsReadIntoUsageOptionsAndDefaults) {
  const Help help = helpOf(
      "usage: orvello made [--game GAME] [--seed S]\n"
      "                    [--day-first|--month-first]\n"
      "What it does, naming --other in passing.\n"
      "  --game GAME   a game (default: SETUP's)\n"
      "  --seed S      0 to 9, a long\n"
      "                description (default 1): the same seed\n"
      "  --day-first, --month-first\n"
      "                how to read dates\n"
      "  add      not an option\n");
  EXPECT_EQ(optionsIn(help.usage), (std::vector<std::string>{"--game", "--seed", "--day-first", "--month-first"}));
  ASSERT_EQ(help.options.size(), 3U);
  EXPECT_EQ(help.options[0].names, std::vector<std::string>{"--game"});
  EXPECT_EQ(defaultIn(help.options[0].description), "SETUP's");
  EXPECT_EQ(defaultIn(help.options[1].description), "1");
  EXPECT_EQ(help.options[2].names, (std::vector<std::string>{"--day-first", "--month-first"}));
  EXPECT_EQ(defaultIn(help.options[2].description), std::nullopt);
  EXPECT_EQ(defaultIn("(default 3if3; 4if6, say)"), "3if3");
  EXPECT_EQ(defaultIn("random (default), hot or cool"), std::nullopt);
  EXPECT_EQ(plainText(".B \\-\\-seed\n(default 1) gives \\fIS\\fR\n.BI \\-\\-last \" N\"\n.PP\n"),
            "--seed (default 1) gives S --last N ");
}

}  // namespace
}  // namespace orvello::testing
