// Cost of plane coordinates and geoid heights, one point per iteration, on
// seeded points of Japan's zone IX (jp9), against the yardsticks in process:
// PROJ's own transformation from JGD2011 as `cs2cs EPSG:6668 EPSG:6677`
// runs it (axis swaps and degree conversion included, without cs2cs's text),
// PROJ's proj_factors, and GeographicLib's transverse Mercator with its
// closed-form convergence and scale (what TransverseMercatorProj runs).
// Then what a thread pays once: resolving a system name, making its
// projection and opening the EGM96 grid.
#include <benchmark/benchmark.h>

#include <proj.h>

#include <GeographicLib/TransverseMercator.hpp>

#include <random>
#include <vector>

#include "geodesy/ellipsoid.h"
#include "projection/geoid.h"
#include "projection/plane_line.h"
#include "projection/plane_projection.h"
#include "projection/plane_system.h"

namespace {

using namespace vorkelan;
using namespace vorkelan::projection;

constexpr std::size_t kPoints = 4096;
constexpr double kJp9Lat0 = 36, kJp9Lon0 = 139.833333333333;  // as PROJ's string has it

struct Point {
    double lat, lon;
};

// Within about 100 km of zone IX's origin.
const std::vector<Point>& points()
{
    static const std::vector<Point> v = [] {
        std::mt19937_64 rng(20240613);
        std::uniform_real_distribution<double> lat(kJp9Lat0 - 1, kJp9Lat0 + 1), lon(kJp9Lon0 - 1, kJp9Lon0 + 1);
        std::vector<Point> out(kPoints);
        for (Point& p : out) p = {lat(rng), lon(rng)};
        return out;
    }();
    return v;
}

const PlaneSystem& jp9()
{
    static const PlaneSystem system = FindPlaneSystem("jp9");
    return system;
}

const std::vector<GridPoint>& grids()
{
    static const std::vector<GridPoint> v = [] {
        PlaneProjection projection(jp9());
        std::vector<GridPoint> out;
        for (const Point& p : points()) out.push_back(projection.Forward(p.lat, p.lon));
        return out;
    }();
    return v;
}

void BM_Forward(benchmark::State& state)
{
    PlaneProjection projection(jp9());
    std::size_t i = 0;
    for (auto _ : state) {
        const Point& p = points()[i++ % kPoints];
        benchmark::DoNotOptimize(projection.Forward(p.lat, p.lon));
    }
}
BENCHMARK(BM_Forward);

void BM_ForwardWithFactors(benchmark::State& state)
{
    PlaneProjection projection(jp9());
    std::size_t i = 0;
    for (auto _ : state) {
        const Point& p = points()[i++ % kPoints];
        benchmark::DoNotOptimize(projection.ForwardWithFactors(p.lat, p.lon));
    }
}
BENCHMARK(BM_ForwardWithFactors);

void BM_InverseWithFactors(benchmark::State& state)
{
    PlaneProjection projection(jp9());
    std::size_t i = 0;
    for (auto _ : state) {
        const GeographicPoint p = projection.Inverse(grids()[i++ % kPoints]);
        benchmark::DoNotOptimize(projection.Factors(p.latDeg, p.lonDeg));
    }
}
BENCHMARK(BM_InverseWithFactors);

void BM_PlaneLine(benchmark::State& state)
{
    PlaneProjection projection(jp9());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SolvePlaneLine(projection, grids()[i % kPoints], grids()[(i + 1) % kPoints]));
        ++i;
    }
}
BENCHMARK(BM_PlaneLine);

void BM_GeoidHeightEgm96(benchmark::State& state)
{
    GeoidGrid grid(DefaultGeoidModel());
    std::size_t i = 0;
    for (auto _ : state) {
        const Point& p = points()[i++ % kPoints];
        benchmark::DoNotOptimize(grid.HeightM(p.lat, p.lon));
    }
}
BENCHMARK(BM_GeoidHeightEgm96);

// cs2cs's transformation: PROJ's pipeline from the geographic system, in
// degrees and EPSG's axis order, x and y only.
void BM_ProjPipelineAsCs2cs(benchmark::State& state)
{
    PJ_CONTEXT* context = proj_context_create();
    PJ* pipeline = proj_create_crs_to_crs(context, "EPSG:6668", "EPSG:6677", nullptr);
    std::size_t i = 0;
    for (auto _ : state) {
        const Point& p = points()[i++ % kPoints];
        benchmark::DoNotOptimize(proj_trans(pipeline, PJ_FWD, proj_coord(p.lat, p.lon, 0, 0)));
    }
    proj_destroy(pipeline);
    proj_context_destroy(context);
}
BENCHMARK(BM_ProjPipelineAsCs2cs);

// PROJ's own factors on the projection step, the other way to get γ and k.
void BM_ProjFactors(benchmark::State& state)
{
    PJ_CONTEXT* context = proj_context_create();
    PJ* plain = proj_create(context, jp9().projection.c_str());
    std::size_t i = 0;
    for (auto _ : state) {
        const Point& p = points()[i++ % kPoints];
        benchmark::DoNotOptimize(proj_factors(plain, proj_coord(proj_torad(p.lon), proj_torad(p.lat), 0, 0)));
    }
    proj_destroy(plain);
    proj_context_destroy(context);
}
BENCHMARK(BM_ProjFactors);

// GeographicLib: x, y, γ and k in one call.
void BM_GeographicLibTransverseMercator(benchmark::State& state)
{
    const GeographicLib::TransverseMercator tm(kGrs80.a, 1 / 298.257222101, 0.9999);
    std::size_t i = 0;
    for (auto _ : state) {
        const Point& p = points()[i++ % kPoints];
        double x, y, gamma, k;
        tm.Forward(kJp9Lon0, p.lat, p.lon, x, y, gamma, k);
        benchmark::DoNotOptimize(x + y + gamma + k);
    }
}
BENCHMARK(BM_GeographicLibTransverseMercator);

void BM_FindPlaneSystem(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(FindPlaneSystem("jp9"));
}
BENCHMARK(BM_FindPlaneSystem)->Unit(benchmark::kMicrosecond);

void BM_PlaneProjectionSetUp(benchmark::State& state)
{
    for (auto _ : state) {
        PlaneProjection projection(jp9());
        benchmark::DoNotOptimize(projection);
    }
}
BENCHMARK(BM_PlaneProjectionSetUp)->Unit(benchmark::kMicrosecond);

void BM_GeoidGridSetUpEgm96(benchmark::State& state)
{
    for (auto _ : state) {
        GeoidGrid grid(DefaultGeoidModel());
        benchmark::DoNotOptimize(grid.HeightM(36, 140));
    }
}
BENCHMARK(BM_GeoidGridSetUpEgm96)->Unit(benchmark::kMicrosecond);

}  // namespace
