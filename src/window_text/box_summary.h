// The summary that a calculation window's Copy text puts on the clipboard,
// in the style of the main window's result summary: the window's title, then
// for each row of boxes a line "caption:" and one line "  box caption= text"
// per box, every line ending in CR LF. Texts are taken as shown, except that
// blanks at their ends are dropped (result boxes right-align their lengths).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vorkelan {

// One box as shown: the caption over it and its text.
struct SummaryBox {
    std::string_view caption, text;
};

// One row: its caption and its boxes in order.
struct SummaryRow {
    std::string_view caption;
    std::span<const SummaryBox> boxes;
};

std::string BuildBoxSummary(std::string_view title, std::span<const SummaryRow> rows);

}  // namespace vorkelan
