/*
 * Converts text between UTF-8, UTF-16 and code points, taking any byte outside a valid UTF-8
 * sequence as the Latin-1 character of that value. ValidSequenceLength decodes one sequence,
 * relying on Utf8SequenceLength from the header for validation. Utf8ToCodePoints is the decoding
 * core behind Utf8ToUtf16 and NormalizeUtf8, and AppendUtf8 is the encoder behind Latin1ToUtf8,
 * Utf16ToUtf8 and NormalizeUtf8.
 */
#include "platform/utf.h"

namespace vorkelan {

namespace {

// Length of the valid UTF-8 sequence starting at s[i], with its code point
// in cp, or 0 when the bytes there do not form one.
std::size_t ValidSequenceLength(std::string_view s, std::size_t i, char32_t& cp)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + i);
    const int length = Utf8SequenceLength(p, s.size() - i);
    // A cut-off sequence (0) and an invalid one (negative) both count as no sequence, so callers
    // treat a truncated tail the same as invalid bytes.
    if (length <= 0) return 0;
    // The lead byte's bits of the code point, by sequence length.
    constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // For E2 82 AC (length 3), 0xE2 & 0x0F gives 2, then (2<<6)|0x02 gives 0x82, then
    // (0x82<<6)|0x2C gives 0x20AC.
    cp = p[0] & kLeadBits[length];
    for (int k = 1; k < length; ++k) cp = (cp << 6) | (p[k] & 0x3F);
    return static_cast<std::size_t>(length);
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp)
{
    // The branch is chosen by the size of cp alone. U+00E9, for example, becomes 0xC0|(0xE9>>6) =
    // C3 followed by 0x80|0x29 = A9.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsValidUtf8(std::string_view s)
{
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = ValidSequenceLength(s, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Latin1ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::u32string Utf8ToCodePoints(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = ValidSequenceLength(s, i, cp);
        if (n == 0) {
            // Only the first byte is taken as Latin-1 and the scan resumes at the next byte, so
            // "\xC3(" gives U+00C3 and then "(".
            out += static_cast<unsigned char>(s[i]);
            ++i;
        } else {
            out += cp;
            i += n;
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    for (const char32_t cp : Utf8ToCodePoints(s)) {
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // For U+1F600, v is 0xF600, giving the high unit 0xD800+0x3D = D83D and the low unit
            // 0xDC00+0x200 = DE00.
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view units)
{
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // A pair needs a high surrogate directly followed by a low one; a lone high surrogate or a
        // stray low one falls to the U+FFFD branch.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::string NormalizeUtf8(std::string_view s)
{
    // Valid input is returned as it is; otherwise each stray byte is re-encoded as a two-byte
    // Latin-1 character, so a lone 0xE9 becomes C3 A9.
    if (IsValidUtf8(s)) return std::string(s);
    std::string out;
    for (const char32_t cp : Utf8ToCodePoints(s)) AppendUtf8(out, cp);
    return out;
}

}  // namespace vorkelan
