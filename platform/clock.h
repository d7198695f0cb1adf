// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace krono {

// One reading of the local clock (TZ honoured): the local time of one instant, as the
// seconds from 1 January 1970 00:00 of the local clock. The date and the time of day of the
// run both come from it.
struct ClockReading {
  std::int64_t LocalSeconds = kFirstOf1900;
  // 1 January 1900 00:00: the reading when the system gives none.
  static constexpr std::int64_t kFirstOf1900 = -2208988800;

  bool operator==(const ClockReading&) const = default;
};

// Reads the clock once, through the C library's ordinary calls, so that faketime can fix
// the moment. Without TZ the local time is worked out from the system's zone file where the
// file alone answers it (see ClockFromZoneData), else by the C library.
[[nodiscard]] ClockReading ReadLocalClock();

// The local time at `instant` (seconds since 1970) as the zone file `data` gives it, when it
// answers it alone: a file of version 2 or later without leap seconds, and an instant from
// its first change of offset on, up to its last unless the rule at its end names one offset
// alone (any instant, for a zone of one offset). False otherwise, with `reading` unchanged.
[[nodiscard]] bool ClockFromZoneData(std::string_view data, std::int64_t instant, ClockReading& reading);

}  // namespace krono
