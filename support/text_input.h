#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "support/console_channel.h"
#include "support/value_conversions.h"

namespace krono {

// How the bytes of a text file are read as characters.
enum class TextFileEncoding { Utf8, CodePage737 };

// A text file open for reading line by line in fixed memory, whatever the size of the file.
// Its data ends at the first Ctrl-Z (1A hex) or at the end of the file. The file closes when
// the record goes away; the record is large, so keep it off the stack.
struct TextInputFile {
  FileHandle File;
  TextFileEncoding Encoding = TextFileEncoding::Utf8;
  std::array<char, 65536> Buffer{};
  std::int32_t BufferLength = 0;    // bytes of Buffer that hold data
  std::int32_t BufferPosition = 0;  // the next byte of Buffer to read
  std::int64_t FilePosition = 0;    // where the next read of the file starts
  bool DataEnded = false;           // nothing more comes from the file: a Ctrl-Z or its end
                                    // was reached (bytes still in Buffer remain to be read)
};

// Opens the file and settles its encoding: UTF-8 when the data before the first Ctrl-Z is
// valid UTF-8 as a whole (a leading byte-order mark is then skipped), otherwise code page
// 737. False, with nothing reported, for a missing file, one that cannot be opened, or
// anything that is not a regular file (a directory). A failure while reading ends the run
// with the run-time failure report.
[[nodiscard]] bool OpenTextInput(TextInputFile& input, const std::string& path, RunOutputs& outputs);

// The next line: its first 255 characters, without its end; the rest of a longer line is
// skipped. A line ends at CR LF, at a lone CR, at a lone LF, or where the data ends; a last
// line without a line end is read like any other. A read failure ends the run as above.
[[nodiscard]] ShortString ReadTextLine(TextInputFile& input, RunOutputs& outputs);

// True when no byte of the data remains. A read failure ends the run as above.
[[nodiscard]] bool AtTextEnd(TextInputFile& input, RunOutputs& outputs);

}  // namespace krono
