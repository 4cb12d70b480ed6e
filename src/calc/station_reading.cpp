/*
 * Turns station texts into a FieldReading, a value in degrees or metres together with the first
 * fault that refuses it. Angles come from ReadAngleText or ParseAngleText and pass AngleFault
 * before the latitude range and hemisphere-mark checks; heights come from ReadHeightText and are
 * converted to metres through the unit state. ReadStations reads each of two stations' six texts
 * on its own, so every field carries its own fault.
 */
#include "calc/station_reading.h"

#include <cmath>
#include <optional>

#include "text/angle_text.h"

namespace vorkelan {
namespace {

// The faults every angle of a station shares; None when it is usable.
ForwardFault AngleFault(double deg)
{
    // NaN is tested first because isfinite is false for NaN as well: otherwise an unreadable text
    // would be reported as too large.
    if (std::isnan(deg)) return ForwardFault::Unreadable;
    if (!std::isfinite(deg)) return ForwardFault::TooLarge;
    return ForwardFault::None;
}

}  // namespace

FieldReading ReadLatitude(std::string_view text)
{
    const AngleReading r = ReadAngleText(text);
    ForwardFault fault = AngleFault(r.deg);
    if (fault == ForwardFault::None) {
        // A readable latitude with an east or west mark reports the mark even when it also lies
        // beyond 90°.
        if (r.eastWest) fault = ForwardFault::EastWestMark;
        else if (std::fabs(r.deg) > kMaxLatitudeDeg) fault = ForwardFault::LatitudeOutOfRange;
    }
    return {r.deg, fault};
}

FieldReading ReadLongitude(std::string_view text)
{
    const AngleReading r = ReadAngleText(text);
    ForwardFault fault = AngleFault(r.deg);
    if (fault == ForwardFault::None && r.northSouth) fault = ForwardFault::NorthSouthMark;
    return {r.deg, fault};
}

FieldReading ReadHeight(std::string_view text, const UnitState& units)
{
    const std::optional<double> typed = ReadHeightText(text);
    // The value 0 means nothing here; the fault refuses the text.
    if (!typed) return {0, ForwardFault::Unreadable};
    // The fault stays None even when the metres overflow; ReadFiniteHeight or the caller decides
    // about that.
    return {units.HeightMetres(*typed)};
}

FieldReading ReadAngle(std::string_view text)
{
    const double deg = ParseAngleText(text);
    return {deg, AngleFault(deg)};
}

FieldReading ReadFiniteHeight(std::string_view text, const UnitState& units)
{
    FieldReading r = ReadHeight(text, units);
    // Checked only without an earlier fault, so an unreadable text stays Unreadable rather than
    // TooLarge.
    if (r.fault == ForwardFault::None && !std::isfinite(r.value)) r.fault = ForwardFault::TooLarge;
    return r;
}

std::array<FieldReading, 6> ReadStations(const StationTexts& s, const UnitState& units)
{
    return {ReadLatitude(s.Lat1), ReadLongitude(s.Lon1), ReadHeight(s.Alt1, units),
            ReadLatitude(s.Lat2), ReadLongitude(s.Lon2), ReadHeight(s.Alt2, units)};
}

}  // namespace vorkelan
