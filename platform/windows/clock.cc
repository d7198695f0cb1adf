// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/clock.h"

#include <cstdint>

#include "platform/windows/wide_text.h"

namespace krono {

// The local time by the system's own time-zone setting; TZ is no convention here.
ClockReading ReadLocalClock() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  // The local time as a count of the system's own, from 1601 in 100-nanosecond steps.
  FILETIME counted{};
  if (!::SystemTimeToFileTime(&now, &counted)) return ClockReading{};
  const std::uint64_t steps = std::uint64_t{counted.dwHighDateTime} << 32 | counted.dwLowDateTime;
  constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
  return ClockReading{static_cast<std::int64_t>(steps / 10000000) - kSecondsFrom1601To1970};
}

}  // namespace krono
