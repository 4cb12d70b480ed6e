/*
 * Turns the names of a plane system and a geoid file into plain setup values, constructing each
 * projection or grid once so that a bad name throws here. StationTools makes one thread's objects,
 * turning a SetupError into Failure text, and StationErrorMessage names the faulty column of a
 * record.
 */
#include "batch/station_setup.h"

#include "batch/csv_output.h"
#include "projection/projection_error.h"

namespace vorkelan::batch {

projection::PlaneSystem ResolvePlaneSystem(const std::string& planeSystem)
{
    projection::PlaneSystem system = projection::FindPlaneSystem(planeSystem);
    // The projection is dropped at once; only whether constructing it throws matters.
    projection::PlaneProjection check(system);
    return system;
}

projection::GeoidModel ResolveGeoidModel(const std::string& geoidFile)
{
    projection::GeoidModel model =
        geoidFile.empty() ? projection::DefaultGeoidModel() : projection::GeoidModelFromFile(geoidFile);
    projection::GeoidGrid check(model);
    return model;
}

StationSetup ResolveStationSetup(CalculationKind kind, const std::string& planeSystem, projection::HeightKind heights,
                                 const std::string& geoidFile)
{
    StationSetup setup;
    if (UsesPlaneSystem(kind)) setup.system = ResolvePlaneSystem(planeSystem);
    if (heights == projection::HeightKind::AboveGeoid) setup.geoid = ResolveGeoidModel(geoidFile);
    return setup;
}

StationTools::StationTools(const StationSetup& setup)
{
    try {
        // If the grid throws after the projection was made, the projection stays set, but Failure
        // is no longer empty.
        if (setup.system) projection_.emplace(*setup.system);
        if (setup.geoid) grid_.emplace(*setup.geoid);
    } catch (const projection::SetupError& e) {
        failure_ = e.what();
    }
}

std::string StationErrorMessage(const StationError& error, const InputColumns& columns, const CsvReader::Record& rec)
{
    // No column at fault: the message names no field.
    if (error.field == kNoStationField) return vorkelan::StationErrorMessage(error, "");
    return vorkelan::StationErrorMessage(error, NamedField(columns[error.field], rec.fields[error.field]));
}

}  // namespace vorkelan::batch
