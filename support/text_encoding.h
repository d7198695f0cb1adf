#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/value_conversions.h"

namespace krono {

// How text leaves the program and how command words arrive: the locale's character set
// picks code page 737 only when it is exactly that set; everything else is UTF-8.
enum class OutputEncoding { Utf8, CodePage737 };

// The encoding for a character-set name as the C library reports it ("CP737", "UTF-8").
[[nodiscard]] OutputEncoding EncodingOfCharacterSet(std::string_view characterSetName);

// The three markers of an annotation line, and the two special signs of the console.
inline constexpr char32_t kMarkerAfter = U'\u25BA';   // ►, code page 737 byte 10 hex
inline constexpr char32_t kMarkerOn = U'\u25BC';      // ▼, byte 1F hex
inline constexpr char32_t kMarkerBefore = U'\u25C4';  // ◄, byte 11 hex
inline constexpr char32_t kBlockSign = U'\u25A0';     // ■, byte FE hex
inline constexpr char32_t kNoBreakSpace = U'\u00A0';  // byte FF hex

// Bytes that are not valid UTF-8 are carried as the characters U+DC80..U+DCFF, one per
// byte, so that a text typed or stored in another encoding goes back out byte for byte.
inline constexpr char32_t kFirstEscapedByte = 0xDC80;

// The bytes of `text` in `encoding`. In code page 737 a character without a form there is
// written as "?"; an escaped byte is written back as that byte in both encodings.
[[nodiscard]] std::string EncodeText(const ShortString& text, OutputEncoding encoding);

// Appends what EncodeText makes to `bytes`, with no text of its own in between.
void AppendEncodedText(std::string& bytes, const ShortString& text, OutputEncoding encoding);

// The characters of UTF-8 bytes; each byte of an invalid sequence becomes an escaped byte.
// The result is not cut to 255 characters.
[[nodiscard]] std::u32string DecodeUtf8(std::string_view bytes);

// The characters of code page 737 bytes; bytes below 80 hex are ASCII.
[[nodiscard]] std::u32string DecodeCodePage737(std::string_view bytes);

// The characters of a command word typed in a terminal of `encoding`.
[[nodiscard]] std::u32string DecodeTypedText(std::string_view bytes, OutputEncoding encoding);

// Whether the bytes form valid UTF-8 as a whole (no overlong forms, no surrogates, nothing
// above U+10FFFF, no sequence cut off at the end).
[[nodiscard]] bool IsValidUtf8(std::string_view bytes);

// Whether a character would drive a terminal rather than show: the C0 controls but TAB,
// DEL, and the C1 controls U+0080..U+009F.
constexpr bool IsControlCharacter(char32_t c) {
  return (c < 0x20 && c != U'\t') || (c >= 0x7F && c <= 0x9F);
}

// Each control character of the text replaced by "?": a text that came from a file is shown
// as characters, never as commands to the terminal.
void MaskControlCharacters(std::u32string& text);

// Appends bytes already in `encoding` with each control character written as "?", one "?"
// a character: in UTF-8 a C1 control (C2 80..C2 9F) too, in code page 737 the bytes below
// 20 hex (but TAB) and 7F, since its bytes 80..9F are letters.
void AppendMaskedBytes(std::string& out, std::string_view bytes, OutputEncoding encoding);

// The code page 737 character of byte `byte`; bytes below 80 hex are ASCII.
[[nodiscard]] char32_t CodePage737Character(std::uint8_t byte);

// A check of UTF-8 data that arrives in pieces (a file read buffer by buffer), with the
// rules of IsValidUtf8; a sequence may be split between two pieces.
struct Utf8Check {
  bool Failed = false;             // stays true once set
  std::uint8_t Pending = 0;        // continuation bytes the open sequence still needs
  std::uint8_t NextLowest = 0x80;  // the range the next continuation byte must lie in
  std::uint8_t NextHighest = 0xBF;
};

// Checks the next piece of the data.
void ContinueUtf8Check(Utf8Check& check, std::string_view bytes);

// Whether all the pieces so far form valid UTF-8, with no sequence left open at the end.
[[nodiscard]] bool Utf8CheckPassed(const Utf8Check& check);

}  // namespace krono
