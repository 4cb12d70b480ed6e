#include "batch/inverse_mode.h"

#include <array>
#include <string_view>
#include <utility>

#include "calc/calculation.h"
#include "calc/calculation_kind.h"
#include "calc/station_reading.h"
#include "calc/stations.h"
#include "batch/csv_output.h"

namespace vorkelan::batch {
namespace {

// The input columns of the calculation on latitudes and longitudes, in the
// order of the station texts.
constexpr const InputColumns& kColumns = InputColumnsOf(CalculationKind::Inverse);
static_assert(kColumns.size() == kStationTextMembers.size());
static_assert(kColumns.size() == CsvReader::kKeptFields);

// After the nine results, for two stations in one plane system.
constexpr std::array<std::string_view, 3> kGridLineColumns = {"grid_distance", "grid_bearing", "line_scale_factor"};

// The extra results a run writes after the nine.
struct Extras {
    bool gridLine = false;  // the grid line
    std::string geoidModel;  // the geoid model's name, where heights are above the geoid

    std::size_t Count() const { return (gridLine ? kGridLineColumns.size() : 0) + (geoidModel.empty() ? 0 : 1); }
};

std::string Header(CalculationKind kind, const StationSetup& setup, const Extras& extras)
{
    std::string h = InputColumnsText(kind, setup.Axes());
    for (const ResultBoxInfo& box : kResultBoxes) {
        h += ',';
        h += box.csvName;
    }
    if (extras.gridLine)
        for (const std::string_view column : kGridLineColumns) {
            h += ',';
            h += column;
        }
    if (!extras.geoidModel.empty()) {
        h += ',';
        h += kGeoidModelColumn;
    }
    h += '\n';
    return h;
}

// Names each text of a record of latitudes and longitudes that the
// calculation refuses, with the reason (read: the record's texts as
// ReadStations reads them); false when it refuses none.
bool ExplainRefusedTexts(const CsvReader::Record& rec, const std::array<FieldReading, 6>& read,
                         std::vector<RecordMessage>& messages)
{
    bool refused = false;
    for (std::size_t column = 0; column < read.size(); ++column) {
        if (read[column].fault == ForwardFault::None) continue;
        messages.push_back({rec.line, ForwardErrorMessage(ForwardError{read[column].fault},
                                                          NamedField(kColumns[column], rec.fields[column]))});
        refused = true;
    }
    return refused;
}

void SetStationTexts(const CsvReader::Record& rec, StationTexts& stations)
{
    for (std::size_t i = 0; i < kStationTextMembers.size(); ++i) stations.*kStationTextMembers[i] = rec.fields[i];
}

// The calculator's own calculation on the six texts as typed in the window.
class InverseStep : public RecordStep {
public:
    InverseStep(const UnitState& units, OutputMode output) : units_(units), output_(output) {}

    bool Run(const CsvReader::Record& rec, std::string& out, std::vector<RecordMessage>& messages) override
    {
        if (ExplainUnusableRecord(rec, kColumns.size(), messages)) {
            PutEmptyRecord(rec, out, kResultCount, output_);
            return false;
        }

        SetStationTexts(rec, stations_);
        const CalcWanted wanted{output_ == OutputMode::Texts, output_ == OutputMode::Report ? &report_ : nullptr};
        Calculate(stations_, units_, results_, wanted);
        const bool computed = !results_.AllEmpty();
        // Says why all nine boxes are empty: each text that was refused, or
        // else that the computation itself failed.
        if (!computed && !ExplainRefusedTexts(rec, ReadStations(stations_, units_), messages))
            messages.push_back({rec.line, "cannot compute"});
        for (std::string StationTexts::*member : kStationTextMembers) GiveBackIfLarge(stations_.*member);

        if (output_ == OutputMode::Report) {
            PutReport(rec, report_, out);
            return computed;
        }
        PutInputFields(out, rec);
        PutResults(results_, output_, out);
        out.push_back('\n');
        return computed;
    }

    // The record's line with its results left empty: its input fields and
    // `results` empty fields, or in a report only its "# line N".
    static void PutEmptyRecord(const CsvReader::Record& rec, std::string& out, std::size_t results, OutputMode output)
    {
        if (output == OutputMode::Report) {
            PutLineMarker(out, rec.line);
            return;
        }
        PutInputFields(out, rec);
        PutEmptyResults(out, results);
    }

    static void PutReport(const CsvReader::Record& rec, const ReportText& report, std::string& out)
    {
        PutLineMarker(out, rec.line);
        for (const std::string& line : report.Lines()) {
            out.append(line);
            out.push_back('\n');
        }
    }

    static void PutResults(const CalcResults& results, OutputMode output, std::string& out)
    {
        for (const ResultField& field : results.fields) PutResult(out, field, output == OutputMode::Raw);
    }

private:
    const UnitState units_;
    const OutputMode output_;
    StationTexts stations_;
    CalcResults results_;
    ReportText report_;
};

// The same between stations given as surveyors hold them: in a plane
// coordinate system, or with heights above the geoid, or both.
class StationsStep : public RecordStep {
public:
    StationsStep(CalculationKind kind, const StationSetup& setup, Extras extras, const UnitState& units,
                 OutputMode output)
        : columns_(InputColumnsOf(kind, setup.Axes())),
          tools_(setup),
          extras_(std::move(extras)),
          units_(units),
          output_(output)
    {
    }

    bool Run(const CsvReader::Record& rec, std::string& out, std::vector<RecordMessage>& messages) override
    {
        const std::size_t results = kResultCount + extras_.Count();
        if (ExplainUnusableRecord(rec, columns_.size(), messages)) {
            InverseStep::PutEmptyRecord(rec, out, results, output_);
            return false;
        }
        if (!tools_.Failure().empty()) {
            messages.push_back({rec.line, tools_.Failure()});
            InverseStep::PutEmptyRecord(rec, out, results, output_);
            return false;
        }

        const StationFrame frame = tools_.Frame();
        const auto& f = rec.fields;
        const CalcWanted wanted{output_ == OutputMode::Texts, output_ == OutputMode::Report ? &report_ : nullptr};
        CalculateStations(StationPairTexts{{{{f[0], f[1], f[2]}, {f[3], f[4], f[5]}}}}, units_, {frame, frame},
                          result_, wanted, false);
        if (result_.error) {
            ExplainError(rec, frame, messages);
            InverseStep::PutEmptyRecord(rec, out, results, output_);
            return false;
        }
        const bool computed = !result_.AllEmpty();
        if (!computed) messages.push_back({rec.line, "cannot compute"});

        if (output_ == OutputMode::Report) {
            InverseStep::PutReport(rec, report_, out);
            return computed;
        }
        PutInputFields(out, rec);
        InverseStep::PutResults(result_, output_, out);
        if (extras_.gridLine)
            for (const ResultField* field : {&result_.gridDistance, &result_.gridBearing, &result_.lineScaleFactor})
                PutResult(out, *field, output_ == OutputMode::Raw);
        if (!extras_.geoidModel.empty()) {
            out.push_back(',');
            if (computed) PutField(out, extras_.geoidModel);
        }
        out.push_back('\n');
        return computed;
    }

private:
    // Stations of latitudes and longitudes name every text refused, as the
    // calculation on them alone does; else the first fault.
    void ExplainError(const CsvReader::Record& rec, const StationFrame& frame, std::vector<RecordMessage>& messages)
    {
        if (!frame.plane && result_.error.field != kNoStationField) {
            SetStationTexts(rec, stations_);
            if (ExplainRefusedTexts(rec, ReadStations(stations_, units_), messages)) return;
        }
        messages.push_back({rec.line, StationErrorMessage(result_.error, columns_, rec)});
    }

    const InputColumns& columns_;
    StationTools tools_;
    const Extras extras_;
    const UnitState units_;
    const OutputMode output_;
    StationsOutput result_;
    StationTexts stations_;  // for messages about refused texts
    ReportText report_;
};

}  // namespace

BatchMode InverseBatchMode(const UnitState& units, OutputMode output)
{
    BatchMode mode;
    if (output != OutputMode::Report) mode.header = Header(CalculationKind::Inverse, StationSetup{}, Extras{});
    mode.isHeaderRecord = [](const CsvReader::Record& rec) { return IsHeaderRecordOf(CalculationKind::Inverse, rec); };
    mode.makeStep = [units, output] { return std::make_unique<InverseStep>(units, output); };
    return mode;
}

BatchMode InverseBatchMode(CalculationKind kind, const StationSetup& setup, const UnitState& units, OutputMode output)
{
    if (kind == CalculationKind::Inverse && !setup.geoid) return InverseBatchMode(units, output);
    const Extras extras{kind == CalculationKind::InverseFromPlane, setup.geoid ? setup.geoid->name : std::string()};
    BatchMode mode;
    if (output != OutputMode::Report) mode.header = Header(kind, setup, extras);
    mode.isHeaderRecord = [kind](const CsvReader::Record& rec) { return IsHeaderRecordOf(kind, rec); };
    mode.makeStep = [kind, setup, extras, units, output] {
        return std::make_unique<StationsStep>(kind, setup, extras, units, output);
    };
    return mode;
}

}  // namespace vorkelan::batch
