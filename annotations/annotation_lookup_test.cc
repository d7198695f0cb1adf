// SPDX-License-Identifier: GPL-3.0-or-later
#include "annotations/annotation_lookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "annotations/reference_lookup.h"
#include "calendar/day_number.h"
#include "tests/fixtures.h"

namespace krono {
namespace {

constexpr CalendarDate kTwelfthMay2024{2024, 5, 12};
constexpr CalendarDate kEaster2024{2024, 5, 5};

AnnotationQuery QueryOf(const CalendarDate& target, const CalendarDate& reference, bool yearOmitted) {
  return AnnotationQuery{target, reference, yearOmitted};
}

class AnnotationFiles : public FileTest {
 protected:
  // What one lookup writes on standard output, with the flag it leaves. The lookup of a
  // run that keeps its notes, and the lookup that takes every line apart as text, must
  // write the same and leave the same flag.
  std::string Lookup(const std::string& path, const AnnotationQuery& query, std::uint8_t columns = 80,
                     TextEncoding encoding = TextEncoding::Utf8) {
    const std::string written = LookupBy(Form::OneLookup, path, query, columns, encoding);
    const bool inUse = fileInUse_;
    EXPECT_EQ(LookupBy(Form::Kept, path, query, columns, encoding), written);
    EXPECT_EQ(fileInUse_, inUse);
    EXPECT_EQ(LookupBy(Form::LineByLine, path, query, columns, encoding), written);
    EXPECT_EQ(fileInUse_, inUse);
    return written;
  }

  enum class Form { OneLookup, Kept, LineByLine };

  // What one lookup of the given form writes; a kept form uses `notes` when given, else
  // notes of its own.
  std::string LookupBy(Form form, const std::string& path, const AnnotationQuery& query, std::uint8_t columns,
                       TextEncoding encoding, AnnotationNotes* notes = nullptr) {
    CapturedOutputs captured(TerminalFacts{columns, false, encoding});
    fileInUse_ = true;
    const RunNotes own = NotesOfRun(true);
    switch (form) {
      case Form::OneLookup: ShowAnnotations(path, fileInUse_, query, captured.Outputs); break;
      case Form::Kept:
        ShowAnnotations(notes != nullptr ? *notes : *own, path, fileInUse_, query, captured.Outputs);
        break;
      case Form::LineByLine: ShowAnnotationsLineByLine(path, fileInUse_, query, captured.Outputs); break;
    }
    EXPECT_EQ(captured.Console, "");
    return captured.StandardOutput;
  }

  bool fileInUse_ = false;
};

TEST_F(AnnotationFiles, ShowsNotesOfTheDayWithMarkerAndDistance) {
  const std::string path = Write("notes", "12.5.1960\tBirthday\r\n12.5 Meeting at noon\r\n");
  EXPECT_EQ(Lookup(path, QueryOf(kTwelfthMay2024, kTwelfthMay2024, true)),
            " ◄ [64. 0. 0] Birthday\n"
            " ▼ [0. 0. 0] Meeting at noon\n");
  EXPECT_TRUE(fileInUse_);
  // Naming the year asks for that very date only.
  EXPECT_EQ(Lookup(path, QueryOf(kTwelfthMay2024, kTwelfthMay2024, false)),
            " ▼ [0. 0. 0] Meeting at noon\n");
}

TEST_F(AnnotationFiles, NotesEasterOfTheTargetYearFirst) {
  const std::string path = Write("notes", "5.5\tfirst of the file\n");
  EXPECT_EQ(Lookup(path, QueryOf(kEaster2024, kTwelfthMay2024, false)),
            " ◄ [0. 0. 7] ΠΑΣΧΑ Ορθόδοξων Χριστιανών\n"
            " ◄ [0. 0. 7] first of the file\n");
  // The year read back from the target text decides which Easter is meant.
  EXPECT_EQ(Lookup(path, QueryOf({2100, 5, 2}, kTwelfthMay2024, false)),
            " ► [75.11.21] ΠΑΣΧΑ Ορθόδοξων Χριστιανών\n");
  EXPECT_EQ(Lookup(path, QueryOf({2100, 5, 1}, kTwelfthMay2024, false)), "");
}

TEST_F(AnnotationFiles, SplitsLinesAtTheFirstTabElseTheFirstBlank) {
  const std::string path = Write("notes",
                                 "12.5.2024\tafter a TAB\n"
                                 "12.5.2024 after a blank\n"
                                 "  12.5.2024 x\tthe TAB wins, the field's first word counts\n"
                                 "1.1.2000 12.5.2024\tonly the first word is the date\n"
                                 "12.5.2024\t   kept\tinner  \n"
                                 "12.5.2024  two blanks\n"
                                 ";12.5.2024 a comment line\n"
                                 " ;12.5.2024 begins with a blank: no date field\n"
                                 "\n"
                                 "x no digits: the target date\n"
                                 "\tbegins with a TAB\n"
                                 "25.3.1821\n"
                                 "12.5.2023\tanother year\n"
                                 "32.5.2024\tno such day\n"
                                 "12.13.2024\tno such month\n"
                                 "12.100.2024\ta month of three digits\n"
                                 "12.5.2024\t\n");
  EXPECT_EQ(Lookup(path, QueryOf(kTwelfthMay2024, kTwelfthMay2024, false)),
            " ▼ [0. 0. 0] after a TAB\n"
            " ▼ [0. 0. 0] after a blank\n"
            " ▼ [0. 0. 0] the TAB wins, the field's first word counts\n"
            " ▼ [0. 0. 0] kept\tinner  \n"
            " ▼ [0. 0. 0] two blanks\n"
            " ▼ [0. 0. 0] ;12.5.2024 begins with a blank: no date field\n"
            " ▼ [0. 0. 0] no digits: the target date\n"
            " ▼ [0. 0. 0] begins with a TAB\n"
            " ▼ [0. 0. 0] 25.3.1821\n"
            " ▼ [0. 0. 0] \n");
}

TEST_F(AnnotationFiles, WritesLinesWithoutADateAfterEveryTarget) {
  const std::string path = Write("notes", "x undated\n25.3.1821\n");
  struct Case {
    CalendarDate target;
    bool yearOmitted;
    const char* expected;
  };
  const Case kCases[] = {
      {{2024, 6, 1}, false, " ► [0. 0.20] undated\n ► [0. 0.20] 25.3.1821\n"},
      {{1999, 12, 31}, true, " ◄ [24. 4.12] undated\n ◄ [24. 4.12] 25.3.1821\n"},
      {kTwelfthMay2024, true, " ▼ [0. 0. 0] undated\n ▼ [0. 0. 0] 25.3.1821\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Lookup(path, QueryOf(c.target, kTwelfthMay2024, c.yearOmitted)), c.expected);
  }
}

TEST_F(AnnotationFiles, MatchesANoteWithoutAYearInEveryYear) {
  const std::string path = Write("notes", "25.12 Christmas\n");
  EXPECT_EQ(Lookup(path, QueryOf({2024, 12, 25}, kTwelfthMay2024, true)),
            " ► [0. 7.13] Christmas\n");
  EXPECT_EQ(Lookup(path, QueryOf({2030, 12, 25}, kTwelfthMay2024, false)),
            " ► [6. 7.13] Christmas\n");
  EXPECT_EQ(Lookup(path, QueryOf({1990, 12, 25}, kTwelfthMay2024, false)),
            " ◄ [33. 4.18] Christmas\n");
  EXPECT_EQ(Lookup(path, QueryOf({2024, 12, 24}, kTwelfthMay2024, true)), "");
}

TEST_F(AnnotationFiles, MatchesADatedNoteInOtherYearsOnlyWhenNoYearWasNamed) {
  const std::string path = Write("notes", "25.3.1821\tIndependence\n");
  const CalendarDate target{2024, 3, 25};
  EXPECT_EQ(Lookup(path, QueryOf(target, kTwelfthMay2024, true)), " ◄ [203. 1.18] Independence\n");
  EXPECT_EQ(Lookup(path, QueryOf(target, kTwelfthMay2024, false)), "");
  EXPECT_EQ(Lookup(path, QueryOf({1821, 3, 25}, kTwelfthMay2024, false)),
            " ◄ [203. 1.18] Independence\n");
}

TEST_F(AnnotationFiles, TakesNoMonthOfThreeDigitsForARealOne) {
  const std::string path = Write("notes", "1.100\tno such month\n1.10\tfirst of October\n");
  EXPECT_EQ(Lookup(path, QueryOf({2024, 10, 1}, kTwelfthMay2024, true)),
            " ► [0. 4.20] first of October\n");
}

TEST_F(AnnotationFiles, CutsTheCommentToKeepTheLastColumnFree) {
  // Greek letters take two bytes each but one column.
  const auto omegas = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "Ω";
    return text;
  };
  const std::string path = Write("notes", "12.5\t" + omegas(150) + "\n");
  const AnnotationQuery query = QueryOf(kTwelfthMay2024, kTwelfthMay2024, true);
  struct Case {
    std::uint8_t columns;
    int commentLength;  // columns - 1 - 3 (marker) - 10 ("[0. 0. 0] ")
  };
  constexpr Case kCases[] = {{80, 66}, {40, 26}, {15, 1}, {14, 0}, {1, 0}, {255, 150}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.columns);
    EXPECT_EQ(Lookup(path, query, c.columns), " ▼ [0. 0. 0] " + omegas(c.commentLength) + "\n");
  }
}

TEST_F(AnnotationFiles, ShowsTheControlCharactersOfACommentAsQuestionMarks) {
  // Whoever can write the notes must not be able to drive the reader's terminal.
  const std::string path = Write("notes", "12.5 \x1b[2J\x1b]0;title\a\n12.5\tC1\xc2\x9b and\ttab\n");
  const AnnotationQuery query = QueryOf(kTwelfthMay2024, kTwelfthMay2024, true);
  EXPECT_EQ(Lookup(path, query), " ▼ [0. 0. 0] ?[2J?]0;title?\n ▼ [0. 0. 0] C1? and\ttab\n");
  const std::string inCodePage737 = Lookup(path, query, 80, TextEncoding::CodePage737);
  EXPECT_EQ(inCodePage737.find_first_of("\x1b\x07"), std::string::npos);
  // Read as code page 737, the same bytes are letters, and the controls still masked.
  const std::string oldFile = Write("old", "12.5 \x1b[2J\x80\x9b\n");
  EXPECT_EQ(Lookup(oldFile, query, 80, TextEncoding::CodePage737), " \x1f [0. 0. 0] ?[2J\x80\x9b\n");
}

TEST_F(AnnotationFiles, ReadsNothingAfterCtrlZ) {
  const std::string path = Write("notes", "12.5 before\n12.5 cut\x1A short\n12.5 after\n");
  EXPECT_EQ(Lookup(path, QueryOf(kTwelfthMay2024, kTwelfthMay2024, true)),
            " ▼ [0. 0. 0] before\n"
            " ▼ [0. 0. 0] cut\n");
}

TEST_F(AnnotationFiles, SkipsTheRestOfALongLine) {
  // Were the tail read as a line of its own, it would have no separator and be shown.
  const std::string path = Write("notes", "1.1.1999 " + std::string(291, 'b') + "\n12.5 next\n");
  EXPECT_EQ(Lookup(path, QueryOf(kTwelfthMay2024, kTwelfthMay2024, true)), " ▼ [0. 0. 0] next\n");
}

TEST_F(AnnotationFiles, ReadsEveryKindOfLineEnd) {
  const std::string path = Write("notes", "12.5 one\n12.5 two\r12.5 three\r\n\n12.5 four");
  EXPECT_EQ(Lookup(path, QueryOf(kTwelfthMay2024, kTwelfthMay2024, true)),
            " ▼ [0. 0. 0] one\n"
            " ▼ [0. 0. 0] two\n"
            " ▼ [0. 0. 0] three\n"
            " ▼ [0. 0. 0] four\n");
}

TEST_F(AnnotationFiles, ReadsUtf8AndCodePage737Alike) {
  const std::string expected =
      " ▼ [0. 0. 0] Γιορτή της Μητέρας\n"
      " ◄ [64. 0. 0] Ω\n";
  const AnnotationQuery query = QueryOf(kTwelfthMay2024, kTwelfthMay2024, true);
  const char* const kFiles[] = {
      "12.5\tΓιορτή της Μητέρας\r\n12.5.1960 Ω\r\n",
      "\xEF\xBB\xBF"
      "12.5\tΓιορτή της Μητέρας\n12.5.1960 Ω\n",  // with a byte-order mark
      "12.5\t\x82\xA0\xA6\xA8\xAB\xE3 \xAB\x9E\xAA \x8B\x9E\xAB\xE2\xA8\x98\xAA\r\n12.5.1960 "
      "\x97\r\n",
  };
  for (const char* bytes : kFiles) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(Lookup(Write("notes", bytes), query), expected);
  }
}

TEST_F(AnnotationFiles, LooksAtEasterAloneInAFileWithoutNotes) {
  const std::string easter = " ◄ [0. 0. 7] ΠΑΣΧΑ Ορθόδοξων Χριστιανών\n";
  const AnnotationQuery query = QueryOf(kEaster2024, kTwelfthMay2024, false);
  EXPECT_EQ(Lookup(Write("empty", ""), query), easter);
  EXPECT_TRUE(fileInUse_);
  EXPECT_EQ(Lookup(Write("comments", ";5.5 only comments\n\n;\n"), query), easter);
  EXPECT_TRUE(fileInUse_);
}

TEST_F(AnnotationFiles, ClearsTheFlagWhenTheFileCannotBeOpened) {
  const std::string easter = " ◄ [0. 0. 7] ΠΑΣΧΑ Ορθόδοξων Χριστιανών\n";
  const AnnotationQuery query = QueryOf(kEaster2024, kTwelfthMay2024, false);
  std::filesystem::create_directory(PathOf("folder"));
  for (const std::string& path : {PathOf("missing"), PathOf("folder"), PathOf("missing/notes")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Lookup(path, query), easter);
    EXPECT_FALSE(fileInUse_);
  }
}

TEST_F(AnnotationFiles, ReadsTheFileAfreshForEveryLookupOfItsOwn) {
  const std::string path = Write("notes", "12.5 first\n");
  const AnnotationQuery query = QueryOf(kTwelfthMay2024, kTwelfthMay2024, true);
  EXPECT_EQ(Lookup(path, query), " ▼ [0. 0. 0] first\n");
  EXPECT_EQ(Lookup(path, query), " ▼ [0. 0. 0] first\n");
  Write("notes", "12.5 second\n");
  EXPECT_EQ(Lookup(path, query), " ▼ [0. 0. 0] second\n");
}

// Lines of every kind the lookup must take apart alike, whichever way it reads them.
const char* const kOddLines[] = {
    "12.5.2024\tafter a TAB", "12.5.2024 after a blank", "  12.5.2024 x\tthe TAB wins",
    "1.1.2000 12.5.2024\tonly the first word", "12.5.2024\t   kept\tinner  ", ";12.5 comment",
    " ;12.5 begins with a blank", "", "x no digits", "\tbegins with a TAB", "25.3.1821",
    "32.5.2024\tno such day", "12.13.2024\tno such month", "12.100\tthree digits", "1.10\tOctober",
    "1Ω5 one separator of two bytes", "1ΩΩ5 two of them", "65537.1.2024 wraps", "12345678901.1 too large",
    ".5 only a month", "5. only a day", "..1990 only a year", "1.1.45 short year", "1.1.045 year 45",
    "0.0.0 zeros", "-5.3 a sign", "1.2.3.4 four parts", "29.2 leap day", "29.2.2024 leap day dated",
    "31.12.65535 last", "1.1.0 year zero", "1.1.32768 past 16 bits", "5.5\tΠάσχα φέτος",
    "12.5 ΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩΩ",
    "12.5     spaces", "7 seven", "  7 indented", "12/5/24 slashes", "012.05.2024 leading zeros",
    "1.1.99999 wide year", "25.12 Χριστούγεννα", "15.8\tΔεκαπενταύγουστος", "1.1\t",
    // Years of one or two digits at the edges of their widening around 2024 and 2025.
    "12.5.74 fifty on", "12.5.75 fifty on", "12.5.9 five on", "12.5.0 five on", "12.5.4 year four",
    "12.5.99 year ninety-nine", "12.5.00 year naught",
    // Around the sixteen bytes a quick look at a line's start takes in.
    "12.5.2024.1.2.3.4\tseparator past sixteen bytes", "1234567890123456789 digits past sixteen",
    "12.5.2024,without,any,separator,for,a,while", "05.12\tleading zero", "12\t5 the day alone",
    "3.5.2024\tone digit", "12.5.2024.1.2.3\tseparator at byte sixteen", "12.5.2024.1.2.3.\tat seventeen",
    // Parts of eight digits and of nine, in words that end within sixteen bytes.
    "00000012.5 day of eight", "000000012.5 day of nine", "12.00000005.2024 month of eight",
    "12.000000005.2024 month of nine", "12.5.00002024 year of eight", "12.5.000002024 year of nine",
    "12.5-2024/1:2\tother separators", "12..2024 no month",
    // Rules, which name a day anew in each year, and words that only look like them.
    "Π-48 Καθαρά Δευτέρα", "πάσχα-2 Μεγάλη Παρασκευή", "Π+49\tΠεντηκοστή", "1.5,+1.2 Γιορτή της Μητέρας",
    "31.3,-1 Θερινή ώρα", "23.4>Π+1 Γεωργίου", "25.4>Π+2 Μάρκου", "Π+49.2030 Πεντηκοστή του 2030",
    "Πάρτι απόψε", "Π.χ. κάτι", "Π+x x", ">Π y", "Π> z", "31.4,1 never", "29.2,1 a leap year's Sunday",
    "Π.24 Easter of 24", "  Π+1 x\tindented rule", "Π-7.2024.x no rule", "1.5,1.4681 times out of range",
    "Π+5000001 too far", "Π+4999999 far", "Π-500000 early", "12.5,1>Π+7 later of two", "1.5.74,1 short year",
    "ΠΑΣΧΑ,+2.3 third Monday after", "12.5,+1.2.x no rule", "13.5,1\tfirst day another", "Π+1,2\tπ",
    "1.5.2030.,-7 dated and moved", "Π+49/30 slashes", "5.5>Π a day or Easter",
};

std::string OddNotes() {
  std::string text = "\xEF\xBB\xBF";
  for (const char* line : kOddLines) text += std::string(line) + "\r\n";
  return text + "12.5 before ctrl-z\x1A" "12.5 after ctrl-z\n";
}

// The targets of a run that goes day by day from `first`, with and without a year named,
// and some far away.
std::vector<CalendarDate> TargetsFrom(const CalendarDate& first, int days) {
  std::vector<CalendarDate> targets;
  DayNumber number = DayNumberOf(first);
  for (int k = 0; k < days; ++k) targets.push_back(DateOfDayNumber(number + k));
  for (const CalendarDate far : {CalendarDate{1960, 5, 12}, CalendarDate{5, 1, 1}, CalendarDate{2100, 2, 29},
                                 CalendarDate{65535, 12, 31}, CalendarDate{2024, 5, 5}}) {
    targets.push_back(far);
  }
  return targets;
}

TEST_F(AnnotationFiles, KeptNotesAnswerEveryLookupOfARunAsAFreshReading) {
  std::string many;  // past the notes kept and the comments at hand, with loose notes among them
  for (int k = 0; k < 20000; ++k) {
    const int day = 1 + k % 31;
    const int month = 1 + (k / 31) % 12;
    many += std::to_string(day) + "." + std::to_string(month) + (k % 3 == 0 ? ".19" + std::to_string(k % 90 + 10) : "") +
            (k % 2 == 0 ? "\t" : " ") + "Σημείωση αριθμός " + std::to_string(k) + " με σχόλιο αρκετά μακρύ\n";
    if (k % 500 == 0) many += "x loose note " + std::to_string(k) + "\n";
    // Rules among them, some of them past the notes that are kept.
    if (k % 700 == 0) many += "Π+" + std::to_string(k % 61) + " rule " + std::to_string(k) + "\n";
    if (k % 900 == 0) many += "1." + std::to_string(k % 12 + 1) + ",+1.2\trule " + std::to_string(k) + "\n";
  }
  std::string rules;  // more rules than are kept, and more of their comments than are at hand
  for (int k = 0; k < 2500; ++k) {
    rules += (k % 2 == 0 ? "Π" + std::to_string(k % 90 - 45) : std::to_string(k % 28 + 1) + ".5,+1." + std::to_string(k % 4)) +
             "\tκανόνας " + std::to_string(k) + " με σχόλιο αρκετά μακρύ για να γεμίσει\n";
    if (k % 100 == 0) rules += std::to_string(k % 31 + 1) + ".5 σημείωση " + std::to_string(k) + "\n";
  }
  std::string loose;  // more loose comments than are ever at hand
  for (int k = 0; k < 3000; ++k) loose += ". loose note " + std::to_string(k) + std::string(60, 'z') + "\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::uint8_t columns;
    TextEncoding encoding;
    int days;
  };
  const Case kCases[] = {
      {"odd lines", OddNotes(), 80, TextEncoding::Utf8, 400},
      {"odd lines, narrow", OddNotes(), 20, TextEncoding::Utf8, 40},
      {"odd lines, code page 737 out", OddNotes(), 255, TextEncoding::CodePage737, 40},
      {"code page 737 file", "12.5\t\x82\xA0\xA6\xA8\xAB\xE3\r\n12.5.1960 \x97\r\n1.1 \x98\n", 80,
       TextEncoding::Utf8, 40},
      {"code page 737 both", "12.5\t\x82\xA0\xA6\xA8\xAB\xE3\r\nx \x97\xFF\r\n", 80,
       TextEncoding::CodePage737, 20},
      {"many notes", many, 80, TextEncoding::Utf8, 30},
      {"many loose notes", loose, 80, TextEncoding::Utf8, 3},
      {"many rules", rules, 80, TextEncoding::Utf8, 40},
      {"empty", "", 80, TextEncoding::Utf8, 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("notes", c.bytes);
    const RunNotes notes = NotesOfRun(true);
    for (const bool yearOmitted : {true, false}) {
      for (const CalendarDate& target : TargetsFrom({2024, 5, 1}, c.days)) {
        SCOPED_TRACE(::testing::Message() << target.Day << "." << target.Month << "." << target.Year
                                          << (yearOmitted ? " without a year" : ""));
        const AnnotationQuery query = QueryOf(target, kTwelfthMay2024, yearOmitted);
        const std::string fresh = LookupBy(Form::LineByLine, path, query, c.columns, c.encoding);
        ASSERT_EQ(LookupBy(Form::Kept, path, query, c.columns, c.encoding, notes.get()), fresh);
        ASSERT_EQ(LookupBy(Form::OneLookup, path, query, c.columns, c.encoding), fresh);
        EXPECT_TRUE(fileInUse_);
      }
    }
  }
}

TEST_F(AnnotationFiles, RulesNameTheirDayAnewInEachYear) {
  const std::string path = Write("notes",
                                 "Π-48 Καθαρά Δευτέρα\n"
                                 "23.4>Π+1\tΓεωργίου\n"
                                 "1.5,+1.2 Γιορτή της Μητέρας\n"
                                 "Π+49 Πεντηκοστή\n"
                                 "Π+49.2030 Πεντηκοστή του 2030\n"
                                 "Πάρτι απόψε\n"
                                 "31.4,1 no such day\n");
  struct Case {
    CalendarDate target;
    bool yearOmitted;
    const char* written;
  };
  const Case kCases[] = {
      {{2024, 3, 18}, false, " ◄ [0. 1.25] Καθαρά Δευτέρα\n ◄ [0. 1.25] απόψε\n"},
      // 23 April 2024 falls before Easter (5 May): St George moves to Easter Monday.
      {{2024, 4, 23}, false, " ◄ [0. 0.19] απόψε\n"},
      {{2024, 5, 6}, false, " ◄ [0. 0. 6] Γεωργίου\n ◄ [0. 0. 6] απόψε\n"},
      {{2025, 4, 23}, false, " ► [0.11.11] Γεωργίου\n ► [0.11.11] απόψε\n"},
      {{2024, 5, 12}, false, " ▼ [0. 0. 0] Γιορτή της Μητέρας\n ▼ [0. 0. 0] απόψε\n"},
      {{2030, 6, 16}, false,
       " ► [6. 1. 4] Πεντηκοστή\n ► [6. 1. 4] Πεντηκοστή του 2030\n ► [6. 1. 4] απόψε\n"},
      // Without a year, day and month match, and the distance is to the rule's own year.
      {{2024, 6, 16}, true, " ► [6. 1. 4] Πεντηκοστή του 2030\n ► [0. 1. 4] απόψε\n"},
      {{2024, 4, 30}, true, " ◄ [0. 0.12] απόψε\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.target.Day << "." << c.target.Month << "." << c.target.Year);
    EXPECT_EQ(Lookup(path, QueryOf(c.target, kTwelfthMay2024, c.yearOmitted)), c.written);
  }
}

TEST_F(AnnotationFiles, ReadsWordsMadeOfTheSignsOfRulesAlikeInEveryForm) {
  // Words put together from the pieces of rules, most of them near misses, with a fixed seed.
  const char* const kPieces[] = {"Π", "πάσχα", "ΠΑΣΧΑ", "Πά", "1", "23", "4", "12", "0", "99", "2030", "5000001",
                                 ".", "/", ",", "+", "-", ">", "x", ".."};
  std::mt19937 random(20261225);
  std::string file;
  for (int line = 0; line < 3000; ++line) {
    const int pieces = 1 + static_cast<int>(random() % 7);
    for (int k = 0; k < pieces; ++k) file += kPieces[random() % std::size(kPieces)];
    file += random() % 3 == 0 ? "\tTAB " : " blank ";
    file += std::to_string(line) + "\n";
  }
  const std::string path = Write("notes", file);
  const RunNotes notes = NotesOfRun(true);
  for (const bool yearOmitted : {true, false}) {
    for (const CalendarDate& target : TargetsFrom({2024, 2, 20}, 120)) {
      SCOPED_TRACE(::testing::Message() << target.Day << "." << target.Month << "." << target.Year);
      const AnnotationQuery query = QueryOf(target, kTwelfthMay2024, yearOmitted);
      const std::string fresh = LookupBy(Form::LineByLine, path, query, 80, TextEncoding::Utf8);
      ASSERT_EQ(LookupBy(Form::Kept, path, query, 80, TextEncoding::Utf8, notes.get()), fresh);
      ASSERT_EQ(LookupBy(Form::OneLookup, path, query, 80, TextEncoding::Utf8), fresh);
    }
  }
}

TEST_F(AnnotationFiles, ReadsRulesInCodePage737AsInUtf8) {
  // Π-48, πάσχα-2 and 23.4>Π+1 with Greek comments, in both encodings.
  const std::string utf8 = Write("utf8", "Π-48\tΚαθαρά Δευτέρα\r\nπάσχα-2 Μεγάλη\r\n23.4>Π+1 Γεωργίου\r\n");
  const std::string old = Write("old",
                                "\x8F-48\t\x89\x98\x9F\x98\xA8\xE1 \x83\x9C\xAC\xAB\xE2\xA8\x98\r\n"
                                "\xA7\xE1\xA9\xAE\x98-2 \x8B\x9C\x9A\xE1\xA2\x9E\r\n"
                                "23.4>\x8F+1 \x82\x9C\xE0\xA8\x9A\xE5\xA6\xAC\r\n");
  for (const CalendarDate& target : {CalendarDate{2024, 3, 18}, CalendarDate{2024, 5, 3}, CalendarDate{2024, 5, 6}}) {
    SCOPED_TRACE(::testing::Message() << target.Day << "." << target.Month);
    const AnnotationQuery query = QueryOf(target, kTwelfthMay2024, false);
    const std::string written = Lookup(utf8, query);
    EXPECT_NE(written, "");
    EXPECT_EQ(Lookup(old, query), written);
  }
}

TEST_F(AnnotationFiles, KeptNotesAreReadOnceAndAfreshForAnotherScreen) {
  const std::string path = Write("notes", "12.5 first\n");
  const AnnotationQuery query = QueryOf(kTwelfthMay2024, kTwelfthMay2024, true);
  const RunNotes notes = NotesOfRun(true);
  EXPECT_EQ(LookupBy(Form::Kept, path, query, 80, TextEncoding::Utf8, notes.get()), " ▼ [0. 0. 0] first\n");
  Write("notes", "12.5 second\n");
  EXPECT_EQ(LookupBy(Form::Kept, path, query, 80, TextEncoding::Utf8, notes.get()), " ▼ [0. 0. 0] first\n");
  // The kept cuts were made for one screen width; another one reads the file again.
  EXPECT_EQ(LookupBy(Form::Kept, path, query, 40, TextEncoding::Utf8, notes.get()), " ▼ [0. 0. 0] second\n");
}

TEST_F(AnnotationFiles, KeptNotesTryTheFileAgainAfterItFailedToOpen) {
  const std::string easter = " ◄ [0. 0. 7] ΠΑΣΧΑ Ορθόδοξων Χριστιανών\n";
  const AnnotationQuery query = QueryOf(kEaster2024, kTwelfthMay2024, false);
  std::filesystem::create_directory(PathOf("folder"));
  const RunNotes notes = NotesOfRun(true);
  for (const std::string& path : {PathOf("missing"), PathOf("folder")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(LookupBy(Form::Kept, path, query, 80, TextEncoding::Utf8, notes.get()), easter);
    EXPECT_FALSE(fileInUse_);
  }
  Write("missing", "5.5.2024 found\n");
  EXPECT_EQ(LookupBy(Form::Kept, PathOf("missing"), query, 80, TextEncoding::Utf8, notes.get()),
            easter + " ◄ [0. 0. 7] found\n");
  EXPECT_TRUE(fileInUse_);
}

}  // namespace
}  // namespace krono
