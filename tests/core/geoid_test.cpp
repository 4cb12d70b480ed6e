// Geoid heights: a tiny GTX grid the test writes itself (values, the grid's
// edges, cells without data, files that cannot be read, paths PROJ must be
// handed with care), then published values: NGA's EGM96 test points on the
// default model, and GSI's reference points on GSIGEO2011 when that grid is
// at hand.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "geodesy/computation_failure.h"
#include "gtx_grid.h"
#include "platform_test_support.h"
#include "projection/geoid.h"
#include "projection/projection_error.h"

namespace vorkelan::projection {
namespace {

using testing::ScratchDir;
using testing::writeBytes;

using testing::gtxGrid;
constexpr float kNoData = testing::kGtxNoData;

// 35° to 36° N, 139° to 140° E by 0.5°; the north-east cell has no data at
// any of its corners but the south-west one.
std::string tinyGrid()
{
    return gtxGrid(35, 139, 0.5, 3, 3,
                   {30, 31, 32,                //
                    33, kNoData, kNoData,      //
                    36, kNoData, kNoData});
}

struct HeightCase {
    double lat, lon;
    double heightM;
};
const HeightCase kTinyHeights[] = {
    {35, 139, 30},                     // the south-west corner node
    {35.5, 139, 33},                   // a node on the west edge
    {35.25, 139.25, (30 + 31 + 33) / 3.0},  // a cell with one node without data: PROJ averages the others
    {35.0, 139.75, 31.5},              // halfway along the south edge
    {35.125, 139.0, 30.75},            // a quarter up the west edge
};

TEST(GeoidGrid, InterpolatesTheGridsValues)
{
    ScratchDir dir;
    writeBytes(dir / "tiny.gtx", tinyGrid());
    GeoidGrid grid(GeoidModelFromFile(dir / "tiny.gtx"));
    EXPECT_EQ(grid.Model().name, "tiny.gtx");
    for (const HeightCase& c : kTinyHeights) {
        SCOPED_TRACE(::testing::Message() << c.lat << ", " << c.lon);
        EXPECT_NEAR(grid.HeightM(c.lat, c.lon), c.heightM, 1e-5);
    }
}

struct OutsideCase {
    double lat, lon;
    const char* says;
};
const OutsideCase kNoHeight[] = {
    {34.9, 139.5, "latitude 34.9, longitude 139.5 lies outside the geoid grid tiny.gtx"},
    {36.1, 139.5, "latitude 36.1, longitude 139.5 lies outside the geoid grid tiny.gtx"},
    {35.5, 138.5, "latitude 35.5, longitude 138.5 lies outside the geoid grid tiny.gtx"},
    {35.5, -40, "latitude 35.5, longitude -40 lies outside the geoid grid tiny.gtx"},
    {35.75, 139.75, "the geoid grid tiny.gtx holds no value at latitude 35.75, longitude 139.75"},
    {91, 139.5, "latitude 91, longitude 139.5 is not a position for the geoid grid tiny.gtx"},
    {std::nan(""), 139.5, "latitude nan, longitude 139.5 is not a position for the geoid grid tiny.gtx"},
};

TEST(GeoidGrid, NoMadeUpHeightOutsideTheGrid)
{
    ScratchDir dir;
    writeBytes(dir / "tiny.gtx", tinyGrid());
    GeoidGrid grid(GeoidModelFromFile(dir / "tiny.gtx"));
    for (const OutsideCase& c : kNoHeight) {
        SCOPED_TRACE(c.says);
        try {
            const double n = grid.HeightM(c.lat, c.lon);
            ADD_FAILURE() << "gave " << n;
        } catch (const ComputationFailure& e) {
            EXPECT_EQ(std::string(e.what()), c.says);
        }
    }
    EXPECT_NEAR(grid.HeightM(35.5, 139), 33, 1e-5);  // still answers after a failure
}

TEST(GeoidGrid, FilesThatCannotBeUsed)
{
    ScratchDir dir;
    writeBytes(dir / "notes.txt", "not a grid\n");
    writeBytes(dir / "short.gtx", tinyGrid().substr(0, 50));
    struct Case {
        std::string path;
        std::string says;
    };
    const Case cases[] = {
        {dir / "missing.gtx", "the geoid grid file " + dir / "missing.gtx" + " cannot be read: it is missing, or not a grid PROJ reads (GeoTIFF or GTX)"},
        {dir / "notes.txt", "the geoid grid file " + dir / "notes.txt" + " cannot be read"},
        {dir / "short.gtx", "the geoid grid file " + dir / "short.gtx" + " cannot be read at latitude 35.25, longitude 139.25: it is damaged or cut short"},
        {dir.path(), "the geoid grid file " + dir.path() + " cannot be read"},
        {dir.path() + "/", "the geoid grid file " + dir.path() + "/ names a folder"},
        {dir / "a,b.gtx", "the geoid grid file " + dir / "a,b.gtx" + " cannot be handed to PROJ: its path holds a comma"},
        {dir / "a\"b.gtx", "the geoid grid file " + dir / "a\"b.gtx" + " cannot be handed to PROJ"},
        {"", "no geoid grid file named"},
    };
    // Each fails on opening (SetupError), or, where PROJ reads the values
    // only as a point needs them, on the first height (ComputationFailure).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            GeoidGrid grid(GeoidModelFromFile(c.path));
            const double n = grid.HeightM(35.25, 139.25);
            ADD_FAILURE() << "gave " << n;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
        }
    }
}

TEST(GeoidGrid, PathsAsTheUserMeansThem)
{
    ScratchDir dir;
    // Spaces and UTF-8 names reach PROJ whole.
    testing::makeFolder(dir / "ジオイド モデル", 0755);
    writeBytes(dir / "ジオイド モデル/tiny grid.gtx", tinyGrid());
    GeoidGrid spaced(GeoidModelFromFile(dir / "ジオイド モデル/tiny grid.gtx"));
    EXPECT_EQ(spaced.Model().name, "tiny grid.gtx");
    EXPECT_NEAR(spaced.HeightM(35, 139), 30, 1e-5);

    // A bare file name is the file in the current folder, even where PROJ's
    // data folders hold a grid of that name.
    writeBytes(dir / kDefaultGeoidFile, tinyGrid());
    char* previous = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    double local = 0, global = 0;
    EXPECT_NO_THROW(local = GeoidGrid(GeoidModelFromFile(kDefaultGeoidFile)).HeightM(35, 139));
    EXPECT_NO_THROW(global = GeoidGrid(DefaultGeoidModel()).HeightM(35, 139));
    ASSERT_EQ(::chdir(previous), 0);
    std::free(previous);
    EXPECT_NEAR(local, 30, 1e-5);
    EXPECT_GT(std::fabs(global - 30), 1);
}

struct PublishedHeight {
    double lat, lon, heightM;
};

// Checks the grid against published heights within tolerance and says how
// close it came.
void expectPublishedHeights(GeoidGrid& grid, const std::vector<PublishedHeight>& points, double toleranceM,
                            const char* what)
{
    double worst = 0;
    for (const PublishedHeight& p : points) {
        SCOPED_TRACE(::testing::Message() << p.lat << ", " << p.lon);
        const double n = grid.HeightM(p.lat, p.lon);
        EXPECT_NEAR(n, p.heightM, toleranceM);
        worst = std::max(worst, std::fabs(n - p.heightM));
    }
    std::cout << what << ": within " << worst << " m\n";
}

// NGA's test values for EGM96 (the README of the 15′ grid WW15MGH.GRD: its
// INPUT.DAT and OUTINTPT.DAT, also in GeographicLib's and others' test
// suites). NGA interpolates the grid with a spline, PROJ bilinearly, which
// differs by centimetres; a wrong model, sign or longitude seam is metres off.
TEST(GeoidGrid, Egm96AtNgasTestPoints)
{
    GeoidGrid egm96(DefaultGeoidModel());
    EXPECT_EQ(egm96.Model().name, "egm96_15.gtx");
    expectPublishedHeights(egm96,
                           {{38.6281550, 269.7791550, -31.628},
                            {-14.6212170, 305.0211140, -2.969},
                            {46.8743190, 102.4487290, -43.575},
                            {-23.6174460, 133.8747120, 15.871},
                            {38.6254730, 359.9995000, 50.066},
                            {-0.4667440, 0.0023000, 17.329}},
                           0.1, "EGM96 against NGA's test points");
}

// GSI's published geoid heights on GSIGEO2011 (the points listed beside the
// grid in the shared test data), to the millimetre.
TEST(GeoidGrid, Gsigeo2011AtGsisReferencePoints)
{
    const std::string path = VORKELAN_GSIGEO2011_GRID;
    if (::access(path.c_str(), R_OK) != 0) GTEST_SKIP() << "GSIGEO2011 grid not found at " << path;
    GeoidGrid gsigeo(GeoidModelFromFile(path));
    EXPECT_EQ(gsigeo.Model().name, "jp_gsi_gsigeo2011.tif");
    expectPublishedHeights(gsigeo,
                           {{34.290, 135.630, 39.8601},
                            {36.103, 140.087, 40.1817},
                            {43.217, 143.129, 30.6389},
                            {38.675, 139.886, 40.1281},
                            {36.344, 137.654, 42.8956},
                            {33.179, 130.063, 32.3036},
                            {39.801, 141.322, 41.8862}},
                           0.001, "GSIGEO2011 against GSI's reference points");
}

}  // namespace
}  // namespace vorkelan::projection
