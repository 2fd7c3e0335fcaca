#pragma once

// The screens' records, apart from the console: the current game, the
// datafile's values, a run of plays and every program-wide value.

#include <array>
#include <string>

#include "draws/datafile_values.h"
#include "games/console_game.h"
#include "picks/counts.h"
#include "picks/random_source.h"

namespace orvello {

enum class OutputMode { None, KeyboardOnly, PrinterFastDump, PrinterManual };
bool printsListing(OutputMode mode);
bool pausesAfterPlay(OutputMode mode);

struct GenerationRun {
  float playsWanted = 0;
  float playNumber = 0;
  std::array<float, 13> picks{};  // PlayPicks, slots 1..12
  float ballRow = 0;
  float ballColumn = 0;
};

// Every program-wide value, cleared by reset() at the main menu.
struct ProgramState {
  GameDefinition game;
  std::string methodLabel;
  HistoryValues values{};
  HistoryRecords records;
  std::array<float, 12> entryBuffer{};  // draw entry, positions 1..11
  PickMethod method = PickMethod::None;
  NumberCounts counts;
  OutputMode outputMode = OutputMode::None;
  GenerationRun run;
  RandomSource random;
  std::string directoryText;
  std::string directoryAnswer;

  int shadowColour = 0;
  int panelColour = 0;
  int cornerColour = 0;
  int panelTitleColour = 0;
  int optionColour = 0;
  int promptColour = 0;

  // Every value zero or empty, then the menus' colour settings.
  void reset();
};

}  // namespace orvello
