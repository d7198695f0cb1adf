#include "support/text_input.h"

#include <cstddef>
#include <string_view>

#include "support/text_encoding.h"

namespace krono {
namespace {

constexpr char kEndOfData = '\x1A';  // Ctrl-Z
constexpr std::int32_t kBufferSize = static_cast<std::int32_t>(sizeof(TextInputFile::Buffer));
constexpr char kFailureLocation[] = "annotation file";

// 255 characters of UTF-8 take at most this many bytes.
constexpr std::size_t kMaxLineBytes = 4 * static_cast<std::size_t>(kMaxTextLength);

// Fills the buffer with the next bytes of the file, reading until it is full or the file
// ends; false when no byte came.
bool RefillBuffer(TextInputFile& input, RunOutputs& outputs) {
  input.BufferPosition = 0;
  input.BufferLength = 0;
  if (input.File.Descriptor < 0) {
    input.DataEnded = true;  // a record that was never opened holds no data
    return false;
  }
  while (input.BufferLength < kBufferSize) {
    const ReadOutcome got = ReadFileAt(input.File, input.FilePosition,
                                       input.Buffer.data() + input.BufferLength,
                                       kBufferSize - input.BufferLength);
    if (got.BytesRead < 0) ReportRuntimeFailure(outputs, got.ErrorNumber, kFailureLocation);
    if (got.BytesRead == 0) {
      input.DataEnded = true;
      break;
    }
    input.BufferLength += static_cast<std::int32_t>(got.BytesRead);  // at most kBufferSize
    input.FilePosition += got.BytesRead;
  }
  return input.BufferLength > 0;
}

// Whether a byte of the data is next in the buffer, refilling it when needed. The first
// Ctrl-Z ends the data for good.
bool HasByte(TextInputFile& input, RunOutputs& outputs) {
  if (input.BufferPosition >= input.BufferLength) {
    if (input.DataEnded || !RefillBuffer(input, outputs)) return false;
  }
  if (input.Buffer[static_cast<std::size_t>(input.BufferPosition)] == kEndOfData) {
    input.BufferLength = input.BufferPosition;
    input.DataEnded = true;
    return false;
  }
  return true;
}

char NextByte(const TextInputFile& input) {
  return input.Buffer[static_cast<std::size_t>(input.BufferPosition)];
}

// Reads the data before the first Ctrl-Z once, buffer by buffer, to see whether it is UTF-8
// as a whole, then leaves the input at the start of the data. Data that fits in one buffer
// is read only once.
TextFileEncoding SettleEncoding(TextInputFile& input, RunOutputs& outputs) {
  Utf8Check check;
  bool firstBufferOnly = true;
  bool more = RefillBuffer(input, outputs);
  while (more) {
    const std::string_view piece(input.Buffer.data(), static_cast<std::size_t>(input.BufferLength));
    const std::size_t end = piece.find(kEndOfData);
    ContinueUtf8Check(check, piece.substr(0, end));
    if (end != std::string_view::npos) {
      input.BufferLength = static_cast<std::int32_t>(end);
      input.DataEnded = true;
      break;
    }
    if (check.Failed || input.DataEnded) break;
    firstBufferOnly = false;
    more = RefillBuffer(input, outputs);
  }
  if (!firstBufferOnly) {
    input.FilePosition = 0;
    input.BufferLength = 0;
    input.BufferPosition = 0;
    input.DataEnded = false;
  }
  return Utf8CheckPassed(check) ? TextFileEncoding::Utf8 : TextFileEncoding::CodePage737;
}

void SkipByteOrderMark(TextInputFile& input, RunOutputs& outputs) {
  if (!HasByte(input, outputs) || input.BufferLength - input.BufferPosition < 3) return;
  const std::string_view start(input.Buffer.data() + input.BufferPosition, 3);
  if (start == "\xEF\xBB\xBF") input.BufferPosition += 3;
}

// The bytes of a line up to its 255th character; the rest of the line is not kept.
struct LineBytes {
  std::string Bytes;
  std::int16_t Characters = 0;
  bool Full = false;
};

void KeepBytes(LineBytes& line, std::string_view piece, TextFileEncoding encoding) {
  for (const char byte : piece) {
    if (line.Full) return;
    // A UTF-8 continuation byte belongs to the character before it.
    const bool startsCharacter = encoding == TextFileEncoding::CodePage737 ||
                                 (static_cast<std::uint8_t>(byte) & 0xC0) != 0x80;
    if (startsCharacter) {
      if (line.Characters == kMaxTextLength) {
        line.Full = true;
        return;
      }
      ++line.Characters;
    }
    line.Bytes.push_back(byte);
    // Only data that changed after its check can come this far; it is still bounded.
    if (line.Bytes.size() == kMaxLineBytes) line.Full = true;
  }
}

bool IsLineBreak(char byte) { return byte == '\r' || byte == '\n' || byte == kEndOfData; }

}  // namespace

bool OpenTextInput(TextInputFile& input, const std::string& path, RunOutputs& outputs) {
  input.File = FileHandle();
  input.Encoding = TextFileEncoding::Utf8;
  input.BufferLength = 0;
  input.BufferPosition = 0;
  input.FilePosition = 0;
  input.DataEnded = true;  // until the file is open, there is nothing to read
  FileHandle file;
  if (!OpenFile(file, path, OpenMode::ReadOnly).Succeeded) return false;
  // A directory, a device or a pipe is no text file; it counts as one that cannot be opened.
  const FileFacts facts = FactsOfFile(file);
  if (!facts.Known || !facts.IsRegularFile) return false;
  input.File = std::move(file);
  input.DataEnded = false;
  input.Encoding = SettleEncoding(input, outputs);
  if (input.Encoding == TextFileEncoding::Utf8) SkipByteOrderMark(input, outputs);
  return true;
}

ShortString ReadTextLine(TextInputFile& input, RunOutputs& outputs) {
  LineBytes line;
  while (HasByte(input, outputs)) {
    const char* data = input.Buffer.data();
    std::int32_t end = input.BufferPosition;
    while (end < input.BufferLength && !IsLineBreak(data[end])) ++end;
    KeepBytes(line,
              std::string_view(data + input.BufferPosition,
                               static_cast<std::size_t>(end - input.BufferPosition)),
              input.Encoding);
    input.BufferPosition = end;
    // The line goes on in the next buffer, or the data ends here.
    if (end == input.BufferLength || data[end] == kEndOfData) continue;
    ++input.BufferPosition;
    if (data[end] == '\r' && HasByte(input, outputs) && NextByte(input) == '\n') {
      ++input.BufferPosition;
    }
    break;
  }
  switch (input.Encoding) {
    case TextFileEncoding::Utf8: return CappedText(DecodeUtf8(line.Bytes));
    case TextFileEncoding::CodePage737: return CappedText(DecodeCodePage737(line.Bytes));
  }
  return ShortString();
}

bool AtTextEnd(TextInputFile& input, RunOutputs& outputs) { return !HasByte(input, outputs); }

}  // namespace krono
