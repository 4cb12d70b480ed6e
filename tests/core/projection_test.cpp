// Plane coordinate systems against peers that share none of our code:
// PROJ's own transformation from the geographic system (what cs2cs runs,
// axis swaps and units included) for the coordinates, GeographicLib's
// transverse Mercator (closed-form convergence and scale) and PROJ's
// proj_factors for the factors, GeographicLib's geodesic for the line scale
// factor. Then GSI's worked example, the round trips over the 19 Japanese
// systems and across UTM zone edges, and what is refused.
#include <gtest/gtest.h>

#include <proj.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/TransverseMercator.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <iostream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "geodesy/computation_failure.h"
#include "geodesy/ellipsoid.h"
#include "projection/plane_line.h"
#include "projection/plane_projection.h"
#include "projection/plane_system.h"
#include "projection/projection_error.h"

namespace vorkelan::projection {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kGrs80InverseFlattening = 298.257222101;

// Uniform in [0, 1) from the top 53 bits: the same sequence on every platform.
double uniform(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1p-53; }

// |a − b| for longitudes in degrees, across the ±180° seam.
double longitudeDifference(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::fabs(d);
}

// The value of "+key=" in a PROJ string.
double parameter(const std::string& definition, const std::string& key)
{
    const std::size_t at = definition.find("+" + key + "=");
    return at == std::string::npos ? kNaN : std::stod(definition.substr(at + key.size() + 2));
}

template <typename F>
std::string failureText(F f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no failure)";
}

// PROJ's transformation from a geographic system to a projected one, both
// in their own axis order and units (latitude first for EPSG's geographic
// systems): what `cs2cs EPSG:6668 EPSG:6677` runs.
class ProjPipeline {
public:
    ProjPipeline(const std::string& from, const std::string& to) : context_(proj_context_create())
    {
        pipeline_ = proj_create_crs_to_crs(context_, from.c_str(), to.c_str(), nullptr);
    }
    ~ProjPipeline()
    {
        proj_destroy(pipeline_);
        proj_context_destroy(context_);
    }
    ProjPipeline(const ProjPipeline&) = delete;
    ProjPipeline& operator=(const ProjPipeline&) = delete;

    WrittenPair Forward(double latDeg, double lonDeg) const
    {
        const PJ_COORD out = proj_trans(pipeline_, PJ_FWD, proj_coord(latDeg, lonDeg, 0, 0));
        return WrittenPair{out.xy.x, out.xy.y};
    }

private:
    PJ_CONTEXT* context_;
    PJ* pipeline_;
};

// ---------------------------------------------------------------------------
// Names

struct NameCase {
    const char* text;
    const char* name;
    AxisOrder axisOrder;
    double metresPerUnit;
    bool conformal;
};
const NameCase kAccepted[] = {
    {"jp9", "jp9", AxisOrder::NorthEast, 1, true},
    {"JP1", "jp1", AxisOrder::NorthEast, 1, true},
    {"Jp19", "jp19", AxisOrder::NorthEast, 1, true},
    {"utm54n", "utm54n", AxisOrder::EastNorth, 1, true},
    {"UTM1S", "utm1s", AxisOrder::EastNorth, 1, true},
    {"utm60N", "utm60n", AxisOrder::EastNorth, 1, true},
    {"EPSG:6677", "EPSG:6677", AxisOrder::NorthEast, 1, true},           // jp9 by its code
    {"epsg:2154", "EPSG:2154", AxisOrder::EastNorth, 1, true},           // Lambert conformal conic
    {"EPSG:2229", "EPSG:2229", AxisOrder::EastNorth, 1200.0 / 3937, true},  // in US survey feet
    {"EPSG:3035", "EPSG:3035", AxisOrder::NorthEast, 1, false},          // equal-area
};

TEST(PlaneSystemNames, Accepted)
{
    for (const NameCase& c : kAccepted) {
        SCOPED_TRACE(c.text);
        const PlaneSystem system = FindPlaneSystem(c.text);
        EXPECT_EQ(system.name, c.name);
        EXPECT_EQ(system.axisOrder, c.axisOrder);
        EXPECT_DOUBLE_EQ(system.metresPerUnit, c.metresPerUnit);
        EXPECT_EQ(system.conformal, c.conformal);
        EXPECT_NE(system.projection.find("+ellps=GRS80"), std::string::npos) << system.projection;
        EXPECT_EQ(system.projection.find("+step"), std::string::npos) << system.projection;
    }
    EXPECT_EQ(FindPlaneSystem("jp9").title, "JGD2011 / Japan Plane Rectangular CS IX");
}

struct RefusedCase {
    const char* text;
    const char* says;
};
const RefusedCase kRefused[] = {
    {"jp0", "unknown coordinate system \"jp0\": use jp1 to jp19, utm1n to utm60n, utm1s to utm60s, or EPSG:"},
    {"jp20", "unknown coordinate system \"jp20\""},
    {"jp09", "unknown coordinate system \"jp09\""},
    {"jp", "unknown coordinate system \"jp\""},
    {"jp 9", "unknown coordinate system \"jp 9\""},
    {"utm0n", "unknown coordinate system \"utm0n\""},
    {"utm61s", "unknown coordinate system \"utm61s\""},
    {"utm54", "unknown coordinate system \"utm54\""},
    {"utm54e", "unknown coordinate system \"utm54e\""},
    {"utm", "unknown coordinate system \"utm\""},
    {"EPSG:", "unknown coordinate system \"EPSG:\""},
    {"EPSG:0", "unknown coordinate system \"EPSG:0\""},
    {"EPSG:-6677", "unknown coordinate system \"EPSG:-6677\""},
    {"EPSG:6677 ", "unknown coordinate system \"EPSG:6677 \""},
    {"wgs84", "unknown coordinate system \"wgs84\""},
    {"", "unknown coordinate system \"\""},
    {"EPSG:32654", "EPSG:32654 (WGS 84 / UTM zone 54N) lies on the WGS 84 ellipsoid, not on GRS80"},
    {"EPSG:27700", "EPSG:27700 (OSGB36 / British National Grid) lies on the Airy 1830 ellipsoid"},
    {"EPSG:6668", "EPSG:6668 (JGD2011) is not a projected coordinate system"},
    {"EPSG:99999", "EPSG:99999 is not a coordinate system in PROJ's database"},
    {"EPSG:5482", "EPSG:5482 (RSRGD2000 / RSPS2000): its axes point north and north"},  // polar
};

TEST(PlaneSystemNames, Refused)
{
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(c.text);
        try {
            FindPlaneSystem(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const SetupError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
        }
    }
}

TEST(PlaneSystemNames, ListedNamesAllResolveInOrder)
{
    const std::vector<std::string> names = ListedPlaneSystemNames();
    ASSERT_EQ(names.size(), 19u + 60 + 60);
    EXPECT_EQ(names[0], "jp1");
    EXPECT_EQ(names[18], "jp19");
    EXPECT_EQ(names[19], "utm1n");
    EXPECT_EQ(names[19 + 60], "utm1s");
    EXPECT_EQ(names.back(), "utm60s");
    for (const std::string& name : names) EXPECT_EQ(FindPlaneSystem(name).name, name);
}

TEST(PlaneSystem, WrittenPairsFollowAxisOrderAndUnit)
{
    const GridPoint grid{1000, 2000};
    const WrittenPair xy = FindPlaneSystem("jp9").ToWritten(grid);
    EXPECT_EQ(xy.first, 1000);  // X north
    EXPECT_EQ(xy.second, 2000);
    const PlaneSystem feet = FindPlaneSystem("EPSG:2229");
    const WrittenPair en = feet.ToWritten(grid);
    EXPECT_DOUBLE_EQ(en.first, 2000 * 3937 / 1200.0);  // easting first, in US survey feet
    EXPECT_DOUBLE_EQ(en.second, 1000 * 3937 / 1200.0);
    const GridPoint back = feet.FromWritten(en);
    EXPECT_DOUBLE_EQ(back.northingM, 1000);
    EXPECT_DOUBLE_EQ(back.eastingM, 2000);
}

// ---------------------------------------------------------------------------
// Conversions

// GSI's worked example for zone IX: X = 11543.6883 m, Y = 22916.2436 m and a
// convergence of 0°08′59.9″, which 真北方向角 shows as −0°08′59.9″.
TEST(PlaneProjection, GsiWorkedExample)
{
    PlaneProjection jp9(FindPlaneSystem("jp9"));
    const double lat = 36.103774791666666, lon = 140.08785504166664;
    const ProjectedPoint p = jp9.ForwardWithFactors(lat, lon);
    const WrittenPair xy = jp9.System().ToWritten(p.grid);
    std::cout << "GSI example: X " << std::setprecision(12) << xy.first << " Y " << xy.second << " convergence "
              << p.factors.convergenceDeg * 3600 << "\" scale " << std::setprecision(15) << p.factors.scaleFactor
              << "\n";
    EXPECT_NEAR(xy.first, 11543.6883, 0.00005);
    EXPECT_NEAR(xy.second, 22916.2436, 0.00005);
    const double seconds = 8 * 60 + 59.9;
    EXPECT_NEAR(p.factors.convergenceDeg * 3600, seconds, 0.05);
    EXPECT_NEAR(TrueNorthDirectionAngleDeg(p.factors) * 3600, -seconds, 0.05);

    const GeographicPoint back = jp9.Inverse(p.grid);
    EXPECT_NEAR(back.latDeg, lat, 1e-12);
    EXPECT_NEAR(back.lonDeg, lon, 1e-12);
}

// Each system against PROJ's transformation from its geographic system, on
// seeded points within a few degrees of its origin.
struct PipelineCase {
    const char* system;
    const char* geographic;  // the system's base, as cs2cs would be given it
    const char* projected;
};
const PipelineCase kPipelines[] = {
    {"jp1", "EPSG:6668", "EPSG:6669"},   {"jp9", "EPSG:6668", "EPSG:6677"},
    {"jp19", "EPSG:6668", "EPSG:6687"},  {"utm53n", "EPSG:6668", "EPSG:6690"},  // JGD2011 / UTM zone 53N
    {"EPSG:2154", "EPSG:4171", "EPSG:2154"},                                     // RGF93 / Lambert-93
    {"EPSG:2229", "EPSG:4269", "EPSG:2229"},                                     // NAD83, US survey feet
};

TEST(PlaneProjection, AgreesWithProjTransformation)
{
    std::mt19937_64 rng(0x706c616e65ULL);
    for (const PipelineCase& c : kPipelines) {
        SCOPED_TRACE(c.system);
        PlaneProjection ours(FindPlaneSystem(c.system));
        const ProjPipeline theirs(c.geographic, c.projected);
        const std::string& definition = ours.System().projection;
        const double lat0 = std::isnan(parameter(definition, "lat_0")) ? 35 : parameter(definition, "lat_0");
        const double lon0 = std::isnan(parameter(definition, "lon_0")) ? 135 : parameter(definition, "lon_0");
        double worst = 0;
        for (int i = 0; i < 500; ++i) {
            const double lat = lat0 + (uniform(rng) * 6 - 3), lon = lon0 + (uniform(rng) * 6 - 3);
            const WrittenPair a = ours.System().ToWritten(ours.Forward(lat, lon));
            const WrittenPair b = theirs.Forward(lat, lon);
            worst = std::max({worst, std::fabs(a.first - b.first), std::fabs(a.second - b.second)});
        }
        EXPECT_LT(worst * ours.System().metresPerUnit, 1e-8);
    }
}

// Convergence and scale factor: on transverse Mercator systems against
// GeographicLib's closed forms, elsewhere against PROJ's proj_factors.
TEST(PlaneProjection, FactorsAgreeWithClosedFormsAndProjFactors)
{
    std::mt19937_64 rng(0x666163746f7273ULL);
    double worstGammaArcsec = 0, worstK = 0;
    for (const char* name : {"jp1", "jp9", "jp13", "jp19", "utm54n", "utm33s"}) {
        SCOPED_TRACE(name);
        PlaneProjection ours(FindPlaneSystem(name));
        const std::string& definition = ours.System().projection;
        const bool utm = definition.find("+proj=utm") != std::string::npos;
        const double zone = parameter(definition, "zone");
        const double lon0 = utm ? 6 * zone - 183 : parameter(definition, "lon_0");
        const double lat0 = utm ? (definition.find("+south") != std::string::npos ? -40 : 40) : parameter(definition, "lat_0");
        const GeographicLib::TransverseMercator tm(kGrs80.a, 1 / kGrs80InverseFlattening,
                                                   utm ? 0.9996 : parameter(definition, "k"));
        for (int i = 0; i < 1000; ++i) {
            const double lat = lat0 + (uniform(rng) * 10 - 5), lon = lon0 + (uniform(rng) * 8 - 4);
            double x, y, gamma, k;
            tm.Forward(lon0, lat, lon, x, y, gamma, k);
            const PointFactors f = ours.Factors(lat, lon);
            worstGammaArcsec = std::max(worstGammaArcsec, std::fabs(f.convergenceDeg - gamma) * 3600);
            worstK = std::max(worstK, std::fabs(f.scaleFactor - k));
        }
    }
    std::cout << "against GeographicLib's transverse Mercator: convergence within " << worstGammaArcsec
              << "\", scale factor within " << worstK << "\n";
    EXPECT_LT(worstGammaArcsec, 1e-6);
    EXPECT_LT(worstK, 1e-10);

    for (const char* name : {"EPSG:2154", "EPSG:3035"}) {
        SCOPED_TRACE(name);
        const PlaneSystem system = FindPlaneSystem(name);
        PlaneProjection ours(system);
        PJ_CONTEXT* context = proj_context_create();
        PJ* plain = proj_create(context, system.projection.c_str());
        for (const auto& [lat, lon] : {std::pair{46.5, 3.0}, {49.0, -4.0}, {43.0, 8.0}, {51.0, 2.5}}) {
            const PJ_FACTORS theirs = proj_factors(plain, proj_coord(lon * kPi / 180, lat * kPi / 180, 0, 0));
            const PointFactors f = ours.Factors(lat, lon);
            EXPECT_NEAR(f.convergenceDeg, theirs.meridian_convergence * 180 / kPi, 1e-9);
            if (system.conformal)
                EXPECT_NEAR(f.scaleFactor, theirs.meridional_scale, 1e-9);
            else
                EXPECT_TRUE(std::isnan(f.scaleFactor));  // no single scale on an equal-area projection
        }
        proj_destroy(plain);
        proj_context_destroy(context);
    }
}

TEST(PlaneProjection, FactorsAtThePoles)
{
    // At a pole every meridian arrives: the convergence is the limit along the
    // station's own meridian, λ − λ0 in the north and λ0 − λ in the south,
    // and the scale factor that of the central meridian's end.
    PlaneProjection jp9(FindPlaneSystem("jp9"));
    const double lon0 = 139 + 50.0 / 60;
    for (const double lat : {90.0, -90.0}) {
        SCOPED_TRACE(lat);
        const PointFactors f = jp9.Factors(lat, lon0 + 3);
        EXPECT_NEAR(f.convergenceDeg, lat > 0 ? 3 : -3, 1e-6);
        EXPECT_NEAR(f.scaleFactor, 0.9999, 1e-9);
    }
}

// Round trips over each Japanese system's own area (its origin ±1.5° in
// latitude and ±2° in longitude) and across UTM zone edges, including the one
// at 180°.
struct RoundTripArea {
    std::string system;
    double latMin, latMax, lonMin, lonMax;
};

TEST(PlaneProjection, RoundTrips)
{
    std::vector<RoundTripArea> areas;
    for (int zone = 1; zone <= 19; ++zone) {
        const std::string name = "jp" + std::to_string(zone);
        const std::string definition = FindPlaneSystem(name).projection;
        const double lat0 = parameter(definition, "lat_0"), lon0 = parameter(definition, "lon_0");
        areas.push_back({name, lat0 - 1.5, lat0 + 1.5, lon0 - 2, lon0 + 2});
    }
    areas.push_back({"utm53n", 30, 45, 135, 141});  // the edge between zones 53 and 54 at 138° E, from both sides
    areas.push_back({"utm54n", 30, 45, 135, 141});
    areas.push_back({"utm60n", 60, 70, 177, 183});  // across 180°, from both sides
    areas.push_back({"utm1n", 60, 70, 177, 183});
    areas.push_back({"utm56s", -45, -30, 147, 153});

    std::mt19937_64 rng(0x726f756e64ULL);
    double worstDeg = 0, worstM = 0;
    for (const RoundTripArea& area : areas) {
        SCOPED_TRACE(area.system);
        PlaneProjection projection(FindPlaneSystem(area.system));
        for (int i = 0; i < 2000; ++i) {
            const double lat = area.latMin + uniform(rng) * (area.latMax - area.latMin);
            const double lon = area.lonMin + uniform(rng) * (area.lonMax - area.lonMin);
            const GridPoint grid = projection.Forward(lat, lon);
            const GeographicPoint back = projection.Inverse(grid);
            worstDeg = std::max({worstDeg, std::fabs(back.latDeg - lat), longitudeDifference(back.lonDeg, lon)});

            // The other way, from plane coordinates near the same point.
            const GridPoint typed{grid.northingM + uniform(rng), grid.eastingM - uniform(rng)};
            const GeographicPoint p = projection.Inverse(typed);
            const GridPoint again = projection.Forward(p.latDeg, p.lonDeg);
            worstM = std::max(worstM, std::hypot(again.northingM - typed.northingM, again.eastingM - typed.eastingM));
        }
    }
    std::cout << "round trips: geographic → plane → geographic within " << worstDeg
              << "°, plane → geographic → plane within " << worstM << " m\n";
    EXPECT_LE(worstDeg, 1e-9);
    EXPECT_LE(worstM, 1e-4);
}

struct BadPoint {
    double lat, lon;
    const char* says;
};
const BadPoint kBadForward[] = {
    {95, 140, "latitude 95, longitude 140: latitude beyond ±90°"},
    {-90.5, 140, "latitude -90.5, longitude 140: latitude beyond ±90°"},
    {kNaN, 140, "latitude nan, longitude 140 is not a position"},
    {36, std::numeric_limits<double>::infinity(), "latitude 36, longitude inf is not a position"},
    {0, 139 + 50.0 / 60 + 90, "latitude 0, longitude 229.83333333333334 cannot be converted to jp9: Point outside"},
};

struct BadGrid {
    GridPoint grid;
    const char* says;
};
const BadGrid kBadInverse[] = {
    {{1e8, 0}, "x 100000000, y 0 in jp9 cannot be converted to latitude and longitude: outside the projection's domain"},
    {{0, 1e12}, "x 0, y 1000000000000 in jp9 cannot be converted to latitude and longitude:"},
    {{kNaN, 0}, "x nan, y 0 is not a position"},
};

TEST(PlaneProjection, PointsThatCannotBeConverted)
{
    PlaneProjection jp9(FindPlaneSystem("jp9"));
    for (const BadPoint& c : kBadForward) {
        SCOPED_TRACE(c.says);
        for (const auto& f : {std::function<void()>([&] { jp9.Forward(c.lat, c.lon); }),
                              std::function<void()>([&] { jp9.ForwardWithFactors(c.lat, c.lon); }),
                              std::function<void()>([&] { jp9.Factors(c.lat, c.lon); })}) {
            try {
                f();
                ADD_FAILURE() << "converted";
            } catch (const ComputationFailure& e) {
                EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
            }
        }
    }
    for (const BadGrid& c : kBadInverse) {
        SCOPED_TRACE(c.says);
        try {
            jp9.Inverse(c.grid);
            ADD_FAILURE() << "converted";
        } catch (const ComputationFailure& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
        }
    }
    // A failure leaves the projection as it was.
    EXPECT_NEAR(jp9.Forward(36, 139 + 50.0 / 60).northingM, 0, 1e-6);
}

// ---------------------------------------------------------------------------
// Lines

struct BearingCase {
    double dN, dE;
    double distanceM;
    double bearingDeg;
};
const BearingCase kBearings[] = {
    {1000, 0, 1000, 0},
    {0, 1000, 1000, 90},
    {-1000, 0, 1000, 180},
    {0, -1000, 1000, 270},
    {-300, 400, 500, 180 - std::atan2(4.0, 3.0) * 180 / kPi},
    {1000, -1e-14, 1000, 0},  // a hair west of north rounds to 360°, which is 0°
    {0, 0, 0, 0},             // coincident stations
};

TEST(PlaneLine, GridDistanceAndBearing)
{
    PlaneProjection jp9(FindPlaneSystem("jp9"));
    const GridPoint from{-5000, 12000};
    for (const BearingCase& c : kBearings) {
        SCOPED_TRACE(testing::Message() << c.dN << ", " << c.dE);
        const PlaneLine line = SolvePlaneLine(jp9, from, GridPoint{from.northingM + c.dN, from.eastingM + c.dE});
        EXPECT_DOUBLE_EQ(line.gridDistanceM, c.distanceM);
        EXPECT_NEAR(line.gridBearingDeg, c.bearingDeg, 1e-12);
        EXPECT_LT(line.gridBearingDeg, 360);
    }
}

// The line scale factor is grid distance over ellipsoidal distance: checked
// against GeographicLib's geodesic between the converted stations, on lines
// of 1 to 100 km, near and far from the central meridian. Simpson's rule
// over the straight grid line leaves 2.4e-9 on the 100 km line (0.2 mm).
TEST(PlaneLine, ScaleFactorIsGridOverEllipsoidalDistance)
{
    PlaneProjection jp9(FindPlaneSystem("jp9"));
    const GeographicLib::Geodesic geodesic(kGrs80.a, 1 / kGrs80InverseFlattening);
    struct Line {
        GridPoint from, to;
        double tolerance;
    };
    const Line lines[] = {
        {{1000, 2000}, {1800, 2600}, 1e-10},           // 1 km at the origin
        {{-20000, 95000}, {-12000, 101000}, 1e-10},     // 10 km, 100 km east of the central meridian
        {{40000, -150000}, {31000, -154000}, 1e-10},    // 10 km, 150 km west
        {{0, 60000}, {60000, 140000}, 3e-9},            // 100 km across the zone
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(testing::Message() << l.from.northingM << ", " << l.from.eastingM);
        const PlaneLine line = SolvePlaneLine(jp9, l.from, l.to);
        const GeographicPoint a = jp9.Inverse(l.from), b = jp9.Inverse(l.to);
        double s12;
        geodesic.Inverse(a.latDeg, a.lonDeg, b.latDeg, b.lonDeg, s12);
        std::cout << "line of " << line.gridDistanceM << " m: scale " << std::setprecision(15) << line.lineScaleFactor
                  << ", grid over ellipsoidal distance " << line.gridDistanceM / s12 << "\n";
        EXPECT_NEAR(line.lineScaleFactor, line.gridDistanceM / s12, l.tolerance);
    }
}

TEST(PlaneLine, NoScaleFactorWhereTheSystemIsNotConformal)
{
    PlaneProjection laea(FindPlaneSystem("EPSG:3035"));
    const PlaneLine line = SolvePlaneLine(laea, GridPoint{3210000, 4321000}, GridPoint{3213000, 4325000});
    EXPECT_DOUBLE_EQ(line.gridDistanceM, 5000);
    EXPECT_TRUE(std::isnan(line.lineScaleFactor));
}

// ---------------------------------------------------------------------------
// Threads

// Each thread with a projection of its own gives, bit for bit, what one
// thread alone gives.
TEST(PlaneProjection, OnePerThread)
{
    const PlaneSystem system = FindPlaneSystem("jp9");
    constexpr int kPoints = 20000;
    std::vector<double> lats(kPoints), lons(kPoints);
    std::mt19937_64 rng(0x74687265616473ULL);
    for (int i = 0; i < kPoints; ++i) {
        lats[i] = 34.5 + uniform(rng) * 3;
        lons[i] = 138 + uniform(rng) * 4;
    }
    const auto run = [&](std::vector<ProjectedPoint>& out) {
        PlaneProjection projection(system);
        for (int i = 0; i < kPoints; ++i) out[i] = projection.ForwardWithFactors(lats[i], lons[i]);
    };
    std::vector<ProjectedPoint> alone(kPoints), first(kPoints), second(kPoints);
    run(alone);
    std::thread a([&] { run(first); }), b([&] { run(second); });
    a.join();
    b.join();
    for (int i = 0; i < kPoints; ++i) {
        for (const std::vector<ProjectedPoint>* other : {&first, &second}) {
            ASSERT_EQ((*other)[i].grid.northingM, alone[i].grid.northingM);
            ASSERT_EQ((*other)[i].grid.eastingM, alone[i].grid.eastingM);
            ASSERT_EQ((*other)[i].factors.convergenceDeg, alone[i].factors.convergenceDeg);
            ASSERT_EQ((*other)[i].factors.scaleFactor, alone[i].factors.scaleFactor);
        }
    }
}

}  // namespace
}  // namespace vorkelan::projection
