#pragma once

#include <string_view>

namespace orvello {

// The printer channel's device. write throws Failure when the printer
// cannot take the bytes; endJob finishes the current print job, if any.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void endJob() = 0;
};

}  // namespace orvello
