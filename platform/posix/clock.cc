#include "platform/clock.h"

#include <ctime>

namespace krono {

ClockReading ReadLocalClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr) return ClockReading{};
  ClockReading reading;
  reading.Year = static_cast<std::uint16_t>(local.tm_year + 1900);
  reading.Month = static_cast<std::uint16_t>(local.tm_mon + 1);
  reading.Day = static_cast<std::uint16_t>(local.tm_mday);
  reading.Hour = static_cast<std::uint16_t>(local.tm_hour);
  reading.Minute = static_cast<std::uint16_t>(local.tm_min);
  return reading;
}

}  // namespace krono
