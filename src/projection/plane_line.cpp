#include "projection/plane_line.h"

#include <cmath>

#include "geodesy/ellipsoid.h"

namespace vorkelan::projection {

double LineScaleFactor(double kFrom, double kMid, double kTo) { return (kFrom + 4 * kMid + kTo) / 6; }

namespace {

// k at a point given by its plane coordinates.
double ScaleFactorAt(PlaneProjection& projection, const GridPoint& grid)
{
    const GeographicPoint p = projection.Inverse(grid);
    return projection.Factors(p.latDeg, p.lonDeg).scaleFactor;
}

}  // namespace

// Notation: s ellipsoidal distance between the stations, σ grid distance, k
// the point scale factor, y the distance from the central meridian on the
// grid, R the Earth's mean radius.
//
// The line scale factor σ/s is k's mean along the line, which Simpson's rule
// takes from k at the two stations and at the midpoint of their grid
// coordinates, halfway along the straight grid line. On a transverse
// Mercator system, where k = k0·(1 + y²/(2R²k0²) + …), this is the mean of k
// over the grid line, exact for k quadratic in y: the surveyors' reduction
// formula k0·(1 + (y1² + y1·y2 + y2²)/(6R²k0²)) with its higher terms. The
// midpoint of the geodesic, halfway in s, would weigh the line by ellipsoidal
// distance instead; neither gives σ/s exactly, since the straight grid line
// is not the geodesic's image. Against σ/s from GeographicLib's geodesic the
// grid midpoint is off by 2e-11 on 10 km lines and 2.4e-9 on a 100 km line
// 60 to 140 km from the central meridian (the geodesic midpoint: 5e-11 and
// 1e-9), 0.2 mm on 100 km; and it needs only one inverse conversion, no
// geodesic.
PlaneLine SolvePlaneLine(PlaneProjection& projection, const GridPoint& from, double kFrom, const GridPoint& to,
                         double kTo)
{
    const double dN = to.northingM - from.northingM;
    const double dE = to.eastingM - from.eastingM;
    double bearingDeg = DegreesFromRadians(std::atan2(dE, dN));
    if (bearingDeg < 0) bearingDeg += 360;
    if (bearingDeg >= 360) bearingDeg = 0;  // a bearing just below 0° that rounds up to 360°

    const GridPoint mid{(from.northingM + to.northingM) / 2, (from.eastingM + to.eastingM) / 2};
    return PlaneLine{std::hypot(dN, dE), bearingDeg, LineScaleFactor(kFrom, ScaleFactorAt(projection, mid), kTo)};
}

PlaneLine SolvePlaneLine(PlaneProjection& projection, const GridPoint& from, const GridPoint& to)
{
    return SolvePlaneLine(projection, from, ScaleFactorAt(projection, from), to, ScaleFactorAt(projection, to));
}

}  // namespace vorkelan::projection
