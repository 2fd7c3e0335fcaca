#pragma once

#include "shell/program.h"

namespace orvello {

Next drawEntry(Program& program);

}  // namespace orvello
