#include "batch/inverse_mode.h"

#include <array>
#include <string_view>

#include "calc/calculation.h"
#include "calc/calculation_kind.h"
#include "calc/station_reading.h"
#include "batch/csv_output.h"
#include "text/ascii.h"

namespace vorkelan::batch {
namespace {

// The input columns, in the order of the station texts.
constexpr const InputColumns& kColumns = InputColumnsOf(CalculationKind::Inverse);
static_assert(kColumns.size() == kStationTextMembers.size());
static_assert(kColumns.size() == CsvReader::kKeptFields);

std::string Header()
{
    std::string h = InputColumnsText(CalculationKind::Inverse);
    for (const ResultBoxInfo& box : kResultBoxes) {
        h += ',';
        h += box.csvName;
    }
    h += '\n';
    return h;
}

class InverseStep : public RecordStep {
public:
    InverseStep(const UnitState& units, OutputMode output) : units_(units), output_(output) {}

    bool Run(const CsvReader::Record& rec, std::string& out, std::vector<RecordMessage>& messages) override
    {
        if (ExplainUnusableRecord(rec, kColumns.size(), messages)) {
            if (output_ == OutputMode::Report) {
                PutLineMarker(out, rec.line);
            } else {
                PutInputFields(out, rec);
                out.append(kResultCount, ',');
                out.push_back('\n');
            }
            return false;
        }

        for (std::size_t i = 0; i < kStationTextMembers.size(); ++i) stations_.*kStationTextMembers[i] = rec.fields[i];
        const CalcWanted wanted{output_ == OutputMode::Texts, output_ == OutputMode::Report ? &report_ : nullptr};
        Calculate(stations_, units_, results_, wanted);
        const bool computed = !results_.AllEmpty();
        if (!computed) ExplainEmptyResults(rec, messages);
        for (std::string StationTexts::*member : kStationTextMembers) GiveBackIfLarge(stations_.*member);

        if (output_ == OutputMode::Report) {
            PutLineMarker(out, rec.line);
            for (const std::string& line : report_.Lines()) {
                out.append(line);
                out.push_back('\n');
            }
            return computed;
        }
        PutInputFields(out, rec);
        for (const ResultField& field : results_.fields) {
            out.push_back(',');
            if (output_ == OutputMode::Raw) PutNumber(out, field.value);
            else PutField(out, TrimBlanks(field.text));
        }
        out.push_back('\n');
        return computed;
    }

private:
    // Says why a record left all nine boxes empty: each text that was
    // refused, with the reason, or else that the computation itself failed.
    void ExplainEmptyResults(const CsvReader::Record& rec, std::vector<RecordMessage>& messages) const
    {
        const std::array<FieldReading, 6> read = ReadStations(stations_, units_);
        bool refused = false;
        for (std::size_t column = 0; column < read.size(); ++column) {
            if (read[column].fault == ForwardFault::None) continue;
            const std::string field =
                std::string(kColumns[column]) + " " + QuoteForMessage(rec.fields[column], kMessageFieldBytes);
            messages.push_back({rec.line, ForwardErrorMessage(ForwardError{read[column].fault}, field)});
            refused = true;
        }
        if (!refused) messages.push_back({rec.line, "cannot compute"});
    }

    const UnitState units_;
    const OutputMode output_;
    StationTexts stations_;
    CalcResults results_;
    ReportText report_;
};

}  // namespace

BatchMode InverseBatchMode(const UnitState& units, OutputMode output)
{
    BatchMode mode;
    if (output != OutputMode::Report) mode.header = Header();
    mode.isHeaderRecord = [](const CsvReader::Record& rec) {
        return EqualIgnoringCase(TrimBlanks(rec.fields[0]), kColumns[0]);
    };
    mode.makeStep = [units, output] { return std::make_unique<InverseStep>(units, output); };
    return mode;
}

}  // namespace vorkelan::batch
