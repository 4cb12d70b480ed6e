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

// 35° to 37° N, 139° to 141° E by 0.5°, rising 1 m a step to the north and
// 0.25 m a step to the east from 36 m: enough slope that a station's N
// depends on where it is. Its bilinear interpolation is the plane
// N = 36 + 2 (lat − 35) + 0.5 (lon − 139).
inline std::string slopedGtxGrid()
{
    std::vector<float> values;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) values.push_back(36.0f + row + 0.25f * column);
    return gtxGrid(35, 139, 0.5, 5, 5, values);
}

// N of slopedGtxGrid at a point inside it.
inline double slopedGtxGridHeight(double lat, double lon) { return 36 + (lat - 35) * 2 + (lon - 139) * 0.5; }

}  // namespace vorkelan::testing
