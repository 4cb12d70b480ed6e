// The nine results of a calculation, in the window's column order: the
// ellipsoidal column, the mark-to-mark column and their differences, each
// with its distance, forward azimuth and back azimuth. Each result is a text
// as its box shows it and the same value as a number.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace vorkelan {

enum class ResultBox : std::uint8_t {
    Distb, Dir12b, Dir21b,  // ellipsoidal: distance, forward and back azimuth
    Dist, Dir12, Dir21,     // mark-to-mark
    Distd, Dir12d, Dir21d,  // ellipsoidal minus mark-to-mark
};

inline constexpr std::size_t kResultCount = 9;

// Azimuths in the result boxes: four decimals of seconds (or the matching
// precision of the other formats), "+" or "-" in front.
inline constexpr int kAzimuthDecimals = 4;
inline constexpr std::string_view kAzimuthSigns = "+-";

struct ResultBoxInfo {
    ResultBox box;
    std::string_view csvName;  // the command line's column
};

// The nine results in column order; kResultBoxes[i].box is ResultBox(i).
inline constexpr std::array<ResultBoxInfo, kResultCount> kResultBoxes = {{
    {ResultBox::Distb, "ellipsoidal_distance"},
    {ResultBox::Dir12b, "ellipsoidal_forward_azimuth"},
    {ResultBox::Dir21b, "ellipsoidal_back_azimuth"},
    {ResultBox::Dist, "mark_to_mark_distance"},
    {ResultBox::Dir12, "mark_to_mark_forward_azimuth"},
    {ResultBox::Dir21, "mark_to_mark_back_azimuth"},
    {ResultBox::Distd, "distance_difference"},
    {ResultBox::Dir12d, "forward_azimuth_difference"},
    {ResultBox::Dir21d, "back_azimuth_difference"},
}};

struct ResultField {
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    // As the box shows it; empty when there is no result.
    std::string text;
    // Distances in metres, azimuths in degrees; NaN where the box is empty or
    // shows " Out of range". Where short lines take their ellipsoidal azimuths
    // from the mark-to-mark column, so does this value, and the azimuth
    // differences are 0.
    double value = kNone;

    void Clear()
    {
        text.clear();
        value = kNone;
    }
};

// The nine results. The strings keep their buffers from one calculation to
// the next.
struct CalcResults {
    std::array<ResultField, kResultCount> fields;
    // The ellipsoidal iteration did not settle: the ellipsoidal distance box
    // shows " Out of range" and has no value.
    bool outOfRange = false;

    ResultField& operator[](ResultBox box) { return fields[static_cast<std::size_t>(box)]; }
    const ResultField& operator[](ResultBox box) const { return fields[static_cast<std::size_t>(box)]; }

    void ClearAll()
    {
        for (ResultField& f : fields) f.Clear();
        outOfRange = false;
    }

    // True when every one of the nine boxes is empty: nothing could be
    // computed. Told from the values, so it holds also where no texts were
    // written.
    bool AllEmpty() const
    {
        if (outOfRange) return false;
        for (const ResultField& f : fields)
            if (!std::isnan(f.value)) return false;
        return true;
    }
};

}  // namespace vorkelan
