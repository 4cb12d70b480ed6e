// Geoid heights N from a grid that PROJ reads (GeoTIFF or GTX), and the
// heights built on them: a height above the geoid H and the ellipsoidal
// height h of the same point are related by h = H + N.
//
// The default model is EGM96 on its 15′ grid, egm96_15.gtx from Debian's
// proj-data (in /usr/share/proj, or wherever PROJ_DATA points): a global
// model, which on that grid can be a metre off locally; small beside a
// distance, large beside a height. Any other grid is named by its file, for
// example GSIGEO2011 for Japan (jp_gsi_gsigeo2011.tif).
//
// A GeoidModel is a plain value shared by every thread. A GeoidGrid holds a
// PROJ context of its own and is used by one thread at a time: each thread
// that looks up heights makes its own from the shared model (some 30 µs for
// EGM96; a height then costs about 0.1 µs).
#pragma once

#include <string>

#include "projection/proj_handles.h"

namespace vorkelan::projection {

// The file name of the default model, in PROJ's data folders.
inline constexpr const char* kDefaultGeoidFile = "egm96_15.gtx";

struct GeoidModel {
    std::string grid;  // as PROJ is given it: a name in PROJ's data folders, or a path
    std::string name;  // its file name, which every output that used the model shows
};

// EGM96 from proj-data.
GeoidModel DefaultGeoidModel();

// The grid in the file at path (relative to the current folder unless it
// starts with "/"). Throws SetupError for a path PROJ cannot be handed: an
// empty one, or one holding a comma or a double quote (PROJ reads a comma as
// the start of a second grid).
GeoidModel GeoidModelFromFile(const std::string& path);

class GeoidGrid {
public:
    // Opens the grid. Throws SetupError naming the file when it cannot be
    // found or is no grid PROJ reads.
    explicit GeoidGrid(const GeoidModel& model);

    const GeoidModel& Model() const { return model_; }

    // N at the point, in metres, interpolated bilinearly by PROJ. Throws
    // ComputationFailure naming the point and the grid when the point lies
    // outside the grid, where the grid holds no value, or where the file
    // turns out damaged (PROJ reads values only as points need them); never
    // gives a made-up 0.
    double HeightM(double latDeg, double lonDeg);

private:
    GeoidModel model_;
    detail::ContextHandle context_;  // declared before shift_, which it must outlive
    detail::ObjectHandle shift_;
};

// Which height a station was given with.
enum class HeightKind {
    Ellipsoidal,  // h, along the ellipsoid normal
    AboveGeoid,   // H (標高), above the geoid
};

// h = H + N, and back.
inline double EllipsoidalHeightM(double heightAboveGeoidM, double geoidHeightM)
{
    return heightAboveGeoidM + geoidHeightM;
}
inline double HeightAboveGeoidM(double ellipsoidalHeightM, double geoidHeightM)
{
    return ellipsoidalHeightM - geoidHeightM;
}

}  // namespace vorkelan::projection
