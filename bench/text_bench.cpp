// Cost of reading and writing the texts of one calculation: four angles are
// read, six azimuths and three lengths are written per press of Calc.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "text/angle_format.h"
#include "text/angle_text.h"
#include "text/fixed_notation.h"
#include "text/number_format.h"

namespace {

using namespace vorkelan;

constexpr std::array<std::string_view, 6> kAngleTexts = {
    "35 39 31.04", "139.810697 E", "S 35 39 31.04", "35°39′31.04″N", "-35.5", "35-39-31",
};

void BM_ParseAngleText(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseAngleText(kAngleTexts[i]));
        i = (i + 1) % kAngleTexts.size();
    }
}
BENCHMARK(BM_ParseAngleText);

void BM_ParseAngleTextDecimal(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ParseAngleText("139.810697"));
}
BENCHMARK(BM_ParseAngleTextDecimal);

void BM_ParseAngleTextDms(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ParseAngleText("139 44 43.6"));
}
BENCHMARK(BM_ParseAngleTextDms);

// Hemisphere words and unit characters, as Japanese surveyors write them.
void BM_ParseAngleTextJapanese(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ParseAngleText("南緯34度41分8.3秒"));
}
BENCHMARK(BM_ParseAngleTextJapanese);

void BM_ReadHeightText(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ReadHeightText("1234.5678"));
}
BENCHMARK(BM_ReadHeightText);

// A million-digit paste: how long the worst typed text holds the window.
void BM_ParseAngleTextMillionDigits(benchmark::State& state)
{
    const std::string text(1'000'000, '9');
    for (auto _ : state) benchmark::DoNotOptimize(ParseAngleText(text));
}
BENCHMARK(BM_ParseAngleTextMillionDigits)->Unit(benchmark::kMicrosecond);

void BM_FormatAngle(benchmark::State& state)
{
    const auto format = static_cast<TAngleFormat>(state.range(0));
    double value = 139.7454444444444;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatAngle(value, 4, "+-", format));
        value = -value;
    }
}
BENCHMARK(BM_FormatAngle)->ArgName("format")->DenseRange(0, 2);

void BM_FormatNumber(benchmark::State& state)
{
    double value = 12345.67891;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatNumber(value, 4));
        value = -value;
    }
}
BENCHMARK(BM_FormatNumber);

void BM_FormatLength(benchmark::State& state)
{
    const UnitState units = UnitStateFor(TAngleFormat::DegMinSec, TLengthUnit::Feet);
    for (auto _ : state) benchmark::DoNotOptimize(FormatLength(1234.5678, units));
}
BENCHMARK(BM_FormatLength);

// The rounding for fixed notation on the magnitudes the program writes
// (seconds, degrees, lengths), from one 64-bit product, against the plain
// way's first step alone: std::to_chars to 18 significant digits, which the
// rounding would otherwise start from (the few integer steps that round
// those digits are not counted). The product is kept only while it pays.
constexpr std::array<double, 4> kMagnitudes = {31.04000000000165, 139.81069700000001, 8213.5160922363866, 0.0005678};

void BM_RoundForFixedNotation(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RoundForFixedNotation(kMagnitudes[i], 17, 4));
        i = (i + 1) % kMagnitudes.size();
    }
}
BENCHMARK(BM_RoundForFixedNotation)->Name("BM_RoundForFixedNotation/product");

void BM_ScientificConversion(benchmark::State& state)
{
    std::size_t i = 0;
    char text[40];
    for (auto _ : state) {
        const auto r = std::to_chars(text, text + sizeof text, kMagnitudes[i], std::chars_format::scientific, 17);
        benchmark::DoNotOptimize(r.ptr);
        benchmark::ClobberMemory();
        i = (i + 1) % kMagnitudes.size();
    }
}
BENCHMARK(BM_ScientificConversion)->Name("BM_RoundForFixedNotation/to_chars");

}  // namespace
