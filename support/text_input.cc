#include "support/text_input.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  input.BufferLength = 0;
  input.BufferPosition = 0;
  input.DataEnded = input.File.Descriptor < 0;
}

// Checks a piece of the data as UTF-8. Sixteen or eight bytes at a time while they are
// ASCII or whole two-byte sequences (all of Greek): those cannot fail, and they leave the
// check as it was, but for a sequence that goes on into the next bytes. Anything else goes
// through the full check a byte at a time.
void CheckPiece(Utf8Check& check, std::string_view piece) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(piece.data());
  const std::size_t size = piece.size();
  Utf8Check state = check;
  std::size_t index = 0;
  while (index < size && !state.Failed) {
    if (state.Pending == 0) {
      std::uint64_t carry = 0;  // 80 hex when the last byte passed over began a sequence of two
#if defined(__SSE2__)
      // The same rule sixteen bytes at a time, a bit of a mask for each byte.
      std::uint32_t carried = 0;  // 1 when the last byte passed over began a sequence of two
      while (index + 16 <= size) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + index));
        const auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(chunk));
        // No shortcut for ASCII: where Greek and Latin lines take turns it is mostly a wrong
        // guess of the processor's, which costs more than the whole rule. Signed compares
        // see 80..BF as -128..-65 and C2..DF as -62..-33.
        const auto continuing = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmplt_epi8(chunk, _mm_set1_epi8(static_cast<char>(0xC0)))));
        const __m128i fromC2 = _mm_cmpgt_epi8(chunk, _mm_set1_epi8(static_cast<char>(0xC1)));
        const __m128i toDF = _mm_cmplt_epi8(chunk, _mm_set1_epi8(static_cast<char>(0xE0)));
        const auto leading = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_and_si128(fromC2, toDF)));
        if ((high & ~(continuing | leading)) != 0 || continuing != (((leading << 1) | carried) & 0xFFFFu)) break;
        carried = leading >> 15;
        index += 16;
      }
      carry = carried != 0 ? 0x80 : 0;
#endif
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

#if defined(__SSE2__)
// A bit for each of the 16 bytes from `bytes` on that is a CR or an LF.
std::uint64_t BreaksOf16(const unsigned char* bytes) {
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i breaks =
      _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\r')));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(breaks));
}
#endif

// Marks the CR and LF bytes of the buffer's data in LineBreaks; the bits past the data are 0.
void MarkLineBreaks(TextInputFile& input) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(input.Buffer.data());
  const auto length = static_cast<std::size_t>(input.BufferLength);
  std::size_t index = 0;
  for (std::size_t word = 0; word * 64 < length; ++word) {
    const std::size_t end = std::min(length, word * 64 + 64);
    std::uint64_t bits = 0;
#if defined(__SSE2__)
    if (end - index == 64) {
      input.LineBreaks[word] = BreaksOf16(bytes + index) | BreaksOf16(bytes + index + 16) << 16 |
                               BreaksOf16(bytes + index + 32) << 32 | BreaksOf16(bytes + index + 48) << 48;
      index = end;
      continue;
    }
#endif
    for (; index < end; ++index) {
      if (bytes[index] == '\n' || bytes[index] == '\r') bits |= std::uint64_t{1} << (index % 64);
    }
    input.LineBreaks[word] = bits;
  }
}

// Fills the buffer with the next bytes of the file, reading until it is full or the file
// ends; false when no byte came. The data ends at the first Ctrl-Z, so the buffer ends
// there too; while the encoding is not settled, the new bytes are checked.
bool RefillBuffer(TextInputFile& input, RunOutputs& outputs) {
  input.BufferPosition = 0;
  input.BufferLength = 0;
  input.BufferStart = input.FilePosition;
  if (input.File.Descriptor < 0 || input.DataEnded) {
    input.DataEnded = true;  // a record that was never opened holds no data
    return false;
  }
  const std::int64_t got = ReadTextInputAt(input, input.FilePosition, input.Buffer.data(), kBufferSize, outputs);
  input.BufferLength = static_cast<std::int32_t>(got);  // at most kBufferSize
  input.FilePosition += got;
  if (got < kBufferSize) input.DataEnded = true;
  const std::string_view piece(input.Buffer.data(), static_cast<std::size_t>(input.BufferLength));
  const std::size_t end = piece.find(kEndOfData);
  if (end != std::string_view::npos) {
    input.BufferLength = static_cast<std::int32_t>(end);
    input.DataEnded = true;
  }
  if (!input.EncodingSettled) CheckPiece(input.Check, piece.substr(0, end));
  MarkLineBreaks(input);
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

// The first CR or LF from the buffer's position on, or BufferLength when there is none.
std::int32_t NextLineBreak(const TextInputFile& input) {
  const auto position = static_cast<std::size_t>(input.BufferPosition);
  const auto length = static_cast<std::size_t>(input.BufferLength);
  if (position >= length) return input.BufferLength;
  const std::size_t words = (length + 63) / 64;
  std::size_t word = position / 64;
  std::uint64_t bits = input.LineBreaks[word] & (~std::uint64_t{0} << (position % 64));
  while (bits == 0) {
    if (++word == words) return input.BufferLength;
    bits = input.LineBreaks[word];
  }
  return static_cast<std::int32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
}

bool OpenRegularFile(TextInputFile& input, const std::string& path) {
  input.File = FileHandle();
  input.Encoding = TextFileEncoding::Utf8;
  input.EncodingSettled = true;
  input.Check = Utf8Check();
  ResetReading(input, 0);
  input.SizeWhenOpened = 0;
  input.DataEnded = true;  // until the file is open, there is nothing to read
  FileHandle file;
  if (!OpenFile(file, path, OpenMode::ReadOnly).Succeeded) return false;
  // A directory, a device or a pipe is no text file; it counts as one that cannot be opened.
  const FileFacts facts = FactsOfFile(file);
  if (!facts.Known || !facts.IsRegularFile) return false;
  input.File = std::move(file);
  input.SizeWhenOpened = facts.Size;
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

std::int64_t ReadTextInputAt(const TextInputFile& input, std::int64_t position, char* into, std::int64_t count,
                             RunOutputs& outputs) {
  // The size when opened ends the reading without one more read to hear that nothing follows.
  const std::int64_t wanted =
      input.SizeWhenOpened <= 0 ? count : std::clamp<std::int64_t>(input.SizeWhenOpened - position, 0, count);
  std::int64_t got = 0;
  while (got < wanted) {
    const ReadOutcome read = ReadFileAt(input.File, position + got, into + got, wanted - got);
    if (read.BytesRead < 0) ReportRuntimeFailure(outputs, read.ErrorNumber, kFailureLocation);
    if (read.BytesRead == 0) break;
    got += read.BytesRead;
  }
  return got;
}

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
  // Most lines are short and lie whole in the buffer, with their LF: nothing to cut or gather.
  if (input.BufferPosition < input.BufferLength) {
    const std::int32_t start = input.BufferPosition;
    const std::int32_t end = NextLineBreak(input);
    if (end < input.BufferLength && input.Buffer[static_cast<std::size_t>(end)] == '\n' &&
        end - start <= kMaxTextLength) {
      input.BufferPosition = end + 1;
      return std::string_view(input.Buffer.data() + start, static_cast<std::size_t>(end - start));
    }
  }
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
