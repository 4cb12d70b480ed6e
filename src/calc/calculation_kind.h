// The calculations a station or a line between two stations can go through,
// and the columns of their CSV records. The command line, the window's CSV
// file run and the forward windows all name a calculation by this one kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "projection/plane_system.h"

namespace vorkelan {

enum class CalculationKind : std::uint8_t {
    Inverse,             // the main window's: two stations to distances and azimuths
    ForwardOnEllipsoid,  // from an origin, an azimuth and a distance along the ellipsoid
    ForwardInSpace,      // from an origin, an azimuth, a zenith distance and a slope distance
    InverseFromPlane,    // the main window's from two stations in plane coordinates, with the grid line
    ConvertToPlane,      // one station's latitude and longitude to plane coordinates
    ConvertFromPlane,    // one station's plane coordinates to latitude and longitude
};

inline constexpr std::size_t kCalculationKindCount = 6;

// True for the calculations whose records or results hold plane
// coordinates: they need a plane coordinate system.
constexpr bool UsesPlaneSystem(CalculationKind kind)
{
    return kind == CalculationKind::InverseFromPlane || kind == CalculationKind::ConvertToPlane ||
           kind == CalculationKind::ConvertFromPlane;
}

// The fields of a record, in order (three or six); the output repeats them
// before the results.
struct InputColumns {
    std::array<std::string_view, 6> names;
    std::size_t count;

    constexpr std::size_t size() const { return count; }
    constexpr std::string_view operator[](std::size_t i) const { return names[i]; }
    constexpr const std::string_view* begin() const { return names.data(); }
    constexpr const std::string_view* end() const { return names.data() + count; }
};

// By CalculationKind, then by the plane system's axis order: x and y (X
// north, Y east, as Japanese surveyors write them) where the system writes
// northing first, easting and northing where it writes easting first. The
// two are the same where records hold no plane coordinates.
using AxisOrderColumns = std::array<InputColumns, 2>;  // indexed by projection::AxisOrder

inline constexpr std::array<AxisOrderColumns, kCalculationKindCount> kInputColumns = {{
    {{{{"lat1", "lon1", "h1", "lat2", "lon2", "h2"}, 6}, {{"lat1", "lon1", "h1", "lat2", "lon2", "h2"}, 6}}},
    {{{{"lat1", "lon1", "h1", "azimuth", "distance", "h2"}, 6}, {{"lat1", "lon1", "h1", "azimuth", "distance", "h2"}, 6}}},
    {{{{"lat1", "lon1", "h1", "azimuth", "zenith", "distance"}, 6},
      {{"lat1", "lon1", "h1", "azimuth", "zenith", "distance"}, 6}}},
    {{{{"x1", "y1", "h1", "x2", "y2", "h2"}, 6}, {{"easting1", "northing1", "h1", "easting2", "northing2", "h2"}, 6}}},
    {{{{"lat", "lon", "h"}, 3}, {{"lat", "lon", "h"}, 3}}},
    {{{{"x", "y", "h"}, 3}, {{"easting", "northing", "h"}, 3}}},
}};

constexpr const InputColumns& InputColumnsOf(CalculationKind kind,
                                             projection::AxisOrder axes = projection::AxisOrder::NorthEast)
{
    return kInputColumns[static_cast<std::size_t>(kind)][static_cast<std::size_t>(axes)];
}

// The input columns joined by commas, as a header line starts:
// "lat1,lon1,h1,lat2,lon2,h2", or "x,y,h" for a conversion from a system
// that writes northing first.
std::string InputColumnsText(CalculationKind kind, projection::AxisOrder axes = projection::AxisOrder::NorthEast);

}  // namespace vorkelan
