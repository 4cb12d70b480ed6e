// Placing the main window inside the work area (the screen minus task bars
// and docks) of a monitor, from a saved position or none.
//
// All coordinates are screen pixels; a rectangle's right and bottom lie just
// outside it (width = right - left).
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace vorkelan {

struct WorkRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const WorkRect&) const = default;
};

// How FitWindowToWorkArea learns about the screens.
struct WorkAreaQueries {
    // The work area of the monitor the window is on now.
    std::function<WorkRect()> current;
    // Moves the window's top to top, then its left to left, and answers the
    // work area of the monitor the window is then associated with.
    std::function<WorkRect(int top, int left)> afterMove;
};

// Turns a saved position into one that shows the window, of outer size
// outerWidth x outerHeight, inside a work area:
//  - when top or left is kMissingPosition, both are recomputed to centre the
//    window in queries.current() (each half-difference truncated toward 0);
//  - otherwise the window is moved there (queries.afterMove) and the work
//    area R of the monitor under it is used;
//  - then, in this order: left is raised to R.left, top lowered to
//    R.bottom - H, left lowered to R.right - W, top raised to R.top. So a
//    window wider than R ends with its right edge on R's right edge, and a
//    window taller than R with its top edge on R's top.
void FitWindowToWorkArea(int& top, int& left, int outerWidth, int outerHeight, const WorkAreaQueries& queries);

// A monitor: its whole area and its work area.
struct MonitorArea {
    WorkRect bounds;
    WorkRect workArea;
};

// The monitor a window at (left, top) of size width x height belongs to:
// the one it overlaps most (the first of equals), or, when it overlaps
// none, the nearest one. monitors must not be empty. Far-away positions
// (up to the 32-bit limits) are handled without overflow.
std::size_t MonitorForWindow(const std::vector<MonitorArea>& monitors, int left, int top, int width, int height);

}  // namespace vorkelan
