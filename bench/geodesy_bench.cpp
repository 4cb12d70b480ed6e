// Time per call of the two ellipsoidal solutions and the three-dimensional
// inverse with its report, beside GeographicLib's geodesic inverse on the same
// seeded station pairs, so that the ratios are read from one run.
#include <benchmark/benchmark.h>

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "geodesy/calc_state.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/get_length2.h"
#include "geodesy/gpnhri.h"
#include "geodesy/inverse3d.h"

namespace vorkelan {
namespace {

struct Pair { double lat1, lon1, lat2, lon2, h1, h2; };

// Keeps the top 53 bits of one 64-bit draw and scales them by 2^-53, so the result lies in [0, 1):
// a draw of all ones gives 1 − 2^-53, never 1.
double Uniform(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1p-53; }

// Half anywhere to anywhere, a quarter within about 100 km, a quarter within
// about 100 m; heights up to 3000 m.
const std::vector<Pair>& Pairs()
{
    static const std::vector<Pair> pairs = [] {
        std::mt19937_64 rng(0x766f726b656c616eULL);
        std::vector<Pair> v(4096);
        for (std::size_t i = 0; i < v.size(); ++i) {
            Pair& p = v[i];
            p.lat1 = Uniform(rng) * 180 - 90;
            p.lon1 = Uniform(rng) * 360 - 180;
            // Indices 0 and 1 of every four pick the second station anywhere; index 2 offsets it
            // by up to one degree and index 3 by up to 0.001 degree, about 111 km and 111 m of
            // latitude.
            if (i % 4 < 2) {
                p.lat2 = Uniform(rng) * 180 - 90;
                p.lon2 = Uniform(rng) * 360 - 180;
            } else {
                const double span = i % 4 == 2 ? 1.0 : 0.001;
                // Latitude is held within the poles; longitude is not wrapped and may pass ±180 by
                // up to the span.
                p.lat2 = std::clamp(p.lat1 + (Uniform(rng) * 2 - 1) * span, -90.0, 90.0);
                p.lon2 = p.lon1 + (Uniform(rng) * 2 - 1) * span;
            }
            p.h1 = Uniform(rng) * 3000;
            p.h2 = Uniform(rng) * 3000;
        }
        return v;
    }();
    return pairs;
}

double Radians(double degrees) { return degrees * kPi / 180; }
// Negative angles gain a full turn, so -90 degrees becomes 3π/2 and every result lies in [0, 2π).
double Shifted(double degrees)
{
    const double r = Radians(degrees);
    return r < 0 ? r + kTwoPi : r;
}

void BM_GetLength2(benchmark::State& st)
{
    const auto& pairs = Pairs();
    TCalcState state;
    std::size_t i = 0;
    for (auto _ : st) {
        // The counter taken modulo 4096 cycles through the same seeded pairs that every benchmark
        // here uses.
        const Pair& p = pairs[i++ % pairs.size()];
        // Emptied before each call, so every iteration writes into an empty report rather than one
        // that keeps growing.
        state.Report.Clear();
        benchmark::DoNotOptimize(GetLength2(p.lat1, p.lon1, p.lat2, p.lon2, p.h1, p.h2, state));
    }
}
BENCHMARK(BM_GetLength2);

void BM_gpnhri(benchmark::State& st)
{
    const auto& pairs = Pairs();
    // Built once outside the loop, while the degree-to-radian conversions below stay inside the
    // timed loop.
    const TEllipsoid ellipsoid = MakeEllipsoid();
    TReportText report;
    std::size_t i = 0;
    for (auto _ : st) {
        const Pair& p = pairs[i++ % pairs.size()];
        report.Clear();
        benchmark::DoNotOptimize(
            gpnhri(ellipsoid, Radians(p.lat1), Shifted(p.lon1), Radians(p.lat2), Shifted(p.lon2), report));
    }
}
BENCHMARK(BM_gpnhri);

void BM_Inverse3DWithReport(benchmark::State& st)
{
    const auto& pairs = Pairs();
    TCalcState state;
    std::size_t i = 0;
    for (auto _ : st) {
        const Pair& p = pairs[i++ % pairs.size()];
        state.Report.Clear();
        benchmark::DoNotOptimize(
            Inverse3D(p.lat1, p.lon1, p.lat2, p.lon2, p.h1, p.h2, TAngleFormat::DegMinSec, state));
    }
}
BENCHMARK(BM_Inverse3DWithReport);

void BM_GeographicLibInverse(benchmark::State& st)
{
    const auto& pairs = Pairs();
    // Built once, so only Inverse is timed; it is given no heights, unlike the routines above.
    const GeographicLib::Geodesic geodesic(6378137, 0.0033528106811836675);
    std::size_t i = 0;
    for (auto _ : st) {
        const Pair& p = pairs[i++ % pairs.size()];
        double s12, azi1, azi2;
        geodesic.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12, azi1, azi2);
        benchmark::DoNotOptimize(s12);
        benchmark::DoNotOptimize(azi1);
        benchmark::DoNotOptimize(azi2);
    }
}
BENCHMARK(BM_GeographicLibInverse);

}  // namespace
}  // namespace vorkelan
