/*
 * Builds the batch modes that convert one station per record to or from plane coordinates.
 * ConvertBatchMode writes a header from the input column names followed by ResultColumns, and
 * gives a factory that makes ConvertStep objects. Each step copies the record's input fields, then
 * answers an unusable record or a failed setup with empty results and a message. Otherwise it
 * converts the record and writes the results in the header's column order. The result count taken
 * from ResultColumns keeps an empty result line as wide as a full one.
 */
#include "batch/convert_mode.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_output.h"
#include "calc/stations.h"

namespace vorkelan::batch {
namespace {

// Column for N, the geoid height at the station.
constexpr std::string_view kGeoidHeightColumn = "geoid_height";

// The results of a conversion, in their columns' order.
std::vector<std::string_view> ResultColumns(CalculationKind kind, const StationSetup& setup)
{
    std::vector<std::string_view> columns;
    // Going to the plane, the result columns are named as ConvertFromPlane input columns for the
    // system's axis order; coming from the plane, they are the geographic pair.
    if (kind == CalculationKind::ConvertToPlane) {
        // The plane coordinates, named as the records of the other way name them.
        const InputColumns& plane = InputColumnsOf(CalculationKind::ConvertFromPlane, setup.Axes());
        columns = {plane[0], plane[1]};
    } else {
        const InputColumns& geographic = InputColumnsOf(CalculationKind::ConvertToPlane);
        columns = {geographic[0], geographic[1]};
    }
    // Four result columns without a geoid and six with one, such as
    // x,y,convergence,scale_factor,geoid_height,geoid_model.
    columns.insert(columns.end(), {"convergence", "scale_factor"});
    if (setup.geoid) columns.insert(columns.end(), {kGeoidHeightColumn, kGeoidModelColumn});
    return columns;
}

class ConvertStep : public RecordStep {
public:
    // results_ holds only the column count, which is all PutEmpty needs to keep refused lines
    // aligned.
    ConvertStep(CalculationKind kind, const StationSetup& setup, const UnitState& units, bool raw)
        : toPlane_(kind == CalculationKind::ConvertToPlane),
          columns_(InputColumnsOf(kind, setup.Axes())),
          results_(ResultColumns(kind, setup).size()),
          tools_(setup),
          geoidModel_(setup.geoid ? setup.geoid->name : std::string()),
          units_(units),
          raw_(raw)
    {
    }

    bool Run(const CsvReader::Record& rec, std::string& out, std::vector<RecordMessage>& messages) override
    {
        // Input fields are written first even for a record that is refused, so every record gives
        // exactly one output line.
        PutInputFields(out, rec, columns_.size());
        if (ExplainUnusableRecord(rec, columns_.size(), messages)) return PutEmpty(out);
        // A setup that StationTools could not use fails each record with the same message, rather
        // than ending the run.
        if (!tools_.Failure().empty()) {
            messages.push_back({rec.line, tools_.Failure()});
            return PutEmpty(out);
        }
        const auto& f = rec.fields;
        const StationTextsIn texts{f[0], f[1], f[2]};
        if (toPlane_) ConvertToPlane(texts, units_, tools_.Frame(), station_, !raw_);
        else ConvertFromPlane(texts, units_, tools_.Frame(), station_, !raw_);
        // station_ is reused from record to record, so its error is checked right after each
        // conversion.
        if (station_.error) {
            messages.push_back({rec.line, StationErrorMessage(station_.error, columns_, rec)});
            return PutEmpty(out);
        }

        if (toPlane_) Put(out, {&station_.first, &station_.second});
        else Put(out, {&station_.lat, &station_.lon});
        Put(out, {&station_.convergence, &station_.scaleFactor});
        // The model name goes through PutField, so a name that holds a comma is quoted.
        if (!geoidModel_.empty()) {
            Put(out, {&station_.geoidHeight});
            out.push_back(',');
            PutField(out, geoidModel_);
        }
        // A successful line ends here; a refused one gets its line end from PutEmptyResults.
        out.push_back('\n');
        return true;
    }

private:
    bool PutEmpty(std::string& out) const
    {
        PutEmptyResults(out, results_);
        return false;
    }

    void Put(std::string& out, std::initializer_list<const ResultField*> fields) const
    {
        for (const ResultField* field : fields) PutResult(out, *field, raw_);
    }

    const bool toPlane_;
    const InputColumns& columns_;
    const std::size_t results_;
    StationTools tools_;
    const std::string geoidModel_;  // empty for ellipsoidal heights
    const UnitState units_;
    const bool raw_;
    StationOutput station_;
};

}  // namespace

BatchMode ConvertBatchMode(CalculationKind kind, const StationSetup& setup, const UnitState& units, bool raw)
{
    BatchMode mode;
    mode.header = InputColumnsText(kind, setup.Axes());
    for (const std::string_view column : ResultColumns(kind, setup)) {
        mode.header += ',';
        mode.header += column;
    }
    mode.header += '\n';
    // A record counts as a header only by its first field, compared against both spellings of the
    // first column.
    mode.isHeaderRecord = [kind](const CsvReader::Record& rec) { return IsHeaderRecordOf(kind, rec); };
    // setup, units and the flags are captured by value, so every step made later gets its own
    // copies.
    mode.makeStep = [kind, setup, units, raw] { return std::make_unique<ConvertStep>(kind, setup, units, raw); };
    return mode;
}

}  // namespace vorkelan::batch
