#pragma once

#include <string>

#include "shell/program.h"

namespace orvello {

// The first six characters of the game name and ".DAT".
std::string datafileName(const GameDefinition& game);

// The opening step of loadAllValues: closes every file and opens the
// datafile on channel 1. False when it cannot be opened.
bool openAllValues(Program& program);

// The reading step: values into HistoryValues slots 1.. until the end of
// the file or 333 values. Gives how many were read; throws Failure when a
// read fails. Closes the file.
int readAllValues(Program& program);

void showWaitMarker(ConsoleServices& console);
void clearWaitMarker(ConsoleServices& console);

}  // namespace orvello
