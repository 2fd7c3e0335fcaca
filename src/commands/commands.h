#pragma once

#include <string>
#include <vector>

#include "commands/command.h"

namespace orvello::commands {

// The commands, each given the words after its name. Each gives its exit
// status; errors have been written to io.err as one line each.
int statsCommand(const std::vector<std::string>& words, Io& io);
int importCommand(const std::vector<std::string>& words, Io& io);
int exportCommand(const std::vector<std::string>& words, Io& io);
int playsCommand(const std::vector<std::string>& words, Io& io);
int checkCommand(const std::vector<std::string>& words, Io& io);

}  // namespace orvello::commands
