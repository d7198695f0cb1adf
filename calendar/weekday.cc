#include "calendar/weekday.h"

#include <cstdint>

#include "calendar/day_number.h"
#include "support/integer_wrap.h"

namespace krono {
namespace {

// The largest times count the argument parser admits. A larger magnitude counts as this
// one, so the move always fits its 16 bits: 7 * 4679 + 6 = 32759.
constexpr std::int32_t kLargestTimes = 4680;

// How far the first occurrence lies and which way further weeks go.
struct WeekdayMove {
  std::int32_t Base = 0;  // [-6, 6]
  bool WeeksGoLater = true;
};

// `ahead` is the count of days forward to the requested weekday, 0 when the date is one.
WeekdayMove FirstMoveOf(std::int32_t ahead, WeekdayDirection direction) {
  switch (direction) {
    case WeekdayDirection::Nearest:
      // At most 3 days off one way means at least 4 the other: never a tie.
      if (ahead <= 3) {
        return WeekdayMove{ahead, true};
      }
      return WeekdayMove{ahead - 7, false};
    case WeekdayDirection::OnOrBefore:
      return WeekdayMove{ahead == 0 ? 0 : ahead - 7, false};
    case WeekdayDirection::OnOrAfter:
      break;
  }
  return WeekdayMove{ahead, true};
}

}  // namespace

std::uint16_t WeekdayOf(std::uint16_t year, std::uint16_t month, std::uint16_t day) {
  // Months count from March, so that the leap day ends the counted year.
  const bool startOfYear = month < 3;
  const std::int32_t m = startOfYear ? month + 10 : month - 2;         // [1, 12] for months 1-12
  const std::int32_t y = startOfYear ? year - 1 : std::int32_t{year};  // [-1, 65535]
  const std::int32_t hundreds = FlooredQuotient(y, 100);               // year -1 gives -1
  const std::int32_t rest = FlooredRemainder(y, 100);                  // and 99
  const std::int32_t monthShift = (13 * m - 1) / 5;  // 2, 5, 7, ... 31 for March to February
  const std::int32_t sum =
      day + monthShift + rest + rest / 4 + FlooredQuotient(hundreds, 4) - 2 * hundreds;
  return LowSixteenBits(FlooredRemainder(sum, 7));
}

void SnapToWeekday(std::uint16_t& year, std::uint16_t& month, std::uint16_t& day,
                   std::uint16_t request, WeekdayDirection direction, std::int32_t times) {
  if (request == 0) {
    return;
  }
  // A negative count is limited by its size too. Beyond the largest count the move stays
  // at its largest; INT32_MIN, whose magnitude has no int32 form, is never negated.
  std::int32_t magnitude = kLargestTimes;
  if (times >= -kLargestTimes && times <= kLargestTimes) {
    magnitude = times < 0 ? -times : times;
  }
  const std::int32_t extraWeeks = magnitude > 1 ? magnitude - 1 : 0;  // [0, 4679]
  const std::int32_t ahead = FlooredRemainder(request - 1 - WeekdayOf(year, month, day), 7);
  const WeekdayMove first = FirstMoveOf(ahead, direction);
  const std::int16_t move =
      AsSigned16(first.WeeksGoLater ? first.Base + 7 * extraWeeks : first.Base - 7 * extraWeeks);
  DateOfDayNumber(DayNumberOf(year, month, day) + move, year, month, day);
}

}  // namespace krono
