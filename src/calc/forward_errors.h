// Why a forward calculation gave no result: what went wrong and in which
// input field, and the message that says so in the caption language. The
// command line prints the English text after "line N: "; the window shows it
// in the language of its captions. The faults of a text are those of the
// main calculation's texts too, whose messages the command line writes the
// same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/ui_language.h"

namespace vorkelan {

// The input fields of the two forward calculations. Distance is S along the
// ellipsoid and the slope distance D in space.
enum class ForwardField : std::uint8_t {
    None, OriginLatitude, OriginLongitude, OriginHeight, Azimuth, Distance, DestinationHeight, ZenithDistance
};

enum class ForwardFault : std::uint8_t {
    None,
    Unreadable,                   // the text holds no angle or number
    Negative,                     // a distance below 0
    LatitudeOutOfRange,           // beyond ±90°
    ZenithOutOfRange,             // outside 0°…180°
    ShorterThanHeightDifference,  // S < |h2 − h1|: no line on the ellipsoid fits
    TooLarge,                     // beyond the largest double once in metres
    EastWestMark,                 // a latitude marked E, W, 東 or 西: a longitude?
    NorthSouthMark,               // a longitude marked N, S, 北 or 南: a latitude?
    CannotCompute,                // the geodesy found no finite result
    NoGeoidHeight,                // heights above the geoid: no geoid height at a station (see detail)
    NotConvertible,               // a point outside a plane system's domain (see detail)
};

struct ForwardError {
    ForwardFault fault = ForwardFault::None;
    ForwardField field = ForwardField::None;
    // For NoGeoidHeight and NotConvertible: the point or the grid file and
    // the reason, in English ("latitude 35.5, longitude -40 lies outside the
    // geoid grid tiny.gtx"), which the messages give in place of a field.
    std::string detail = {};

    explicit operator bool() const { return fault != ForwardFault::None; }
    bool operator==(const ForwardError&) const = default;
};

// One line naming the field and the reason, e.g. "distance is negative";
// empty for no error.
std::string ForwardErrorMessage(const ForwardError& error, TUiLanguage language);

// The same with the field named by the caller: the command line names its
// column and the text in it, e.g. `distance "-5" is negative`, a window its
// caption.
std::string ForwardErrorMessage(const ForwardError& error, std::string_view fieldName,
                                TUiLanguage language = TUiLanguage::English);

}  // namespace vorkelan
