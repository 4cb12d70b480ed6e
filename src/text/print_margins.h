// Where printed output starts on the paper: 15 mm from its left edge and
// 20 mm from its top edge, and the size of a window image printed at 0.24 mm
// per image pixel. All results are printer pixels measured from the corner of
// the printable area, which the printer's coordinates start at; subtracting
// the physical offsets of that area turns paper-edge distances into them.
#pragma once

namespace vorkelan {

inline constexpr int kLeftMarginMm = 15;
inline constexpr int kTopMarginMm = 20;
inline constexpr double kImageMmPerPixel = 0.24;

// Nearest integer, a tie going to the even one (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(double x);

struct PrintMargins {
    double pixelsPerMm = 0;  // the printer's vertical resolution / 25.4
    int left = 0;            // from the printable area's left edge
    int top = 0;             // from the printable area's top edge
};

// dpiY: the printer's vertical resolution in pixels per inch, used for both
// directions. physicalOffsetX/Y: the printable area's offset from the
// paper's left/top edge in printer pixels.
PrintMargins ComputePrintMargins(int dpiY, int physicalOffsetX, int physicalOffsetY);

struct PrintRect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

// The rectangle a window image of imageWidth x imageHeight pixels fills on
// paper: its top-left corner at the margins, each image pixel 0.24 mm wide
// and high (image pixels x 0.24 x pixels per mm, in that order, rounded half
// to even).
PrintRect ImageTargetRect(const PrintMargins& margins, int imageWidth, int imageHeight);

}  // namespace vorkelan
