#pragma once

#include "screens/program.h"

namespace orvello {

Next recordBrowser(Program& program);

}  // namespace orvello
