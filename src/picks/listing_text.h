#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>


namespace orvello {

// The printed selections listing as lines of text, each without its line
// end: the printer gets each line as one write with "\r\n" after it, and a
// listing kept as text is the same bytes.

// The page heading: empty lines, "LOTTO SELECTIONS" and the game name,
// centred, empty lines.
std::vector<std::string> listingHeading(std::string_view gameName);

// Whether a line of a listing is the heading's title line.
bool isListingTitle(std::string_view line);

// The lines of play `playNumber` of a run of `plays` of a game the screens
// play, laid out by its pick count (a slot past `numbers` prints 0): a new
// heading before plays 21, 41, ..., an empty line and the play's line, and
// a form feed after every 20th play that has plays after it.
std::vector<std::string> playLines(std::string_view gameName, int pickCount, int playNumber, int plays,
                                   std::span<const int> numbers);

// The same for a play given as its line (a game beyond the console's): a
// new heading before plays 21, 41, ..., an empty line and the line, a form
// feed after every 20th play of `plays` that has plays after it.
std::vector<std::string> playLinesOf(std::string_view gameName, int playNumber, int plays, std::string_view line);
// A play's line as the listing lays the console's out: its number, then its
// numbers, groups apart ("      1)       3     7 ...   +    4     9").
std::string numberedPlayLine(int playNumber, std::string_view numbers);

// The closing lines of a completed run.
std::vector<std::string> closingLines();

// Lines as the printer gets them: each with "\r\n" after it.
std::string printedText(std::span<const std::string> lines);

}  // namespace orvello
