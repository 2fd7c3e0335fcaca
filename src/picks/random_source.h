#pragma once

#include <cstdint>
#include <random>

namespace orvello {

// Uniform values 0 <= r < 1 from a seeded generator.
class RandomSource {
 public:
  void seed(std::uint32_t value) { engine_.seed(value); }
  // The top 24 bits of one draw: every float of the form k / 2^24, never 1.
  float next() { return static_cast<float>(engine_() >> 8) / 16777216.0F; }

 private:
  std::mt19937 engine_;
};

}  // namespace orvello
