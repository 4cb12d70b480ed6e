// Layout of a text on printer pages, as a line-oriented text device does it.
// Works on font metrics alone, so it needs no printer and no Qt:
//   LF  starts a new line at the left margin, one line height lower;
//   CR  only ends the run of text before it (the pen stays where it is);
//   FF  starts a new page;
//   TAB advances to the next multiple of eight average character widths;
//   a run too wide for the printable width is split between characters and
//   continues on the next line; a new page begins when the next line would
//   come within two line heights of the bottom of the printable height.
// All lengths are device pixels, measured from the top-left corner of the
// area the text may use.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorkelan {

struct PrintFontMetrics {
    int lineHeight = 0;        // distance from one line's top to the next's
    int averageCharWidth = 0;  // the unit of the tab stops
    // Advance width of a run of UTF-8 text; never shrinks when the run grows.
    std::function<int(std::string_view utf8)> width;
};

struct PrintRun {
    int page = 0;  // 0-based
    int x = 0;     // left edge of the run
    int y = 0;     // top of its line
    std::string text;  // UTF-8, never empty, holds no control characters above
};

struct PrintLayout {
    int pageCount = 0;  // pages to print; a trailing page with nothing on it is not counted
    std::vector<PrintRun> runs;  // in writing order
};

// Number of average character widths between two tab stops.
inline constexpr int kTabStopChars = 8;

// Lays out utf8 within printableWidth x printableHeight pixels. Every run
// starts inside the printable width; a single character wider than the whole
// width is still placed (alone on its line) rather than lost.
PrintLayout LayoutPrintText(std::string_view utf8, const PrintFontMetrics& metrics, int printableWidth,
                            int printableHeight);

}  // namespace vorkelan
