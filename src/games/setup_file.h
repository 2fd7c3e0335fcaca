#pragma once

#include <string_view>

#include "files/files.h"
#include "games/console_game.h"

namespace orvello {

// SETUP: the current game on one line, its name and four numbers.

// Whether the game keeps the limits the rest of the program relies on: a
// digit game is exactly 3-DIGIT or 4-DIGIT, a lotto or keno game picks 1 to
// 11 numbers (bonus numbers included) from at most 99.
bool isPlayableGame(const GameDefinition& game);

// Names that would not read back whole from SETUP (comma, double quote) or
// whose datafile would land outside the current directory.
bool hasRefusedCharacter(std::string_view name);

// Reads SETUP into the game, each field kept the moment it is read, so that
// a file cut short leaves what it did hold (a kind that is no game's clears
// the game). Throws Failure when SETUP is missing, cut short or holds a game
// the rest of the program cannot work with.
void readSetup(FileChannels& files, GameDefinition& game);

// Saves the game as SETUP, atomically; throws Failure when the save fails,
// the old SETUP left whole.
void writeSetup(FileChannels& files, const GameDefinition& game);

}  // namespace orvello
