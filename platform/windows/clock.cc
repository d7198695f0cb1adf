#include "platform/clock.h"

#include "platform/windows/wide_text.h"

namespace krono {

// The local time by the system's own time-zone setting; TZ is no convention here.
ClockReading ReadLocalClock() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return ClockReading{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute};
}

}  // namespace krono
