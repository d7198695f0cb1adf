#include "driver/run.h"

#include <algorithm>

#include "annotations/annotation_lookup.h"
#include "annotations/date_text.h"
#include "calendar/day_number.h"
#include "calendar/weekday.h"
#include "driver/argument_parser.h"
#include "driver/driver_state.h"
#include "driver/result_line.h"
#include "platform/conventions.h"
#include "selfconfig/settings_block.h"
#include "selfconfig/setup_command.h"
#include "support/text_utilities.h"
#include "support/value_conversions.h"

namespace krono {
namespace {

// The encoding the command words are read in.
[[nodiscard]] OutputEncoding ArgumentEncodingOf(const RunInputs& inputs) {
  return inputs.ArgumentsAreUtf8 ? OutputEncoding::Utf8 : inputs.Terminal.Encoding;
}

// One argument: its target date, its line and the notes that match it.
void RunArgument(const ShortString& argument, DriverState& state, RunOutputs& outputs) {
  ParseArgument(argument, state, outputs);

  // Both terms are bounded (a date's number and a checked offset), so the sum fits 32 bits.
  const DayNumber target = DayNumberOf(state.ReferenceDate) + state.DayOffset;
  DateOfDayNumber(target, state.TargetDate.Year, state.TargetDate.Month, state.TargetDate.Day);
  SnapToWeekday(state.TargetDate.Year, state.TargetDate.Month, state.TargetDate.Day, state.SnapWeekday,
                state.SnapDirection, state.SnapTimes);

  if (state.LineSuppressed) return;
  WriteOutputLine(outputs, ComposeResultLine(state.TargetDate, state.ReferenceDate, state.TimeText));
  if (!state.AnnotationFileInUse) return;

  // The texts of the snapped target and of the reference, the year written whole in both: a
  // reference year below 100 stays the year it is instead of being widened around the
  // target's year.
  AssignDateText(state.TargetDateText, state.TargetDate);
  AssignDateText(state.ReferenceDateText, state.ReferenceDate);
  const AnnotationQuery query{state.TargetDateText, state.ReferenceDateText, state.TargetDate,
                              state.YearOmitted};
  ShowAnnotations(state.Notes, state.AnnotationPath, state.AnnotationFileInUse, query, outputs);
}

void RunArguments(const RunInputs& inputs, RunOutputs& outputs) {
  const std::vector<std::string> words = CommandWordsOf(inputs.Arguments);
  // The block loaded with the program holds the bytes of the file it was loaded from, the
  // very ones a reading of that file would find at the block's place. So the file is read
  // only when its path came another way (through /proc, for a program started through a
  // link or by the loader) and may name another file by now.
  SettingsBlock settings = BuiltInSettings();
  if (!inputs.ExecutableIsStartedFile) LoadSettings(inputs.ExecutablePath, settings, outputs);
  if (AsksForSetup(inputs.Arguments)) {
    RunSetup(inputs.Arguments, ProgramFile{inputs.ExecutablePath, inputs.ExecutableIdentity}, settings, outputs);
  }

  DriverState state;
  state.AnnotationPath = ResolveAnnotationPath(AnnotationPathOf(settings), inputs.ExecutablePath);
  state.AnnotationFileInUse = !state.AnnotationPath.empty();
  // A run of one line reads the notes for that line alone; several lines share one reading.
  state.Notes.KeepForLaterLookups = CommandWordCount(words) > 1;
  state.TimeText = TimeOfDayText(inputs.Clock.Hour, inputs.Clock.Minute);
  state.ClockDate = CalendarDate{inputs.Clock.Year, inputs.Clock.Month, inputs.Clock.Day};
  state.ReferenceDate = state.ClockDate;

  // Without arguments the run still makes one line: the empty argument asks for the
  // reference date itself.
  const std::int32_t count = std::max<std::int32_t>(CommandWordCount(words), 1);
  for (std::int32_t index = 1; index <= count; ++index) {
    const std::string word = CommandWord(words, index);
    const ShortString argument = CappedText(DecodeTypedText(word, ArgumentEncodingOf(inputs)));
    RunArgument(argument, state, outputs);
  }
  FlushOutput(outputs);
}

}  // namespace

bool AsksForSetup(const std::vector<std::string>& arguments) {
  const std::vector<std::string> words = CommandWordsOf(arguments);
  // The word is ASCII in both encodings a terminal may use.
  return !words.empty() && UpperCaseText(DecodeTypedText(words.front(), OutputEncoding::Utf8)) == U"SETUP";
}

std::string ResolveAnnotationPath(const std::string& storedPath, const std::string& executablePath) {
  if (storedPath.empty() || storedPath.front() != '$') return storedPath;
  // Without the program's own directory the file could be anyone's: the current directory,
  // say, where anybody may have put one.
  if (executablePath.empty()) return std::string();
  const std::size_t separator = LastDirectorySeparator(executablePath);
  const std::string directory =
      separator == std::string::npos ? std::string() : executablePath.substr(0, separator + 1);
  return directory + storedPath.substr(1);
}

int RunProgram(const RunInputs& inputs, RunOutputs& outputs) {
  outputs.Terminal = inputs.Terminal;
  try {
    RunArguments(inputs, outputs);
  } catch (const RunEnd& end) {
    return end.ExitStatus;  // what was written before the end stays written
  }
  return kNormalExitStatus;
}

}  // namespace krono
