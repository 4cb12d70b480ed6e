// Reading the texts that give a station, as every calculation takes them:
// the value, or the fault that refuses the text.
//
//  - A latitude or longitude is refused when it holds no readable angle,
//    when it is beyond the largest double, and when it carries the
//    hemisphere mark of the other coordinate (a latitude marked east or
//    west, a longitude marked north or south: two fields swapped). A
//    latitude beyond ±90° is refused too; a longitude of any size is a
//    direction and stays as read.
//  - A height is 0 when its text is empty and refused when the text is not
//    a plain number. It is read in metres, or in the unit in force where
//    heights are typed in that unit; in miles it may overflow, which the
//    caller decides about.
#pragma once

#include <array>
#include <string_view>

#include "calc/forward_errors.h"
#include "text/station_texts.h"
#include "text/units.h"

namespace vorkelan {

// The largest latitude that names a point, north or south.
inline constexpr double kMaxLatitudeDeg = 90;

struct FieldReading {
    double value;  // degrees or metres; meaningless with a fault
    ForwardFault fault = ForwardFault::None;
};

FieldReading ReadLatitude(std::string_view text);
FieldReading ReadLongitude(std::string_view text);
FieldReading ReadHeight(std::string_view text, const UnitState& units);

// An angle with no range of its own (an azimuth, a zenith distance):
// refused only when unreadable or beyond the largest double.
FieldReading ReadAngle(std::string_view text);
// ReadHeight, and refused as too large where the metres overflow (a height
// in miles near the largest double).
FieldReading ReadFiniteHeight(std::string_view text, const UnitState& units);

// The six texts of two stations, in the order of kStationTextMembers.
std::array<FieldReading, 6> ReadStations(const StationTexts& stations, const UnitState& units);

}  // namespace vorkelan
