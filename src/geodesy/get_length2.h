// Iterative ellipsoidal inverse on an ellipsoid raised by the stations' mean
// height (Vincenty's iteration on the auxiliary sphere, distance written with
// Helmert's expansion parameter k1). Notation as in geodesy/ellipsoid.h; a′
// and f′ are the semi-major axis and flattening of the raised ellipsoid.
#pragma once

#include <cstdint>

namespace vorkelan {

struct GetLength2Result {
    // How far the solution got. A computation that meets an arithmetic fault
    // stops there; what it had found by then stays in the result.
    enum class Reached : std::uint8_t {
        Nothing,  // faulted before the iteration ended
        Settled,  // passes and azimuths known, then faulted in the distance
        Done,     // every value below is set
    };
    Reached reached = Reached::Nothing;
    // Equal latitudes and longitudes (also across the ±180° meridian): no
    // iteration, passes 0, azimuths 0° and 180°, distance |h1 − h2|.
    bool coincident = false;
    int passes = 0;                  // passes of the iteration (1 to 201)
    double forwardAzimuthDeg = 0;    // at the first station, [0, 360)
    double backAzimuthDeg = 0;       // at the second station toward the first, [0, 360]
    // sqrt(s² + (h1 − h2)²) with s the geodesic distance on the raised
    // ellipsoid; NaN when the iteration needed 200 passes or more (the
    // azimuths are then those of the last pass).
    double distanceM = 0;
};

// The ellipsoid the inverse works on: both semi-axes of GRS80 raised by the
// mean height hm = (h1 + h2)/2, a′ = hm + a and f′ = 1 − (hm + b)/a′, so that
// 1 − f′ is the ratio of the raised semi-axes. Throws ComputationFailure where
// an operation overflows, a height is NaN, or the mean height is at or below
// −b, the Earth's centre, where the raised semi-minor axis a′·(1 − f′) is not
// positive.
struct RaisedEllipsoid {
    double a, f;
};
RaisedEllipsoid RaisedEllipsoidFor(double h1, double h2);

// Latitudes and longitudes in degrees (north and east positive, any range),
// heights in metres. Never throws: an arithmetic fault ends the computation
// where trapping arithmetic would (a NaN coordinate fails before the
// iteration ends; an overflowing height difference after it; a mean height
// at or below the Earth's centre at once).
GetLength2Result GetLength2(double lat1, double lon1, double lat2, double lon2, double h1, double h2);

}  // namespace vorkelan
