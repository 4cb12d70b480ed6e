// Three-dimensional inverse: the mark-to-mark distance, its azimuths and the
// report text written from its result, line by line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "calc/report.h"
#include "geodesy/inverse3d.h"

namespace vorkelan {

// Inverse3D on radians (geodesy/inverse3d.cpp, declared only here): the way
// back to degrees overflows only for radians that no degree input becomes.
Inverse3DResult Inverse3DOnRadians(double phi1, double lambda1, double phi2, double lambda2, double h1, double h2);

namespace {

using Lines = std::vector<std::string>;

// The default inputs of the window: "35 39 31.04", "139 44 43.6", "35.71006 N",
// "139.810697 E", as the angle parser reads them.
const double kLat1 = (31.04 / 60 + 39) / 60 + 35;
const double kLon1 = (43.6 / 60 + 44) / 60 + 139;
const double kLat2 = 35.71006;
const double kLon2 = 139.810697;

struct Outcome {
    Inverse3DResult r;
    ReportText report;
};

Outcome Compute(double lat1, double lon1, double lat2, double lon2, double h1, double h2,
                TAngleFormat format = TAngleFormat::DegMinSec)
{
    Outcome o;
    o.r = Inverse3D(lat1, lon1, lat2, lon2, h1, h2);
    EXPECT_EQ(o.r.reached, Inverse3DResult::Reached::Done);
    AppendInverse3DReport(o.r, format, o.report);
    return o;
}

const Lines kDefaultReport = {
    "gpnhri Count=4",
    "",
    "  First  Station : ",
    "  X = -3,959,514.3293 m   LAT =  N 35°39'31.0400\"",
    "  Y =  3,352,516.7833 m   LON =  E139°44'43.6000\"",
    "  Z =  3,697,481.7003 m   EHT =          0.0000 m",
    "  ",
    "  Second Station : ",
    "  X = -3,960,786.6857 m   LAT =  N 35°42'36.2160\"",
    "  Y =  3,345,856.9054 m   LON =  E139°48'38.5092\"",
    "  Z =  3,702,117.3203 m   EHT =          0.0000 m",
    "  ",
    "  Forward azimuth         FAZ =  + 45°57'55.7767\"",
    "  Back azimuth            BAZ =  +226°00'12.8038\"",
    "  Ellipsoidal distance      S =    8,213.516092 m",
    "  Delta height             dh =        0.000000 m",
    "  Mark-to-mark distance     D =    8,213.515524 m",
    "  ",
    "  DX =   -1,272.356412 m   DN =    5,709.143374 m",
    "  DY =   -6,659.877928 m   DE =    5,904.870123 m",
    "  DZ =    4,635.619959 m   DU =       -5.293843 m",
    "  ",
    "  Zenith (mk-to-mk)        ZD =  + 90°02'12.94352\"",
    "  Apparent zenith distance    =  + 90°01'53.95153\"",
    "ConvS sl=       949.6348",
};

TEST(Inverse3D, DefaultInputsFullReport)
{
    const Outcome o = Compute(kLat1, kLon1, kLat2, kLon2, 0, 0);
    EXPECT_EQ(o.report.Lines(), kDefaultReport);
    EXPECT_EQ(o.r.chordM, 8213.5155236543196);
    EXPECT_EQ(o.r.forwardAzimuthDeg, 45.965493519358638);
    EXPECT_EQ(o.r.backAzimuthDeg, 226.00355659755363);
}

TEST(Inverse3D, AngleLinesFollowTheAngleFormat)
{
    struct Case { TAngleFormat format; std::size_t line; const char* text; };
    const Case cases[] = {
        {TAngleFormat::DecimalDegrees, 3, "  X = -3,959,514.3293 m   LAT =  N 35.65862222°"},
        {TAngleFormat::DecimalDegrees, 9, "  Y =  3,345,856.9054 m   LON =  E139.81069700°"},
        {TAngleFormat::DecimalDegrees, 13, "  Back azimuth            BAZ =  +226.00355660°"},
        {TAngleFormat::DecimalDegrees, 22, "  Zenith (mk-to-mk)        ZD =  + 90.036928755°"},
        {TAngleFormat::DegDecimalMinutes, 4, "  Y =  3,352,516.7833 m   LON =  E139°44.726667'"},
        {TAngleFormat::DegDecimalMinutes, 12, "  Forward azimuth         FAZ =  + 45°57.929611'"},
        {TAngleFormat::DegDecimalMinutes, 23, "  Apparent zenith distance    =  + 90°01.8991922'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome o = Compute(kLat1, kLon1, kLat2, kLon2, 0, 0, c.format);
        const Lines& lines = o.report.Lines();
        ASSERT_EQ(lines.size(), kDefaultReport.size());
        EXPECT_EQ(lines[c.line], c.text);
        // Lengths do not depend on the angle format.
        EXPECT_EQ(lines[14], kDefaultReport[14]);
    }
}

TEST(Inverse3D, IdenticalStationsFullReport)
{
    const Outcome o = Compute(-12.5, -77.25, -12.5, -77.25, 3.5, 3.5);
    const Lines expected = {
        "",  // same meridian: gpnhri writes nothing
        "  First  Station : ",
        "  X =  1,374,488.1182 m   LAT =  S 12°30'00.0000\"",
        "  Y = -6,074,363.4407 m   LON =  W 77°15'00.0000\"",
        "  Z = -1,371,455.8645 m   EHT =          3.5000 m",
        "  ",
        "  Second Station : ",
        "  X =  1,374,488.1182 m   LAT =  S 12°30'00.0000\"",
        "  Y = -6,074,363.4407 m   LON =  W 77°15'00.0000\"",
        "  Z = -1,371,455.8645 m   EHT =          3.5000 m",
        "  ",
        "  Forward azimuth         FAZ =  +  0°00'00.0000\"",
        "  Back azimuth            BAZ =  +  0°00'00.0000\"",
        "  Ellipsoidal distance      S =        0.000000 m",
        "  Delta height             dh =        0.000000 m",
        "  Mark-to-mark distance     D =        0.000000 m",
        "  ",
        "  DX =        0.000000 m   DN =        0.000000 m",
        "  DY =        0.000000 m   DE =        0.000000 m",
        "  DZ =        0.000000 m   DU =        0.000000 m",
        "",  // the zenith item holds CR LF: an empty line, then the text
        "  Zenith = False !!",
        "ConvS sl=         0.0000",
    };
    EXPECT_EQ(o.report.Lines(), expected);
    EXPECT_EQ(o.r.chordM, 0.0);
    EXPECT_EQ(o.r.forwardAzimuthDeg, 0.0);
    EXPECT_EQ(o.r.backAzimuthDeg, 0.0);
}

TEST(Inverse3D, SameFootpointDifferentHeights)
{
    const Outcome o = Compute(10, 20, 10, 20, 0, 10);
    EXPECT_NEAR(o.r.chordM, 10, 1e-9);
    const Lines& lines = o.report.Lines();
    ASSERT_EQ(lines.size(), 23u);  // same meridian: no line of gpnhri
    EXPECT_EQ(lines[13], "  Ellipsoidal distance      S =        0.000000 m");
    EXPECT_EQ(lines[14], "  Delta height             dh =       10.000000 m");
    EXPECT_EQ(lines[17].substr(22), " m   DN =        0.000000 m");  // snapped to exact zero
    EXPECT_EQ(lines[18].substr(22), " m   DE =        0.000000 m");
    EXPECT_EQ(lines[19].substr(22), " m   DU =       10.000000 m");
    EXPECT_EQ(lines[21], "  Zenith = False !!");  // vertical: H = 1
    EXPECT_EQ(o.r.forwardAzimuthDeg, 0.0);
    EXPECT_EQ(o.r.backAzimuthDeg, 0.0);
}

TEST(Inverse3D, ZenithLinesOnlyForChordsBelowTheLimit)
{
    // Along the equator 2.5° is a chord of about 278 km, 2.7° about 300 km.
    const Outcome near = Compute(0, 0, 0, 2.5, 0, 0);
    const Outcome far = Compute(0, 0, 0, 2.7, 0, 0);
    ASSERT_LT(near.r.chordM, 289682.5);
    ASSERT_GE(far.r.chordM, 289682.5);
    const Lines& n = near.report.Lines();
    const Lines& f = far.report.Lines();
    EXPECT_EQ(n[n.size() - 3].substr(0, 33), "  Zenith (mk-to-mk)        ZD =  ");
    EXPECT_EQ(f[f.size() - 2], "  Zenith = False !!");
    EXPECT_EQ(f[f.size() - 3], "");
}

TEST(Inverse3D, DifferencesBelowHalfAMicrometreAreZero)
{
    const Outcome o = Compute(45, 7, 45 + 1e-13, 7, 0, 0);
    EXPECT_EQ(o.r.chordM, 0.0);
    const Lines& lines = o.report.Lines();
    for (std::size_t i : {17u, 18u, 19u}) {
        SCOPED_TRACE(i);
        EXPECT_NE(lines[i].find(" =        0.000000 m   D"), std::string::npos);
    }
}

TEST(Inverse3D, BranchLinesAndLongitudeSigns)
{
    // Shortcut branch: +π becomes −π, so the forward azimuth prints as 360°.
    const Outcome antipodal = Compute(0, 0, 0, 180, 0, 0);
    const Lines& a = antipodal.report.Lines();
    EXPECT_EQ(a[0], "************ gpnhri: Shortcut ********");
    EXPECT_EQ(a[12], "  Forward azimuth         FAZ =  +360°00'00.0000\"");
    EXPECT_EQ(a[13], "  Back azimuth            BAZ =  +  0°00'00.0000\"");
    EXPECT_EQ(a[14], "  Ellipsoidal distance      S = 20,003,931.458459 m");
    EXPECT_EQ(antipodal.r.forwardAzimuthDeg, 360.0);

    // Across the 180° meridian: entered longitudes in the report, and the
    // check value is S less nearly a whole equator.
    const Outcome across = Compute(35, 179, 35, -179, 0, 0);
    const Lines& c = across.report.Lines();
    EXPECT_EQ(c[0].rfind("gpnhri Count=", 0), 0u);
    EXPECT_EQ(c[9].substr(25), " LON =  W179°00'00.0000\"");
    EXPECT_EQ(c.back(), "ConvS sl=-39,669,804.4144");
    EXPECT_NEAR(across.r.forwardAzimuthDeg, 89.426, 1e-3);
}

TEST(Inverse3D, FailuresKeepWhatWasAppendedBefore)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double lat1, lon1, lat2, lon2, h1, h2;
        std::size_t linesKept;   // lines of the report that stay
        bool azimuthsKnown;
        const char* lastLine = "";
    };
    const Case cases[] = {
        // In the Cartesian conversion, before anything is written.
        {"NaN latitude", nan, 10, 20, 30, 0, 0, 0, false},
        {"NaN longitude", 10, 20, 30, nan, 0, 0, 0, false},
        {"latitude whose radians overflow", 1e308, 0, 1, 1, 0, 0, 0, false},
        // After the line of gpnhri: the height difference is compared.
        {"NaN height", 10, 20, 30, 40, 0, nan, 1, false},
        {"height difference overflows", 10, 20, 30, 40, -1e308, 1e308, 1, false},
        // The square of the chord's X difference overflows.
        {"chord overflows", 10, 20, 30, 40, 1e300, -1e300, 1, false},
        // The last line: the equatorial arc over 1.7e303 rad overflows.
        {"check value overflows", 1, 1e305, 2, 2, 0, 0, 23, true, "  Zenith = False !!"},

    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Inverse3DResult r = Inverse3D(c.lat1, c.lon1, c.lat2, c.lon2, c.h1, c.h2);
        EXPECT_NE(r.reached, Inverse3DResult::Reached::Done);
        ReportText report;
        report.Append("earlier");
        AppendInverse3DReport(r, TAngleFormat::DegMinSec, report);
        const Lines& lines = report.Lines();
        EXPECT_EQ(lines.size(), 1 + c.linesKept);
        if (c.linesKept > 0) {
            EXPECT_EQ(lines[1].rfind("gpnhri Count=", 0), 0u);
        }
        if (c.linesKept > 1) {
            EXPECT_EQ(lines.back(), c.lastLine);
        }
        EXPECT_EQ(r.reached >= Inverse3DResult::Reached::Chord, c.azimuthsKnown);
    }
}

// A latitude of 1e307 rad is a valid double for every step but the way back
// to degrees for the report: the lines before that one stay, and each later
// coordinate that fails to convert keeps one more line.
TEST(Inverse3D, CoordinateThatCannotBeShownInDegrees)
{
    struct Case {
        double phi1, lambda1, phi2, lambda2;
        Inverse3DResult::Reached reached;
        std::size_t lines;  // after the line of gpnhri
    };
    const Case cases[] = {
        {1e307, 0.1, 0.2, 0.3, Inverse3DResult::Reached::Chord, 2},
        {0.1, 1e307, 0.2, 0.3, Inverse3DResult::Reached::FirstLatitude, 3},
        {0.1, 0.2, 1e307, 0.3, Inverse3DResult::Reached::FirstLongitude, 7},
        {0.1, 0.2, 0.3, 1e307, Inverse3DResult::Reached::SecondLatitude, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        const Inverse3DResult r = Inverse3DOnRadians(c.phi1, c.lambda1, c.phi2, c.lambda2, 0, 0);
        EXPECT_EQ(r.reached, c.reached);
        ReportText report;
        AppendInverse3DReport(r, TAngleFormat::DegMinSec, report);
        ASSERT_EQ(report.Lines().size(), 1 + c.lines);
        EXPECT_EQ(report.Lines()[0].rfind("gpnhri Count=", 0), 0u);
    }
}

}  // namespace
}  // namespace vorkelan
