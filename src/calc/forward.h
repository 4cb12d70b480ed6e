// The two forward calculations as the window and the command line run them:
// input texts and the settled lists in, the destination as texts and numbers
// out, or an error naming the field and the reason.
//
//  - Along the ellipsoid, the counterpart of the ellipsoidal column: from the
//    origin, a forward azimuth, the ellipsoidal distance S (in the sense of
//    that column, heights included) and the destination height to the
//    destination's latitude and longitude and the back azimuth there.
//  - In space, the counterpart of the mark-to-mark line of the report: from
//    the origin, an azimuth in its local horizon, a zenith distance from its
//    ellipsoid normal and the slope distance D to the destination's latitude,
//    longitude and height.
//
// Texts are read as the main calculation reads them (calc/station_reading.h):
// the origin's latitude, longitude and heights, refused when they cannot mean
// what they say; azimuth and zenith distance by ParseAngleText. Heights are in
// metres, or in the unit in force where heights are not in metres (feet and
// miles); an empty height is 0. Distances are in the unit in force and must be
// readable.
#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "text/units.h"
#include "calc/forward_errors.h"

namespace vorkelan {

// Input texts, not owned.
struct ForwardOnEllipsoidTexts {
    std::string_view lat1, lon1, h1, azimuth, distance, h2;
};

struct ForwardInSpaceTexts {
    std::string_view lat1, lon1, h1, azimuth, zenith, distance;
};

// Outputs. On an error every text is empty and every number NaN. The strings
// are written in place, so a result reused from one call to the next keeps
// their buffers.
struct ForwardOnEllipsoidOutput {
    ForwardError error;
    // "N"/"S" and "E"/"W" in front, one decimal finer than the azimuth boxes;
    // the back azimuth as the main window writes azimuths.
    std::string lat2, lon2, backAzimuth;
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    double lat2Deg = kNone, lon2Deg = kNone, backAzimuthDeg = kNone;
    // Both heights as read, in metres: what a caller hands on to another
    // calculation without going back to the texts and their unit.
    double h1M = kNone, h2M = kNone;
};

struct ForwardInSpaceOutput {
    ForwardError error;
    std::string lat2, lon2;
    std::string h2;  // in the selected unit, as the main window writes lengths
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    double lat2Deg = kNone, lon2Deg = kNone, h2M = kNone;
    double h1M = kNone;  // the origin's height as read, in metres
};

void CalculateForwardOnEllipsoid(const ForwardOnEllipsoidTexts& texts, const UnitState& units,
                                 ForwardOnEllipsoidOutput& out);

void CalculateForwardInSpace(const ForwardInSpaceTexts& texts, const UnitState& units,
                             ForwardInSpaceOutput& out);

}  // namespace vorkelan
