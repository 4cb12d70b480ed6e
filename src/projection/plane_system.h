// Plane coordinate systems on the GRS80 ellipsoid, by name:
//   jp1 … jp19      Japan's plane rectangular systems on JGD2011 (EPSG:6669 to
//                   EPSG:6687), X north and Y east, as Japanese surveyors write
//                   them
//   utm1n … utm60n, utm1s … utm60s
//                   UTM zones on GRS80, easting and northing
//   EPSG:NNNN       any projected system of PROJ's database whose base
//                   geodetic system lies on the GRS80 ellipsoid, with its own
//                   axis order and unit
// Names are matched without regard to case. A system on another ellipsoid is
// refused, naming that ellipsoid: moving between datums is a different job.
//
// Latitudes and longitudes belong to the system's own geodetic datum
// (JGD2011 for jp1 … jp19); nothing here shifts between datums.
//
// A PlaneSystem is a plain value: resolve a name once (an EPSG code costs a
// look-up in PROJ's database, under a millisecond), then hand copies to as
// many threads as convert with it (plane_projection.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorkelan::projection {

// Which of the two grid axes a system writes first.
enum class AxisOrder {
    NorthEast,  // X (northing) first, then Y (easting): jp1 … jp19, EPSG:6677
    EastNorth,  // easting first, then northing: UTM, EPSG:2154
};

// A point of the plane in metres, whatever unit the system writes.
struct GridPoint {
    double northingM;
    double eastingM;
};

// Two coordinates in the order and the unit the system writes them.
struct WrittenPair {
    double first;
    double second;
};

struct PlaneSystem {
    std::string name;        // as matched: "jp9", "utm54n", "EPSG:2154"
    std::string title;       // what PROJ calls it: "JGD2011 / Japan Plane Rectangular CS IX"
    std::string projection;  // the projection alone as a PROJ string on GRS80: radians in, metres out
    AxisOrder axisOrder;
    double metresPerUnit;    // of the written coordinates: 1, or 0.3048006096012192 (US survey foot)
    // True where the scale is the same in every direction at a point, as in
    // every transverse Mercator and Lambert conformal system. Elsewhere (an
    // equal-area system) there is no single point scale factor.
    bool conformal;

    GridPoint FromWritten(const WrittenPair& written) const;
    WrittenPair ToWritten(const GridPoint& grid) const;
};

// The system of that name. Throws SetupError (projection_error.h) naming
// the text when it names no system, or the system and its ellipsoid when
// that is not GRS80, or PROJ's database when it cannot be found.
PlaneSystem FindPlaneSystem(std::string_view name);

// The names a list offers, in its order: jp1 … jp19, then utm1n … utm60n,
// then utm1s … utm60s.
std::vector<std::string> ListedPlaneSystemNames();

}  // namespace vorkelan::projection
