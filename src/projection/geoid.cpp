/*
 * Turns a user's grid path into a GeoidModel and looks up geoid heights through a PROJ vgridshift
 * operation. GeoidModelFromFile checks the path before PROJ sees it and prefixes "./" to a bare
 * name. GeoidGrid's constructor builds the operation on its own context and maps PROJ's error
 * codes to SetupError. HeightM sends a point through the forward step and maps each failure code
 * to a ComputationFailure naming the point and the grid's file name.
 */
#include "projection/geoid.h"

#include <cmath>

#include "geodesy/computation_failure.h"
#include "geodesy/ellipsoid.h"
#include "projection/projection_error.h"

namespace vorkelan::projection {
namespace {

// Everything after the last '/': "/data/g.tif" gives "g.tif", and a path with no '/' comes back
// whole.
std::string FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PointText(double latDeg, double lonDeg)
{
    return "latitude " + detail::NumberText(latDeg) + ", longitude " + detail::NumberText(lonDeg);
}

}  // namespace

// Both fields hold the bare data-folder name, so PROJ searches its data folders and outputs show
// that same name.
GeoidModel DefaultGeoidModel() { return GeoidModel{kDefaultGeoidFile, kDefaultGeoidFile}; }

GeoidModel GeoidModelFromFile(const std::string& path)
{
    if (path.empty()) throw SetupError("no geoid grid file named");
    if (path.find_first_of(",\"") != std::string::npos)
        throw SetupError("the geoid grid file " + path +
                         " cannot be handed to PROJ: its path holds a comma or a double quote; rename or move it");
    // Tested after the empty check, so back() is never called on an empty string.
    if (path.back() == '/') throw SetupError("the geoid grid file " + path + " names a folder");
    // A bare name would be looked for in PROJ's data folders first; the user
    // means the file in the current folder.
    const bool explicitPath = path[0] == '/' || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0;
    // For "geoids/x.tif", grid becomes "./geoids/x.tif" and name "x.tif"; an absolute "/g/x.gtx"
    // is kept as given.
    return GeoidModel{explicitPath ? path : "./" + path, FileName(path)};
}

GeoidGrid::GeoidGrid(const GeoidModel& model) : model_(model), context_(detail::NewContext())
{
    // +multiplier=1: the forward step adds the grid's value to the height, so
    // a height of 0 comes back as N. The quotes keep spaces in the path.
    const std::string definition = "+proj=vgridshift +grids=\"" + model_.grid + "\" +multiplier=1";
    shift_.reset(proj_create(context_.get(), definition.c_str()));
    if (!shift_) {
        // proj_create gave no object, so the reason is read from the context instead.
        const int code = proj_context_errno(context_.get());
        if (code == PROJ_ERR_INVALID_OP_FILE_NOT_FOUND_OR_INVALID)
            throw SetupError(model_.grid == kDefaultGeoidFile
                                 ? std::string("the EGM96 geoid grid ") + kDefaultGeoidFile +
                                       " is not among PROJ's data files (Debian package proj-data)"
                                 : "the geoid grid file " + model_.grid +
                                       " cannot be read: it is missing, or not a grid PROJ reads (GeoTIFF or GTX)");
        throw SetupError("the geoid grid file " + model_.grid +
                         " cannot be used: " + detail::ErrorText(context_.get(), code));
    }
}

double GeoidGrid::HeightM(double latDeg, double lonDeg)
{
    // Checked before PROJ, so a NaN or a latitude beyond ±90° fails with its own message rather
    // than with a PROJ code.
    if (!std::isfinite(latDeg) || !std::isfinite(lonDeg) || std::fabs(latDeg) > 90)
        throw ComputationFailure(PointText(latDeg, lonDeg) + " is not a position for the geoid grid " + model_.name);
    // proj_coord takes longitude first, both in radians here.
    const PJ_COORD in = proj_coord(RadiansFromDegrees(lonDeg), RadiansFromDegrees(latDeg), 0, 0);
    const PJ_COORD out = proj_trans(shift_.get(), PJ_FWD, in);
    if (std::isfinite(out.xyz.z)) [[likely]]
        return out.xyz.z;
    // The code is read and then cleared on the object, so a later call on this grid does not see a
    // stale error.
    const int code = proj_errno(shift_.get());
    proj_errno_reset(shift_.get());
    if (code == PROJ_ERR_COORD_TRANSFM_OUTSIDE_GRID)
        throw ComputationFailure(PointText(latDeg, lonDeg) + " lies outside the geoid grid " + model_.name);
    if (code == PROJ_ERR_COORD_TRANSFM_GRID_AT_NODATA)
        throw ComputationFailure("the geoid grid " + model_.name + " holds no value at " + PointText(latDeg, lonDeg));
    // PROJ reads a grid's values only when a point needs them: a file cut
    // short opens, and fails here.
    if (code == PROJ_ERR_INVALID_OP_FILE_NOT_FOUND_OR_INVALID)
        throw ComputationFailure("the geoid grid file " + model_.grid + " cannot be read at " +
                                 PointText(latDeg, lonDeg) + ": it is damaged or cut short");
    throw ComputationFailure("no geoid height from " + model_.name + " at " + PointText(latDeg, lonDeg) + ": " +
                             detail::ErrorText(context_.get(), code));
}

}  // namespace vorkelan::projection
