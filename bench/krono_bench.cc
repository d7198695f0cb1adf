// SPDX-License-Identifier: GPL-3.0-or-later
// Microbenchmarks of the operations a run repeats: day numbers both ways, the result line,
// and the annotation lookup over a note file of 10,000 lines, on its first call of a run
// (which reads the file) and on the calls after it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "annotations/annotation_lookup.h"
#include "annotations/reference_lookup.h"
#include "calendar/day_number.h"
#include "driver/result_line.h"
#include "support/output_channel.h"

namespace krono {
namespace {

constexpr CalendarDate kToday{2024, 5, 12};

// A small linear congruential generator: the same file on every machine.
std::uint32_t NextRandom(std::uint32_t& seed, std::uint32_t below) {
  seed = seed * 1664525u + 1013904223u;
  return (seed >> 8) % below;
}

// A note file with the mix of bench/make_notes.py: 70 % of the notes without a year, days
// spread over the year, comments of 20 to 60 characters, a third of them Greek.
std::string NoteFileText(int lines) {
  const char* const greek[] = {"γενέθλια", "γιορτή", "συνάντηση", "επέτειος", "ραντεβού",
                               "γιατρός", "Μαρίας", "Γιώργου", "Αθήνα", "της", "και", "με"};
  const char* const latin[] = {"birthday", "meeting", "dentist", "pay",  "rent", "trip",
                               "mother",   "office",  "with",    "the",  "noon", "party"};
  std::uint32_t seed = 1821;
  static constexpr std::uint32_t kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  std::string text;
  for (int line = 0; line < lines; ++line) {
    const std::uint32_t month = NextRandom(seed, 12);
    text += std::to_string(1 + NextRandom(seed, kMonthDays[month])) + "." + std::to_string(month + 1);
    if (NextRandom(seed, 10) < 3) text += "." + std::to_string(1900 + NextRandom(seed, 131));
    text += NextRandom(seed, 2) == 0 ? "\t" : " ";
    const bool isGreek = NextRandom(seed, 3) == 0;
    const std::size_t length = 20 + NextRandom(seed, 41);
    std::string comment;
    while (comment.size() < length) {
      if (!comment.empty()) comment += " ";
      comment += isGreek ? greek[NextRandom(seed, 12)] : latin[NextRandom(seed, 12)];
    }
    text += comment + "\n";
  }
  return text;
}

// A note file of 10,000 lines in a directory of its own, removed at the end.
struct NoteFile {
  std::filesystem::path Directory;
  std::string Path;
  NoteFile() {
    char pattern[] = "/tmp/krono-bench-XXXXXX";
    Directory = mkdtemp(pattern);
    Path = (Directory / "KRONO.DAT").string();
    std::ofstream(Path, std::ios::binary) << NoteFileText(10000);
  }
  ~NoteFile() { std::filesystem::remove_all(Directory); }
};

AnnotationQuery QueryOf(const CalendarDate& target) { return AnnotationQuery{target, kToday, true}; }

// Lines go to a string that is emptied now and then, as standard output would take them.
RunOutputs CapturingOutputs(std::string& written) {
  RunOutputs outputs;
  outputs.StandardOutput.Capture = &written;
  outputs.StandardOutput.HoldsBack = true;
  return outputs;
}

void DayNumberOfDates(benchmark::State& state) {
  std::uint16_t day = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DayNumberOf(CalendarDate{2024, 5, day}));
    day = static_cast<std::uint16_t>(day % 28 + 1);
  }
}
BENCHMARK(DayNumberOfDates);

void DateOfDayNumbers(benchmark::State& state) {
  DayNumber number = 45000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DateOfDayNumber(number));
    number = number < 46000 ? number + 1 : 45000;
  }
}
BENCHMARK(DateOfDayNumbers);

void ComposeResultLines(benchmark::State& state) {
  const ShortString time = TimeOfDayText(18, 17);
  DayNumber number = DayNumberOf(kToday);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComposeResultLine(DateOfDayNumber(number), kToday, time));
    number = number < DayNumberOf(kToday) + 365 ? number + 1 : DayNumberOf(kToday);
  }
}
BENCHMARK(ComposeResultLines);

// A note file of 10,000 lines and the standard output that its lookups write to.
struct LookupBench {
  NoteFile File;
  std::string Written;
  RunOutputs Outputs = CapturingOutputs(Written);
  bool InUse = true;

  // What was written goes out and is dropped, as standard output takes it.
  void Drain() {
    FlushOutput(Outputs);
    Written.clear();
  }

  void Show(AnnotationNotes& notes, const CalendarDate& target) {
    ShowAnnotations(notes, File.Path, InUse, QueryOf(target), Outputs);
    Drain();
  }
};

// The lookup of a run with one date: the file is read through once for it alone.
void LoneLookup(benchmark::State& state) {
  LookupBench bench;
  for (auto _ : state) {
    ShowAnnotations(bench.File.Path, bench.InUse, QueryOf(kToday), bench.Outputs);
    bench.Drain();
  }
}
BENCHMARK(LoneLookup)->Unit(benchmark::kMicrosecond);

// The first lookup of a run with several dates: the file is read and its notes kept.
void FirstLookupOfARun(benchmark::State& state) {
  LookupBench bench;
  for (auto _ : state) {
    const RunNotes notes = NotesOfRun(true);
    bench.Show(*notes, kToday);
  }
}
BENCHMARK(FirstLookupOfARun)->Unit(benchmark::kMicrosecond);

// The lookups after the first, a day further each time, as in a year overview.
void LaterLookupsOfARun(benchmark::State& state) {
  LookupBench bench;
  const RunNotes notes = NotesOfRun(true);
  bench.Show(*notes, kToday);
  DayNumber number = DayNumberOf(kToday);
  for (auto _ : state) {
    number = number < DayNumberOf(kToday) + 365 ? number + 1 : DayNumberOf(kToday);
    bench.Show(*notes, DateOfDayNumber(number));
  }
}
BENCHMARK(LaterLookupsOfARun)->Unit(benchmark::kMicrosecond);

// The lookup as written down, every line taken apart as text, for comparison.
void LookupLineByLine(benchmark::State& state) {
  LookupBench bench;
  for (auto _ : state) {
    ShowAnnotationsLineByLine(bench.File.Path, bench.InUse, QueryOf(kToday), bench.Outputs);
    bench.Drain();
  }
}
BENCHMARK(LookupLineByLine)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace krono

BENCHMARK_MAIN();
