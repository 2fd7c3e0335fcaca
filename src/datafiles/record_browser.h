#pragma once

#include "shell/program.h"

namespace orvello {

Next recordBrowser(Program& program);

}  // namespace orvello
