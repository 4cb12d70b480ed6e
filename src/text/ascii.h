// Byte-wise helpers for texts whose meaningful characters are ASCII: only
// the letters A–Z and a–z change case, and every byte of a multi-byte UTF-8
// character passes untouched.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorkelan {

// A space or a control character, NUL included: what the boxes and the CSV
// fields treat as blank at their ends.
constexpr bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The text without blanks at either end.
constexpr std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Equal when the ASCII letters are taken without their case.
constexpr bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

// A byte as messages show one that cannot be printed: \xNN, lower-case hex.
inline void AppendHexEscape(std::string& out, unsigned char byte)
{
    constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0xF]);
}

}  // namespace vorkelan
