// Conversion between latitude/longitude and one plane coordinate system, both
// ways, with the meridian convergence and the point scale factor at a station.
//
// Conventions:
//   convergence γ   the angle from true north to grid north, clockwise
//                   positive, so that grid bearing ≈ azimuth − γ; positive
//                   east of the central meridian in the northern hemisphere
//   true-north direction angle (真北方向角 in Japanese survey practice)
//                   the grid bearing of true north, −γ: negative east of the
//                   origin (TrueNorthDirectionAngleDeg)
//   scale factor k  grid length over ellipsoid length at the station
// Angles in degrees at the interface, grid coordinates in metres
// (GridPoint; PlaneSystem::ToWritten gives the system's own order and unit).
//
// Threads: a PlaneProjection holds a PROJ context of its own and is used by
// one thread at a time. Each thread that converts makes its own from the
// shared PlaneSystem value; making one costs some 30 µs (no database
// look-up), converting a point about 0.1 µs, 0.4 µs with the factors
// (bench/projection_bench).
#pragma once

#include "projection/plane_system.h"
#include "projection/proj_handles.h"

namespace vorkelan::projection {

struct GeographicPoint {
    double latDeg;
    double lonDeg;  // in [−180°, 180°] from Inverse
};

struct PointFactors {
    double convergenceDeg;  // γ, true north to grid north, clockwise
    double scaleFactor;     // k; not-a-number where the system is not conformal
};

struct ProjectedPoint {
    GridPoint grid;
    PointFactors factors;
};

class PlaneProjection {
public:
    // Throws SetupError when PROJ refuses the system's projection.
    explicit PlaneProjection(const PlaneSystem& system);

    const PlaneSystem& System() const { return system_; }

    // Each of these throws ComputationFailure (geodesy/computation_failure.h)
    // naming the point when it cannot be converted: a latitude beyond ±90°,
    // a not-a-number, a point outside the projection's domain (for Inverse,
    // plane coordinates whose latitude and longitude do not project back to
    // within 1 cm of them).
    GridPoint Forward(double latDeg, double lonDeg);
    ProjectedPoint ForwardWithFactors(double latDeg, double lonDeg);
    GeographicPoint Inverse(const GridPoint& grid);
    PointFactors Factors(double latDeg, double lonDeg);

private:
    PlaneSystem system_;
    detail::ContextHandle context_;  // declared before projection_, which it must outlive
    detail::ObjectHandle projection_;

    // The projection of (φ, λ) in radians into xy: x easting, y northing, in
    // metres. False when PROJ cannot project the point; FailForward then
    // throws with PROJ's reason, naming the station.
    bool Project(double phi, double lambda, PJ_XY& xy);
    [[noreturn]] void FailForward(double latDeg, double lonDeg);
    // The factors at the station (φ, λ), which is (latDeg, lonDeg).
    PointFactors FactorsAt(double phi, double lambda, double latDeg, double lonDeg);
};

// The grid bearing of true north at a station, 真北方向角: −γ.
inline double TrueNorthDirectionAngleDeg(const PointFactors& factors) { return -factors.convergenceDeg; }

}  // namespace vorkelan::projection
