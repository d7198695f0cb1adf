#include "annotations/annotation_lookup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "annotations/date_text.h"
#include "driver/run.h"
#include "selfconfig/settings_block.h"

namespace krono {
namespace {

constexpr CalendarDate kTwelfthMay2024{2024, 5, 12};
constexpr CalendarDate kEaster2024{2024, 5, 5};

// The query the run makes for a target and reference date.
AnnotationQuery QueryOf(const CalendarDate& target, const CalendarDate& reference,
                        bool yearOmitted) {
  return AnnotationQuery{NormaliseDateText(PlainDateText(target, 1), target),
                         NormaliseDateText(PlainDateText(reference, 3), target), target,
                         yearOmitted};
}

class AnnotationFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/krono-notes-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }

  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream file(PathOf(name), std::ios::binary | std::ios::trunc);
    file << bytes;
    return PathOf(name);
  }

  // What one lookup writes on standard output, with the flag it leaves.
  std::string Lookup(const std::string& path, const AnnotationQuery& query,
                     std::uint8_t columns = 80) {
    std::string written;
    std::string console;
    RunOutputs outputs;
    outputs.StandardOutput.Capture = &written;
    outputs.Console.Capture = &console;
    outputs.Terminal.ScreenColumns = columns;
    fileInUse_ = true;
    ShowAnnotations(path, fileInUse_, query, outputs);
    EXPECT_EQ(console, "");
    return written;
  }

  std::string directory_;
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

TEST_F(AnnotationFiles, ReadsTheFileAfreshOnEveryCall) {
  const std::string path = Write("notes", "12.5 first\n");
  const AnnotationQuery query = QueryOf(kTwelfthMay2024, kTwelfthMay2024, true);
  EXPECT_EQ(Lookup(path, query), " ▼ [0. 0. 0] first\n");
  EXPECT_EQ(Lookup(path, query), " ▼ [0. 0. 0] first\n");
  Write("notes", "12.5 second\n");
  EXPECT_EQ(Lookup(path, query), " ▼ [0. 0. 0] second\n");
}

// Whole runs on 12 May 2024 of a program at <dir>/krono, whose default notes are <dir>/KRONO.DAT.
class AnnotatedRuns : public AnnotationFiles {
 protected:
  // Standard output with every result line shown as "=", so that the notes can be seen
  // in their places without depending on the layout of the result line.
  std::string Run(const std::vector<std::string>& words) {
    RunInputs inputs;
    inputs.CommandWords = words;
    inputs.ExecutablePath = PathOf("krono");
    inputs.Clock = ClockReading{2024, 5, 12, 18, 17};
    inputs.Terminal.ScreenColumns = 80;
    std::string written;
    std::string console;
    RunOutputs outputs;
    outputs.StandardOutput.Capture = &written;
    outputs.Console.Capture = &console;
    EXPECT_EQ(RunProgram(inputs, outputs), 0);
    EXPECT_EQ(console, "");
    std::string shape;
    std::size_t start = 0;
    while (start < written.size()) {
      const std::size_t end = written.find('\n', start);
      const std::string line = written.substr(start, end - start);
      shape += (line.rfind(" ►", 0) == 0 || line.rfind(" ▼", 0) == 0 || line.rfind(" ◄", 0) == 0)
                   ? line + "\n"
                   : "=\n";
      start = end == std::string::npos ? written.size() : end + 1;
    }
    return shape;
  }
};

TEST_F(AnnotatedRuns, MatchesOtherYearsOnlyForArgumentsWithoutAYear) {
  Write("KRONO.DAT", "12.5.1960\tBirthday\n");
  EXPECT_EQ(Run({"0", "12.5.2024", "12.5", "@1.5.2024", "11"}),
            "=\n ◄ [64. 0. 0] Birthday\n"
            "=\n"
            "=\n ◄ [64. 0. 0] Birthday\n"
            "=\n"
            "=\n ◄ [63.11.20] Birthday\n");  // from the new reference, 1 May
  EXPECT_EQ(Run({}), "=\n ◄ [64. 0. 0] Birthday\n");
}

TEST_F(AnnotatedRuns, LooksUpNothingForASuppressedLine) {
  Write("KRONO.DAT", "x every line\n");
  EXPECT_EQ(Run({"!5.5.2024"}), "");
  EXPECT_EQ(Run({"!5.5.2024", "0"}),
            "=\n"
            " ▼ [0. 0. 0] ΠΑΣΧΑ Ορθόδοξων Χριστιανών\n"
            " ▼ [0. 0. 0] every line\n");
}

TEST_F(AnnotatedRuns, ReadsTheFileFromItsStartForEveryArgument) {
  Write("KRONO.DAT", "12.5 noon\n13.5\tnext day\nx always\n");
  EXPECT_EQ(Run({"12.5", "13.5", "12.5"}),
            "=\n ▼ [0. 0. 0] noon\n ▼ [0. 0. 0] always\n"
            "=\n ► [0. 0. 1] next day\n ► [0. 0. 1] always\n"
            "=\n ▼ [0. 0. 0] noon\n ▼ [0. 0. 0] always\n");
}

TEST_F(AnnotatedRuns, StopsLookingAfterTheFileFailedToOpen) {
  const std::string easter = " ◄ [0. 0. 7] ΠΑΣΧΑ Ορθόδοξων Χριστιανών\n";
  EXPECT_EQ(Run({"5.5.2024", "5.5.2024"}), "=\n" + easter + "=\n");
  Write("KRONO.DAT", "");
  EXPECT_EQ(Run({"5.5.2024", "5.5.2024"}), "=\n" + easter + "=\n" + easter);
}

TEST_F(AnnotatedRuns, NeverLooksWithoutAConfiguredPath) {
  // A program whose stored settings name no annotation file.
  SettingsBlock settings = BuiltInSettings();
  ASSERT_TRUE(SetAnnotationPath(settings, ""));
  std::string program(4096, '\0');
  program.append(reinterpret_cast<const char*>(&settings), sizeof settings);
  Write("krono", program);
  Write("KRONO.DAT", "x every line\n");
  EXPECT_EQ(Run({"5.5.2024", "0"}), "=\n=\n");
}

}  // namespace
}  // namespace krono
