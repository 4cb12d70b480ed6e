// Cost of the two forward calculations: each geodetic routine alone, each
// whole calculation as the command line runs a record (texts in, texts out),
// and GeographicLib on the same lines as the yardstick: its direct problem on
// an ellipsoid built once (the forward calculation builds the raised
// ellipsoid afresh for every line), and its local Cartesian frame built for
// every origin.
#include <benchmark/benchmark.h>

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/LocalCartesian.hpp>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "text/units.h"
#include "calc/forward.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/forward.h"

namespace {

using namespace vorkelan;

// Degrees and metres: an origin, then the two lines from it.
// distance: S along the ellipsoid, heights included; slope: D in space.
struct Line {
    double lat, lon, h1, azimuth, zenith, distance, h2, slope;
};

struct LineTexts {
    std::string lat, lon, h1, azimuth, zenith, distance, h2, slope;
};

constexpr std::size_t kLines = 4096;

// Seeded origins anywhere, lines up to 10,000 km along the ellipsoid (up to
// 100 km in space), heights up to 3000 m.
const std::vector<Line>& lines()
{
    static const std::vector<Line> v = [] {
        std::mt19937_64 rng(20240612);
        std::uniform_real_distribution<double> lat(-90, 90), lon(-180, 180), turn(0, 360), zenith(0, 180),
            distance(0, 1e7), h(0, 3000), slope(0, 1e5);
        std::vector<Line> out(kLines);
        for (Line& l : out) {
            l = {lat(rng), lon(rng), h(rng), turn(rng), zenith(rng), distance(rng), h(rng), slope(rng)};
            l.distance = std::hypot(l.distance, l.h2 - l.h1);
        }
        return out;
    }();
    return v;
}

std::string text(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 9);
    return std::string(buf, r.ptr);
}

const std::vector<LineTexts>& lineTexts()
{
    static const std::vector<LineTexts> t = [] {
        std::vector<LineTexts> v;
        for (const Line& l : lines())
            v.push_back({text(l.lat), text(l.lon), text(l.h1), text(l.azimuth), text(l.zenith),
                         text(l.distance), text(l.h2), text(l.slope)});
        return v;
    }();
    return t;
}

void BM_ForwardOnEllipsoid(benchmark::State& state)
{
    const auto& v = lines();
    std::size_t i = 0;
    for (auto _ : state) {
        const Line& l = v[i];
        benchmark::DoNotOptimize(ForwardOnEllipsoid(l.lat, l.lon, l.h1, l.azimuth, l.distance, l.h2));
        i = (i + 1) % kLines;
    }
}
BENCHMARK(BM_ForwardOnEllipsoid);

void BM_GeographicLibDirect(benchmark::State& state)
{
    const GeographicLib::Geodesic grs80(kGrs80.a, kGrs80.f);
    const auto& v = lines();
    std::size_t i = 0;
    for (auto _ : state) {
        const Line& l = v[i];
        double lat2, lon2, azi2;
        grs80.Direct(l.lat, l.lon, l.azimuth, l.distance, lat2, lon2, azi2);
        benchmark::DoNotOptimize(lat2);
        benchmark::DoNotOptimize(lon2);
        benchmark::DoNotOptimize(azi2);
        i = (i + 1) % kLines;
    }
}
BENCHMARK(BM_GeographicLibDirect);

void BM_ForwardInSpace(benchmark::State& state)
{
    const auto& v = lines();
    std::size_t i = 0;
    for (auto _ : state) {
        const Line& l = v[i];
        benchmark::DoNotOptimize(ForwardInSpace(l.lat, l.lon, l.h1, l.azimuth, l.zenith, l.slope));
        i = (i + 1) % kLines;
    }
}
BENCHMARK(BM_ForwardInSpace);

void BM_GeographicLibLocalCartesian(benchmark::State& state)
{
    const GeographicLib::Geocentric grs80(kGrs80.a, kGrs80.f);
    const auto& v = lines();
    std::size_t i = 0;
    for (auto _ : state) {
        const Line& l = v[i];
        const double d = l.slope;
        const double horizontal = d * std::sin(l.zenith * kPi / 180);
        const GeographicLib::LocalCartesian frame(l.lat, l.lon, l.h1, grs80);
        double lat2, lon2, h2;
        frame.Reverse(horizontal * std::sin(l.azimuth * kPi / 180), horizontal * std::cos(l.azimuth * kPi / 180),
                      d * std::cos(l.zenith * kPi / 180), lat2, lon2, h2);
        benchmark::DoNotOptimize(lat2);
        benchmark::DoNotOptimize(lon2);
        benchmark::DoNotOptimize(h2);
        i = (i + 1) % kLines;
    }
}
BENCHMARK(BM_GeographicLibLocalCartesian);

// One record in the default format and unit, lists settled once.
void BM_CalculateForwardOnEllipsoid(benchmark::State& state)
{
    const UnitState units = SettleUnits("dd mm ss.ssss", "meter").units;
    const auto& t = lineTexts();
    ForwardOnEllipsoidOutput out;
    std::size_t i = 0;
    for (auto _ : state) {
        const LineTexts& l = t[i];
        CalculateForwardOnEllipsoid({l.lat, l.lon, l.h1, l.azimuth, l.distance, l.h2}, units, out);
        benchmark::DoNotOptimize(out);
        i = (i + 1) % kLines;
    }
}
BENCHMARK(BM_CalculateForwardOnEllipsoid);

void BM_CalculateForwardInSpace(benchmark::State& state)
{
    const UnitState units = SettleUnits("dd mm ss.ssss", "meter").units;
    const auto& t = lineTexts();
    ForwardInSpaceOutput out;
    std::size_t i = 0;
    for (auto _ : state) {
        const LineTexts& l = t[i];
        CalculateForwardInSpace({l.lat, l.lon, l.h1, l.azimuth, l.zenith, l.slope}, units, out);
        benchmark::DoNotOptimize(out);
        i = (i + 1) % kLines;
    }
}
BENCHMARK(BM_CalculateForwardInSpace);

}  // namespace
