// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "annotations/note_grammar.h"
#include "annotations/note_line.h"
#include "annotations/note_rule.h"
#include "support/output_channel.h"
#include "support/text_input.h"

namespace krono {

// A note of the file as a run keeps it between lookups, its comment left in the file. Its
// day and month are those of the group it is filed in.
struct KeptNote {
  std::uint32_t CommentStart = 0;      // the comment's file position
  std::uint16_t CommentBytes : 14 = 0;  // of the comment's start that a line can ever show
  std::uint16_t YearForm : 2 = 0;       // 0 none given, 1 or 2 digits (widened), 3 as written
  std::int16_t Year = 0;
};
static_assert(sizeof(KeptNote) == 8);

// A kept note costs twelve bytes: its eight, and its place in each of two lists of 16-bit
// indexes (by group, and in the comment store). With the comments at hand on top and the
// program itself, this keeps a run below 2 MiB whatever the file's size.
inline constexpr std::size_t kMaxKeptNotes = 12288;
inline constexpr std::size_t kCommentStoreBytes = 128 * 1024;
inline constexpr std::uint16_t kNotAtHand = 0xFFFF;
inline constexpr std::uint16_t kDayGroups = 12 * 31;  // one for each day and month of a year

// A rule of the file as a run keeps it: it names a day anew in every year, so it is filed by
// the day it names in the year the lookups are in, and its comment is always at hand.
struct KeptRule {
  NoteRule Rule;
  std::uint32_t CommentStart = 0;  // the comment's file position
  std::uint16_t CommentBytes = 0;  // of the comment's start that a line can ever show
  std::uint16_t NotesBefore = 0;   // its place in file order: the kept notes before it
  std::uint32_t CommentAt = 0;     // its place in RuleComments, or kRuleNotAtHand
};
inline constexpr std::uint32_t kRuleNotAtHand = 0xFFFFFFFF;

// The rules kept, and the room for their comments: a file of more is read on from the first
// rule past them by every lookup, as for notes past kMaxKeptNotes, so that a run stays below
// 2 MiB whatever its file holds.
inline constexpr std::size_t kMaxKeptRules = 2048;
inline constexpr std::size_t kRuleCommentBytes = 64 * 1024;

// The notes of the annotation file as the first lookup of a run reads them, kept for the
// lookups after it, so that a run reads and takes apart the file once however many dates it
// shows. What is kept is bounded, whatever the size of the file: past kMaxKeptNotes notes
// the rest of the file is read again by every lookup, and at most kCommentStoreBytes of
// comments are at hand at a time, fetched from the file for a stretch of days at once.
struct NoteIndex {
  bool Read = false;  // the file was opened and read through
  std::string Path;
  std::uint8_t Columns = 0;  // the screen width the kept cuts were made for

  // Every note with both its day and month given sits in the group of that day (1 to 372);
  // group 0 holds the notes that leave out their day or month. Within a group, file order.
  std::vector<KeptNote> Notes;              // file order
  std::vector<std::uint16_t> ByGroup;       // indexes of Notes, group after group (their groups
                                            // in file order while the file is read)
  std::array<std::uint32_t, kDayGroups + 2> GroupStarts{};  // where each group begins in ByGroup
  std::vector<std::int16_t> LooseDays;      // of group 0, in its order; 0 = not given
  std::vector<std::int16_t> LooseMonths;

  // The rules in file order, and their comments one after the other. For the year RulesYear:
  // the day each names (a Day of 0 where it names none), and the rules filed by the group of
  // that day, each group in file order.
  std::vector<KeptRule> Rules;
  std::string RuleComments;
  bool RuleDaysKnown = false;
  std::uint16_t RulesYear = 0;
  std::vector<NoteDay> RuleDays;
  std::vector<std::uint16_t> RulesByGroup;
  std::array<std::uint32_t, kDayGroups + 2> RuleGroupStarts{};
  std::int64_t TailStart = -1;  // where the notes that were not kept begin; -1 = none

  // The comments at hand: those of group 0, and of FetchedCount groups from FetchedFirst
  // on (after group 372 comes group 1 again).
  std::string Comments;
  // Of each of Notes: its place in Comments in pairs of bytes (a comment begins at an even
  // place), or kNotAtHand.
  std::vector<std::uint16_t> CommentAt;
  std::uint16_t FetchedFirst = 1;
  std::uint16_t FetchedCount = 0;
};

// The group of the target's day and month, 1 to 372; the target's day and month must be real.
[[nodiscard]] std::uint16_t GroupOfTarget(const TargetFields& target);

// Whether the index holds the file at `path` as read for a screen of `columns`.
[[nodiscard]] bool IndexHolds(const NoteIndex& index, const std::string& path, std::uint8_t columns);

// Opens the file at `path` with `input` and files its notes, the comments of the groups from
// `firstGroup` on at hand; false, with nothing kept, when it cannot be opened. A read
// failure throws an IoFailure.
[[nodiscard]] bool ReadNoteIndex(NoteIndex& index, TextInputFile& input, const std::string& path,
                                 std::uint16_t firstGroup, std::uint8_t columns);

// Writes the notes of the target's day, and those that leave out their day or month, in
// file order, then those of the part of the file that was not kept.
void ShowIndexedNotes(NoteIndex& index, TextInputFile& input, NoteLines& lines, const AnnotationQuery& query,
                      RunOutputs& outputs);

}  // namespace krono
