/*
 * Turns the fixed paper margins and the 0.24 mm image pixel into printer pixels through one
 * pixels-per-mm value taken from the vertical resolution; each length is rounded half to even
 * once, and the margins then lose the printable area's physical offset, which ImageTargetRect
 * inherits.
 */
#include "text/print_margins.h"

#include <cmath>

namespace vorkelan {

int RoundHalfEven(double x)
{
    const double down = std::floor(x);
    const double diff = x - down;  // exact for the magnitudes printers use
    if (diff < 0.5) return static_cast<int>(down);
    if (diff > 0.5) return static_cast<int>(down) + 1;
    // An exact tie goes to the even neighbour: for -2.5, down is -3, fmod gives -1, so the result
    // is -2.
    return static_cast<int>(std::fmod(down, 2.0) == 0.0 ? down : down + 1);
}

PrintMargins ComputePrintMargins(int dpiY, int physicalOffsetX, int physicalOffsetY)
{
    PrintMargins m;
    m.pixelsPerMm = dpiY / 25.4;
    // At 600 dpi, 23.622 pixels per mm times 20 mm is 472.44, rounded to 472 before the offset is
    // subtracted; an offset beyond the margin makes this negative.
    m.top = RoundHalfEven(m.pixelsPerMm * kTopMarginMm) - physicalOffsetY;
    m.left = RoundHalfEven(m.pixelsPerMm * kLeftMarginMm) - physicalOffsetX;
    return m;
}

PrintRect ImageTargetRect(const PrintMargins& margins, int imageWidth, int imageHeight)
{
    PrintRect r;
    r.left = margins.left;
    r.top = margins.top;
    r.right = margins.left + RoundHalfEven(imageWidth * kImageMmPerPixel * margins.pixelsPerMm);
    r.bottom = margins.top + RoundHalfEven(imageHeight * kImageMmPerPixel * margins.pixelsPerMm);
    return r;
}

}  // namespace vorkelan
