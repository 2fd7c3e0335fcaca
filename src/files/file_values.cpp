/*
 * Turns the next number field of a channel into a float, refusing what a float cannot hold.
 */
#include "files/file_values.h"

#include <cfloat>
#include <cmath>

#include "files/failure.h"
#include "text/numbers.h"

namespace orvello {

float readNumberValue(FileChannels& files, int channel) {
  const double value = numericValue(files.readNumberField(channel));
  // Negated so that NaN, for which every comparison is false, is refused too.
  if (!(std::fabs(value) <= FLT_MAX)) throw Failure("Overflow");
  return static_cast<float>(value);
}

}  // namespace orvello
