#pragma once

#include <cstdint>
#include <string_view>

namespace krono {

// One reading of the local clock (TZ honoured): the date and the time of day of the same
// instant.
struct ClockReading {
  std::uint16_t Year = 1900;
  std::uint16_t Month = 1;
  std::uint16_t Day = 1;
  std::uint16_t Hour = 0;    // 0..23
  std::uint16_t Minute = 0;  // 0..59

  bool operator==(const ClockReading&) const = default;
};

// Reads the clock once through the C library, so faketime can fix the moment.
[[nodiscard]] ClockReading ReadLocalClock();

// The local date and time at `instant` (seconds since 1970) as the zone file `data` gives
// them, when it answers them alone: a file of version 2 or later without leap seconds, and
// an instant from its first change of offset on, up to its last unless the rule at its end
// names one offset alone (any instant, for a zone of one offset). False otherwise, with
// `reading` unchanged.
[[nodiscard]] bool ClockFromZoneData(std::string_view data, std::int64_t instant, ClockReading& reading);

}  // namespace krono
