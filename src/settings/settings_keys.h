// Sections, keys and defaults of the settings file. The names are the file
// format that one run leaves for the next (and for later versions): they
// never change.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vorkelan {

inline constexpr std::string_view kSectionOption = "Option";
inline constexpr std::string_view kSectionFont = "Font";

// Section Option.
inline constexpr std::string_view kKeyVersion = "Version";  // "Ver 2.03"
inline constexpr std::string_view kKeyLat1 = "Lat1";        // input texts as typed
inline constexpr std::string_view kKeyLon1 = "Lon1";
inline constexpr std::string_view kKeyAlt1 = "Alt1";
inline constexpr std::string_view kKeyLat2 = "Lat2";
inline constexpr std::string_view kKeyLon2 = "Lon2";
inline constexpr std::string_view kKeyAlt2 = "Alt2";
inline constexpr std::string_view kKeyAzFormat = "AzFormat";      // text of the angle-format list
inline constexpr std::string_view kKeyLengthUnit = "LengthUnit";  // text of the length-unit list
inline constexpr std::string_view kKeyMainTop = "MainTop";        // screen pixels, may be negative
inline constexpr std::string_view kKeyMainLeft = "MainLeft";

// Section Font.
inline constexpr std::string_view kKeyCharSet = "Char_set";    // font character set, 0 to 255
inline constexpr std::string_view kKeyFontName = "Font_Name";  // typeface
inline constexpr std::string_view kKeyFontSize = "Font_Size";  // points
// Held by files of versions before "Ver 2.00"; never read, deleted on upgrade.
inline constexpr std::string_view kKeyDegChar = "Deg_Char";

// Section Forward, after the two above: the texts of the two forward
// windows, each its six input boxes in their order, then the texts of its
// angle-format and length-unit lists.
inline constexpr std::string_view kSectionForward = "Forward";
inline constexpr std::size_t kForwardTextCount = 8;
using ForwardKeys = std::array<std::string_view, kForwardTextCount>;
// Along the ellipsoid: origin, forward azimuth, distance S, destination height.
inline constexpr ForwardKeys kForwardEllipsoidKeys = {
    "EllipsoidLat1",    "EllipsoidLon1",     "EllipsoidAlt1",     "EllipsoidAzimuth",
    "EllipsoidDistance", "EllipsoidAlt2",    "EllipsoidAzFormat", "EllipsoidLengthUnit"};
// In space: origin, azimuth, zenith distance, slope distance D.
inline constexpr ForwardKeys kForwardSpaceKeys = {
    "SpaceLat1",    "SpaceLon1",     "SpaceAlt1",     "SpaceAzimuth",
    "SpaceZenith",  "SpaceDistance", "SpaceAzFormat", "SpaceLengthUnit"};

// Section CsvFile, after Forward: what the window's CSV file run offers
// first, as the last run chose it. The calculation, named as the command
// line names it ("inverse", "forward", "forward-space", "stations",
// "convert-to" or "convert-from"); then, after it, so that files holding
// only the calculation load as they are, the texts of the angle format and
// the length unit (empty until a run chose them: the main window's are
// offered then) and "1" for plain numbers (the command line's --raw), else
// "0"; then, after those, so that files of the earlier keys load as they
// are, the coordinate system (a name as the list shows it; empty until a
// run chose one), which heights the records hold and the geoid (the values
// of section Plane's Heights and Geoid) and the grid file chosen last (a
// path; kept also while EGM96 is chosen).
inline constexpr std::string_view kSectionCsvFile = "CsvFile";
inline constexpr std::size_t kCsvFileTextCount = 8;
inline constexpr std::array<std::string_view, kCsvFileTextCount> kCsvFileKeys = {
    "Calculation", "AzFormat", "LengthUnit", "Raw", "System", "Heights", "Geoid", "GeoidFile"};

// Section Plane, after CsvFile: the plane coordinates window. Each
// station's coordinate system (a name as the list shows it: "jp9",
// "utm54n", "EPSG:2154"), its two coordinates in that system's order and
// its altitude as typed; then which heights are typed (kPlaneHeights…), the
// geoid (kPlaneGeoid…), the grid file chosen last (a path; kept also while
// EGM96 is chosen), and the texts of the angle-format and length-unit lists.
inline constexpr std::string_view kSectionPlane = "Plane";
inline constexpr std::size_t kPlaneTextCount = 13;
using PlaneKeys = std::array<std::string_view, kPlaneTextCount>;
inline constexpr PlaneKeys kPlaneKeys = {
    "System1", "First1", "Second1", "Alt1", "System2", "First2", "Second2", "Alt2",
    "Heights", "Geoid",  "GeoidFile", "AzFormat", "LengthUnit"};
// The values of Heights and Geoid, here and in section CsvFile; another
// value counts as the first.
inline constexpr std::string_view kPlaneHeightsEllipsoidal = "ellipsoidal";
inline constexpr std::string_view kPlaneHeightsGeoid = "geoid";
inline constexpr std::string_view kPlaneGeoidDefault = "egm96";
inline constexpr std::string_view kPlaneGeoidFile = "file";

// A window position that was never saved (the largest 32-bit integer).
inline constexpr int kMissingPosition = 2147483647;

inline constexpr std::string_view kDefaultFontName = "Tahoma";
inline constexpr int kDefaultFontSize = 9;
inline constexpr int kDefaultCharSetEnglish = 0;   // ANSI
inline constexpr int kDefaultCharSetJapanese = 1;  // the system's default character set

// Files written by versions before this one may hold kKeyDegChar.
inline constexpr std::string_view kLastVersionWithDegChar = "Ver 2.00";

// The pixel density the window layout and the font sizes are designed for.
inline constexpr int kDesignDpi = 96;

}  // namespace vorkelan
