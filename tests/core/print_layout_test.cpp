// Page layout of printed text and the printer margin arithmetic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/print_layout.h"
#include "text/print_margins.h"

namespace vorkelan {
namespace {

// A monospaced font: every character 10 pixels wide, lines 20 pixels apart.
int codePoints(std::string_view s)
{
    // Counts every byte except UTF-8 continuation bytes (those whose top two bits are 10), so a
    // multi-byte character counts once: "出発" is six bytes but two code points, hence 20 pixels
    // wide.
    int n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}
PrintFontMetrics mono()
{
    // The measuring function charges by code point, not by byte, so the wrap cases with Japanese
    // text split between whole characters.
    return PrintFontMetrics{20, 10, [](std::string_view s) { return 10 * codePoints(s); }};
}

// Holds just the page, position and text of a laid-out run, so each case's expected runs can be
// compared as one vector with a single EXPECT_EQ.
struct PlacedRun {
    int page, x, y;
    std::string text;
    bool operator==(const PlacedRun&) const = default;
};
// Found by gtest through argument-dependent lookup, so a failed comparison prints readable runs
// instead of raw bytes.
void PrintTo(const PlacedRun& r, std::ostream* os) { *os << "{" << r.page << "," << r.x << "," << r.y << ",\"" << r.text << "\"}"; }

struct LayoutCase {
    const char* name;
    const char* text;
    int width, height;
    int pageCount;
    std::vector<PlacedRun> runs;
};

// The numbers follow from 10-pixel characters: "abcdefgh" ends exactly at 80, so its tab jumps to
// 160. At width 45, four characters (40) fit and a fifth (50) would not. At height 50, a line at 0
// leaves two line heights (40) below it, but a line at 20 would not, so each wrapped line starts a
// page.
const LayoutCase kLayouts[] = {
    {"CR LF gives one line per text line", "ab\r\ncd\r\n", 1000, 1000, 1, {{0, 0, 0, "ab"}, {0, 0, 20, "cd"}}},
    {"CR alone keeps the pen where it is", "ab\rcd", 1000, 1000, 1, {{0, 0, 0, "ab"}, {0, 20, 0, "cd"}}},
    {"LF alone returns to the left margin", "abc\nd", 1000, 1000, 1, {{0, 0, 0, "abc"}, {0, 0, 20, "d"}}},
    {"tab from the margin", "\tb", 1000, 1000, 1, {{0, 80, 0, "b"}}},
    {"tab inside the first stop", "a\tb", 1000, 1000, 1, {{0, 0, 0, "a"}, {0, 80, 0, "b"}}},
    {"tab exactly on a stop goes to the next", "abcdefgh\tx", 1000, 1000, 1,
     {{0, 0, 0, "abcdefgh"}, {0, 160, 0, "x"}}},
    {"form feed starts a new page", "a\fb", 1000, 1000, 2, {{0, 0, 0, "a"}, {1, 0, 0, "b"}}},
    {"form feeds in a row leave a blank page", "a\f\fb", 1000, 1000, 3, {{0, 0, 0, "a"}, {2, 0, 0, "b"}}},
    {"a trailing form feed or line end adds no page", "a\r\n\f\r\n", 1000, 1000, 1, {{0, 0, 0, "a"}}},
    {"long run wraps between characters", "abcdefg", 45, 1000, 1, {{0, 0, 0, "abcd"}, {0, 0, 20, "efg"}}},
    {"run wraps more than once", "abcdefghij", 30, 1000, 1,
     {{0, 0, 0, "abc"}, {0, 0, 20, "def"}, {0, 0, 40, "ghi"}, {0, 0, 60, "j"}}},
    {"run after a tab wraps where the line ends", "ab\tcdefgh", 100, 1000, 1,
     {{0, 0, 0, "ab"}, {0, 80, 0, "cd"}, {0, 0, 20, "efgh"}}},
    {"run exactly as wide as the line stays", "abcde", 50, 1000, 1, {{0, 0, 0, "abcde"}}},
    {"nothing fits after a tab past the edge", "a\tb", 50, 1000, 1, {{0, 0, 0, "a"}, {0, 0, 20, "b"}}},
    {"character wider than the line is still printed", "ab", 5, 1000, 1, {{0, 0, 0, "a"}, {0, 0, 20, "b"}}},
    {"multi-byte characters split whole", "出発地点", 25, 1000, 1, {{0, 0, 0, "出発"}, {0, 0, 20, "地点"}}},
    // Height 100 with 20-pixel lines: a line at 60 leaves exactly two line
    // heights below it; the next, at 80, would not.
    {"new page two line heights above the bottom", "1\n2\n3\n4\n5", 1000, 100, 2,
     {{0, 0, 0, "1"}, {0, 0, 20, "2"}, {0, 0, 40, "3"}, {0, 0, 60, "4"}, {1, 0, 0, "5"}}},
    {"wrapping also breaks the page", "abcdefgh", 30, 50, 3,
     {{0, 0, 0, "abc"}, {1, 0, 0, "def"}, {2, 0, 0, "gh"}}},
    {"only line ends", "\r\n\r\n", 1000, 1000, 1, {}},
};

TEST(PrintLayout, Rules)
{
    // SCOPED_TRACE attaches the case name to any failure inside the loop, since all cases share
    // one test.
    for (const auto& c : kLayouts) {
        SCOPED_TRACE(c.name);
        const PrintLayout layout = LayoutPrintText(c.text, mono(), c.width, c.height);
        std::vector<PlacedRun> runs;
        for (const auto& r : layout.runs) runs.push_back({r.page, r.x, r.y, r.text});
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(layout.pageCount, c.pageCount);
    }
}

TEST(PrintLayout, ProportionalWidthsUseTheMeasuredRun)
{
    // Kerned pairs or proportional glyphs: the pen advances by the measured
    // width of the run, not by a sum of characters.
    PrintFontMetrics m{12, 7, [](std::string_view s) { return s == "Wa" ? 15 : 9 * static_cast<int>(s.size()); }};
    const PrintLayout layout = LayoutPrintText("Wa\rb", m, 1000, 1000);
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_EQ(layout.runs[1].x, 15);
}

TEST(PrintMargins, RoundHalfEven)
{
    // Ties go to the even neighbour on both sides of zero (2.5 and -2.5 both give ±2). Values a
    // hair off a tie (2.4999999, 2.5000001) round normally.
    const struct { double x; int rounded; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {472.44, 472}, {75.59, 76}, {56.69, 57},
        {2.4999999, 2}, {2.5000001, 3}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {-2.6, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(RoundHalfEven(c.x), c.rounded);
    }
}

TEST(PrintMargins, WorkedPrinters)
{
    // pixelsPerMm is compared with EXPECT_EQ, so it must be computed exactly as dpi / 25.4. At 600
    // dpi, 15 mm and 20 mm come to 354.33 and 472.44, which round to 354 and 472 before the
    // printer's offset of 100 is taken off.
    const struct { int dpi, offX, offY, left, top; } cases[] = {
        {600, 100, 100, 254, 372},  // 354 - 100, 472 - 100
        {96, 0, 0, 57, 76},         // 56.69 and 75.59 rounded
        {1200, 0, 0, 709, 945},     // 708.66 and 944.88
        {300, 50, 80, 127, 156},    // 177.17 - 50, 236.22 - 80
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        const PrintMargins m = ComputePrintMargins(c.dpi, c.offX, c.offY);
        EXPECT_EQ(m.pixelsPerMm, c.dpi / 25.4);
        EXPECT_EQ(m.left, c.left);
        EXPECT_EQ(m.top, c.top);
    }
}

TEST(PrintMargins, ImageAtQuarterMillimetrePerPixel)
{
    // The rectangle starts at the margin corner, and its width and height are derived from the
    // image's pixel size.
    const PrintRect r = ImageTargetRect(ComputePrintMargins(600, 100, 100), 531, 272);
    EXPECT_EQ(r.left, 254);
    EXPECT_EQ(r.top, 372);
    EXPECT_EQ(r.right, 3264);   // 254 + 3010
    EXPECT_EQ(r.bottom, 1914);  // 372 + 1542

    // A zero-sized image collapses to an empty rectangle rather than failing.
    const PrintRect empty = ImageTargetRect(ComputePrintMargins(96, 0, 0), 0, 0);
    EXPECT_EQ(empty.right, empty.left);
    EXPECT_EQ(empty.bottom, empty.top);
}

}  // namespace
}  // namespace vorkelan
