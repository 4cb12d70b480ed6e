// Stations as surveyors hold them: plane rectangular coordinates in a
// coordinate system, and heights above the geoid (標高). Texts in, values and
// texts out, for the windows and the command line alike:
//  - one station converted from latitude and longitude to plane coordinates,
//    or back, with the meridian convergence and the point scale factor there
//    and, with heights above the geoid, the geoid height;
//  - the main calculation between two stations given either way: the nine
//    results exactly as the main calculation gives them from the stations'
//    latitudes, longitudes and ellipsoidal heights, and for two stations in
//    one plane system the grid distance, the grid bearing and the line scale
//    factor.
//
// Heights. Above the geoid, a height H becomes the ellipsoidal height
// h = H + N, with N from the geoid grid at the station's latitude and
// longitude; a point outside the grid, or a grid that cannot be read, is an
// error naming the point or the file, never N = 0. Every height a
// calculation writes is in the kind it was given.
//
// Reading. Latitudes, longitudes and heights are read as the main
// calculation reads them (calc/station_reading.h): a latitude beyond ±90°, a
// coordinate marked with the other one's hemisphere and a height that is not
// empty and not a number are refused; an empty height is 0. Heights are in
// metres, or in the unit in force where heights are not typed in metres
// (feet and miles). Plane coordinates are plain numbers in the system's own
// unit (metres for jp1 … jp19 and UTM, US survey feet for some EPSG systems)
// whatever the unit in force, and must be readable.
//
// Conventions (projection/plane_projection.h): the convergence γ is the
// angle from true north to grid north, clockwise positive, so that grid
// bearing ≈ azimuth − γ; the Japanese 真北方向角 is −γ. The scale factor k
// is grid length over ellipsoid length.
//
// Threads: the projection and the geoid grid a StationFrame points to are
// the calling thread's own. Each thread that calculates makes them from the
// shared PlaneSystem and GeoidModel values (some 30 µs each) and keeps them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "calc/calculation.h"
#include "calc/forward_errors.h"
#include "calc/results.h"
#include "projection/geoid.h"
#include "projection/plane_projection.h"
#include "text/ui_language.h"
#include "text/units.h"

namespace vorkelan {

// Where a station's texts take their meaning.
struct StationFrame {
    // The plane coordinate system: for a conversion, the system converted to
    // or from; in a calculation between two stations, the system the station
    // is given in (none: given by latitude and longitude).
    projection::PlaneProjection* plane = nullptr;
    // The geoid the heights are above (none: ellipsoidal heights).
    projection::GeoidGrid* geoid = nullptr;
};

// Why a station gave no result: a text refused as every calculation refuses
// it (calc/station_reading.h), a point outside the projection's domain
// (NotConvertible) or without a geoid height (NoGeoidHeight); the faults and
// their messages are the forward calculations' own.
using StationFault = ForwardFault;

inline constexpr std::size_t kNoStationField = std::numeric_limits<std::size_t>::max();

struct StationError {
    StationFault fault = StationFault::None;
    // The input text at fault, by its position among the texts handed in
    // (0 to 2 for one station, 0 to 5 for two); kNoStationField where a
    // whole point is at fault.
    std::size_t field = kNoStationField;
    // For NotConvertible and NoGeoidHeight: the point or the grid file and
    // the reason, in English, such as "latitude 35.5, longitude -40 lies
    // outside the geoid grid tiny.gtx".
    std::string detail;

    explicit operator bool() const { return fault != StationFault::None; }
    bool operator==(const StationError&) const = default;
};

// One line naming the field (named by the caller: the command line gives
// its column and the text in it, `x "abc"`, a window its caption) and the
// reason, e.g. `cannot read x "abc"`, `lat "95" is outside ±90°` (the
// forward calculations' messages, calc/forward_errors.h); for a
// point that cannot be converted or has no geoid height, the detail (after a
// Japanese lead-in in Japanese). Empty for no error.
std::string StationErrorMessage(const StationError& error, std::string_view fieldName,
                                TUiLanguage language = TUiLanguage::English);

// The texts of one station: latitude, longitude and height, or the two plane
// coordinates in the system's order (x and y, or easting and northing) and
// the height. Not owned.
struct StationTextsIn {
    std::string_view first, second, height;
};

// One station, read and converted. Each field holds a value, NaN where there
// is none, and where texts are wanted a text for what the calculation found:
// the plane coordinates from latitude and longitude, the latitude and
// longitude from plane coordinates, the convergence and scale factor, and
// with heights above the geoid both heights. What the station was given
// with (and an ellipsoidal height given as such) has its value only: its
// text is the one typed. On an error every text is empty and every value NaN.
struct StationOutput {
    StationError error;
    // Degrees, written as positions are (calc/position_text.h).
    ResultField lat, lon;
    // The plane coordinates in the system's order and unit (x and y, or
    // easting and northing), to 0.1 mm in metres: four decimals, thousands
    // separated. Empty for a station given by latitude and longitude in a
    // calculation between two stations.
    ResultField first, second;
    // Metres, written as lengths in the unit in force: the ellipsoidal height
    // h, and the geoid height N (none with ellipsoidal heights).
    ResultField ellipsoidalHeight, geoidHeight;
    // Where there is a plane system: the convergence γ in degrees, written as
    // azimuths are, and the point scale factor k to eight decimals (none
    // where the system is not conformal).
    ResultField convergence, scaleFactor;
    // The plane coordinates in metres.
    projection::GridPoint grid{kNone, kNone};

    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
};

// From latitude and longitude to the plane of frame.plane (which must be
// given). texts: latitude, longitude, height.
void ConvertToPlane(const StationTextsIn& texts, const UnitState& units, const StationFrame& frame,
                    StationOutput& out, bool writeTexts = true);

// From plane coordinates in frame.plane (which must be given) to latitude
// and longitude. texts: the two plane coordinates, height.
void ConvertFromPlane(const StationTextsIn& texts, const UnitState& units, const StationFrame& frame,
                      StationOutput& out, bool writeTexts = true);

// The six texts of two stations: the first station's three, then the
// second's. Not owned.
struct StationPairTexts {
    std::array<StationTextsIn, 2> stations;
};

// The main calculation between two stations given as surveyors hold them.
struct StationsOutput : CalcResults {
    // The first fault found, in the order of the texts (fields 0 to 5). The
    // nine results, the stations and the grid line are then all empty.
    StationError error;
    std::array<StationOutput, 2> stations;
    // For two stations in one plane system, the line between them on the
    // plane: the grid distance (written as distances are), the grid bearing
    // clockwise from grid north (as azimuths are) and the line scale factor,
    // grid distance over ellipsoidal distance (eight decimals; none where
    // the system is not conformal).
    ResultField gridDistance, gridBearing, lineScaleFactor;
};

// A station given by latitude and longitude (frames[i].plane none) is read
// exactly as the main calculation reads it: a text it refuses is the error.
// A station in a plane system is converted to latitude and longitude
// first. The nine results are then those of Calculate on the stations'
// latitudes, longitudes and ellipsoidal heights, bit for bit.
// With wanted.report, the report is that of Calculate, followed where a
// geoid was used by a line naming it with the two geoid heights, and where
// there is a grid line by a line giving it.
// stationTexts false leaves the stations' texts unwritten (their values are
// all there), for a caller that writes only the nine results and the line.
void CalculateStations(const StationPairTexts& texts, const UnitState& units, const std::array<StationFrame, 2>& frames,
                       StationsOutput& out, const CalcWanted& wanted = {}, bool stationTexts = true);

}  // namespace vorkelan
