#pragma once

#include <cstdint>

namespace krono {

// One reading of the local clock (TZ honoured): the date and the time of day of the same
// instant.
struct ClockReading {
  std::uint16_t Year = 1900;
  std::uint16_t Month = 1;
  std::uint16_t Day = 1;
  std::uint16_t Hour = 0;    // 0..23
  std::uint16_t Minute = 0;  // 0..59
};

// Reads the clock once through the C library, so faketime can fix the moment.
[[nodiscard]] ClockReading ReadLocalClock();

}  // namespace krono
