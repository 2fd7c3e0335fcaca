#pragma once

#include <string_view>

#include "console/devices/printer.h"

namespace orvello {

// TEMPORARY: stands in for the print service's printer until it is written;
// everything sent to it is dropped.
class TemporaryNullPrinter : public Printer {
 public:
  void write(std::string_view) override {}
  void endJob() override {}
};

}  // namespace orvello
