#pragma once

#include <optional>
#include <string>

#include "draws/datafile_store.h"
#include "screens/program.h"

namespace orvello {

// The screens' steps on the game's datafile (datafile_store), with their
// WAIT marker, notices and retry prompt.

// The lock for a change of the current game's datafile, to be held from
// its loading to its save (the draw entry, the record browser, a deletion).
// Throws FileInUse when another instance of the program holds it; reading
// the datafile for picks takes none.
ChangeLock lockDatafileForChange(Program& program);

// The opening step of loadAllValues: closes every file and opens the
// datafile on channel 1. False when it cannot be opened.
bool openAllValues(Program& program);

// The reading step: values into HistoryValues slots 1.. until the end of
// the file or 333 values. Gives how many were read; throws Failure when a
// read fails. Closes the file.
int readAllValues(Program& program);

void showWaitMarker(ConsoleServices& console);
void clearWaitMarker(ConsoleServices& console);

// Reads the datafile into HistoryValues from slot d + 2 on (at most 332 - d
// values), leaving slots 1..d + 1 for a new draw and its end marker. Gives
// how many were read, or nullopt when there is no datafile. Throws Failure
// when a datafile is there but cannot be opened or read, so that no save
// can replace draws that were never read. Closes the file.
std::optional<int> loadForAppend(Program& program);

// The opening step of loading records: closes every file and opens the
// datafile on channel 1. False when it cannot be opened.
bool openRecords(Program& program);

// The reading step: records 1..100 of d + 1 values into HistoryRecords,
// between the WAIT marker and its clearing. Gives the number of the record
// in which reading stopped (a short last record counts; 101 when values
// remain after 100 records). Throws Failure when a read fails, so also for
// a file without any value. Closes the file.
int readRecords(Program& program);

// The record count that can be browsed and saved: one less when the
// records would not fit 333 value slots, and never more than 100.
int recordCountLimit(const Program& program, int count);

// Writes HistoryValues slots 1..count, one value per line, once: throws
// Failure when the save fails, the old file left whole.
void writeValues(Program& program, int count);

// Writes HistoryValues slots 1..count, one value per line. Asks to retry
// when the save fails. Gives the main menu.
Next saveValues(Program& program, int count);

// Writes HistoryRecords records 1..count, each with its end-marker
// position. Asks to retry when the save fails. Gives the main menu.
Next saveRecords(Program& program);

// Deletes the datafile; the missing-file notice when it cannot. Gives the
// main menu.
Next deleteDatafile(Program& program);

// "FILE NOT FOUND" at row 24 with the bell and a pause, in the colours then
// current. Gives the main menu.
Next showMissingFileNotice(ConsoleServices& console);

// The same notice for a datafile that is there but cannot be read.
Next showUnreadableFileNotice(ConsoleServices& console);

// The same notice for a datafile that another instance is changing.
Next showInUseNotice(ConsoleServices& console);

}  // namespace orvello
