// Geoid grids that tests write themselves, in the GTX form PROJ reads: a
// 40-byte big-endian header (south latitude, west longitude, latitude step,
// longitude step as doubles in degrees; rows, columns as 32-bit integers),
// then the rows from south to north, each from west to east, as big-endian
// floats in metres.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vorkelan::testing {

inline constexpr float kGtxNoData = -88.8888f;  // GTX's value for a node without data

inline void appendBigEndian(std::string& out, std::uint64_t bits, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

inline std::string gtxGrid(double south, double west, double step, int rows, int columns,
                           const std::vector<float>& values)
{
    std::string out;
    for (const double d : {south, west, step, step}) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        appendBigEndian(out, bits, 8);
    }
    appendBigEndian(out, static_cast<std::uint32_t>(rows), 4);
    appendBigEndian(out, static_cast<std::uint32_t>(columns), 4);
    for (const float f : values) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        appendBigEndian(out, bits, 4);
    }
    return out;
}

}  // namespace vorkelan::testing
