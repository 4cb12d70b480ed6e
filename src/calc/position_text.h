// Latitudes and longitudes as the calculations write the positions they
// find: a hemisphere letter in front and one decimal finer than the azimuth
// boxes (0.00001″ is about 0.3 mm on the ground), in the angle format in
// force.
#pragma once

#include <string>
#include <string_view>

#include "calc/results.h"
#include "text/angle_format.h"
#include "text/units.h"

namespace vorkelan {

inline constexpr int kPositionDecimals = kAzimuthDecimals + 1;
inline constexpr std::string_view kLatitudeSigns = "NS";
inline constexpr std::string_view kLongitudeSigns = "EW";

// Appends the two texts to lat and lon.
inline void FormatPositionTo(std::string& lat, std::string& lon, double latDeg, double lonDeg, TAngleFormat format)
{
    FormatAngleTo(lat, latDeg, kPositionDecimals, kLatitudeSigns, format);
    FormatAngleTo(lon, lonDeg, kPositionDecimals, kLongitudeSigns, format);
}

}  // namespace vorkelan
