// Plays from the generator, and plays checked against a draw.
#include <algorithm>
#include <cstring>
#include <map>
#include <random>

#include "commands/commands.h"
#include "commands/fields.h"
#include "picks/generator.h"
#include "picks/listing.h"
#include "picks/method.h"

namespace orvello::commands {

namespace {

constexpr long long kMostPlays = 200;

constexpr char kPlaysHelp[] =
    "usage: orvello plays N [--game GAME] [--method random|hot|cool] [--seed S] [--listing]\n"
    "Makes N plays (1 to 200) as a run of the program makes them and writes them\n"
    "on standard output, one play a line, after a comment line that names the\n"
    "seed: the same seed gives the same plays again.\n"
    "  --game GAME     3-DIGIT, 4-DIGIT or NAME:PICKS/HIGHEST[+BONUS] (default: SETUP's)\n"
    "  --method M      random (default), hot or cool, the last two from the stored draws\n"
    "  --seed S        0 to 4294967295 (default: chosen at random)\n"
    "  --listing       write the printed listing instead, byte for byte as the printer\n"
    "                  gets it (headings, pages, form feeds, closing line)\n";

constexpr char kCheckHelp[] =
    "usage: orvello check [--game GAME] [--plays FILE] NUMBERS...\n"
    "Checks plays against a draw: NUMBERS are the draw's numbers, then its bonus\n"
    "numbers, as blanks or commas part them. The plays are read from FILE (- or\n"
    "none: standard input), as orvello plays or a saved listing writes them.\n"
    "Each play is shown with the numbers it matches and how many (a digit game\n"
    "matches digit by digit, in place), then a summary line.\n"
    "  --game GAME   3-DIGIT, 4-DIGIT or NAME:PICKS/HIGHEST[+BONUS] (default: SETUP's)\n"
    "  --plays FILE  where the plays are\n";

bool plainWord(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::strchr("_-+:/.=", c) != nullptr;
  });
}

std::string shellQuoted(const std::string& text) {
  if (plainWord(text)) return text;
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string playText(const GenerationRun& run, int picks) {
  std::string text;
  for (int slot = 1; slot <= picks; ++slot) {
    if (slot > 1) text += " ";
    text += valueText(run.picks[static_cast<std::size_t>(slot)]);
  }
  return text;
}

struct Play {
  std::vector<float> numbers;
  int line = 0;
};

// A play of a saved listing: the play number and ")", then the picks and
// the listing's fill of zeros beyond them.
std::optional<std::string_view> listingPicks(std::string_view line) {
  const auto close = line.find(')');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view number = line.substr(0, close);
  while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
  if (!number.empty() && number.front() == '%') number.remove_prefix(1);
  if (!wholeNumberIn(number, 1, kMostPlays)) return std::nullopt;
  return line.substr(close + 1);
}

std::string joined(const std::vector<float>& values, std::string_view separator) {
  std::string text;
  for (float value : values) text += (text.empty() ? "" : std::string(separator)) + valueText(value);
  return text;
}

}  // namespace

int playsCommand(const std::vector<std::string>& words, Io& io) {
  const Arguments arguments(words, {"--listing", "--help"}, {"--game", "--method", "--seed"});
  if (arguments.has("--help")) {
    io.out << kPlaysHelp;
    return kDone;
  }
  if (arguments.rest().size() != 1) throw UsageError{"give the number of plays, 1 to 200"};
  const auto plays = wholeNumberIn(arguments.rest().front(), 1, kMostPlays);
  if (!plays) throw UsageError{arguments.rest().front() + ": the number of plays is a whole number from 1 to 200"};
  const std::string methodName = arguments.value("--method").value_or("random");
  PickMethod method = PickMethod::MonteCarlo;
  if (methodName == "hot") {
    method = PickMethod::HotNumbers;
  } else if (methodName == "cool") {
    method = PickMethod::CoolButDue;
  } else if (methodName != "random") {
    throw UsageError{"--method " + methodName + ": give random, hot or cool"};
  }
  std::uint32_t seed = 0;
  if (const auto text = arguments.value("--seed")) {
    const auto value = wholeNumberIn(*text, 0, 4294967295LL);
    if (!value) throw UsageError{"--seed " + *text + ": give a whole number from 0 to 4294967295"};
    seed = static_cast<std::uint32_t>(*value);
  } else {
    seed = std::random_device{}();
  }

  CommandProgram command;
  selectGame(command, arguments.value("--game"));
  ProgramState& state = command.state();
  state.method = method;
  if (method != PickMethod::MonteCarlo) {
    try {
      countNumbers(state, readStoredValues(command));
    } catch (const DataError& error) {
      throw DataError{error.text + ": " + methodName + " plays are drawn from the stored draws"};
    }
  }
  state.random.seed(seed);
  GenerationRun& run = state.run;
  run.playsWanted = static_cast<float>(*plays);
  const int picks = slotsInPlay(state.game);
  const bool listing = arguments.has("--listing");

  // The run's own order: heading, then each play drawn and printed, then
  // the closing lines. The kept printer never fails, so none gives false.
  std::string text;
  if (listing) {
    static_cast<void>(printListingHeader(command.program));
  } else {
    text = "# orvello plays " + std::to_string(*plays) + " --game " + shellQuoted(gameOptionText(state.game)) +
           " --method " + methodName + " --seed " + std::to_string(seed) + "\n";
  }
  for (run.playNumber = 1; run.playNumber <= static_cast<float>(*plays); run.playNumber += 1) {
    drawPlay(state);
    if (listing) {
      static_cast<void>(printPlayRow(command.program));
    } else {
      text += playText(run, picks) + "\n";
    }
    clearPicks(state);
  }
  if (listing) {
    static_cast<void>(printClosingLines(command.program));
    text = std::move(command.printer.printed);
  }
  io.out << text;
  return kDone;
}

int checkCommand(const std::vector<std::string>& words, Io& io) {
  const Arguments arguments(words, {"--help"}, {"--game", "--plays"});
  if (arguments.has("--help")) {
    io.out << kCheckHelp;
    return kDone;
  }
  CommandProgram command;
  selectGame(command, arguments.value("--game"));
  const GameDefinition& game = command.game();
  const bool digits = isDigitGame(game);
  const int picks = static_cast<int>(game.pickCount);
  const int size = drawSize(game);

  std::vector<float> draw;
  for (const std::string& word : arguments.rest()) {
    for (std::string_view field : splitFields(word)) {
      const auto numbers = fieldNumbers(game, field);
      if (!numbers) throw UsageError{"the draw: " + quotedField(field) + " is not a number"};
      draw.insert(draw.end(), numbers->begin(), numbers->end());
    }
  }
  if (static_cast<int>(draw.size()) != size) {
    throw UsageError{"the draw of " + shown(game.gameName) + " has " + std::to_string(size) + " numbers" +
                     (game.bonusCount > 0 ? " (the bonus numbers last)" : "") + ", not " + std::to_string(draw.size())};
  }
  for (std::size_t i = 0; i < draw.size(); ++i) {
    if (auto why = valueRefusal(game, std::vector<float>(draw.begin(), draw.begin() + static_cast<long>(i)), draw[i], "draw")) {
      throw UsageError{"the draw: " + *why};
    }
  }
  const std::vector<float> drawn(draw.begin(), draw.begin() + picks);
  const std::vector<float> bonus(draw.begin() + picks, draw.end());

  InputText input(arguments.value("--plays").value_or("-"), io.in);
  std::istream& in = input.stream();
  const std::string& label = input.label();

  std::vector<Play> plays;
  std::vector<std::string> bad;
  LineReader reader(in);
  std::string line;
  bool inListing = false;
  while (reader.next(line)) {
    std::string_view text = line;
    if (!text.empty() && text.front() == '\f') text.remove_prefix(1);
    const std::vector<std::string_view> fields = splitFields(text);
    if (fields.empty() || fields.front().starts_with("#")) continue;
    if (text.find("LOTTO SELECTIONS") != std::string_view::npos) {
      inListing = true;
      continue;
    }
    Play play{{}, reader.number()};
    std::optional<std::string> why;
    if (inListing) {
      const auto rest = listingPicks(text);
      if (!rest) continue;  // the game's name, the closing line
      for (std::string_view field : splitFields(*rest)) {
        if (static_cast<int>(play.numbers.size()) == picks) break;
        const auto number = numberField(field);
        if (!number) break;
        play.numbers.push_back(*number);
      }
    } else {
      for (std::string_view field : fields) {
        const auto numbers = fieldNumbers(game, field);
        if (!numbers) {
          why = quotedField(field) + " is not a number";
          break;
        }
        play.numbers.insert(play.numbers.end(), numbers->begin(), numbers->end());
      }
    }
    if (!why && static_cast<int>(play.numbers.size()) != picks) {
      why = counted(static_cast<long long>(play.numbers.size()), "number", "numbers") + " where a play of " +
            shown(game.gameName) + " has " + std::to_string(picks);
    }
    std::vector<float> taken;
    for (std::size_t i = 0; !why && i < play.numbers.size(); ++i) {
      why = valueRefusal(game, taken, play.numbers[i], "play");
      taken.push_back(play.numbers[i]);
    }
    if (reader.cut()) why = "longer than " + std::to_string(LineReader::kLongestLine) + " characters";
    if (why) {
      bad.push_back(label + ":" + std::to_string(play.line) + ": " + *why);
    } else {
      plays.push_back(std::move(play));
    }
  }
  if (in.bad()) throw DataError{label + ": cannot be read"};
  for (const std::string& text : bad) io.err << text << "\n";
  if (!bad.empty()) {
    io.err << "orvello check: " << counted(static_cast<long long>(bad.size()), "bad line", "bad lines") << " in " << label
           << "\n";
    return kBadData;
  }
  if (plays.empty()) throw DataError{label + ": no plays"};

  std::map<int, int, std::greater<>> byMatches;
  int withBonus = 0;
  std::string text;
  for (const Play& play : plays) {
    int matches = 0;
    std::string shown;
    std::vector<float> bonusHit;
    for (std::size_t i = 0; i < play.numbers.size(); ++i) {
      const float number = play.numbers[i];
      const bool hit = digits ? drawn[i] == number : std::find(drawn.begin(), drawn.end(), number) != drawn.end();
      if (hit) ++matches;
      if (digits) {
        if (i > 0) shown += ' ';
        shown += hit ? valueText(number) : std::string("-");
      } else if (hit) {
        if (!shown.empty()) shown += ' ';
        shown += valueText(number);
      }
      if (std::find(bonus.begin(), bonus.end(), number) != bonus.end()) bonusHit.push_back(number);
    }
    ++byMatches[matches];
    text += joined(play.numbers, " ") + ": ";
    text += matches == 0 ? std::string("no match") : counted(matches, "match", "matches") + " (" + shown + ")";
    if (!bonusHit.empty()) {
      ++withBonus;
      text += ", bonus " + joined(bonusHit, " ");
    }
    text += "\n";
  }
  text += counted(static_cast<long long>(plays.size()), "play", "plays") + ":";
  bool firstGroup = true;
  for (const auto& [matches, count] : byMatches) {
    text += (firstGroup ? " " : ", ") + std::to_string(count) + " with " +
            (matches == 0 ? std::string("none") : counted(matches, "match", "matches"));
    firstGroup = false;
  }
  if (!bonus.empty()) text += "; " + std::to_string(withBonus) + " with a bonus number";
  io.out << text << "\n";
  return kDone;
}

}  // namespace orvello::commands
