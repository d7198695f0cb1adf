// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/text_input.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/fixtures.h"

namespace krono {
namespace {

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int k = 0; k < times; ++k) text += piece;
  return text;
}

ShortString RepeatedText(const ShortString& piece, int times) {
  ShortString text;
  for (int k = 0; k < times; ++k) text += piece;
  return text;
}

class TextInputTest : public FileTest {
 protected:
  // Every line of the file, as the annotation lookup reads them. The reading that settles
  // the encoding on its way must come to the same lines and encoding, with every line's
  // bytes where the file holds them.
  std::vector<ShortString> LinesOf(const std::string& path, TextEncoding* encoding = nullptr) {
    const auto input = std::make_unique<TextInputFile>();
    EXPECT_TRUE(OpenTextInput(*input, path));
    if (encoding != nullptr) *encoding = input->Encoding;
    std::vector<ShortString> lines;
    while (!AtTextEnd(*input) && lines.size() < 100000) {
      lines.push_back(ReadTextLine(*input));
    }
    EXPECT_TRUE(AtTextEnd(*input));
    EXPECT_EQ(ReadTextLine(*input), U"");

    TextEncoding settled = TextEncoding::Utf8;
    EXPECT_EQ(LinesReadOnce(path, settled), lines);
    EXPECT_EQ(settled, input->Encoding);
    return lines;
  }

  // The lines as a reading in one go takes them: as UTF-8 until the data turns out not to
  // be, then again from the start.
  std::vector<ShortString> LinesReadOnce(const std::string& path, TextEncoding& encoding) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto input = std::make_unique<TextInputFile>();
    EXPECT_TRUE(OpenTextInputUnsettled(*input, path));
    std::vector<ShortString> lines;
    for (int reading = 0; reading < 2; ++reading) {
      lines.clear();
      while (!AtTextEnd(*input) && lines.size() < 100000) {
        const auto position = static_cast<std::size_t>(PositionOfNextByte(*input));
        const std::string_view line = ReadLineBytes(*input);
        EXPECT_EQ(bytes.substr(position, line.size()), line);
        lines.push_back(CappedText(input->Encoding == TextEncoding::Utf8 ? DecodeUtf8(line)
                                                                              : DecodeCodePage737(line)));
      }
      ReadRestOfData(*input);
      if (DataIsUtf8(*input)) break;
      RestartTextInput(*input, TextEncoding::CodePage737);
    }
    encoding = input->Encoding;
    return lines;
  }

};

struct LinesCase {
  const char* name;
  std::string bytes;
  std::vector<ShortString> lines;
  TextEncoding encoding;
};

TEST_F(TextInputTest, ReadTextLineEndsLinesAtEveryKindOfLineEnd) {
  constexpr TextEncoding kUtf8 = TextEncoding::Utf8;
  const LinesCase cases[] = {
      {"line feeds", "1.1 a\n2.2 b\n", {U"1.1 a", U"2.2 b"}, kUtf8},
      {"cr lf", "1.1 a\r\n2.2 b\r\n", {U"1.1 a", U"2.2 b"}, kUtf8},
      {"lone cr", "1.1 a\r2.2 b\r", {U"1.1 a", U"2.2 b"}, kUtf8},
      {"mixed", "a\r\nb\nc\rd\r\n", {U"a", U"b", U"c", U"d"}, kUtf8},
      {"empty lines", "\n\r\n\r", {U"", U"", U""}, kUtf8},
      {"lf then cr", "a\n\rb", {U"a", U"", U"b"}, kUtf8},
      {"no last line end", "a\nb", {U"a", U"b"}, kUtf8},
      {"one line, no end", "a", {U"a"}, kUtf8},
      {"empty file", "", {}, kUtf8},
      {"tabs and blanks stay", " \ta \t\n", {U" \ta \t"}, kUtf8},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextEncoding encoding{};
    EXPECT_EQ(LinesOf(Write("notes.txt", c.bytes), &encoding), c.lines);
    EXPECT_EQ(encoding, c.encoding);
  }
}

TEST_F(TextInputTest, OpenTextInputSettlesTheEncodingOfTheWholeData) {
  constexpr TextEncoding kUtf8 = TextEncoding::Utf8;
  constexpr TextEncoding kCodePage737 = TextEncoding::CodePage737;
  const LinesCase cases[] = {
      {"utf-8 greek", "25.3 \xCE\x95\xCE\xB8\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAE\r\n",
       {U"25.3 Εθνική"}, kUtf8},
      {"code page 737 greek", "25.3 \x84\x9F\xA4\xA0\xA1\xE3\r\n", {U"25.3 Εθνική"}, kCodePage737},
      {"byte-order mark dropped", "\xEF\xBB\xBF\xCE\xB1\n\xCE\xB2", {U"α", U"β"}, kUtf8},
      {"byte-order mark alone", "\xEF\xBB\xBF", {}, kUtf8},
      {"byte-order mark only at the start", "a\n\xEF\xBB\xBF" "b", {U"a", U"\uFEFFb"}, kUtf8},
      // One byte that is not UTF-8 makes every line code page 737, the first one too.
      {"invalid utf-8 falls back", "\xCE\xB1\n\xFF\n", {U"╬▒", U"\u00A0"}, kCodePage737},
      {"a cut sequence at the end", "a\n\xCE", {U"a", U"╬"}, kCodePage737},
      {"an overlong form", "\xC0\xAF", {U"└ψ"}, kCodePage737},
      {"a byte-order mark before code page 737", "\xEF\xBB\xBF\x98", {U"Ύ╗┐α"}, kCodePage737},
      // The data ends at the first Ctrl-Z, and only the data decides the encoding.
      {"ctrl-z ends the data", "a\nb\x1A" "c\nd\n", {U"a", U"b"}, kUtf8},
      {"ctrl-z first", "\x1A" "abc\n", {}, kUtf8},
      {"ctrl-z after a line end", "a\r\n\x1A\r\n", {U"a"}, kUtf8},
      {"bytes after ctrl-z are not looked at", "\xCE\xB1\x1A\xFF", {U"α"}, kUtf8},
      {"a sequence cut by ctrl-z", "\xCE\x1A\xB1", {U"╬"}, kCodePage737},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextEncoding encoding{};
    EXPECT_EQ(LinesOf(Write("notes.txt", c.bytes), &encoding), c.lines);
    EXPECT_EQ(encoding, c.encoding);
  }
}

TEST_F(TextInputTest, ReadTextLineDeliversTheFirst255CharactersOfALongLine) {
  const ShortString x255(255, U'x');
  const LinesCase cases[] = {
      {"ascii", Repeated("x", 300) + "\r\nnext\r\n", {x255, U"next"}, TextEncoding::Utf8},
      {"exactly 255", Repeated("x", 255) + "\nnext", {x255, U"next"}, TextEncoding::Utf8},
      {"256", Repeated("x", 256) + "\rnext", {x255, U"next"}, TextEncoding::Utf8},
      {"utf-8 counts characters, not bytes", Repeated("\xCE\xB1", 300) + "\nnext",
       {RepeatedText(U"α", 255), U"next"}, TextEncoding::Utf8},
      {"four-byte characters", Repeated("\xF0\x9F\x98\x80", 256) + "\nnext",
       {RepeatedText(U"😀", 255), U"next"}, TextEncoding::Utf8},
      {"code page 737", Repeated("\x98", 300) + "\r\nnext\xFF",
       {RepeatedText(U"α", 255), U"next\u00A0"}, TextEncoding::CodePage737},
      {"a long last line", Repeated("x", 1000), {x255}, TextEncoding::Utf8},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextEncoding encoding{};
    EXPECT_EQ(LinesOf(Write("notes.txt", c.bytes), &encoding), c.lines);
    EXPECT_EQ(encoding, c.encoding);
  }
}

// The buffer is refilled every 32768 bytes, so 65536 is a refill point too; these files put
// the interesting bytes across it.
TEST_F(TextInputTest, ReadTextLineReadsAcrossBufferRefills) {
  const ShortString x255(255, U'x');
  const std::string manyGreekLines = Repeated("\xCE\xB1\xCE\xB2\n", 20000);  // 100000 bytes
  const LinesCase cases[] = {
      {"cr lf split by the refill", Repeated("x", 65535) + "\r\ny\n", {x255, U"y"},
       TextEncoding::Utf8},
      {"cr right before the refill", Repeated("x", 65535) + "\ry", {x255, U"y"},
       TextEncoding::Utf8},
      {"a character split by the refill",
       "a" + Repeated("\xCE\xB1", 40000) + "\n\xCE\xB2\xCE\xB3\n",
       {U"a" + RepeatedText(U"α", 254), U"βγ"}, TextEncoding::Utf8},
      {"an invalid byte after the first buffer", manyGreekLines + "\xFF",
       {}, TextEncoding::CodePage737},
      {"ctrl-z after the first buffer", manyGreekLines + "\x1A\xFF\n", {},
       TextEncoding::Utf8},
      {"data ends exactly at the refill", Repeated("y", 65536), {ShortString(255, U'y')},
       TextEncoding::Utf8},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    TextEncoding encoding{};
    const std::vector<ShortString> lines = LinesOf(Write("notes.txt", c.bytes), &encoding);
    EXPECT_EQ(encoding, c.encoding);
    if (!c.lines.empty()) {
      EXPECT_EQ(lines, c.lines);
      continue;
    }
    ASSERT_EQ(lines.size(), 20000u + (c.encoding == TextEncoding::CodePage737 ? 1u : 0u));
    const ShortString first = c.encoding == TextEncoding::Utf8 ? U"αβ" : U"╬▒╬▓";
    EXPECT_EQ(lines.front(), first);
    EXPECT_EQ(lines[19999], first);
  }
}

TEST_F(TextInputTest, ReadingEndsAtTheSizeTheFileHadWhenItWasOpened) {
  // Settling the encoding reads all of a file this long before its lines are read again
  // from the start; what was added in between is not part of the file as it was opened.
  const std::string path = Write("notes.txt", Repeated("\xCE\xB1\xCE\xB2\n", 20000));
  const auto input = std::make_unique<TextInputFile>();
  ASSERT_TRUE(OpenTextInput(*input, path));
  { std::ofstream(path, std::ios::binary | std::ios::app) << "added\n"; }
  std::vector<ShortString> lines;
  while (!AtTextEnd(*input) && lines.size() < 30000) lines.push_back(ReadTextLine(*input));
  ASSERT_EQ(lines.size(), 20000u);
  EXPECT_EQ(lines.back(), U"αβ");
}

TEST_F(TextInputTest, AFileOfNoStatedSizeIsReadUntilItGivesNoMore) {
  // The system's generated files state a size of zero, whatever they hold.
  const std::string path = "/proc/version";
  if (!std::filesystem::exists(path) || std::filesystem::file_size(path) != 0) GTEST_SKIP();
  const auto input = std::make_unique<TextInputFile>();
  ASSERT_TRUE(OpenTextInput(*input, path));
  ASSERT_FALSE(AtTextEnd(*input));
  const ShortString line = ReadTextLine(*input);
  EXPECT_EQ(line.substr(0, 6), U"Linux ");
  EXPECT_TRUE(AtTextEnd(*input));
}

TEST_F(TextInputTest, OpenTextInputRefusesWhatIsNoReadableFile) {
  // A FIFO is refused as well (in text_input_posix_test.cc).
  std::filesystem::create_directories(Scratch.Path / "folder");
  const std::string refused[] = {(Scratch.Path / "folder").string(), (Scratch.Path / "missing").string(),
                                 (Scratch.Path / "missing" / "deeper").string(), ""};
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    const auto input = std::make_unique<TextInputFile>();
    EXPECT_FALSE(OpenTextInput(*input, path));
    // A refused record reads as empty instead of failing.
    EXPECT_TRUE(AtTextEnd(*input));
    EXPECT_EQ(ReadTextLine(*input), U"");
  }
}

TEST_F(TextInputTest, AReadFailureThrowsWhereItHappened) {
  // A directory opens but cannot be read: the nearest thing to a disk that fails mid-file.
  const auto input = std::make_unique<TextInputFile>();
  ASSERT_TRUE(OpenFile(input->File, Scratch.Path.string(), OpenMode::ReadOnly).Succeeded);
  const IoFailure failure = FailureOf([&] { static_cast<void>(AtTextEnd(*input)); });
  EXPECT_EQ(failure.ErrorNumber, EISDIR);
  EXPECT_STREQ(failure.Location, "annotation file");
}

TEST_F(TextInputTest, OpenTextInputStartsAnewOnARecordInUse) {
  const std::string first = Write("first.txt", "\x98\n\x99\n");
  const std::string second = Write("second.txt", "\xCE\xB1\n");
  const auto input = std::make_unique<TextInputFile>();
  ASSERT_TRUE(OpenTextInput(*input, first));
  EXPECT_EQ(ReadTextLine(*input), U"α");
  ASSERT_TRUE(OpenTextInput(*input, second));
  EXPECT_EQ(input->Encoding, TextEncoding::Utf8);
  EXPECT_EQ(ReadTextLine(*input), U"α");
  EXPECT_TRUE(AtTextEnd(*input));
  // Reopening the first file reads it from its start again.
  ASSERT_TRUE(OpenTextInput(*input, first));
  EXPECT_EQ(ReadTextLine(*input), U"α");
  EXPECT_EQ(ReadTextLine(*input), U"β");
  EXPECT_FALSE(OpenTextInput(*input, (Scratch.Path / "missing").string()));
  EXPECT_TRUE(AtTextEnd(*input));
}

// The check that goes along with a reading in one go passes over ASCII and two-byte
// sequences in bulk; it must answer as the plain check does, wherever the pieces and the
// sequences begin and end.
TEST_F(TextInputTest, AReadingInOneGoSettlesTheEncodingAsTheWholeCheckDoes) {
  const std::string valid[] = {
      "a", "12.5 ", "\xCE\xB1", "\xCF\x89", "\xC2\xA0", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
      "\xED\x9F\xBF", "\n", "\r\n", "\t",
  };
  // Each alone makes the data something other than UTF-8.
  const std::string faults[] = {
      "\xCE", "\xB1", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
      "\xFF", "\xCE\xCE", "\xE2\x82",
  };
  std::mt19937 random(1821);
  for (int sample = 0; sample < 160; ++sample) {
    SCOPED_TRACE(sample);
    // Text long enough to cross refills, with at most one fault somewhere in it.
    std::string bytes;
    const std::size_t length = sizeof(TextInputFile::Buffer) * static_cast<std::size_t>(sample % 3) + random() % 400;
    while (bytes.size() < length) bytes += valid[random() % std::size(valid)];
    if (sample % 2 == 0) bytes.insert(random() % (bytes.size() + 1), faults[random() % std::size(faults)]);
    TextEncoding encoding = TextEncoding::Utf8;
    static_cast<void>(LinesReadOnce(Write("notes.txt", bytes), encoding));
    EXPECT_EQ(encoding == TextEncoding::Utf8, IsValidUtf8(bytes));
  }
}

TEST_F(TextInputTest, ContinueTextInputAtReadsOnFromALineStart) {
  const std::string path = Write("notes.txt", "\xEF\xBB\xBF" "first\r\nsecond\nthird");
  const auto input = std::make_unique<TextInputFile>();
  ASSERT_TRUE(OpenTextInput(*input, path));
  EXPECT_EQ(PositionOfNextByte(*input), 3);  // after the byte-order mark
  EXPECT_EQ(ReadLineBytes(*input), "first");
  const std::int64_t second = PositionOfNextByte(*input);
  EXPECT_EQ(second, 10);
  EXPECT_EQ(ReadLineBytes(*input), "second");
  EXPECT_EQ(ReadLineBytes(*input), "third");
  EXPECT_TRUE(AtTextEnd(*input));
  ContinueTextInputAt(*input, second);
  EXPECT_EQ(ReadTextLine(*input), U"second");
  RestartTextInput(*input, TextEncoding::Utf8);
  EXPECT_EQ(ReadTextLine(*input), U"first");
}

}  // namespace
}  // namespace krono
