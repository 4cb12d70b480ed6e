// The three calculations a line between two stations can go through, and
// the columns of their CSV records. The command line, the window's CSV file
// run and the forward windows all name a calculation by this one kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorkelan {

enum class CalculationKind : std::uint8_t {
    Inverse,             // the main window's: two stations to distances and azimuths
    ForwardOnEllipsoid,  // from an origin, an azimuth and a distance along the ellipsoid
    ForwardInSpace,      // from an origin, an azimuth, a zenith distance and a slope distance
};

inline constexpr std::size_t kCalculationKindCount = 3;

// The fields of a record, in order; the output repeats them before the
// results.
using InputColumns = std::array<std::string_view, 6>;

// By CalculationKind.
inline constexpr std::array<InputColumns, kCalculationKindCount> kInputColumns = {{
    {"lat1", "lon1", "h1", "lat2", "lon2", "h2"},
    {"lat1", "lon1", "h1", "azimuth", "distance", "h2"},
    {"lat1", "lon1", "h1", "azimuth", "zenith", "distance"},
}};

constexpr const InputColumns& InputColumnsOf(CalculationKind kind)
{
    return kInputColumns[static_cast<std::size_t>(kind)];
}

// The input columns joined by commas, as a header line starts:
// "lat1,lon1,h1,lat2,lon2,h2".
std::string InputColumnsText(CalculationKind kind);

}  // namespace vorkelan
