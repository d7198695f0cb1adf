#include "annotations/annotation_lookup.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "calendar/calendar_difference.h"
#include "calendar/easter.h"
#include "support/integer_wrap.h"
#include "support/output_bytes.h"
#include "support/text_encoding.h"
#include "support/text_utilities.h"
#include "support/value_conversions.h"

namespace krono {
namespace {

// ---------------------------------------------------------------------------------------
// The lookup as written down: every line read as characters, its date taken apart as text.

// Day, "/", month and "/": the part of a DateText that names a day of any year. Six
// characters rather than five, so that a month of three digits ("1.100") cannot pass for
// the first digits of a real month (" 1/10").
constexpr std::size_t kDayAndMonthLength = 6;

bool NoteDateMatches(const DateText& noteDate, const AnnotationQuery& query) {
  if (noteDate.empty()) {
    return false;
  }
  if (query.YearOmitted) {
    return noteDate.compare(0, kDayAndMonthLength, query.TargetDateText, 0, kDayAndMonthLength) ==
           0;
  }
  return noteDate == query.TargetDateText;
}

// " ► " when the note's date lies after the reference date, " ▼ " on it, " ◄ " before it.
char32_t MarkerSignOf(const CalendarDate& reference, const CalendarDate& noteDate) {
  const auto referenceFields = std::tie(reference.Year, reference.Month, reference.Day);
  const auto noteFields = std::tie(noteDate.Year, noteDate.Month, noteDate.Day);
  if (referenceFields < noteFields) return kMarkerAfter;
  if (noteFields < referenceFields) return kMarkerBefore;
  return kMarkerOn;
}

// A note line is a date field, a separator (the first TAB, else the first blank) and a
// comment; a line with neither has no date field and is all comment. An empty line and
// one whose first character is ";" are not notes.
void ShowNoteLine(const ShortString& line, const CalendarDate& reference,
                  const AnnotationQuery& query, RunOutputs& outputs) {
  if (line.empty() || line.front() == U';') {
    return;
  }
  std::size_t separator = line.find(U'\t');
  if (separator == ShortString::npos) {
    separator = line.find(U' ');
  }
  ShortString dateField;
  ShortString comment = line;
  if (separator != ShortString::npos) {
    dateField = line.substr(0, separator);
    comment = TrimLeft(line.substr(separator + 1));
  }
  MaskControlCharacters(comment);

  const DateText noteText = NormaliseDateText(dateField, query.TargetDate);
  if (!NoteDateMatches(noteText, query)) {
    return;
  }
  const CalendarDate noteDate = DateOfDateText(noteText);
  std::int32_t years = 0;
  std::int16_t months = 0;
  std::int16_t days = 0;
  CalendarDifference(reference.Year, reference.Month, reference.Day, noteDate.Year, noteDate.Month,
                     noteDate.Day, years, months, days);
  const ShortString prefix =
      JoinText(JoinText(U"[", CollapseSpaces(FormatDifference(years, months, days))), U"] ");

  // The marker's three characters and the one column kept free at the right edge, so that
  // the line never reaches the last column and wraps.
  const std::int32_t room =
      std::int32_t{outputs.Terminal.ScreenColumns} - static_cast<std::int32_t>(prefix.size()) - 4;
  ShortString shown = JoinText(ShortString{U' ', MarkerSignOf(reference, noteDate), U' '}, prefix);
  if (room > 0) {
    shown = JoinText(shown, CopyText(comment, 1, static_cast<std::int16_t>(room)));
  }
  WriteOutputLine(outputs, shown);
}

// ---------------------------------------------------------------------------------------
// The same rules on the bytes of the lines, with each date taken apart once for all targets.

constexpr std::uint16_t kLooseGroup = 0;

// The shortest distance text, "[0. 0. 0] ": no comment is ever shown beyond the width less
// this, the marker and the free last column.
constexpr std::int32_t kShortestPrefix = 10;

constexpr char kBlankByte = ' ';

bool IsDigitByte(char byte) { return byte >= '0' && byte <= '9'; }

bool IsUtf8Continuation(char byte) { return (static_cast<std::uint8_t>(byte) & 0xC0) == 0x80; }

// The characters of the target text when it is the text of a real date, as the run makes
// it for every target: day and month in 1..31 and 1..12, each field as FormatNumber writes
// it. Only for such a target are the notes filed by day worth asking.
struct TargetFields {
  std::int16_t Day = 0;
  std::int16_t Month = 0;
  std::int16_t Year = 0;
};

// A number as FormatNumber(value, width) writes it, at `from` of `text`: blanks, an optional
// "-", digits without a leading zero (but for 0 itself), `width` characters or more when the
// number needs them. The end of what was read goes to `from`.
bool ReadFormattedNumber(const DateText& text, std::size_t& from, std::size_t width,
                         std::size_t end, std::int32_t& value) {
  std::size_t index = from;
  while (index < end && text[index] == U' ') ++index;
  const std::size_t blanks = index - from;
  bool negative = false;
  if (index < end && text[index] == U'-') {
    negative = true;
    ++index;
  }
  const std::size_t firstDigit = index;
  std::int64_t magnitude = 0;
  while (index < end && text[index] >= U'0' && text[index] <= U'9' && index - firstDigit < 6) {
    magnitude = magnitude * 10 + (text[index] - U'0');
    ++index;
  }
  const std::size_t digits = index - firstDigit;
  if (digits == 0 || (digits > 1 && text[firstDigit] == U'0') || (negative && magnitude == 0)) {
    return false;
  }
  const std::size_t written = digits + (negative ? 1 : 0);
  // FormatNumber pads to the width and never beyond it.
  if (written >= width ? blanks != 0 : blanks != width - written) return false;
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  from = index;
  return true;
}

bool ReadTargetFields(const DateText& text, TargetFields& fields) {
  std::size_t at = 0;
  std::int32_t day = 0;
  std::int32_t month = 0;
  std::int32_t year = 0;
  if (!ReadFormattedNumber(text, at, 2, text.size(), day) || at >= text.size() || text[at] != U'/') {
    return false;
  }
  ++at;
  if (!ReadFormattedNumber(text, at, 2, text.size(), month) || at >= text.size() || text[at] != U'/') {
    return false;
  }
  ++at;
  if (!ReadFormattedNumber(text, at, 5, text.size(), year) || at != text.size()) return false;
  if (day < 1 || day > 31 || month < 1 || month > 12 || year < -32768 || year > 32767) return false;
  fields = TargetFields{static_cast<std::int16_t>(day), static_cast<std::int16_t>(month),
                        static_cast<std::int16_t>(year)};
  return true;
}

// The largest number a part of a date may hold, as ParseNumber reads it.
constexpr std::uint64_t kLargestNumber = 2147483647;

// The date in the word at `from` of `line`, up to its first blank or TAB: every run of
// digits is a number and every other character a separator, the first three parts being
// day, month and year. Where the word ends goes to `end`. The date is written field by field
// into `date`: returned whole, it was put together in memory from pieces and read back as a
// whole, which the processor cannot pass on from its stores and waits for.
void NoteDateOfWord(std::string_view line, std::size_t from, TextFileEncoding encoding, std::size_t& end,
                    NoteDate& date) {
  // The part being read, and the two before it, all kept in registers.
  std::uint64_t magnitude = 0;  // stays put once it is past 32 bits
  std::uint32_t digits = 0;
  std::uint64_t dayMagnitude = 0;
  std::uint32_t dayDigits = 0;
  std::uint64_t monthMagnitude = 0;
  std::uint32_t monthDigits = 0;
  int part = 0;
  std::size_t index = from;
  for (; index < line.size(); ++index) {
    const char byte = line[index];
    if (IsDigitByte(byte)) {
      if (magnitude <= kLargestNumber) magnitude = magnitude * 10 + static_cast<std::uint64_t>(byte - '0');
      ++digits;
      continue;
    }
    if (byte == kBlankByte || byte == '\t') break;
    // A character of several bytes is one separator.
    if (encoding == TextFileEncoding::Utf8 && IsUtf8Continuation(byte)) continue;
    if (part == 0) {
      dayMagnitude = magnitude;
      dayDigits = digits;
    } else if (part == 1) {
      monthMagnitude = magnitude;
      monthDigits = digits;
    } else {
      // After the year's separator nothing counts: only the word's end is still sought.
      while (index < line.size() && line[index] != kBlankByte && line[index] != '\t') ++index;
      break;
    }
    ++part;
    magnitude = 0;
    digits = 0;
  }
  end = index;
  std::uint64_t yearMagnitude = 0;
  std::uint32_t yearDigits = 0;
  if (part == 0) {
    dayMagnitude = magnitude;
    dayDigits = digits;
  } else if (part == 1) {
    monthMagnitude = magnitude;
    monthDigits = digits;
  } else {
    yearMagnitude = magnitude;
    yearDigits = digits;
  }
  date.Valid = dayMagnitude <= kLargestNumber && monthMagnitude <= kLargestNumber &&
               yearMagnitude <= kLargestNumber;
  date.DayGiven = dayDigits > 0;
  date.MonthGiven = monthDigits > 0;
  date.YearGiven = yearDigits > 0;
  date.Day = AsSigned16(static_cast<std::int32_t>(dayMagnitude & 0x7FFFFFFF));
  date.Month = AsSigned16(static_cast<std::int32_t>(monthMagnitude & 0x7FFFFFFF));
  date.Year = AsSigned16(static_cast<std::int32_t>(yearMagnitude & 0x7FFFFFFF));
  date.YearDigits = static_cast<std::uint8_t>(std::min<std::uint32_t>(yearDigits, 255));
}

// The day, month and year that a note's date names for a target, each in 16 bits as its
// date text holds it.
struct NoteDay {
  std::int16_t Day = 0;
  std::int16_t Month = 0;
  std::int16_t Year = 0;
};

std::int16_t YearFor(bool given, std::int16_t year, std::uint8_t digits, std::uint16_t targetYear) {
  if (!given) return AsSigned16(std::int32_t{targetYear});  // complete, so never widened
  std::int32_t widened = year;
  if (digits == 1) {
    widened = WidenedYear(year, 10, targetYear);
  } else if (digits == 2) {
    widened = WidenedYear(year, 100, targetYear);
  }
  return AsSigned16(widened);
}

NoteDay DayOf(const NoteDate& date, const CalendarDate& target) {
  NoteDay day;
  day.Day = date.DayGiven ? date.Day : AsSigned16(std::int32_t{target.Day});
  day.Month = date.MonthGiven ? date.Month : AsSigned16(std::int32_t{target.Month});
  day.Year = YearFor(date.YearGiven, date.Year, date.YearDigits, target.Year);
  return day;
}

bool DayMatches(const NoteDay& day, const TargetFields& target, bool yearOmitted) {
  return day.Day == target.Day && day.Month == target.Month && (yearOmitted || day.Year == target.Year);
}

// The parts of a line: whether it is a note, its date, and where its comment lies in it.
struct LineParts {
  bool IsNote = false;
  NoteDate Date;
  std::size_t CommentStart = 0;
};

LineParts PartsOfLine(std::string_view line, TextFileEncoding encoding) {
  LineParts parts;
  if (line.empty() || line.front() == ';') return parts;
  parts.IsNote = true;
  // The word at the line's start, up to its first blank or TAB, is the date field when a TAB
  // ends it, and when a blank does and no TAB follows: most lines are taken apart with no
  // search for a TAB past their date.
  std::size_t wordEnd = 0;
  NoteDateOfWord(line, 0, encoding, wordEnd, parts.Date);
  if (wordEnd < line.size() && line[wordEnd] == '\t') {
    parts.CommentStart = wordEnd + 1;
  } else if (const void* found = wordEnd < line.size()
                                     ? std::memchr(line.data() + wordEnd, '\t', line.size() - wordEnd)
                                     : nullptr;
             found != nullptr) {
    // The field before the first TAB; of it only its first word counts, after any blanks.
    const auto tab = static_cast<std::size_t>(static_cast<const char*>(found) - line.data());
    std::size_t from = 0;
    while (from < tab && line[from] == kBlankByte) ++from;
    if (from > 0) NoteDateOfWord(line, from, encoding, wordEnd, parts.Date);
    parts.CommentStart = tab + 1;
  } else if (wordEnd < line.size()) {
    // Without a TAB the first blank separates: the word before it is the whole field.
    parts.CommentStart = wordEnd + 1;
  } else {
    parts.Date = NoteDate();  // neither TAB nor blank: no date field, all comment
    parts.Date.Valid = true;
  }
  while (parts.CommentStart > 0 && parts.CommentStart < line.size() &&
         line[parts.CommentStart] == kBlankByte) {
    ++parts.CommentStart;
  }
  return parts;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080u;
constexpr std::uint64_t kLowBits = 0x0101010101010101u;

// The number of characters of valid UTF-8: its bytes less the continuation bytes, counted
// eight at a time.
std::size_t CharactersOfUtf8(std::string_view bytes) {
  std::size_t continuations = 0;
  std::size_t index = 0;
  for (; index + 8 <= bytes.size(); index += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + index, 8);
    // Bit 7 of each continuation byte moved to bit 0, then the eight bytes summed.
    continuations += static_cast<std::size_t>((((word & kHighBits & ~(word << 1)) >> 7) * kLowBits) >> 56);
  }
  for (; index < bytes.size(); ++index) if (IsUtf8Continuation(bytes[index])) ++continuations;
  return bytes.size() - continuations;
}

// The length of the first `characters` characters of `bytes`.
std::size_t BytesOfCharacters(std::string_view bytes, std::int32_t characters,
                              TextFileEncoding encoding) {
  if (characters <= 0) return 0;
  const auto wanted = static_cast<std::size_t>(characters);
  // No more bytes, or characters, than wanted: all of them.
  if (bytes.size() <= wanted) return bytes.size();
  if (encoding == TextFileEncoding::CodePage737) return wanted;
  if (CharactersOfUtf8(bytes) <= wanted) return bytes.size();
  std::size_t seen = 0;
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    if (IsUtf8Continuation(bytes[index])) continue;
    if (seen == wanted) return index;
    ++seen;
  }
  return bytes.size();
}

// The group of a date's day and month, when both are given and could be a real day.
bool GroupOf(const NoteDate& date, std::uint16_t& group) {
  if (!date.DayGiven || !date.MonthGiven) {
    group = kLooseGroup;
    return (!date.DayGiven || (date.Day >= 1 && date.Day <= 31)) &&
           (!date.MonthGiven || (date.Month >= 1 && date.Month <= 12));
  }
  if (date.Day < 1 || date.Day > 31 || date.Month < 1 || date.Month > 12) return false;
  group = static_cast<std::uint16_t>((date.Month - 1) * 31 + date.Day);  // [1, 372]
  return true;
}

std::uint16_t GroupOfTarget(const TargetFields& target) {
  return static_cast<std::uint16_t>((target.Month - 1) * 31 + target.Day);
}

std::uint8_t YearFormOf(const NoteDate& date) {
  if (!date.YearGiven) return 0;
  if (date.YearDigits == 1 || date.YearDigits == 2) return date.YearDigits;
  return 3;
}

NoteDate DateOfKept(const KeptNote& note, std::int16_t day, std::int16_t month) {
  NoteDate date;
  date.Valid = true;
  date.DayGiven = day != 0;
  date.MonthGiven = month != 0;
  date.Day = day;
  date.Month = month;
  date.YearGiven = note.YearForm != 0;
  date.Year = note.Year;
  date.YearDigits = note.YearForm == 3 ? 3 : static_cast<std::uint8_t>(note.YearForm);
  return date;
}

// ---------------------------------------------------------------------------------------
// Making the line of a matched note.

void AppendDecimal(char* out, std::size_t& length, std::int64_t magnitude) {
  char digits[24];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) out[length++] = digits[--count];
}

std::int64_t MagnitudeOf(std::int32_t value) {
  return value < 0 ? -std::int64_t{value} : std::int64_t{value};
}

// The marker and "[", the distance with its blanks collapsed, "] ": " ◄ [64. 0. 0] ".
void MakeLineStart(const AnnotationNotes& notes, const CalendarDate& noteDate, std::uint8_t columns,
                   LineStart& start) {
  const CalendarDate& reference = notes.Reference;
  std::int32_t years = 0;
  std::int16_t months = 0;
  std::int16_t days = 0;
  CalendarDifference(reference.Year, reference.Month, reference.Day, noteDate.Year, noteDate.Month,
                     noteDate.Day, years, months, days);
  const char32_t sign = MarkerSignOf(reference, noteDate);
  const std::string& marker = notes.Markers[sign == kMarkerAfter ? 0 : sign == kMarkerOn ? 1 : 2];
  char* out = start.Bytes.data();
  std::size_t length = marker.size();
  std::memcpy(out, marker.data(), length);
  const std::size_t distanceStart = length;
  out[length++] = '[';
  AppendDecimal(out, length, MagnitudeOf(years));
  for (const std::int16_t field : {months, days}) {
    out[length++] = '.';
    const std::int64_t magnitude = MagnitudeOf(field);
    if (magnitude < 10) out[length++] = kBlankByte;
    AppendDecimal(out, length, magnitude);
  }
  out[length++] = ']';
  out[length++] = kBlankByte;
  start.Known = true;
  start.Year = noteDate.Year;
  start.Length = static_cast<std::uint8_t>(length);  // at most 9 + 2 + 7 + 6 + 2
  // The marker's three characters and the one column kept free at the right edge, so that
  // the line never reaches the last column and wraps.
  start.Room = std::int32_t{columns} - static_cast<std::int32_t>(length - distanceStart) - 4;
}

// Appends the line of a note that matched, and its end, to `out`: marker, distance and as
// much of the comment (in `encoding`) as the screen leaves room for. All the notes of one
// lookup share its day and month, so the line's start depends on the note's year alone.
void AppendNoteLine(AnnotationNotes& notes, const NoteDay& day, std::string_view comment,
                    TextFileEncoding encoding, const TerminalFacts& terminal, std::string& out) {
  // The fields of the note's date text read back, each in 16 bits.
  const CalendarDate noteDate{static_cast<std::uint16_t>(day.Year), static_cast<std::uint16_t>(day.Month),
                              static_cast<std::uint16_t>(day.Day)};
  LineStart& start = notes.LineStarts[noteDate.Year % notes.LineStarts.size()];
  if (!start.Known || start.Year != noteDate.Year) MakeLineStart(notes, noteDate, terminal.ScreenColumns, start);
  out.append(start.Bytes.data(), start.Length);
  const std::string_view shown = comment.substr(0, BytesOfCharacters(comment, start.Room, encoding));
  const bool sameEncoding = (encoding == TextFileEncoding::Utf8) == (terminal.Encoding == OutputEncoding::Utf8);
  // Whoever can write the file cannot write to the terminal through it: its control
  // characters are shown as "?".
  if (sameEncoding) {
    // UTF-8 that was checked, or code page 737 bytes, go out as they came in.
    AppendMaskedBytes(out, shown, terminal.Encoding);
  } else {
    std::u32string characters = encoding == TextFileEncoding::Utf8 ? DecodeUtf8(shown) : DecodeCodePage737(shown);
    MaskControlCharacters(characters);
    AppendEncodedText(out, characters, terminal.Encoding);
  }
  AppendLineEnd(out, terminal);
}

// Writes the line of a note that matched on standard output.
void WriteNote(AnnotationNotes& notes, const NoteDay& day, std::string_view comment,
               TextFileEncoding encoding, RunOutputs& outputs) {
  AppendNoteLine(notes, day, comment, encoding, outputs.Terminal, EncodedOutputLines(outputs));
  EndEncodedOutputLines(outputs);
}

// The start of a lookup: the reference date read back, the line starts of the last one
// forgotten.
void BeginLookup(AnnotationNotes& notes, const AnnotationQuery& query, const TerminalFacts& terminal) {
  if (notes.ReferenceText.empty() || notes.ReferenceText != query.ReferenceDateText) {
    notes.ReferenceText = query.ReferenceDateText;
    notes.Reference = DateOfDateText(query.ReferenceDateText);
  }
  if (notes.Markers[0].empty() || notes.Output != terminal.Encoding) {
    notes.Output = terminal.Encoding;
    const char32_t signs[3] = {kMarkerAfter, kMarkerOn, kMarkerBefore};
    for (std::size_t k = 0; k < 3; ++k) {
      notes.Markers[k] = EncodeText(ShortString{U' ', signs[k], U' '}, terminal.Encoding);
    }
  }
  for (LineStart& start : notes.LineStarts) start.Known = false;
}

void ShowEaster(AnnotationNotes& notes, const TargetFields& target, const AnnotationQuery& query,
                RunOutputs& outputs) {
  const auto year = static_cast<std::uint16_t>(target.Year);  // as the target text reads back
  if (!notes.EasterKnown || notes.EasterYear != year) {
    const ShortString line = JoinText(JoinText(EasterDateText(year), U" "), kEasterComment);
    const std::string bytes = EncodeText(line, OutputEncoding::Utf8);
    const LineParts parts = PartsOfLine(bytes, TextFileEncoding::Utf8);
    notes.EasterKnown = true;
    notes.EasterYear = year;
    notes.EasterDate = parts.Date;
    notes.EasterComment = bytes.substr(parts.CommentStart);
  }
  if (!notes.EasterDate.Valid) return;
  const NoteDay day = DayOf(notes.EasterDate, query.TargetDate);
  if (DayMatches(day, target, query.YearOmitted)) {
    WriteNote(notes, day, notes.EasterComment, TextFileEncoding::Utf8, outputs);
  }
}

// ---------------------------------------------------------------------------------------
// A run of one lookup: the file read through once, nothing kept.

// What a reading for one lookup holds back until the file's encoding is known: the lines
// of the notes that matched, up to this much; past it, they are made again once it is known.
constexpr std::size_t kHeldBackNoteBytes = 64 * 1024;

// Whether the line is a note whose date field begins with a day other than the target's:
// most lines are passed over after a look at their first digits. A date field begins the
// line when it begins with a digit and the line has a separator (a TAB, else a blank) at
// all; a day of at most four digits is the number as written, not wrapped to 16 bits.
bool NamesAnotherDay(std::string_view line, const TargetFields& target) {
#if defined(__SSE2__)
  // The usual line, a day of one or two digits and a separator within its first sixteen
  // bytes, is looked at without a branch that depends on the line: the processor guesses
  // such branches wrong a line in three, which costs more than the look itself.
  if (line.size() >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data()));
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i digitMask = _mm_and_si128(_mm_cmpgt_epi8(chunk, _mm_set1_epi8('0' - 1)),
                                            _mm_cmplt_epi8(chunk, _mm_set1_epi8('9' + 1)));
    const auto digitBits = static_cast<std::uint32_t>(_mm_movemask_epi8(digitMask));
    const auto separatorBits = static_cast<std::uint32_t>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(kBlankByte)), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\t')))));
    const auto digits = static_cast<std::uint32_t>(std::countr_one(digitBits));
    if (digits - 1 < 2 && (separatorBits >> digits) != 0) {
      alignas(16) std::uint8_t values[16];
      _mm_store_si128(reinterpret_cast<__m128i*>(values), _mm_sub_epi8(chunk, zero));
      const std::int32_t day = digits == 1 ? values[0] : values[0] * 10 + values[1];
      return day != target.Day;
    }
  }
#endif
  std::size_t digits = 0;
  std::int32_t day = 0;
  while (digits < line.size() && digits < 5 && IsDigitByte(line[digits])) {
    day = day * 10 + (line[digits] - '0');
    ++digits;
  }
  if (digits == 0 || digits == 5 || day == target.Day) return false;
  // The separator mostly follows the date field at once: a loop finds it sooner than a search.
  for (std::size_t index = digits; index < line.size(); ++index) {
    if (line[index] == kBlankByte || line[index] == '\t') return true;
  }
  return false;
}

// Reads the lines from the input's place on and makes the line of each note that matches:
// into `held` while the encoding is not settled (false when they did not all fit), else
// straight onto standard output.
bool ShowMatchingLines(AnnotationNotes& notes, const TargetFields& target, const AnnotationQuery& query,
                       std::string& held, RunOutputs& outputs) {
  TextInputFile& input = *notes.Input;
  bool allHeld = true;
  while (!AtTextEnd(input, outputs)) {
    const std::string_view line = ReadLineBytes(input, outputs);
    if (NamesAnotherDay(line, target)) continue;
    const LineParts parts = PartsOfLine(line, input.Encoding);
    if (!parts.IsNote || !parts.Date.Valid) continue;
    const NoteDay day = DayOf(parts.Date, query.TargetDate);
    if (!DayMatches(day, target, query.YearOmitted)) continue;
    const std::string_view comment = line.substr(parts.CommentStart);
    if (input.EncodingSettled) {
      WriteNote(notes, day, comment, input.Encoding, outputs);
    } else if (allHeld) {
      AppendNoteLine(notes, day, comment, input.Encoding, outputs.Terminal, held);
      allHeld = held.size() <= kHeldBackNoteBytes;
    }
  }
  return allHeld;
}

void ShowNotesOfOneLookup(AnnotationNotes& notes, const std::string& path, bool& annotationFileInUse,
                          const TargetFields& target, const AnnotationQuery& query, RunOutputs& outputs) {
  if (notes.Input == nullptr) notes.Input = std::make_unique_for_overwrite<TextInputFile>();
  TextInputFile& input = *notes.Input;
  annotationFileInUse = OpenTextInputUnsettled(input, path, outputs);
  ShowEaster(notes, target, query, outputs);
  if (!annotationFileInUse) return;

  std::string held;
  const bool allHeld = ShowMatchingLines(notes, target, query, held, outputs);
  ReadRestOfData(input, outputs);
  if (DataIsUtf8(input)) {
    if (allHeld) {
      // Whole lines, each with its line end.
      EncodedOutputLines(outputs).append(held);
      EndEncodedOutputLines(outputs);
      return;
    }
    // Too many to hold back: read again, now as the UTF-8 it is.
    RestartTextInput(input, TextFileEncoding::Utf8, outputs);
  } else {
    RestartTextInput(input, TextFileEncoding::CodePage737, outputs);
  }
  static_cast<void>(ShowMatchingLines(notes, target, query, held, outputs));
}

// ---------------------------------------------------------------------------------------
// A run of several lookups: the file read once and kept.

// How many bytes of a comment are kept: those of the characters any line can show.
std::uint16_t KeptBytesOf(std::string_view comment, std::uint8_t columns, TextFileEncoding encoding) {
  const std::int32_t shown = std::int32_t{columns} - kShortestPrefix - 4;
  return static_cast<std::uint16_t>(BytesOfCharacters(comment, shown, encoding));  // [0, 1020]
}

void ForgetNotes(AnnotationNotes& notes) {
  notes.Read = false;
  notes.Notes.clear();
  notes.ByGroup.clear();
  notes.GroupStarts.fill(0);
  notes.LooseDays.clear();
  notes.LooseMonths.clear();
  notes.TailStart = -1;
  notes.Comments.clear();
  notes.CommentAt.clear();
  notes.FetchedFirst = 1;
  notes.FetchedCount = 0;
}

// How far group `group` lies after `first`, going round from group 372 to group 1.
std::uint16_t GroupsAfter(std::uint16_t first, std::uint16_t group) {
  return static_cast<std::uint16_t>((group + kDayGroups - first) % kDayGroups);
}

std::uint16_t GroupAfter(std::uint16_t group, std::uint16_t steps) {
  return static_cast<std::uint16_t>((group - 1 + steps) % kDayGroups + 1);
}

bool GroupAtHand(const AnnotationNotes& notes, std::uint16_t group) {
  for (std::uint32_t position = notes.GroupStarts[group]; position < notes.GroupStarts[group + 1u];
       ++position) {
    if (notes.CommentAt[notes.ByGroup[position]] == kNotAtHand) return false;
  }
  return true;
}

// Whether a comment of `size` bytes fits in the store at `stored`, an even place, which then
// has a pair number other than kNotAtHand.
bool FitsInStore(std::uint32_t stored, std::uint32_t size) {
  return stored + size <= kCommentStoreBytes && stored / 2 < kNotAtHand;
}

std::uint16_t PairsOf(std::uint32_t stored) { return static_cast<std::uint16_t>(stored / 2); }

// The place in the store of a comment at `pairs`, and the room a comment of `size` bytes
// takes there, so that the next begins at an even place.
std::size_t PlaceOf(std::uint16_t pairs) { return std::size_t{pairs} * 2; }
std::uint32_t RoomOf(std::uint32_t size) { return size + size % 2; }

// Turns the groups of the notes, in file order in ByGroup, into the indexes of the notes
// group after group, each group in file order, in the same room: a second list as long
// would cost as many pages of memory again.
void FileByGroup(AnnotationNotes& notes) {
  std::vector<std::uint16_t>& order = notes.ByGroup;
  std::array<std::uint32_t, kDayGroups + 2> next{};
  for (const std::uint16_t group : order) ++next[group + 1u];
  for (std::size_t group = 1; group < next.size(); ++group) next[group] += next[group - 1];
  notes.GroupStarts = next;
  // Each note's group becomes its place among the filed notes...
  for (std::uint16_t& entry : order) entry = static_cast<std::uint16_t>(next[entry]++);
  // ...and the places are turned round, cycle by cycle: the entry at a place becomes the note
  // that goes there. An entry turned is marked in its top bit, which no index reaches.
  constexpr std::uint16_t kTurned = 0x8000;
  static_assert(kMaxKeptNotes <= kTurned);
  for (std::size_t first = 0; first < order.size(); ++first) {
    if ((order[first] & kTurned) != 0) continue;
    auto from = static_cast<std::uint16_t>(first);
    std::uint16_t place = order[first];
    while (place != first) {
      const std::uint16_t onward = order[place];
      order[place] = static_cast<std::uint16_t>(from | kTurned);
      from = place;
      place = onward;
    }
    order[first] = static_cast<std::uint16_t>(from | kTurned);
  }
  for (std::uint16_t& entry : order) entry = static_cast<std::uint16_t>(entry & ~kTurned);
}

// Takes the file apart line by line in the encoding the input reads it in. The comments of
// the loose notes, and of the groups from `firstGroup` on that the store is likely to hold
// (judged by the size of the file), are kept at hand as the lines go by. False when the
// file turned out not to be UTF-8 after all; it is then to be read again as code page 737.
bool ReadNotes(AnnotationNotes& notes, std::uint16_t firstGroup, std::int64_t fileSize,
               RunOutputs& outputs) {
  TextInputFile& input = *notes.Input;
  const TextFileEncoding encoding = input.Encoding;
  const std::int64_t bytesPerGroup = std::max<std::int64_t>(1, fileSize / kDayGroups);
  const auto window = static_cast<std::uint16_t>(std::clamp<std::int64_t>(
      static_cast<std::int64_t>(kCommentStoreBytes) * 3 / 4 / bytesPerGroup, 1, kDayGroups));
  notes.ByGroup.reserve(notes.Notes.capacity());
  notes.CommentAt.reserve(notes.Notes.capacity());
  notes.Comments.reserve(kCommentStoreBytes);
  bool storeFull = false;

  while (!AtTextEnd(input, outputs)) {
    const std::int64_t lineStart = PositionOfNextByte(input);
    const std::string_view line = ReadLineBytes(input, outputs);
    const LineParts parts = PartsOfLine(line, encoding);
    std::uint16_t group = kLooseGroup;
    if (!parts.IsNote || !parts.Date.Valid || !GroupOf(parts.Date, group)) continue;
    const std::int64_t commentStart = lineStart + static_cast<std::int64_t>(parts.CommentStart);
    if (notes.Notes.size() == kMaxKeptNotes || commentStart + 1024 > std::int64_t{UINT32_MAX}) {
      notes.TailStart = lineStart;  // this note and all after it are read again by each lookup
      break;
    }
    const std::string_view comment = line.substr(parts.CommentStart);
    KeptNote note;
    note.CommentStart = static_cast<std::uint32_t>(commentStart);
    note.CommentBytes = KeptBytesOf(comment, notes.Columns, encoding) & 0x3FFFu;
    note.YearForm = YearFormOf(parts.Date) & 0x3u;
    note.Year = parts.Date.Year;
    if (group == kLooseGroup) {
      notes.LooseDays.push_back(parts.Date.DayGiven ? parts.Date.Day : std::int16_t{0});
      notes.LooseMonths.push_back(parts.Date.MonthGiven ? parts.Date.Month : std::int16_t{0});
    }
    std::uint16_t at = kNotAtHand;
    if ((group == kLooseGroup || GroupsAfter(firstGroup, group) < window) && !storeFull) {
      const auto stored = static_cast<std::uint32_t>(notes.Comments.size());
      if (FitsInStore(stored, note.CommentBytes)) {
        at = PairsOf(stored);
        notes.Comments.append(comment.substr(0, note.CommentBytes));
        notes.Comments.resize(stored + RoomOf(note.CommentBytes), kBlankByte);
      } else {
        storeFull = true;
      }
    }
    notes.Notes.push_back(note);
    notes.CommentAt.push_back(at);
    notes.ByGroup.push_back(group);
  }
  if (!input.EncodingSettled) {
    ReadRestOfData(input, outputs);
    if (!DataIsUtf8(input)) return false;
    input.EncodingSettled = true;
  }

  FileByGroup(notes);

  // At hand: the loose notes, if all of them fitted, and the whole groups from firstGroup on.
  notes.FetchedFirst = firstGroup;
  notes.FetchedCount = 0;
  if (GroupAtHand(notes, kLooseGroup)) {
    while (notes.FetchedCount < window && GroupAtHand(notes, GroupAfter(firstGroup, notes.FetchedCount))) {
      ++notes.FetchedCount;
    }
  }
  return true;
}

bool OpenAndReadNotes(AnnotationNotes& notes, const std::string& path, std::uint16_t firstGroup,
                      RunOutputs& outputs) {
  ForgetNotes(notes);
  notes.Path = path;
  notes.Columns = outputs.Terminal.ScreenColumns;
  // The reader's buffer is not cleared: only what is read into it is looked at.
  if (notes.Input == nullptr) notes.Input = std::make_unique_for_overwrite<TextInputFile>();
  TextInputFile& input = *notes.Input;
  if (!OpenTextInputUnsettled(input, path, outputs)) return false;
  // Room for every note the file can hold, up to the most that are kept; what is never
  // used is never touched.
  const std::int64_t size = input.SizeWhenOpened;
  notes.Notes.reserve(static_cast<std::size_t>(
      std::clamp<std::int64_t>(size / 8 + 16, 0, static_cast<std::int64_t>(kMaxKeptNotes))));
  if (!ReadNotes(notes, firstGroup, size, outputs)) {
    ForgetNotes(notes);
    notes.Path = path;
    notes.Columns = outputs.Terminal.ScreenColumns;
    RestartTextInput(input, TextFileEncoding::CodePage737, outputs);
    static_cast<void>(ReadNotes(notes, firstGroup, size, outputs));
  }
  notes.Read = true;
  return true;
}

// A bit for each kept note, in file order.
using NoteBits = std::array<std::uint64_t, kMaxKeptNotes / 64>;

// Gives the comments of a group their places in the store, after the `stored` bytes placed
// already, as far as they fit, and marks them in `placed`; false when not all of them did.
bool PlaceGroup(AnnotationNotes& notes, std::uint16_t group, std::uint32_t& stored, NoteBits& placed) {
  for (std::uint32_t position = notes.GroupStarts[group]; position < notes.GroupStarts[group + 1u];
       ++position) {
    const std::uint16_t index = notes.ByGroup[position];
    const std::uint32_t size = notes.Notes[index].CommentBytes;
    if (!FitsInStore(stored, size)) return false;
    notes.CommentAt[index] = PairsOf(stored);
    placed[index / 64] |= std::uint64_t{1} << (index % 64);
    stored += RoomOf(size);
  }
  return true;
}

// Fills the store with the comments of the loose notes and of as many whole groups from
// `group` on as it holds (at least as much of `group` as it holds), reading the file once
// in its order.
void FetchComments(AnnotationNotes& notes, std::uint16_t group, RunOutputs& outputs) {
  std::fill(notes.CommentAt.begin(), notes.CommentAt.end(), kNotAtHand);
  NoteBits placed{};
  std::uint32_t stored = 0;
  bool groupsWhole = PlaceGroup(notes, kLooseGroup, stored, placed);
  notes.FetchedFirst = group;
  notes.FetchedCount = 0;
  while (groupsWhole && notes.FetchedCount < kDayGroups) {
    const std::uint16_t next = GroupAfter(group, notes.FetchedCount);
    const std::uint32_t before = stored;
    groupsWhole = PlaceGroup(notes, next, stored, placed);
    if (!groupsWhole) {
      // A group that does not fit whole is not at hand, but for the one asked for, as far
      // as it fits; the rest of it is read when it is shown.
      if (notes.FetchedCount > 0) {
        for (std::uint32_t position = notes.GroupStarts[next]; position < notes.GroupStarts[next + 1u];
             ++position) {
          const std::uint16_t index = notes.ByGroup[position];
          notes.CommentAt[index] = kNotAtHand;
          placed[index / 64] &= ~(std::uint64_t{1} << (index % 64));
        }
        stored = before;
      }
      break;
    }
    ++notes.FetchedCount;
  }

  // The places are filled in file order, a window of the file at a time.
  notes.Comments.resize(stored);
  TextInputFile& input = *notes.Input;
  char* window = input.Buffer.data();
  const auto windowSize = static_cast<std::int64_t>(input.Buffer.size());
  std::int64_t windowStart = 0;
  std::int64_t windowLength = 0;
  // The placed notes are met in file order by their bits: a test of each note instead would
  // go the wrong way about every third time, as the groups of the notes take turns.
  for (std::size_t word = 0; word * 64 < notes.Notes.size(); ++word) {
    for (std::uint64_t bits = placed[word]; bits != 0; bits &= bits - 1) {
      const std::size_t index = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      const std::size_t at = PlaceOf(notes.CommentAt[index]);
      const KeptNote& note = notes.Notes[index];
      if (note.CommentBytes == 0) continue;
      const std::int64_t start = note.CommentStart;
      const std::int64_t size = note.CommentBytes;
      if (start < windowStart || start + size > windowStart + windowLength) {
        windowStart = start;
        windowLength = ReadTextInputAt(input, windowStart, window, windowSize, outputs);
      }
      char* target = notes.Comments.data() + at;
      // A file cut short since it was read leaves blanks where its comment was.
      const std::int64_t present = std::clamp<std::int64_t>(windowStart + windowLength - start, 0, size);
      std::memcpy(target, window + (start - windowStart), static_cast<std::size_t>(present));
      std::memset(target + present, kBlankByte, static_cast<std::size_t>(size - present));
    }
  }
  // The reader's buffer served as the window; what it held is gone.
  ContinueTextInputAt(input, 0);
}

// The comment of note `index`, from the store, or else from the file into `scratch`.
std::string_view CommentOf(AnnotationNotes& notes, std::uint16_t index, std::string& scratch,
                           RunOutputs& outputs) {
  const KeptNote& note = notes.Notes[index];
  const std::uint16_t at = notes.CommentAt[index];
  if (at != kNotAtHand) return std::string_view(notes.Comments).substr(PlaceOf(at), note.CommentBytes);
  // A file cut short since it was read leaves blanks where its comment was.
  scratch.assign(note.CommentBytes, kBlankByte);
  static_cast<void>(ReadTextInputAt(*notes.Input, note.CommentStart, scratch.data(), note.CommentBytes, outputs));
  return scratch;
}

// The notes of the target's group and the loose ones, in file order, then those of the
// file's part that was not kept.
void ShowKeptNotes(AnnotationNotes& notes, const TargetFields& target, const AnnotationQuery& query,
                   RunOutputs& outputs) {
  const std::uint16_t group = GroupOfTarget(target);
  if (GroupsAfter(notes.FetchedFirst, group) >= notes.FetchedCount) FetchComments(notes, group, outputs);

  const TextFileEncoding encoding = notes.Input->Encoding;
  const std::uint32_t loose = notes.GroupStarts[1];
  const std::uint32_t to = notes.GroupStarts[group + 1u];
  std::string scratch;
  std::uint32_t nextLoose = 0;
  std::uint32_t nextOfDay = notes.GroupStarts[group];
  while (nextLoose < loose || nextOfDay < to) {
    const bool takeLoose = nextOfDay == to ||
                           (nextLoose < loose && notes.ByGroup[nextLoose] < notes.ByGroup[nextOfDay]);
    const std::uint32_t position = takeLoose ? nextLoose++ : nextOfDay++;
    const std::uint16_t index = notes.ByGroup[position];
    const KeptNote& note = notes.Notes[index];
    NoteDay day;
    if (takeLoose) {
      day = DayOf(DateOfKept(note, notes.LooseDays[position], notes.LooseMonths[position]), query.TargetDate);
      if (!DayMatches(day, target, query.YearOmitted)) continue;
    } else {
      // Filed by its day and month: only its year can fail to match.
      day.Day = target.Day;
      day.Month = target.Month;
      day.Year = YearFor(note.YearForm != 0, note.Year, note.YearForm == 3 ? 3 : static_cast<std::uint8_t>(note.YearForm),
                         query.TargetDate.Year);
      if (!query.YearOmitted && day.Year != target.Year) continue;
    }
    WriteNote(notes, day, CommentOf(notes, index, scratch, outputs), encoding, outputs);
  }

  if (notes.TailStart < 0) return;
  TextInputFile& input = *notes.Input;
  ContinueTextInputAt(input, notes.TailStart);
  while (!AtTextEnd(input, outputs)) {
    const std::string_view line = ReadLineBytes(input, outputs);
    const LineParts parts = PartsOfLine(line, encoding);
    if (!parts.IsNote || !parts.Date.Valid) continue;
    const NoteDay day = DayOf(parts.Date, query.TargetDate);
    if (DayMatches(day, target, query.YearOmitted)) {
      WriteNote(notes, day, line.substr(parts.CommentStart), encoding, outputs);
    }
  }
}

}  // namespace

void ShowAnnotationsLineByLine(const std::string& annotationPath, bool& annotationFileInUse,
                               const AnnotationQuery& query, RunOutputs& outputs) {
  // The reader's buffer is large; it lives only for this call, and the file closes with it,
  // so every call reads the file from its first line.
  const auto input = std::make_unique_for_overwrite<TextInputFile>();
  annotationFileInUse = OpenTextInput(*input, annotationPath, outputs);

  const CalendarDate reference = DateOfDateText(query.ReferenceDateText);
  const std::uint16_t targetYear = DateOfDateText(query.TargetDateText).Year;
  const ShortString easterLine =
      JoinText(JoinText(EasterDateText(targetYear), U" "), kEasterComment);
  ShowNoteLine(easterLine, reference, query, outputs);

  if (!annotationFileInUse) {
    return;
  }
  while (!AtTextEnd(*input, outputs)) {
    ShowNoteLine(ReadTextLine(*input, outputs), reference, query, outputs);
  }
}

void ShowAnnotations(AnnotationNotes& notes, const std::string& annotationPath,
                     bool& annotationFileInUse, const AnnotationQuery& query, RunOutputs& outputs) {
  TargetFields target;
  if (!ReadTargetFields(query.TargetDateText, target)) {
    ShowAnnotationsLineByLine(annotationPath, annotationFileInUse, query, outputs);
    return;
  }
  BeginLookup(notes, query, outputs.Terminal);
  if (!notes.KeepForLaterLookups) {
    ShowNotesOfOneLookup(notes, annotationPath, annotationFileInUse, target, query, outputs);
    return;
  }
  const bool keptFits = notes.Read && notes.Path == annotationPath &&
                        notes.Columns == outputs.Terminal.ScreenColumns;
  annotationFileInUse = keptFits || OpenAndReadNotes(notes, annotationPath, GroupOfTarget(target), outputs);
  ShowEaster(notes, target, query, outputs);
  if (annotationFileInUse) ShowKeptNotes(notes, target, query, outputs);
}

void ShowAnnotations(const std::string& annotationPath, bool& annotationFileInUse,
                     const AnnotationQuery& query, RunOutputs& outputs) {
  AnnotationNotes notes;
  notes.KeepForLaterLookups = false;
  ShowAnnotations(notes, annotationPath, annotationFileInUse, query, outputs);
}

DateText DateTextOf(const CalendarDate& date) {
  DateText text;
  text.reserve(12);
  AssignDateText(text, date);
  return text;
}

void AssignDateText(DateText& text, const CalendarDate& date) {
  text.clear();
  AppendNumber(text, AsSigned16(std::int32_t{date.Day}), 2);
  text.push_back(U'/');
  AppendNumber(text, AsSigned16(std::int32_t{date.Month}), 2);
  text.push_back(U'/');
  AppendNumber(text, AsSigned16(std::int32_t{date.Year}), 5);
}

}  // namespace krono
