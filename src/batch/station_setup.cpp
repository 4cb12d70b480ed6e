#include "batch/station_setup.h"

#include "batch/csv_output.h"
#include "projection/projection_error.h"

namespace vorkelan::batch {

StationSetup ResolveStationSetup(CalculationKind kind, const std::string& planeSystem, projection::HeightKind heights,
                                 const std::string& geoidFile)
{
    StationSetup setup;
    if (UsesPlaneSystem(kind)) {
        setup.system = projection::FindPlaneSystem(planeSystem);
        projection::PlaneProjection check(*setup.system);
    }
    if (heights == projection::HeightKind::AboveGeoid) {
        setup.geoid = geoidFile.empty() ? projection::DefaultGeoidModel() : projection::GeoidModelFromFile(geoidFile);
        projection::GeoidGrid check(*setup.geoid);
    }
    return setup;
}

StationTools::StationTools(const StationSetup& setup)
{
    try {
        if (setup.system) projection_.emplace(*setup.system);
        if (setup.geoid) grid_.emplace(*setup.geoid);
    } catch (const projection::SetupError& e) {
        failure_ = e.what();
    }
}

std::string StationErrorMessage(const StationError& error, const InputColumns& columns, const CsvReader::Record& rec)
{
    if (error.field == kNoStationField) return vorkelan::StationErrorMessage(error, "");
    return vorkelan::StationErrorMessage(
        error, std::string(columns[error.field]) + " " + QuoteForMessage(rec.fields[error.field], kMessageFieldBytes));
}

}  // namespace vorkelan::batch
