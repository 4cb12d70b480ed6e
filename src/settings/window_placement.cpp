/*
 * Chooses where the main window goes: FitWindowToWorkArea centres it when no position is saved,
 * otherwise moves it and takes the work area it lands in, then clamps it inside; MonitorForWindow
 * picks the monitor a rectangle belongs to, by largest overlap and otherwise by nearest distance.
 */
#include "settings/window_placement.h"

#include <algorithm>
#include <cstdint>

#include "settings/settings_keys.h"

namespace vorkelan {

void FitWindowToWorkArea(int& top, int& left, int outerWidth, int outerHeight, const WorkAreaQueries& queries)
{
    const int h = outerHeight;
    const int w = outerWidth;
    WorkRect r;
    if (top == kMissingPosition || left == kMissingPosition) {
        r = queries.current();
        // Example: a work area from 0 to 1920 wide and an 800-wide window give left = (1920 - 800)
        // / 2 = 560.
        top = r.top + (r.height() - h) / 2;
        left = r.left + (r.width() - w) / 2;
    } else {
        r = queries.afterMove(top, left);
    }
    if (left < r.left) left = r.left;
    if (top > r.bottom - h) top = r.bottom - h;
    if (left > r.right - w) left = r.right - w;
    if (top < r.top) top = r.top;
}

std::size_t MonitorForWindow(const std::vector<MonitorArea>& monitors, int left, int top, int width, int height)
{
    const std::int64_t wl = left;
    const std::int64_t wt = top;
    // Edges are 64-bit so that left + width cannot overflow an int.
    const std::int64_t wr = wl + width;
    const std::int64_t wb = wt + height;
    std::size_t best = 0;
    std::int64_t bestOverlap = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const WorkRect& m = monitors[i].bounds;
        const std::int64_t ow = std::min<std::int64_t>(wr, m.right) - std::max<std::int64_t>(wl, m.left);
        const std::int64_t oh = std::min<std::int64_t>(wb, m.bottom) - std::max<std::int64_t>(wt, m.top);
        // The strict comparison keeps the first monitor among equal overlaps.
        if (ow > 0 && oh > 0 && ow * oh > bestOverlap) {
            bestOverlap = ow * oh;
            best = i;
        }
    }
    if (bestOverlap > 0) return best;
    // No overlap: the monitor at the least distance between the rectangles.
    // Squared distances of up to 2^33 per axis fit a double exactly enough
    // to order them.
    double bestDistance = -1;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const WorkRect& m = monitors[i].bounds;
        // Zero when the spans meet on this axis, else the gap between them.
        const std::int64_t dx = std::max<std::int64_t>({0, m.left - wr, wl - m.right});
        const std::int64_t dy = std::max<std::int64_t>({0, m.top - wb, wt - m.bottom});
        const double d = static_cast<double>(dx) * static_cast<double>(dx) + static_cast<double>(dy) * static_cast<double>(dy);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

}  // namespace vorkelan
