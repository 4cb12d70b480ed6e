#include "text/print_layout.h"

#include <algorithm>
#include <cstddef>

namespace vorkelan {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offsets at which run may be cut without splitting a character,
// from the first character's end to the run's end.
std::vector<std::size_t> CharacterEnds(std::string_view run)
{
    std::vector<std::size_t> ends;
    for (std::size_t i = 1; i <= run.size(); ++i)
        if (i == run.size() || !IsContinuationByte(run[i])) ends.push_back(i);
    return ends;
}

class Pen {
public:
    Pen(const PrintFontMetrics& m, int width, int height)
        : m_(m), lineHeight_(std::max(m.lineHeight, 1)), width_(width), height_(height)
    {
    }

    void NewLine()
    {
        x_ = 0;
        y_ += lineHeight_;
        // Keep two line heights clear above the bottom of the printable area.
        if (y_ + 2 * lineHeight_ > height_) NewPage();
    }

    void NewPage()
    {
        x_ = 0;
        y_ = 0;
        ++page_;
    }

    void Tab()
    {
        const int stop = std::max(kTabStopChars * m_.averageCharWidth, 1);
        x_ = (x_ / stop + 1) * stop;
    }

    // Writes one run of printable characters, wrapping it between characters
    // where it would cross the right edge of the printable width.
    void Write(std::string_view run)
    {
        while (!run.empty()) {
            const int whole = m_.width(run);
            if (x_ + whole <= width_) {
                Emit(run, whole);
                return;
            }
            // The longest head of the run that still fits; the width of a
            // head grows with its length, so a binary search finds it.
            const std::vector<std::size_t> ends = CharacterEnds(run);
            std::size_t lo = 0, hi = ends.size() - 1;  // ends[hi] is the whole run: does not fit
            std::size_t fit = 0;                        // number of characters that fit
            while (lo < hi) {
                const std::size_t mid = (lo + hi) / 2;
                if (x_ + m_.width(run.substr(0, ends[mid])) <= width_) {
                    fit = mid + 1;
                    lo = mid + 1;
                } else {
                    hi = mid;
                }
            }
            // A character wider than the whole line still has to go somewhere.
            if (fit == 0 && x_ == 0) fit = 1;
            if (fit > 0) {
                const std::string_view head = run.substr(0, ends[fit - 1]);
                Emit(head, m_.width(head));
                run.remove_prefix(head.size());
            }
            NewLine();
        }
    }

    PrintLayout Finish()
    {
        layout_.pageCount = layout_.runs.empty() ? 1 : layout_.runs.back().page + 1;
        return std::move(layout_);
    }

private:
    void Emit(std::string_view run, int advance)
    {
        layout_.runs.push_back(PrintRun{page_, x_, y_, std::string(run)});
        x_ += advance;
    }

    const PrintFontMetrics& m_;
    const int lineHeight_;
    const int width_;
    const int height_;
    int page_ = 0;
    int x_ = 0;
    int y_ = 0;
    PrintLayout layout_;
};

}  // namespace

PrintLayout LayoutPrintText(std::string_view utf8, const PrintFontMetrics& metrics, int printableWidth,
                            int printableHeight)
{
    Pen pen(metrics, printableWidth, printableHeight);
    std::size_t runStart = 0;
    for (std::size_t i = 0; i <= utf8.size(); ++i) {
        const bool atEnd = i == utf8.size();
        const char c = atEnd ? '\0' : utf8[i];
        if (!atEnd && c != '\n' && c != '\r' && c != '\f' && c != '\t') continue;
        pen.Write(utf8.substr(runStart, i - runStart));
        runStart = i + 1;
        switch (c) {
            case '\n': pen.NewLine(); break;
            case '\f': pen.NewPage(); break;
            case '\t': pen.Tab(); break;
            default: break;  // CR and the end only close the run
        }
    }
    return pen.Finish();
}

}  // namespace vorkelan
