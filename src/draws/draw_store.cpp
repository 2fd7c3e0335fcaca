#include "draws/draw_store.h"

#include <algorithm>
#include <cmath>

#include "files/failure.h"
#include "text/numbers.h"
#include "files/whole_file.h"
#include "draws/datafile_store.h"
#include "draws/datafile_values.h"

namespace orvello {

namespace {

// A datafile written by hand or by another program may be long: all of it
// is taken in, as far as this.
constexpr int kMostDatafileValues = 1'000'000;
constexpr std::size_t kLargestDatafile = 64u << 20;

std::uint64_t digestOf(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ULL;
  return hash;
}

// The datafile's bytes as the screens' channel writes them.
std::string datafileText(std::span<const float> values) {
  std::string text;
  for (float value : values) {
    text += plainNumberText(value);
    text += "\r\n";
  }
  return text;
}

// The datafile as it is: its values and their digest; nothing when there
// is none.
struct Window {
  std::string name;
  std::vector<float> values;
  std::uint64_t digest = 0;
};

std::optional<Window> readWindow(FileChannels& files, const GameDefinition& console) {
  DatafileStore store(files, console);
  try {
    if (!store.exists()) return std::nullopt;
    Window window;
    window.name = store.name();
    const auto bytes = readWholeFile(store.name(), kLargestDatafile);
    if (!bytes) return std::nullopt;
    window.digest = digestOf(*bytes);
    store.open();
    window.values = store.readValues(kMostDatafileValues).values;
    return window;
  } catch (const FileInUse&) {
    throw;
  } catch (const Failure& failure) {
    throw DatafileFailure(store.name(), failure.what());
  }
}

// The whole records of the datafile that are draws of the game; the others
// said in `leftOut`.
struct WindowDraws {
  std::vector<Draw> draws;
  int records = 0;  // whole records, draws or not
};

WindowDraws windowDraws(const GameModel& game, const Window& window, std::vector<std::string>& leftOut) {
  if (auto why = windowShapeRefusal(game, window.values)) throw GameTextError(window.name + ": " + *why);
  WindowDraws found;
  const std::size_t size = static_cast<std::size_t>(drawSize(game));
  for (std::size_t at = 0; at + size < window.values.size(); at += size + 1) {
    ++found.records;
    std::vector<int> numbers;
    std::string line;
    std::optional<std::string> why;
    for (std::size_t i = at; i < at + size; ++i) {
      const float value = window.values[i];
      if (!line.empty()) line += ',';
      line += valueText(value);
      if (!why && (value != std::floor(value) || std::fabs(value) > 1e6f)) why = valueText(value) + " is not a whole number";
      numbers.push_back(static_cast<int>(value));
    }
    if (!why && window.values[at + size] != kRecordEndMarker) why = "the record was cut short";
    std::optional<Draw> draw;
    if (!why) draw = drawOfNumbers(game, std::nullopt, numbers);
    if (!why && draw) {
      if (const auto refusal = drawRefusal(game, *draw)) why = refusal->text;
    }
    if (why) {
      leftOut.push_back("record " + std::to_string(found.records) + " of " + window.name + " (" + line +
                        ") is left out: " + *why);
      continue;
    }
    found.draws.push_back(std::move(*draw));
  }
  return found;
}

bool sameDraws(const GameModel& game, const std::vector<Draw>& a, std::size_t aFrom, const std::vector<Draw>& b,
               std::size_t bFrom, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (!sameNumbers(game, a[aFrom + i], b[bFrom + i])) return false;
  }
  return true;
}

// The list with a datafile's change taken in, the datafile having held the
// newest `held` draws of the list when they were last in step.
std::vector<Draw> withWindowChange(const GameModel& game, const std::vector<Draw>& list, std::size_t held,
                                   const std::vector<Draw>& window) {
  held = std::min(held, list.size());
  // Unchanged draws.
  if (window.size() == held && sameDraws(game, window, 0, list, 0, held)) return list;
  // Draws typed in front, the oldest of those it held perhaps pushed out.
  for (std::size_t kept = std::min(held, window.size() - (window.empty() ? 0 : 1)); kept >= 1; --kept) {
    const std::size_t added = window.size() - kept;
    if (sameDraws(game, window, added, list, 0, kept)) {
      std::vector<Draw> changed(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(added));
      changed.insert(changed.end(), list.begin(), list.end());
      return changed;
    }
  }
  // A datafile that holds none of the draws it held was made anew, as the
  // screens do where the file has gone: its draws are typed in front, and
  // the list loses none.
  const bool noneHeld = std::none_of(window.begin(), window.end(), [&](const Draw& draw) {
    return std::any_of(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(held),
                       [&](const Draw& was) { return sameNumbers(game, draw, was); });
  });
  if (!window.empty() && held > 0 && noneHeld) {
    std::vector<Draw> changed = window;
    changed.insert(changed.end(), list.begin(), list.end());
    return changed;
  }
  // Draws edited or deleted: the datafile's in place of those it held. The
  // dates of the draws it held are kept where the draw stands as it was.
  std::vector<Draw> changed = window;
  for (std::size_t i = 0; i < changed.size() && i < held; ++i) {
    if (sameNumbers(game, changed[i], list[i])) {
      changed[i].date = list[i].date;
      changed[i].minutes = list[i].minutes;
      changed[i].number = list[i].number;
      changed[i].multiplier = list[i].multiplier;
    }
  }
  changed.insert(changed.end(), list.begin() + static_cast<std::ptrdiff_t>(held), list.end());
  return changed;
}

// The list as the history and the datafile give it; false in `inStep`
// when the datafile is to be taken in or written anew.
struct CurrentList {
  GameDraws list;
  bool inStep = true;
  std::optional<std::uint64_t> windowDigest;
};

CurrentList currentList(FileChannels& files, const GameModel& game, const HistoryFile& history) {
  CurrentList current;
  current.list.draws = history.draws;
  const auto console = toConsoleGame(game);
  if (!console) return current;
  const std::optional<Window> window = readWindow(files, *console);
  if (!window) {
    // Written anew from the list, where it has draws.
    current.inStep = history.draws.empty();
    return current;
  }
  current.windowDigest = window->digest;
  const std::optional<WindowMark>& mark = history.window;
  if (mark && window->digest == mark->digest) return current;
  current.inStep = false;
  // A change of both cut short before the datafile's save: the list holds it.
  if (mark && mark->before && window->digest == *mark->before) return current;
  const WindowDraws found = windowDraws(game, *window, current.list.leftOut);
  if (!mark) {
    // A datafile and a history never saved together: each draw once.
    current.list.draws = mergeDraws(game, history.draws, found.draws).draws;
    return current;
  }
  current.list.draws = withWindowChange(game, history.draws, static_cast<std::size_t>(mark->draws), found.draws);
  return current;
}

WindowMark markOf(std::span<const float> values, const GameModel& game, std::optional<std::uint64_t> before) {
  const int record = drawSize(game) + 1;
  return {static_cast<int>(values.size()) / record, digestOf(datafileText(values)), before};
}

}  // namespace

std::optional<std::string> windowFileName(const GameModel& game) {
  const auto console = toConsoleGame(game);
  if (!console) return std::nullopt;
  return datafileName(*console);
}

std::vector<float> windowValues(const DrawList& newestFirst) {
  std::vector<float> values;
  for (std::size_t i = 0; i < newestFirst.size(); ++i) {
    const Draw draw = newestFirst[i];
    std::size_t size = 1;
    for (const auto& group : draw.groups) size += group.size();
    if (values.size() + size > static_cast<std::size_t>(kMostAddedValues)) break;
    for (const auto& group : draw.groups) {
      for (int number : group) values.push_back(static_cast<float>(number));
    }
    values.push_back(kRecordEndMarker);
  }
  return values;
}

std::optional<std::string> windowShapeRefusal(const GameModel& game, std::span<const float> values) {
  const std::size_t size = static_cast<std::size_t>(drawSize(game));
  const std::size_t record = size + 1;
  const std::size_t whole = values.size() / record;
  // 99 is a number only of a game that draws it.
  const bool markerIsNumber = game.style != GameStyle::Digits && game.pools.front().highest >= kRecordEndMarker;
  std::optional<std::size_t> misfit;
  for (std::size_t at = 0; at < values.size() && !misfit; ++at) {
    const bool markerPlace = at % record == size && at / record < whole;
    if (markerPlace) {
      const bool screensFill = values[at] == 0 && at + 1 == values.size();
      if (values[at] != kRecordEndMarker && !screensFill) misfit = at;
    } else if (values[at] == kRecordEndMarker && !markerIsNumber) {
      misfit = at;
    }
  }
  if (!misfit) return std::nullopt;
  std::string why = "not a datafile of " + formatGameOption(game) + " (the end marker 99 after every " +
                    std::to_string(size) + (size == 1 ? " number" : " numbers") + "): value " +
                    std::to_string(*misfit + 1) + " is " + valueText(values[*misfit]);
  // The shape it has: the values before its first end marker.
  std::size_t first = 0;
  while (first < values.size() && values[first] != kRecordEndMarker) ++first;
  if (first == 0 || first == values.size()) return why;
  why += "; it holds draws of " + std::to_string(first) + (first == 1 ? " number" : " numbers");
  if (game.style != GameStyle::Digits) why += ", bonus numbers included";
  return why;
}

GameDraws readGameDraws(FileChannels& files, const GameModel& game) {
  CurrentList current = currentList(files, game, readHistoryFile(game));
  if (current.inStep) return current.list;
  try {
    GameDrawsChange change(files, game);
    change.save(change.draws());
    return {change.draws(), current.list.leftOut};
  } catch (const FileInUse&) {
  } catch (const Failure&) {
  }
  // Another is changing them, or the folder takes no save: the list as it
  // would be.
  return current.list;
}

std::size_t countGameDraws(FileChannels& files, const GameModel& game) {
  const HistoryCount count = countHistoryDraws(game);
  const auto console = toConsoleGame(game);
  if (!console) return count.draws;
  const std::optional<Window> window = readWindow(files, *console);
  if (window && count.window && window->digest == count.window->digest) return count.draws;
  return readGameDraws(files, game).draws.size();
}

GameDrawsChange::GameDrawsChange(FileChannels& files, const GameModel& game)
    : files_(files),
      game_(game),
      windowLock_(windowFileName(game) ? files.lockForChange(*windowFileName(game)) : ChangeLock()),
      history_(windowFileName(game) ? HistoryChange(game, HistoryChange::GuardedElsewhere{}) : HistoryChange(game)) {
  CurrentList current = currentList(files, game, HistoryFile{history_.draws(), history_.window()});
  list_ = std::move(current.list);
  windowDigest_ = current.windowDigest;
  inStep_ = current.inStep;
}

void GameDrawsChange::heldByHistory() {
  saved_ = true;
  list_.draws.clear();
}

void GameDrawsChange::save(DrawList draws) {
  FileFaults none;
  save(std::move(draws), none);
}

void GameDrawsChange::save(DrawList draws, FileFaults& faults) {
  const auto console = toConsoleGame(game_);
  if (!console) {
    history_.save(std::move(draws), std::nullopt, faults);
    heldByHistory();
    return;
  }
  const std::vector<float> values = windowValues(draws);
  const WindowMark mark = markOf(values, game_, windowDigest_);
  history_.save(std::move(draws), mark, faults);
  heldByHistory();
  DatafileStore window(files_, *console);
  try {
    window.save(values);
  } catch (const Failure& failure) {
    throw DatafileFailure(window.name(), failure.what());
  }
  windowDigest_ = mark.digest;
  inStep_ = true;
}

void takeInScreensSave(FileChannels& files, const GameDefinition& game) {
  try {
    const GameModel model = fromConsoleGame(game);
    // The screens hold the datafile's lock, which guards the history too.
    HistoryChange history(model, HistoryChange::GuardedElsewhere{});
    const std::optional<Window> window = readWindow(files, game);
    if (!window) return;
    std::vector<std::string> leftOut;
    const WindowDraws found = windowDraws(model, *window, leftOut);
    const std::optional<WindowMark>& mark = history.window();
    DrawList draws;
    if (mark && window->digest == mark->digest) return;
    if (!mark) {
      draws = mergeDraws(model, history.draws(), found.draws).draws;
    } else {
      draws = withWindowChange(model, history.draws(), static_cast<std::size_t>(mark->draws), found.draws);
    }
    history.save(draws, WindowMark{static_cast<int>(found.draws.size()), window->digest, std::nullopt});
  } catch (const Failure&) {
  } catch (const GameTextError&) {
  }
}

void removeGameDraws(FileChannels& files, const GameDefinition& game) {
  DatafileStore(files, game).remove();
  try {
    const std::string history = historyFileName(fromConsoleGame(game));
    if (!files.findName(history).empty()) files.remove(history);
  } catch (const Failure&) {
  } catch (const GameTextError&) {
  }
}

}  // namespace orvello
