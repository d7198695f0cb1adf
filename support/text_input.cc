#include "support/text_input.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "support/text_encoding.h"

namespace krono {
namespace {

constexpr char kEndOfData = '\x1A';  // Ctrl-Z
constexpr std::int32_t kBufferSize = static_cast<std::int32_t>(sizeof(TextInputFile::Buffer));
constexpr char kFailureLocation[] = "annotation file";

// 255 characters of UTF-8 take at most this many bytes.
constexpr std::size_t kMaxLineBytes = 4 * static_cast<std::size_t>(kMaxTextLength);

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

void ResetReading(TextInputFile& input, std::int64_t position) {
  input.FilePosition = position;
  input.BufferStart = position;
  input.NextCarriageReturn = -1;
  input.NextLineFeed = -1;
  input.BufferLength = 0;
  input.BufferPosition = 0;
  input.DataEnded = input.File.Descriptor < 0;
}

// Checks a piece of the data as UTF-8. Eight bytes at a time while they are ASCII or
// whole two-byte sequences (all of Greek): those cannot fail, and they leave the check as
// it was, but for a sequence that goes on into the next eight. Anything else goes through
// the full check a byte at a time.
void CheckPiece(Utf8Check& check, std::string_view piece) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
  const std::size_t size = piece.size();
  Utf8Check state = check;
  std::size_t index = 0;
  while (index < size && !state.Failed) {
    if (state.Pending == 0) {
      std::uint64_t carry = 0;  // 80 hex when the last byte passed over began a sequence of two
      while (index + 8 <= size) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + index, 8);
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        const std::uint64_t high = word & kHighBits;
        if (high == 0 && carry == 0) {
          index += 8;
          continue;
        }
        // Bit 7 of each byte: 10xxxxxx continues a sequence, 110xxxxx (but C0 and C1, which
        // could only start an overlong form) begins one of two.
        const std::uint64_t continuing = high & ~(word << 1);
        const std::uint64_t leading = high & (word << 1) & ~(word << 2) &
                                      ((word << 3) | (word << 4) | (word << 5) | (word << 6));
        if ((high & ~(continuing | leading)) != 0 || continuing != ((leading << 8) | carry)) break;
        carry = (leading >> 56) & 0x80;
        index += 8;
      }
      if (carry != 0) {
        state.Pending = 1;
        state.NextLowest = 0x80;
        state.NextHighest = 0xBF;
      }
      if (index >= size) break;
    }
    ContinueUtf8Check(state, piece.substr(index, 1));
    ++index;
  }
  check = state;
}

// Fills the buffer with the next bytes of the file, reading until it is full or the file
// ends; false when no byte came. The data ends at the first Ctrl-Z, so the buffer ends
// there too; while the encoding is not settled, the new bytes are checked.
bool RefillBuffer(TextInputFile& input, RunOutputs& outputs) {
  input.BufferPosition = 0;
  input.BufferLength = 0;
  input.BufferStart = input.FilePosition;
  input.NextCarriageReturn = -1;
  input.NextLineFeed = -1;
  if (input.File.Descriptor < 0 || input.DataEnded) {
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
  const std::string_view piece(input.Buffer.data(), static_cast<std::size_t>(input.BufferLength));
  const std::size_t end = piece.find(kEndOfData);
  if (end != std::string_view::npos) {
    input.BufferLength = static_cast<std::int32_t>(end);
    input.DataEnded = true;
  }
  if (!input.EncodingSettled) CheckPiece(input.Check, piece.substr(0, end));
  return input.BufferLength > 0;
}

// Whether a byte of the data is next in the buffer, refilling it when needed.
bool HasByte(TextInputFile& input, RunOutputs& outputs) {
  if (input.BufferPosition < input.BufferLength) return true;
  return RefillBuffer(input, outputs);
}

// Reads the data before the first Ctrl-Z once, buffer by buffer, to see whether it is UTF-8
// as a whole, then leaves the input at the start of the data. Data that fits in one buffer
// is read only once.
TextFileEncoding SettleEncoding(TextInputFile& input, RunOutputs& outputs) {
  input.EncodingSettled = false;
  input.Check = Utf8Check();
  bool firstBufferOnly = true;
  bool more = RefillBuffer(input, outputs);
  while (more && !input.Check.Failed && !input.DataEnded) {
    firstBufferOnly = false;
    more = RefillBuffer(input, outputs);
  }
  input.EncodingSettled = true;
  if (!firstBufferOnly) ResetReading(input, 0);
  return Utf8CheckPassed(input.Check) ? TextFileEncoding::Utf8 : TextFileEncoding::CodePage737;
}

void SkipByteOrderMark(TextInputFile& input, RunOutputs& outputs) {
  if (!HasByte(input, outputs) || input.BufferLength - input.BufferPosition < 3) return;
  const std::string_view start(input.Buffer.data() + input.BufferPosition, 3);
  if (start == "\xEF\xBB\xBF") input.BufferPosition += 3;
}

// The bytes of a line up to its 255th character; the rest of the line is not kept.
struct LineCut {
  std::size_t Bytes = 0;  // kept so far
  std::int16_t Characters = 0;
  bool Full = false;
};

bool StartsCharacter(char byte, TextFileEncoding encoding) {
  // A UTF-8 continuation byte belongs to the character before it.
  return encoding == TextFileEncoding::CodePage737 || (static_cast<std::uint8_t>(byte) & 0xC0) != 0x80;
}

// How many bytes of `piece` the line keeps after what it kept before; `goesOn` when more of
// the line follows the piece.
std::size_t KeptBytesOf(LineCut& cut, std::string_view piece, TextFileEncoding encoding, bool goesOn) {
  // A piece that cannot reach either limit is kept whole; its characters need counting only
  // when the line goes on after it.
  if (!cut.Full && static_cast<std::size_t>(cut.Characters) + piece.size() <= static_cast<std::size_t>(kMaxTextLength) &&
      cut.Bytes + piece.size() < kMaxLineBytes) {
    cut.Bytes += piece.size();
    if (goesOn) {
      for (const char byte : piece) {
        if (StartsCharacter(byte, encoding)) ++cut.Characters;
      }
    }
    return piece.size();
  }
  std::size_t kept = 0;
  for (const char byte : piece) {
    if (cut.Full) break;
    if (StartsCharacter(byte, encoding)) {
      if (cut.Characters == kMaxTextLength) {
        cut.Full = true;
        break;
      }
      ++cut.Characters;
    }
    ++kept;
    ++cut.Bytes;
    // Only data that changed after its check can come this far; it is still bounded.
    if (cut.Bytes == kMaxLineBytes) cut.Full = true;
  }
  return kept;
}

// The first `sought` byte from the buffer's position on, or BufferLength when there is
// none; `known` remembers the answer until the position passes it.
std::int32_t NextByteOf(const TextInputFile& input, char sought, std::int32_t& known) {
  if (known < input.BufferPosition) {
    const char* data = input.Buffer.data();
    const void* found = std::memchr(data + input.BufferPosition, sought,
                                    static_cast<std::size_t>(input.BufferLength - input.BufferPosition));
    known = found == nullptr ? input.BufferLength
                             : static_cast<std::int32_t>(static_cast<const char*>(found) - data);
  }
  return known;
}

// The first CR or LF from the buffer's position on, or BufferLength when there is none.
std::int32_t NextLineBreak(TextInputFile& input) {
  const std::int32_t lineFeed = NextByteOf(input, '\n', input.NextLineFeed);
  const std::int32_t carriageReturn = NextByteOf(input, '\r', input.NextCarriageReturn);
  return lineFeed < carriageReturn ? lineFeed : carriageReturn;
}

bool OpenRegularFile(TextInputFile& input, const std::string& path) {
  input.File = FileHandle();
  input.Encoding = TextFileEncoding::Utf8;
  input.EncodingSettled = true;
  input.Check = Utf8Check();
  ResetReading(input, 0);
  input.DataEnded = true;  // until the file is open, there is nothing to read
  FileHandle file;
  if (!OpenFile(file, path, OpenMode::ReadOnly).Succeeded) return false;
  // A directory, a device or a pipe is no text file; it counts as one that cannot be opened.
  const FileFacts facts = FactsOfFile(file);
  if (!facts.Known || !facts.IsRegularFile) return false;
  input.File = std::move(file);
  input.DataEnded = false;
  return true;
}

}  // namespace

bool OpenTextInput(TextInputFile& input, const std::string& path, RunOutputs& outputs) {
  if (!OpenRegularFile(input, path)) return false;
  input.Encoding = SettleEncoding(input, outputs);
  if (input.Encoding == TextFileEncoding::Utf8) SkipByteOrderMark(input, outputs);
  return true;
}

bool OpenTextInputUnsettled(TextInputFile& input, const std::string& path, RunOutputs& outputs) {
  if (!OpenRegularFile(input, path)) return false;
  input.EncodingSettled = false;
  SkipByteOrderMark(input, outputs);
  return true;
}

bool DataIsUtf8(const TextInputFile& input) { return Utf8CheckPassed(input.Check); }

void ReadRestOfData(TextInputFile& input, RunOutputs& outputs) {
  input.BufferPosition = input.BufferLength;
  while (!input.Check.Failed && RefillBuffer(input, outputs)) {
  }
  input.BufferPosition = input.BufferLength;
}

void RestartTextInput(TextInputFile& input, TextFileEncoding encoding, RunOutputs& outputs) {
  input.Encoding = encoding;
  input.EncodingSettled = true;
  ResetReading(input, 0);
  if (encoding == TextFileEncoding::Utf8) SkipByteOrderMark(input, outputs);
}

std::string_view ReadLineBytes(TextInputFile& input, RunOutputs& outputs) {
  LineCut cut;
  bool gathered = false;  // the line is in LongLine, not in the buffer
  input.LongLine.clear();
  std::string_view line;
  while (HasByte(input, outputs)) {
    const char* data = input.Buffer.data();
    const std::int32_t start = input.BufferPosition;
    const std::int32_t end = NextLineBreak(input);
    const std::string_view piece(data + start, static_cast<std::size_t>(end - start));
    const std::size_t kept = KeptBytesOf(cut, piece, input.Encoding, end == input.BufferLength);
    input.BufferPosition = end;
    if (end == input.BufferLength) {
      // The line goes on in the next buffer, or the data ends here.
      input.LongLine.append(piece.substr(0, kept));
      gathered = true;
      continue;
    }
    ++input.BufferPosition;
    if (gathered) {
      input.LongLine.append(piece.substr(0, kept));
    } else {
      line = piece.substr(0, kept);
    }
    if (data[end] == '\r') {
      // The LF of a CR LF may lie in the next buffer, which replaces this one.
      if (input.BufferPosition == input.BufferLength && !gathered) {
        input.LongLine.assign(line);
        gathered = true;
      }
      if (HasByte(input, outputs) && input.Buffer[static_cast<std::size_t>(input.BufferPosition)] == '\n') {
        ++input.BufferPosition;
      }
    }
    break;
  }
  return gathered ? std::string_view(input.LongLine) : line;
}

ShortString ReadTextLine(TextInputFile& input, RunOutputs& outputs) {
  const std::string_view bytes = ReadLineBytes(input, outputs);
  switch (input.Encoding) {
    case TextFileEncoding::Utf8: return CappedText(DecodeUtf8(bytes));
    case TextFileEncoding::CodePage737: return CappedText(DecodeCodePage737(bytes));
  }
  return ShortString();
}

std::int64_t PositionOfNextByte(const TextInputFile& input) {
  return input.BufferStart + input.BufferPosition;
}

void ContinueTextInputAt(TextInputFile& input, std::int64_t position) {
  input.EncodingSettled = true;
  ResetReading(input, position);
}

bool AtTextEnd(TextInputFile& input, RunOutputs& outputs) { return !HasByte(input, outputs); }

}  // namespace krono
