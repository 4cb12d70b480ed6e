// The start of an input, looked at before the window offers a calculation:
// what its header names, and inputs refused as a whole before anything is
// asked.
#include "batch/input_check.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform_test_support.h"

namespace vorkelan::batch {
namespace {

using vorkelan::testing::ScratchDir;

constexpr auto kInverse = CalculationKind::Inverse;
constexpr auto kAlong = CalculationKind::ForwardOnEllipsoid;
constexpr auto kSpace = CalculationKind::ForwardInSpace;
constexpr auto kStations = CalculationKind::InverseFromPlane;
constexpr auto kToPlane = CalculationKind::ConvertToPlane;
constexpr auto kFromPlane = CalculationKind::ConvertFromPlane;
constexpr auto kNorthEast = projection::AxisOrder::NorthEast;
constexpr auto kEastNorth = projection::AxisOrder::EastNorth;

struct HeaderCase {
    const char* name;
    std::string content;
    bool present;
    std::optional<CalculationKind> calculation;
    projection::AxisOrder axes = kNorthEast;
};

TEST(InputCheck, TheHeaderNamesTheCalculation)
{
    const HeaderCase cases[] = {
        {"inverse", "lat1,lon1,h1,lat2,lon2,h2\n35,139,0,36,140,0\n", true, kInverse},
        {"forward along the ellipsoid", "lat1,lon1,h1,azimuth,distance,h2\n", true, kAlong},
        {"forward in space, after comments, a mark and CRLF",
         "\xEF\xBB\xBF# stations\r\n\r\nlat1,lon1,h1,azimuth,zenith,distance\r\n", true, kSpace},
        {"blanks and letter case aside", " LAT1 , Lon1,H1, Lat2 ,lon2,h2\n", true, kInverse},
        {"quoted fields", "\"lat1\",\"lon1\",h1,lat2,lon2,h2\n", true, kInverse},
        // A header all the same: the run would skip it. It names no calculation.
        {"stations in a plane", "x1,y1,h1,x2,y2,h2\n", true, kStations},
        {"stations in a plane, easting first", "Easting1,northing1,h1,easting2,northing2,h2\n", true, kStations,
         kEastNorth},
        {"to a plane", "lat,lon,h\n", true, kToPlane},
        {"from a plane", "x,y,h\n", true, kFromPlane},
        {"from a plane, easting first", "easting,northing,h\n", true, kFromPlane, kEastNorth},
        {"axis orders mixed", "x,northing,h\n", true, std::nullopt},
        {"other columns", "lat1,lon1,h1,x,y,z\n", true, std::nullopt},
        {"a column too many", "lat1,lon1,h1,lat2,lon2,h2,note\n", true, std::nullopt},
        {"a column too few", "lat1,lon1,h1,azimuth,distance\n", true, std::nullopt},
        {"no header", "35,139,0,36,140,0\n", false, std::nullopt},
        {"empty", "", false, std::nullopt},
        {"comments only", "# nothing yet\n", false, std::nullopt},
    };
    ScratchDir folder;
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder / "in.csv";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        const InputCheck check = CheckInputFile(path, InputEncoding::Auto);
        EXPECT_EQ(check.failure, "");
        EXPECT_EQ(check.header.present, c.present);
        EXPECT_EQ(check.header.calculation, c.calculation);
        EXPECT_EQ(check.header.axes, c.axes);
    }
}

// Each calculation takes a header of its own columns, with plane
// coordinates in the axis order of the system chosen, and refuses the
// others' and one of columns no calculation reads, saying which is which.
TEST(InputCheck, HeaderMismatch)
{
    InputHeader inverse{true, "lat1,lon1,h1,lat2,lon2,h2", kInverse};
    InputHeader other{true, "lat1,lon1,h1,x,y,z", std::nullopt};
    InputHeader plane{true, "x,y,h", kFromPlane};
    InputHeader geographic{true, "lat,lon,h", kToPlane};
    const std::string name = "\"f.csv\"";
    EXPECT_EQ(HeaderMismatch(inverse, kInverse, kNorthEast, name), std::nullopt);
    EXPECT_EQ(HeaderMismatch(InputHeader{}, kSpace, kNorthEast, name), std::nullopt);
    EXPECT_EQ(HeaderMismatch(plane, kFromPlane, kNorthEast, name), std::nullopt);
    // Latitudes and longitudes are the same columns in either order.
    EXPECT_EQ(HeaderMismatch(geographic, kToPlane, kEastNorth, name), std::nullopt);
    EXPECT_EQ(HeaderMismatch(inverse, kAlong, kNorthEast, name),
              "the header of \"f.csv\" names the columns \"lat1,lon1,h1,lat2,lon2,h2\"; "
              "the calculation reads lat1,lon1,h1,azimuth,distance,h2");
    EXPECT_EQ(HeaderMismatch(other, kInverse, kNorthEast, name),
              "the header of \"f.csv\" names the columns \"lat1,lon1,h1,x,y,z\"; "
              "the calculation reads lat1,lon1,h1,lat2,lon2,h2");
    EXPECT_EQ(HeaderMismatch(plane, kFromPlane, kEastNorth, name),
              "the header of \"f.csv\" names the columns \"x,y,h\"; the calculation reads easting,northing,h");
    EXPECT_EQ(UnknownHeaderMessage(other, name),
              "the header of \"f.csv\" names the columns \"lat1,lon1,h1,x,y,z\", which no calculation reads");
}

// Inputs that cannot be run at all are refused at once, with the messages
// the run would give.
TEST(InputCheck, RefusedInputs)
{
    ScratchDir folder;
    const std::string utf16 = folder / "utf16.csv";
    std::ofstream(utf16, std::ios::binary) << std::string("\xFF\xFEl\0a\0t\0", 8);
    ASSERT_EQ(::mkfifo((folder / "fifo.csv").c_str(), 0666), 0);
    const struct {
        std::string path, failure;
    } cases[] = {
        {utf16, "cannot read \"" + utf16 + "\": the input is UTF-16 text; save it as UTF-8 or CP932"},
        {folder / "fifo.csv", "cannot open \"" + (folder / "fifo.csv") + "\": a named pipe, not a regular file"},
        {folder / "missing.csv", "cannot open \"" + (folder / "missing.csv") + "\": No such file or directory"},
        {"/proc/self/mem", "cannot read \"/proc/self/mem\": Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CheckInputFile(c.path, InputEncoding::Auto).failure, c.failure);
    }
}

// A file whose first record never ends (a terabyte of NUL bytes, sparse) is
// read no further than the bound: no header, and no wait.
TEST(InputCheck, ReadsNoFurtherThanTheBound)
{
    ScratchDir folder;
    const std::string path = folder / "endless.csv";
    std::ofstream(path, std::ios::binary) << "lat1";
    ASSERT_EQ(::truncate(path.c_str(), std::int64_t{1} << 40), 0);
    const InputCheck check = CheckInputFile(path, InputEncoding::Auto);
    EXPECT_EQ(check.failure, "");
    EXPECT_FALSE(check.header.present);
}

}  // namespace
}  // namespace vorkelan::batch
