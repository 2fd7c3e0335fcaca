#pragma once

#include "shell/program.h"

namespace orvello {

Next databasesMenu(Program& program);

}  // namespace orvello
