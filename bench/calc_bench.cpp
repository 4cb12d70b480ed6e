// Cost of one calculation of a station pair: the whole press of Calc (both
// ellipsoidal solutions, the mark-to-mark line, the report text and the nine
// result texts), the Helmert–Rainsford inverse alone, the raised-ellipsoid
// iteration alone, and GeographicLib's inverse on the same pairs as the
// yardstick.
#include <benchmark/benchmark.h>

#include <GeographicLib/Geodesic.hpp>

#include <charconv>
#include <random>
#include <string>
#include <vector>

#include "calc/calculation.h"
#include "geodesy/calc_state.h"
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

// One press of Calc in the default format and unit, list texts settled once
// as the command line does.
void BM_WholeCalculation(benchmark::State& state)
{
    const UnitSettlement settled = UpdateUnitCaptions("dd mm ss.ssss", "meter", TUiLanguage::English);
    const auto& texts = pairTexts();
    TCalcState calcState;
    CalcResults results;
    std::size_t i = 0;
    for (auto _ : state) {
        const PairTexts& t = texts[i];
        RunCalculation({t.lat1, t.lon1, t.h1, t.lat2, t.lon2, t.h2}, settled, calcState, results);
        benchmark::DoNotOptimize(results);
        i = (i + 1) % kPairs;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WholeCalculation);

// The same through the window's entry point, which also settles the lists.
void BM_ButtonCalcClick(benchmark::State& state)
{
    const auto& texts = pairTexts();
    TCalcState calcState;
    std::size_t i = 0;
    CalcInput in;
    for (auto _ : state) {
        const PairTexts& t = texts[i];
        in.EditLat1 = t.lat1;
        in.EditLon1 = t.lon1;
        in.EditAlt1 = t.h1;
        in.EditLat2 = t.lat2;
        in.EditLon2 = t.lon2;
        in.EditAlt2 = t.h2;
        benchmark::DoNotOptimize(ButtonCalcClick(in, calcState));
        i = (i + 1) % kPairs;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ButtonCalcClick);

void BM_gpnhri(benchmark::State& state)
{
    const TEllipsoid ellipsoid = MakeEllipsoid();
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
    TReportText report;
    std::size_t i = 0;
    for (auto _ : state) {
        const Rad& q = rad[i];
        report.Clear();
        try {
            benchmark::DoNotOptimize(gpnhri(ellipsoid, q.phi1, q.lambda1, q.phi2, q.lambda2, report));
        } catch (const std::exception&) {
        }
        i = (i + 1) % kPairs;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_gpnhri);

// The three-dimensional inverse with its report text, the larger part of a
// calculation.
void BM_Inverse3D(benchmark::State& state)
{
    TCalcState calcState;
    std::size_t i = 0;
    for (auto _ : state) {
        const PairDeg& p = pairs()[i];
        calcState.Report.Clear();
        benchmark::DoNotOptimize(
            Inverse3D(p.lat1, p.lon1, p.lat2, p.lon2, p.h1, p.h2, TAngleFormat::DegMinSec, calcState));
        i = (i + 1) % kPairs;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Inverse3D);

void BM_GetLength2(benchmark::State& state)
{
    TCalcState calcState;
    std::size_t i = 0;
    for (auto _ : state) {
        const PairDeg& p = pairs()[i];
        calcState.Report.Clear();
        benchmark::DoNotOptimize(GetLength2(p.lat1, p.lon1, p.lat2, p.lon2, p.h1, p.h2, calcState));
        i = (i + 1) % kPairs;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetLength2);

void BM_GeographicLibInverse(benchmark::State& state)
{
    const TEllipsoid e = MakeEllipsoid();
    const GeographicLib::Geodesic geod(e.a, e.f);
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
