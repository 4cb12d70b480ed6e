// Texts of the plane coordinates window, where two stations are typed as a
// surveyor holds them (plane coordinates in a coordinate system of each
// station's own, heights ellipsoidal or above the geoid): its captions in
// the two caption languages, the texts of its result boxes, the names its
// error messages give the fields, the line it hands to the main window and
// the texts it takes from there. No Qt: the window copies these into its
// widgets, and runs the calculation of calc/stations.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/stations.h"
#include "projection/geoid.h"
#include "projection/plane_system.h"
#include "text/station_texts.h"
#include "text/ui_language.h"
#include "text/units.h"
#include "window_text/hand_over.h"

namespace vorkelan {

// Each station has three inputs, in the calculation's order: the two plane
// coordinates in its system's order (x and y, or easting and northing) and
// its altitude; the window's six inputs are the origin's, then the
// destination's, as the fields of a StationError count them.
inline constexpr std::size_t kPlaneStations = 2;
inline constexpr std::size_t kPlaneInputsPerStation = 3;
inline constexpr std::size_t kPlaneInputCount = kPlaneStations * kPlaneInputsPerStation;

// Each station shows six results, in this order.
enum class PlaneStationResult : std::uint8_t {
    Latitude, Longitude, EllipsoidalHeight, GeoidHeight, Convergence, ScaleFactor
};
inline constexpr std::size_t kPlaneStationResults = 6;
// The line shows three: its grid distance, grid bearing and line scale
// factor. The window's result boxes are the origin's six, the
// destination's six, then the line's three.
inline constexpr std::size_t kPlaneLineResults = 3;
inline constexpr std::size_t kPlaneResultCount = kPlaneStations * kPlaneStationResults + kPlaneLineResults;

// The coordinate system offered first where none was chosen: the one of
// the main window's default stations.
inline constexpr std::string_view kDefaultPlaneSystem = "jp9";

// The words of the choices that say what stations are given in, shared by
// the plane coordinates window and the CSV file run's dialog: the coordinate
// system, which heights are typed (the entries in HeightKind order), the
// geoid (the entry for EGM96 first), and the dialog that chooses a geoid
// grid file, its title and its two file types.
struct StationChoiceWords {
    std::string_view system;
    std::string_view heightKind, geoid;
    std::array<std::string_view, 2> heightKinds;
    std::string_view defaultGeoid;
    std::string_view geoidFileTitle, geoidFiles, allFiles;
};
const StationChoiceWords& StationChoiceWordsFor(TUiLanguage language);

// What a station's coordinate captions depend on: its system's axis order
// and the unit its coordinates are written in (metres per unit).
struct PlaneAxes {
    projection::AxisOrder order = projection::AxisOrder::NorthEast;
    double metresPerUnit = 1;
};

struct PlaneCaptions {
    std::string title;
    // The captions of the rows: origin, destination, the line between them,
    // and the row of the height choices.
    std::string origin, destination, line, heights;
    std::string system;  // over each station's coordinate-system list
    // Over each station's three inputs; the altitude says which height it is
    // and the unit heights are typed in, the coordinates their system's axes
    // and unit.
    std::array<std::array<std::string, kPlaneInputsPerStation>, kPlaneStations> inputs;
    // Over each station's six results, in PlaneStationResult order; the
    // heights name the unit in force. The convergence is 真北方向角 in
    // Japanese, whose sign is the opposite (PlaneResultTexts).
    std::array<std::string, kPlaneStationResults> stationResults;
    std::array<std::string, kPlaneLineResults> lineResults;
    // Over the height-kind list and the geoid list, the entries of the
    // first in HeightKind order, and the geoid list's entry for EGM96.
    std::string heightKind, geoid;
    std::array<std::string, 2> heightKinds;
    std::string defaultGeoid;
    std::string LabelDegForm, LabelDistUnit;  // over the two unit lists
};
PlaneCaptions PlaneCaptionsFor(const std::array<PlaneAxes, kPlaneStations>& axes, projection::HeightKind heights,
                               const UnitState& units, TUiLanguage language);

// The texts of the fifteen result boxes for a calculation, in the order
// above. Japanese captions show 真北方向角, the grid bearing of true north,
// −γ; English ones the convergence γ as the calculation writes it.
std::array<std::string, kPlaneResultCount> PlaneResultTexts(const StationsOutput& out, const UnitState& units,
                                                            TUiLanguage language);

// The name of one of the window's six inputs in an error message, such as
// "origin X", "destination altitude", "出発地のX座標".
std::string PlaneFieldName(std::size_t field, const std::array<PlaneAxes, kPlaneStations>& axes,
                           projection::HeightKind heights, TUiLanguage language);

// The name of one of the main window's six inputs, by its position in
// StationTexts, such as "the main window's origin latitude".
std::string MainWindowFieldName(std::size_t field, TUiLanguage language);

// A coordinate system or a geoid grid that cannot be used: the reason in
// English as the projection gives it, after a Japanese lead-in in Japanese.
std::string PlaneSystemErrorMessage(std::string_view reason, TUiLanguage language);
std::string GeoidErrorMessage(std::string_view reason, TUiLanguage language);

// The two stations of a calculation for the main window: latitudes and
// longitudes in full, and the ellipsoidal heights.
StationHandOver PlaneHandOver(const StationsOutput& out);

// The main window's two stations converted for the window: its six texts
// (read in mainUnits, as the main window reads them: the heights are
// ellipsoidal) converted into frames[i].plane each, with the height above
// the geoid frames[i].geoid gives where there is one. On an error the
// texts are empty and error.field counts the main window's texts.
struct PlaneInputsFromMain {
    StationError error;
    std::array<std::string, kPlaneInputCount> texts;  // each the shortest text of its value
};
PlaneInputsFromMain ConvertMainStations(const StationTexts& main, const UnitState& mainUnits, const UnitState& units,
                                        const std::array<StationFrame, kPlaneStations>& frames);

}  // namespace vorkelan
