/*
 * Builds the whole text in one string: the title, then each row's caption with a colon, then each
 * of its boxes as two spaces, caption, "= " and its trimmed text.
 */
#include "window_text/box_summary.h"

#include "text/ascii.h"

namespace vorkelan {

std::string BuildBoxSummary(std::string_view title, std::span<const SummaryRow> rows)
{
    constexpr std::string_view kLineEnd = "\r\n";
    std::string out(title);
    out += kLineEnd;
    for (const SummaryRow& row : rows) {
        out += row.caption;
        out += ':';
        out += kLineEnd;
        for (const SummaryBox& box : row.boxes) {
            out += "  ";
            out += box.caption;
            out += "= ";
            out += TrimBlanks(box.text);
            out += kLineEnd;
        }
    }
    return out;
}

}  // namespace vorkelan
