#include "devices/system_clock.h"

#include <cerrno>
#include <ctime>

namespace orvello {

Clock::Duration SystemClock::now() {
  return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

void SystemClock::sleepFor(Duration duration) {
  if (duration <= Duration::zero()) return;
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  timespec left{static_cast<std::time_t>(seconds.count()),
                static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(duration - seconds).count())};
  // A resize or a resumed stop interrupts the sleep; the signals that end
  // the program end it in their handler, so the rest is simply slept on.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

TimeOfDay SystemClock::timeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace orvello
