/*
 * Declares the databases menu, which returns the screen to show next.
 */
#pragma once

#include "screens/program.h"

namespace orvello {

Next databasesMenu(Program& program);

}  // namespace orvello
