// SPDX-License-Identifier: GPL-3.0-or-later
#include "annotations/note_index.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string_view>

#include "support/text_encoding.h"

namespace krono {
namespace {

constexpr std::uint16_t kLooseGroup = 0;
constexpr char kBlankByte = ' ';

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

std::uint16_t KeptBytesOfComment(std::string_view comment, std::uint8_t columns, TextEncoding encoding) {
  const std::int32_t shown = CommentRoom(columns, kShortestDistanceLength);
  return static_cast<std::uint16_t>(BytesOfCharacters(comment, shown, encoding));  // [0, 1020]
}

void ForgetNotes(NoteIndex& notes) {
  notes.Read = false;
  notes.Notes.clear();
  notes.ByGroup.clear();
  notes.GroupStarts.fill(0);
  notes.LooseDays.clear();
  notes.LooseMonths.clear();
  notes.Rules.clear();
  notes.RuleComments.clear();
  notes.RuleDaysKnown = false;
  notes.RuleDays.clear();
  notes.RulesByGroup.clear();
  notes.RuleGroupStarts.fill(0);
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

bool GroupAtHand(const NoteIndex& notes, std::uint16_t group) {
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
void FileByGroup(NoteIndex& notes) {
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

// Keeps a rule of the file with its comment, which starts at `commentStart` in the file.
void KeepRule(NoteIndex& notes, const NoteRule& rule, std::string_view comment, std::int64_t commentStart,
              TextEncoding encoding) {
  // Room for all the rules that are kept, taken at once: growing it would hold the old and
  // the new room at the same time. Pages never used are never touched.
  if (notes.Rules.empty()) {
    notes.Rules.reserve(kMaxKeptRules);
    notes.RuleComments.reserve(kRuleCommentBytes);
  }
  KeptRule kept;
  kept.Rule = rule;
  kept.CommentStart = static_cast<std::uint32_t>(commentStart);
  kept.CommentBytes = KeptBytesOfComment(comment, notes.Columns, encoding);
  kept.NotesBefore = static_cast<std::uint16_t>(notes.Notes.size());  // < kMaxKeptNotes
  kept.CommentAt = kRuleNotAtHand;
  if (notes.RuleComments.size() + kept.CommentBytes <= kRuleCommentBytes) {
    kept.CommentAt = static_cast<std::uint32_t>(notes.RuleComments.size());
    notes.RuleComments.append(comment.substr(0, kept.CommentBytes));
  }
  notes.Rules.push_back(kept);
}

// Takes the file apart line by line in the encoding the input reads it in. The comments of
// the loose notes, and of the groups from `firstGroup` on that the store is likely to hold
// (judged by the size of the file), are kept at hand as the lines go by. False when the
// file turned out not to be UTF-8 after all; it is then to be read again as code page 737.
bool ReadNotes(NoteIndex& notes, TextInputFile& input, std::uint16_t firstGroup, std::int64_t fileSize) {
  const TextEncoding encoding = input.Encoding;
  const std::int64_t bytesPerGroup = std::max<std::int64_t>(1, fileSize / kDayGroups);
  const auto window = static_cast<std::uint16_t>(std::clamp<std::int64_t>(
      static_cast<std::int64_t>(kCommentStoreBytes) * 3 / 4 / bytesPerGroup, 1, kDayGroups));
  notes.ByGroup.reserve(notes.Notes.capacity());
  notes.CommentAt.reserve(notes.Notes.capacity());
  notes.Comments.reserve(kCommentStoreBytes);
  bool storeFull = false;

  while (!AtTextEnd(input)) {
    const std::int64_t lineStart = PositionOfNextByte(input);
    const std::string_view line = ReadLineBytes(input);
    const LineParts parts = PartsOfLine(line, encoding);
    std::uint16_t group = kLooseGroup;
    if (!parts.IsNote) continue;
    NoteRule rule;
    const bool isRule = ReadRuleOfLine(line, parts, encoding, rule);
    // A rule out of range names no day in any year.
    if (isRule ? !rule.InRange : (!parts.Date.Valid || !GroupOf(parts.Date, group))) continue;
    const std::int64_t commentStart = lineStart + static_cast<std::int64_t>(parts.CommentStart);
    if (notes.Notes.size() == kMaxKeptNotes || (isRule && notes.Rules.size() == kMaxKeptRules) ||
        commentStart + 1024 > std::int64_t{UINT32_MAX}) {
      notes.TailStart = lineStart;  // this note and all after it are read again by each lookup
      break;
    }
    const std::string_view comment = line.substr(parts.CommentStart);
    if (isRule) {
      KeepRule(notes, rule, comment, commentStart, encoding);
      continue;
    }
    KeptNote note;
    note.CommentStart = static_cast<std::uint32_t>(commentStart);
    note.CommentBytes = KeptBytesOfComment(comment, notes.Columns, encoding) & 0x3FFFu;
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
    ReadRestOfData(input);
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

}  // namespace

bool ReadNoteIndex(NoteIndex& notes, TextInputFile& input, const std::string& path, std::uint16_t firstGroup,
                   std::uint8_t columns) {
  ForgetNotes(notes);
  notes.Path = path;
  notes.Columns = columns;
  if (!OpenTextInputUnsettled(input, path)) return false;
  // Room for every note the file can hold, up to the most that are kept; what is never
  // used is never touched.
  const std::int64_t size = input.SizeWhenOpened;
  notes.Notes.reserve(static_cast<std::size_t>(
      std::clamp<std::int64_t>(size / 8 + 16, 0, static_cast<std::int64_t>(kMaxKeptNotes))));
  if (!ReadNotes(notes, input, firstGroup, size)) {
    ForgetNotes(notes);
    notes.Path = path;
    notes.Columns = columns;
    RestartTextInput(input, TextEncoding::CodePage737);
    static_cast<void>(ReadNotes(notes, input, firstGroup, size));
  }
  notes.Read = true;
  return true;
}

namespace {

// A bit for each kept note, in file order.
using NoteBits = std::array<std::uint64_t, kMaxKeptNotes / 64>;

// Gives the comments of a group their places in the store, after the `stored` bytes placed
// already, as far as they fit, and marks them in `placed`; false when not all of them did.
bool PlaceGroup(NoteIndex& notes, std::uint16_t group, std::uint32_t& stored, NoteBits& placed) {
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
void FetchComments(NoteIndex& notes, TextInputFile& input, std::uint16_t group) {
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
        windowLength = ReadTextInputAt(input, windowStart, window, windowSize);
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

// Counts the day each rule names in `year` and files the rules by the group of that day,
// once for each year the lookups go to.
void FileRulesForYear(NoteIndex& notes, std::uint16_t year) {
  if (notes.Rules.empty() || (notes.RuleDaysKnown && notes.RulesYear == year)) return;
  notes.RuleDaysKnown = true;
  notes.RulesYear = year;
  notes.RuleDays.resize(notes.Rules.size());
  notes.RuleGroupStarts.fill(0);
  const RuleYear ruleYear = RuleYearOf(year);
  for (std::size_t rule = 0; rule < notes.Rules.size(); ++rule) {
    NoteDay& day = notes.RuleDays[rule];
    if (!RuleDayOf(notes.Rules[rule].Rule, ruleYear, day)) day = NoteDay();  // a Day of 0 matches no target
    // A day of a rule is a real date, so its group is one of the year's.
    if (day.Day != 0) ++notes.RuleGroupStarts[GroupOfTarget(TargetFields{day.Day, day.Month, day.Year}) + 1u];
  }
  for (std::size_t group = 1; group < notes.RuleGroupStarts.size(); ++group) {
    notes.RuleGroupStarts[group] += notes.RuleGroupStarts[group - 1];
  }
  notes.RulesByGroup.resize(notes.RuleGroupStarts.back());
  std::array<std::uint32_t, kDayGroups + 2> next = notes.RuleGroupStarts;
  for (std::size_t rule = 0; rule < notes.Rules.size(); ++rule) {
    const NoteDay& day = notes.RuleDays[rule];
    if (day.Day == 0) continue;
    const std::uint16_t group = GroupOfTarget(TargetFields{day.Day, day.Month, day.Year});
    notes.RulesByGroup[next[group]++] = static_cast<std::uint16_t>(rule);  // < kMaxKeptRules
  }
}

// A comment that is not at hand, read from the file into `scratch`. A file cut short since
// it was read leaves blanks where its comment was.
std::string_view CommentFromFile(const TextInputFile& input, std::uint32_t start, std::uint16_t bytes,
                                 std::string& scratch) {
  scratch.assign(bytes, kBlankByte);
  static_cast<void>(ReadTextInputAt(input, start, scratch.data(), bytes));
  return scratch;
}

// The comment of rule `index`, from where the rules keep theirs, or else from the file.
std::string_view CommentOfRule(const NoteIndex& notes, const TextInputFile& input, std::uint16_t index,
                               std::string& scratch) {
  const KeptRule& rule = notes.Rules[index];
  if (rule.CommentAt == kRuleNotAtHand) return CommentFromFile(input, rule.CommentStart, rule.CommentBytes, scratch);
  return std::string_view(notes.RuleComments).substr(rule.CommentAt, rule.CommentBytes);
}

// The comment of note `index`, from the store, or else from the file into `scratch`.
std::string_view CommentOf(const NoteIndex& notes, const TextInputFile& input, std::uint16_t index,
                           std::string& scratch) {
  const KeptNote& note = notes.Notes[index];
  const std::uint16_t at = notes.CommentAt[index];
  if (at != kNotAtHand) return std::string_view(notes.Comments).substr(PlaceOf(at), note.CommentBytes);
  return CommentFromFile(input, note.CommentStart, note.CommentBytes, scratch);
}

}  // namespace

void ShowIndexedNotes(NoteIndex& notes, TextInputFile& input, NoteLines& lines, const AnnotationQuery& query,
                      RunOutputs& outputs) {
  const TargetFields target = TargetFieldsOf(query.Target);
  const std::uint16_t group = GroupOfTarget(target);
  if (GroupsAfter(notes.FetchedFirst, group) >= notes.FetchedCount) FetchComments(notes, input, group);

  const TextEncoding encoding = input.Encoding;
  const std::uint32_t loose = notes.GroupStarts[1];
  const std::uint32_t to = notes.GroupStarts[group + 1u];
  std::string scratch;
  std::uint32_t nextLoose = 0;
  std::uint32_t nextOfDay = notes.GroupStarts[group];
  FileRulesForYear(notes, query.Target.Year);
  std::uint32_t nextRule = notes.RuleGroupStarts[group];
  const std::uint32_t rulesTo = notes.RuleGroupStarts[group + 1u];
  while (nextLoose < loose || nextOfDay < to || nextRule < rulesTo) {
    if (nextRule < rulesTo) {
      // The rule goes first when no kept note before it is left to show.
      const std::uint16_t rule = notes.RulesByGroup[nextRule];
      const std::uint32_t nextNote = std::min(nextLoose < loose ? notes.ByGroup[nextLoose] : UINT32_MAX,
                                              nextOfDay < to ? notes.ByGroup[nextOfDay] : UINT32_MAX);
      if (notes.Rules[rule].NotesBefore <= nextNote) {
        ++nextRule;
        const NoteDay& day = notes.RuleDays[rule];
        if (DayMatches(day, target, query.YearOmitted)) {
          WriteNote(lines, day, CommentOfRule(notes, input, rule, scratch), encoding, outputs);
        }
        continue;
      }
    }
    const bool takeLoose = nextOfDay == to ||
                           (nextLoose < loose && notes.ByGroup[nextLoose] < notes.ByGroup[nextOfDay]);
    const std::uint32_t position = takeLoose ? nextLoose++ : nextOfDay++;
    const std::uint16_t index = notes.ByGroup[position];
    const KeptNote& note = notes.Notes[index];
    NoteDay day;
    if (takeLoose) {
      day = DayOf(DateOfKept(note, notes.LooseDays[position], notes.LooseMonths[position]), query.Target);
      if (!DayMatches(day, target, query.YearOmitted)) continue;
    } else {
      // Filed by its day and month: only its year can fail to match.
      day.Day = target.Day;
      day.Month = target.Month;
      day.Year = YearFor(note.YearForm != 0, note.Year, note.YearForm == 3 ? 3 : static_cast<std::uint8_t>(note.YearForm),
                         query.Target.Year);
      if (!query.YearOmitted && day.Year != target.Year) continue;
    }
    WriteNote(lines, day, CommentOf(notes, input, index, scratch), encoding, outputs);
  }

  if (notes.TailStart < 0) return;
  ContinueTextInputAt(input, notes.TailStart);
  const RuleYear ruleYear = RuleYearOf(query.Target.Year);
  while (!AtTextEnd(input)) {
    const std::string_view line = ReadLineBytes(input);
    const LineParts parts = PartsOfLine(line, encoding);
    NoteDay day;
    if (!parts.IsNote || !NoteDayOfLine(line, parts, encoding, query.Target, ruleYear, day)) continue;
    if (DayMatches(day, target, query.YearOmitted)) {
      WriteNote(lines, day, line.substr(parts.CommentStart), encoding, outputs);
    }
  }
}

std::uint16_t GroupOfTarget(const TargetFields& target) {
  return static_cast<std::uint16_t>((target.Month - 1) * 31 + target.Day);
}

bool IndexHolds(const NoteIndex& index, const std::string& path, std::uint8_t columns) {
  return index.Read && index.Path == path && index.Columns == columns;
}

}  // namespace krono
