// Cost of one calculation of a station pair: the calculation as the command
// line runs it (six texts read, both ellipsoidal solutions, the mark-to-mark
// line, the nine result texts), the same with the report text, the whole
// press of Calc, the three-dimensional inverse, the Helmert–Rainsford inverse
// and the raised-ellipsoid iteration alone, and GeographicLib's inverse on
// the same pairs as the yardstick.
#include <benchmark/benchmark.h>

#include <GeographicLib/Geodesic.hpp>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "calc/calculation.h"
#include "geodesy/ellipsoid.h"
#include "geodesy/get_length2.h"
#include "geodesy/gpnhri.h"
#include "geodesy/inverse3d.h"

namespace {

using namespace vorkelan;

struct PairDeg {
    double lat1, lon1, lat2, lon2, h1, h2;
};

struct PairTexts {
    std::string lat1, lon1, h1, lat2, lon2, h2;
};

constexpr std::size_t kPairs = 4096;

// Seeded stations anywhere on the globe, heights up to 3000 m.
const std::vector<PairDeg>& pairs()
{
    static const std::vector<PairDeg> p = [] {
        std::mt19937_64 rng(20240611);
        std::uniform_real_distribution<double> lat(-90, 90), lon(-180, 180), h(0, 3000);
        std::vector<PairDeg> v(kPairs);
        for (PairDeg& q : v) q = {lat(rng), lon(rng), lat(rng), lon(rng), h(rng), h(rng)};
        return v;
    }();
    return p;
}

std::string text(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 9);
    return std::string(buf, r.ptr);
}

const std::vector<PairTexts>& pairTexts()
{
    static const std::vector<PairTexts> t = [] {
        std::vector<PairTexts> v;
        for (const PairDeg& p : pairs())
            v.push_back({text(p.lat1), text(p.lon1), text(p.h1), text(p.lat2), text(p.lon2), text(p.h2)});
        return v;
    }();
    return t;
}

// The calculation in the default format and unit with the unit settled
// once, as the command line runs it: the nine texts, and the report only
// where asked for.
void calculation(benchmark::State& state, bool withReport)
{
    const UnitState units = SettleUnits("dd mm ss.ssss", "meter").units;
    const auto& texts = pairTexts();
    std::vector<StationTexts> stations;
    for (const PairTexts& t : texts) stations.push_back({t.lat1, t.lon1, t.h1, t.lat2, t.lon2, t.h2});
    ReportText report;
    CalcResults results;
    const CalcWanted wanted{true, withReport ? &report : nullptr};
    std::size_t i = 0;
    for (auto _ : state) {
        Calculate(stations[i], units, results, wanted);
        benchmark::DoNotOptimize(results);
        i = (i + 1) % kPairs;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Calculation(benchmark::State& state) { calculation(state, false); }
BENCHMARK(BM_Calculation);

void BM_CalculationWithReport(benchmark::State& state) { calculation(state, true); }
BENCHMARK(BM_CalculationWithReport);

// The window's entry point, which also settles the lists and writes the
// captions and the report.
void BM_WindowCalculate(benchmark::State& state)
{
    const auto& texts = pairTexts();
    CalcState calcState;
    std::size_t i = 0;
    CalcInput in;
    for (auto _ : state) {
        const PairTexts& t = texts[i];
        in.stations = {t.lat1, t.lon1, t.h1, t.lat2, t.lon2, t.h2};
        benchmark::DoNotOptimize(Calculate(in, calcState));
        i = (i + 1) % kPairs;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowCalculate);

void BM_gpnhri(benchmark::State& state)
{
    const TEllipsoid& ellipsoid = kGrs80;
    struct Rad {
        double phi1, lambda1, phi2, lambda2;
    };
    std::vector<Rad> rad;
    for (const PairDeg& p : pairs()) {
        // Longitudes into [0, 2π) as the three-dimensional inverse hands them over.
        const auto r = [](double deg) { return (deg * kPi) / 180; };
        const auto shifted = [&](double deg) { const double l = r(deg); return l < 0 ? l + kTwoPi : l; };
        rad.push_back({r(p.lat1), shifted(p.lon1), r(p.lat2), shifted(p.lon2)});
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const Rad& q = rad[i];
        benchmark::DoNotOptimize(gpnhri(ellipsoid, q.phi1, q.lambda1, q.phi2, q.lambda2));
        i = (i + 1) % kPairs;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_gpnhri);

// The three-dimensional inverse: the chord, gpnhri, the differences and the
// zenith distances, as numbers.
void BM_Inverse3D(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const PairDeg& p = pairs()[i];
        benchmark::DoNotOptimize(Inverse3D(p.lat1, p.lon1, p.lat2, p.lon2, p.h1, p.h2));
        i = (i + 1) % kPairs;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Inverse3D);

void BM_GetLength2(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        const PairDeg& p = pairs()[i];
        benchmark::DoNotOptimize(GetLength2(p.lat1, p.lon1, p.lat2, p.lon2, p.h1, p.h2));
        i = (i + 1) % kPairs;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetLength2);

void BM_GeographicLibInverse(benchmark::State& state)
{
    const GeographicLib::Geodesic geod(kGrs80.a, kGrs80.f);
    std::size_t i = 0;
    for (auto _ : state) {
        const PairDeg& p = pairs()[i];
        double s12, azi1, azi2;
        geod.Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12, azi1, azi2);
        benchmark::DoNotOptimize(s12);
        benchmark::DoNotOptimize(azi1);
        benchmark::DoNotOptimize(azi2);
        i = (i + 1) % kPairs;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GeographicLibInverse);

}  // namespace
