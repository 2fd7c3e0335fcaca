#pragma once

#include "files/files.h"

namespace orvello {

// The value of the next number field on a channel; Failure("Overflow")
// for one beyond single precision.
float readNumberValue(FileChannels& files, int channel);

}  // namespace orvello
