// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "calendar/calendar_date.h"
#include "support/output_channel.h"

namespace krono::fuzz {

// A directory of this fuzzing process's own under the system's temporary directory (TMPDIR
// is honoured), made on first use and removed when the process ends through exit. The
// fuzzer's own end after a time limit bypasses that, so scripts/fuzz gives every run a
// TMPDIR that it removes itself. Nothing a target does may touch a file outside it.
[[nodiscard]] const std::filesystem::path& ScratchDirectory();

// Replaces the file's contents by exactly `bytes`.
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

// The file's bytes; empty when it cannot be read.
[[nodiscard]] std::string ReadWholeFile(const std::filesystem::path& path);

// A date of any year with a month of 1 to 12 and a day of 1 to 31, taken year, month, day.
[[nodiscard]] inline CalendarDate ConsumeCalendarDate(FuzzedDataProvider& input) {
  CalendarDate date;
  date.Year = input.ConsumeIntegral<std::uint16_t>();
  date.Month = input.ConsumeIntegralInRange<std::uint16_t>(1, 12);
  date.Day = input.ConsumeIntegralInRange<std::uint16_t>(1, 31);
  return date;
}

// What the inputs of the annotation targets begin with, in this order: the target and
// reference dates, whether the target's year was left out, and the screen width.
struct LookupStart {
  CalendarDate Target;
  CalendarDate Reference;
  bool YearOmitted = false;
  std::uint8_t Columns = 80;
};
[[nodiscard]] inline LookupStart ConsumeLookupStart(FuzzedDataProvider& input) {
  LookupStart start;
  start.Target = ConsumeCalendarDate(input);
  start.Reference = ConsumeCalendarDate(input);
  start.YearOmitted = input.ConsumeBool();
  start.Columns = input.ConsumeIntegralInRange<std::uint8_t>(1, 255);
  return start;
}

// Outputs that only capture: nothing reaches a descriptor. Both streams are in `encoding`.
struct CapturedOutputs {
  std::string StandardOutput;
  std::string Console;
  RunOutputs Outputs;
};
void StartCapture(CapturedOutputs& captured, TextEncoding encoding = TextEncoding::Utf8);

// Ends the process with a crash that the fuzzer reports, naming the broken expectation.
[[noreturn]] void Violated(const char* expectation);

}  // namespace krono::fuzz

// A property the fuzzed operation must keep; a break is reported as a crash.
#define KRONO_FUZZ_EXPECT(condition) \
  do {                               \
    if (!(condition)) ::krono::fuzz::Violated(#condition); \
  } while (false)
