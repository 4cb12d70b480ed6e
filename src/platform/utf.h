// Conversions between the UTF-8 text of our interfaces and the encodings a
// settings file may be stored in (UTF-16, UTF-8, Latin-1).
//
// Text handed to us is UTF-8; any byte that does not start or continue a
// valid UTF-8 sequence is taken as the Latin-1 character of the same value,
// so no input is ever rejected or lost. Unpaired UTF-16 surrogates become
// U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorkelan {

// Byte-order marks: the bytes a file may start with to say its encoding.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
inline constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// The UTF-8 sequence that starts at p[0], with n ≥ 1 bytes at hand. Valid
// sequences are those of RFC 3629: shortest forms only, no surrogates,
// nothing above U+10FFFF. Answers
//  - its length, 1 to 4, when it is valid;
//  - 0 when it is valid so far but cut off by the end of the n bytes;
//  - otherwise minus the length of its invalid start: the lead byte and the
//    continuation bytes before the first one that does not fit.
inline int Utf8SequenceLength(const unsigned char* p, std::size_t n)
{
    const unsigned c = p[0];
    if (c < 0x80) return 1;
    int continuations = 0;
    unsigned lo = 0x80, hi = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        continuations = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        continuations = 2;
        if (c == 0xE0) lo = 0xA0;  // no overlong three-byte forms
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        continuations = 3;
        if (c == 0xF0) lo = 0x90;  // no overlong four-byte forms
        if (c == 0xF4) hi = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return -1;
    }
    for (int k = 1; k <= continuations; ++k) {
        if (static_cast<std::size_t>(k) >= n) return 0;
        const unsigned b = p[k];
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return -k;
    }
    return continuations + 1;
}

// Appends code point cp (at most U+10FFFF, no surrogate) as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// True when s is well-formed UTF-8: shortest forms only, no surrogates,
// nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s);

// Each byte as the Latin-1 character of the same value, in UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);

// Code points of s; bytes outside valid UTF-8 count as Latin-1 characters.
std::u32string Utf8ToCodePoints(std::string_view s);

// UTF-16 code units of s (bytes outside valid UTF-8 as Latin-1).
std::u16string Utf8ToUtf16(std::string_view s);

// UTF-8 of UTF-16 code units; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view units);

// s made well-formed: valid sequences kept, other bytes as Latin-1.
std::string NormalizeUtf8(std::string_view s);

}  // namespace vorkelan
