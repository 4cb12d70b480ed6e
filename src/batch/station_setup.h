// What a batch run's stations are given in: the plane coordinate system of
// the calculations on plane coordinates, and the geoid of heights above it.
// Resolved once, on the thread that starts the run, into plain values that
// every thread shares; each thread then makes its own projection and geoid
// grid from them (each holds a PROJ context of its own).
#pragma once

#include <optional>
#include <string>

#include "batch/csv_reader.h"
#include "calc/calculation_kind.h"
#include "calc/stations.h"
#include "projection/geoid.h"
#include "projection/plane_projection.h"
#include "projection/plane_system.h"

namespace vorkelan::batch {

struct StationSetup {
    std::optional<projection::PlaneSystem> system;  // for the calculations on plane coordinates
    std::optional<projection::GeoidModel> geoid;    // for heights above the geoid

    // The axis order of the system's coordinates (NorthEast without one).
    projection::AxisOrder Axes() const { return system ? system->axisOrder : projection::AxisOrder::NorthEast; }
};

// The system named by planeSystem where the calculation needs one, and with
// heights above the geoid the grid in geoidFile (empty: EGM96 from
// proj-data). Both are opened once to prove them usable. Throws
// projection::SetupError naming the system or the file and why: an unknown
// system, one on another ellipsoid, a grid that cannot be read.
StationSetup ResolveStationSetup(CalculationKind kind, const std::string& planeSystem, projection::HeightKind heights,
                                 const std::string& geoidFile);

// Its two halves, for a caller that says which one failed: the system named
// planeSystem, and the grid in geoidFile (empty: EGM96 from proj-data), each
// opened once to prove it usable.
projection::PlaneSystem ResolvePlaneSystem(const std::string& planeSystem);
projection::GeoidModel ResolveGeoidModel(const std::string& geoidFile);

// One thread's projection and geoid grid, made from the shared setup. Should
// making them fail after all (the grid file gone since the run started),
// Failure says why and Frame is not to be used.
class StationTools {
public:
    explicit StationTools(const StationSetup& setup);

    const std::string& Failure() const { return failure_; }
    StationFrame Frame() { return StationFrame{projection_ ? &*projection_ : nullptr, grid_ ? &*grid_ : nullptr}; }
    projection::GeoidGrid* Geoid() { return grid_ ? &*grid_ : nullptr; }

private:
    std::optional<projection::PlaneProjection> projection_;
    std::optional<projection::GeoidGrid> grid_;
    std::string failure_;
};

// The message about a station of rec that gave no result: the column at
// fault named with its text, `x2 "abc"`, or the point.
std::string StationErrorMessage(const StationError& error, const InputColumns& columns, const CsvReader::Record& rec);

// The column that names the geoid model in every output that used one.
inline constexpr std::string_view kGeoidModelColumn = "geoid_model";

}  // namespace vorkelan::batch
