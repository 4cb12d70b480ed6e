// Fuzzes the readers of the coordinate and height boxes with arbitrary bytes.
//
// Beyond "no crash, no hang, no throw" it checks properties any reading of a
// typed coordinate must have:
//  - a height is a finite number or nothing (0 for a blank text);
//  - blanks around the text change nothing, and neither does letter case;
//  - a text that reads as a plain number reads as the same angle;
//  - a hemisphere letter in front of, behind or (between separators) inside
//    a text without marks gives the same angle, negated for south and west;
//  - the marks an angle was read with are those of the letters and words
//    it holds.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "text/angle_text.h"

namespace {

using vorkelan::AngleReading;
using vorkelan::ParseAngleText;
using vorkelan::ReadAngleText;
using vorkelan::ReadHeightText;

// Same double, bit for bit; any two not-a-numbers count as the same.
bool same(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    std::uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

std::string upperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool isMarkOrSign(char c)
{
    switch (c) {
    case '+': case '-': case 'E': case 'e': case 'N': case 'n': case 'S': case 's': case 'W': case 'w':
        return true;
    default:
        return false;
    }
}

// The hemisphere words 北, 南, 東 and 西 in UTF-8.
bool holdsHemisphereWord(std::string_view s)
{
    for (const std::string_view word : {"\xE5\x8C\x97", "\xE5\x8D\x97", "\xE6\x9D\xB1", "\xE8\xA5\xBF"})
        if (s.find(word) != std::string_view::npos) return true;
    return false;
}

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The view ends exactly where the input ends, so a read past the end of
    // the text is caught by AddressSanitizer.
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    ScribbleStack();
    const std::optional<double> height = ReadHeightText(text);
    const double number = height.value_or(0);
    const AngleReading reading = ReadAngleText(text);
    const double angle = reading.deg;
    FUZZ_CHECK(same(ParseAngleText(text), angle));
    FUZZ_CHECK(!height || std::isfinite(*height));

    // A mark of a kind is read only from a text that holds one.
    bool northSouth = holdsHemisphereWord(text), eastWest = northSouth;
    for (const char c : text) {
        northSouth = northSouth || c == 'N' || c == 'n' || c == 'S' || c == 's';
        eastWest = eastWest || c == 'E' || c == 'e' || c == 'W' || c == 'w';
    }
    FUZZ_CHECK(!reading.northSouth || northSouth);
    FUZZ_CHECK(!reading.eastWest || eastWest);

    // Blanks (space and control characters) at either end are trimmed.
    const std::string padded = " \t" + std::string(text) + "\r\n";
    FUZZ_CHECK(ReadHeightText(padded) == height);
    FUZZ_CHECK(same(ParseAngleText(padded), angle));

    // Letters are compared after upper-casing; the plain-number reading
    // takes "e" like "E".
    const std::string upper = upperAscii(text);
    FUZZ_CHECK(same(ParseAngleText(upper), angle));
    FUZZ_CHECK(ReadHeightText(upper) == height);

    // A plain number is read by both functions alike (a leading "-" is a
    // negative mark for the angle, with the same effect).
    if (number != 0) FUZZ_CHECK(same(angle, number));

    // Hemisphere letters around a text that holds no mark or sign of its
    // own. The text starts and ends with something other than a blank so
    // that the letter is the only mark at that end.
    if (!text.empty() && !isBlank(text.front()) && !isBlank(text.back())) {
        bool markFree = true;
        for (const char c : text) markFree = markFree && !isMarkOrSign(c);
        if (markFree && !holdsHemisphereWord(text)) {
            const std::string t(text);
            FUZZ_CHECK(same(ParseAngleText("N" + t), angle));
            FUZZ_CHECK(same(ParseAngleText(t + "e"), angle));
            FUZZ_CHECK(same(ParseAngleText("S" + t), -angle));
            FUZZ_CHECK(same(ParseAngleText(t + "w"), -angle));
            FUZZ_CHECK(same(ParseAngleText("-" + t), -angle));

            // Inside degrees-minutes-seconds text a hemisphere letter between
            // separators sets the sign and nothing else.
            const std::size_t sep = t.find_first_not_of("0123456789.");
            if (sep != std::string::npos) {
                std::string south = t;
                south.replace(sep, 1, " S ");
                std::string north = t;
                north.replace(sep, 1, " n ");
                FUZZ_CHECK(same(ParseAngleText(south), -angle));
                FUZZ_CHECK(same(ParseAngleText(north), angle));
            }
        }
    }
    return 0;
}
