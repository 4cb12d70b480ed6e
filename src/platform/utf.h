// Conversions between the UTF-8 text of our interfaces and the encodings a
// settings file may be stored in (UTF-16, UTF-8, Latin-1).
//
// Text handed to us is UTF-8; any byte that does not start or continue a
// valid UTF-8 sequence is taken as the Latin-1 character of the same value,
// so no input is ever rejected or lost. Unpaired UTF-16 surrogates become
// U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace vorkelan {

// Appends code point cp (at most U+10FFFF, no surrogate) as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

// True when s is well-formed UTF-8: shortest forms only, no surrogates,
// nothing above U+10FFFF.
bool isValidUtf8(std::string_view s);

// Each byte as the Latin-1 character of the same value, in UTF-8.
std::string latin1ToUtf8(std::string_view bytes);

// Code points of s; bytes outside valid UTF-8 count as Latin-1 characters.
std::u32string utf8ToCodePoints(std::string_view s);

// UTF-16 code units of s (bytes outside valid UTF-8 as Latin-1).
std::u16string utf8ToUtf16(std::string_view s);

// UTF-8 of UTF-16 code units; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view units);

// s made well-formed: valid sequences kept, other bytes as Latin-1.
std::string normalizeUtf8(std::string_view s);

}  // namespace vorkelan
