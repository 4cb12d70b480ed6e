/*
 * Resolves a system name (jpN, utmNn or utmNs, EPSG:code) into a PlaneSystem: name, title,
 * single-step PROJ projection string, axis order, metres per unit and whether it is conformal. UTM
 * zones are built directly as PROJ strings on GRS80. Japanese zones and EPSG codes go through
 * FromDatabase, which uses a short-lived PROJ context and accepts only projected GRS80 systems
 * with one east and one north axis in a common unit. It then strips the conversion pipeline to its
 * projection step and tests conformality over the area of use. FromWritten and ToWritten convert
 * between the system's written order and unit and GridPoint's metres.
 */
#include "projection/plane_system.h"

#include <cmath>
#include <string>

#include "projection/proj_handles.h"
#include "projection/projection_error.h"

namespace vorkelan::projection {
namespace {

constexpr int kJapanZones = 19;
constexpr int kJapanFirstEpsg = 6669;  // jp1; jp19 is EPSG:6687
constexpr int kUtmZones = 60;
// Nine digits stay below 2^31, so the int casts in FindPlaneSystem cannot overflow.
constexpr int kMaxEpsgDigits = 9;

// GRS80 as PROJ's database defines it: a and 1/f.
constexpr double kGrs80A = 6378137;
constexpr double kGrs80InverseFlattening = 298.257222101;

// Angular distortion (radians) below which a projection counts as conformal.
// PROJ's numerical derivatives show a few 1e-8 on a conformal projection;
// an equal-area one shows 1e-3 and more a few hundred kilometres out.
constexpr double kConformalDistortion = 1e-6;

// Only ASCII A–Z are mapped, byte by byte; every other byte passes through, independent of the
// locale.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The number written by digits: digits only, no sign, no leading zero, at
// most maxDigits of them; −1 for anything else.
long Number(std::string_view digits, int maxDigits)
{
    // The length and leading-zero tests come first: "07", "0" and "" give −1, and with at most 9
    // digits value cannot overflow a long.
    if (digits.empty() || static_cast<int>(digits.size()) > maxDigits || digits[0] == '0') return -1;
    long value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

[[noreturn]] void RefuseName(std::string_view name)
{
    throw SetupError("unknown coordinate system \"" + std::string(name) +
                     "\": use jp1 to jp19, utm1n to utm60n, utm1s to utm60s, or EPSG: and a code");
}

// Built as a plain PROJ string, without the database: zone 54 north gives "utm54n" and "+proj=utm
// +zone=54 +ellps=GRS80", easting first, in metres, conformal.
PlaneSystem Utm(int zone, bool south)
{
    const std::string number = std::to_string(zone);
    return PlaneSystem{"utm" + number + (south ? "s" : "n"),
                       "UTM zone " + number + (south ? "S" : "N") + " on GRS80",
                       "+proj=utm +zone=" + number + (south ? " +south" : "") + " +ellps=GRS80",
                       AxisOrder::EastNorth,
                       1.0,
                       true};
}

// The projection step of a conversion's PROJ string. PROJ writes a projected
// system's conversion as a pipeline that also swaps axes and converts units
// on either side of the projection ("+proj=pipeline +step +proj=axisswap …
// +step +proj=unitconvert … +step +proj=tmerc … +step +proj=axisswap …");
// those we do ourselves from the system's axes, so the projection alone,
// radians in and metres out, is what remains. Empty when not exactly one
// step remains.
std::string ProjectionStep(const std::string& definition)
{
    const std::string pipeline = "+proj=pipeline";
    const std::string separator = " +step ";
    // A definition that is not a pipeline is taken as one step and returned whole.
    if (definition.rfind(pipeline, 0) != 0) return definition;
    std::string found;
    int count = 0;
    std::size_t at = definition.find(separator);
    while (at != std::string::npos) {
        const std::size_t begin = at + separator.size();
        const std::size_t next = definition.find(separator, begin);
        // Each step runs from just after one separator to the next separator or the end of the
        // string.
        const std::string step = definition.substr(begin, next == std::string::npos ? std::string::npos : next - begin);
        if (step.rfind("+proj=axisswap", 0) != 0 && step.rfind("+proj=unitconvert", 0) != 0) {
            found = step;
            ++count;
        }
        at = next;
    }
    // A step carrying +inv also gives an empty result, as do zero or several remaining steps.
    return count == 1 && found.find("+inv") == std::string::npos ? found : std::string();
}

// Whether the projection keeps angles: its angular distortion at the centre
// of the system's area of use and halfway from there to each corner. (At
// the centre alone an azimuthal equal-area projection would pass.)
bool IsConformal(PJ_CONTEXT* context, PJ* crs, PJ* projection)
{
    double west, south, east, north;
    // A west of −1000 is PROJ's value for an unknown area of use; with no area nothing can be
    // tested, and the system counts as not conformal.
    if (!proj_get_area_of_use(context, crs, &west, &south, &east, &north, nullptr) || west == -1000) return false;
    // Taken modulo 360 so an area across the antimeridian works: west 170, east −170 gives a width
    // of 20° and a centre longitude of 180.
    const double width = std::fmod(east - west + 360, 360);
    const double latCentre = (south + north) / 2, lonCentre = west + width / 2;
    const double latStep = (north - south) / 4, lonStep = width / 4;
    int tested = 0;
    for (const double dLat : {0.0, -latStep, latStep})
        for (const double dLon : {0.0, -lonStep, lonStep}) {
            // Keeps the centre (both steps zero) and the four diagonal points (both nonzero): five
            // points in all.
            if ((dLat == 0) != (dLon == 0)) continue;
            const double latDeg = latCentre + dLat, lonDeg = lonCentre + dLon;
            const PJ_FACTORS f = proj_factors(projection, proj_coord(proj_torad(lonDeg), proj_torad(latDeg), 0, 0));
            // A point PROJ cannot evaluate is skipped after its error is cleared; the result is
            // false only if every point is skipped.
            if (proj_errno(projection) != 0) {
                proj_errno_reset(projection);
                continue;
            }
            // The negated less-than makes a NaN distortion fail as well.
            if (!(f.angular_distortion < kConformalDistortion)) return false;
            ++tested;
        }
    return tested > 0;
}

PlaneSystem FromDatabase(int code, const std::string& name)
{
    // The context lives only for this look-up; the returned PlaneSystem keeps just text, from
    // which each PlaneProjection builds its own object.
    const detail::ContextHandle context = detail::NewContext();
    PJ_CONTEXT* ctx = context.get();
    if (!proj_context_get_database_path(ctx))
        throw SetupError("PROJ's database of coordinate systems (proj.db, Debian package proj-data) cannot be found, "
                         "so " + name + " cannot be looked up");
    const std::string codeText = std::to_string(code);
    const detail::ObjectHandle crs(proj_create_from_database(ctx, "EPSG", codeText.c_str(), PJ_CATEGORY_CRS, 0, nullptr));
    if (!crs) throw SetupError(name + " is not a coordinate system in PROJ's database");
    const char* crsName = proj_get_name(crs.get());
    const std::string title = crsName ? crsName : "";
    const std::string named = name + " (" + title + ")";
    if (proj_get_type(crs.get()) != PJ_TYPE_PROJECTED_CRS) throw SetupError(named + " is not a projected coordinate system");

    const detail::ObjectHandle ellipsoid(proj_get_ellipsoid(ctx, crs.get()));
    double a = 0, b = 0, inverseFlattening = 0;
    int computed = 0;
    if (!ellipsoid || !proj_ellipsoid_get_parameters(ctx, ellipsoid.get(), &a, &b, &computed, &inverseFlattening))
        throw SetupError(named + ": PROJ does not say on which ellipsoid it lies");
    // a must equal 6378137 exactly and 1/f must be within 1e-9 of 298.257222101; WGS84, with the
    // same a but 1/f 298.257223563, is refused.
    if (!(a == kGrs80A && std::fabs(inverseFlattening - kGrs80InverseFlattening) < 1e-9)) {
        const char* ellipsoidName = proj_get_name(ellipsoid.get());
        throw SetupError(named + " lies on the " + (ellipsoidName ? ellipsoidName : "unnamed") +
                         " ellipsoid, not on GRS80: converting it would need a datum shift");
    }

    const detail::ObjectHandle cs(proj_crs_get_coordinate_system(ctx, crs.get()));
    const char* directions[2] = {"", ""};
    double unitFactors[2] = {0, 0};
    if (!cs || proj_cs_get_axis_count(ctx, cs.get()) != 2 ||
        !proj_cs_get_axis_info(ctx, cs.get(), 0, nullptr, nullptr, &directions[0], &unitFactors[0], nullptr, nullptr,
                               nullptr) ||
        !proj_cs_get_axis_info(ctx, cs.get(), 1, nullptr, nullptr, &directions[1], &unitFactors[1], nullptr, nullptr,
                               nullptr))
        throw SetupError(named + " does not have two plane axes");
    const std::string first = Lower(directions[0]), second = Lower(directions[1]);
    AxisOrder axisOrder;
    if (first == "north" && second == "east")
        axisOrder = AxisOrder::NorthEast;
    else if (first == "east" && second == "north")
        axisOrder = AxisOrder::EastNorth;
    else
        throw SetupError(named + ": its axes point " + first + " and " + second +
                         ", where one east and one north are needed");
    // The negated test also refuses a NaN factor; both axes need one factor because metresPerUnit
    // scales each.
    if (!(unitFactors[0] > 0) || unitFactors[0] != unitFactors[1])
        throw SetupError(named + " does not give both axes in one unit of length");

    const detail::ObjectHandle conversion(proj_crs_get_coordoperation(ctx, crs.get()));
    // PJ_PROJ_5 gives the pipeline form that ProjectionStep takes apart; a missing conversion or
    // string leaves step empty and ends in the error below.
    const char* definition = conversion ? proj_as_proj_string(ctx, conversion.get(), PJ_PROJ_5, nullptr) : nullptr;
    const std::string step = definition ? ProjectionStep(definition) : std::string();
    const detail::ObjectHandle projection(step.empty() ? nullptr : proj_create(ctx, step.c_str()));
    if (!projection) throw SetupError(named + ": PROJ cannot give its projection as a single step");
    const bool conformal = IsConformal(ctx, crs.get(), projection.get());
    return PlaneSystem{name, title, step, axisOrder, unitFactors[0], conformal};
}

}  // namespace

GridPoint PlaneSystem::FromWritten(const WrittenPair& written) const
{
    // With NorthEast, written (−1000, 2000) becomes northing −1000 m, easting 2000 m; with
    // EastNorth the two are swapped.
    const double firstM = written.first * metresPerUnit;
    const double secondM = written.second * metresPerUnit;
    return axisOrder == AxisOrder::NorthEast ? GridPoint{firstM, secondM} : GridPoint{secondM, firstM};
}

WrittenPair PlaneSystem::ToWritten(const GridPoint& grid) const
{
    const double northing = grid.northingM / metresPerUnit;
    const double easting = grid.eastingM / metresPerUnit;
    return axisOrder == AxisOrder::NorthEast ? WrittenPair{northing, easting} : WrittenPair{easting, northing};
}

PlaneSystem FindPlaneSystem(std::string_view name)
{
    const std::string lower = Lower(name);
    const std::string_view text = lower;
    if (text.rfind("jp", 0) == 0) {
        const long zone = Number(text.substr(2), 2);
        if (zone < 1 || zone > kJapanZones) RefuseName(name);
        // The name is rebuilt in lower case: "JP9" becomes "jp9", on EPSG 6669 + 8 = 6677.
        return FromDatabase(kJapanFirstEpsg + static_cast<int>(zone) - 1, "jp" + std::to_string(zone));
    }
    // size > 3 keeps back() and substr(3, size − 4) in range: "utm54n" reads zone "54" and
    // hemisphere 'n'.
    if (text.rfind("utm", 0) == 0 && text.size() > 3) {
        const char hemisphere = text.back();
        const long zone = Number(text.substr(3, text.size() - 4), 2);
        if ((hemisphere != 'n' && hemisphere != 's') || zone < 1 || zone > kUtmZones) RefuseName(name);
        return Utm(static_cast<int>(zone), hemisphere == 's');
    }
    if (text.rfind("epsg:", 0) == 0) {
        const long code = Number(text.substr(5), kMaxEpsgDigits);
        // code < 1 catches the −1 from Number; zero is already refused there by the leading-zero
        // rule.
        if (code < 1) RefuseName(name);
        return FromDatabase(static_cast<int>(code), "EPSG:" + std::to_string(code));
    }
    RefuseName(name);
}

std::vector<std::string> ListedPlaneSystemNames()
{
    std::vector<std::string> names;
    // jp1 to jp19, then utm1n to utm60n, then utm1s to utm60s: 139 names; EPSG codes are not
    // listed.
    for (int zone = 1; zone <= kJapanZones; ++zone) names.push_back("jp" + std::to_string(zone));
    for (const char* hemisphere : {"n", "s"})
        for (int zone = 1; zone <= kUtmZones; ++zone) names.push_back("utm" + std::to_string(zone) + hemisphere);
    return names;
}

}  // namespace vorkelan::projection
