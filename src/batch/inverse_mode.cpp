#include "batch/inverse_mode.h"

#include <array>
#include <cmath>
#include <string_view>

#include "calc/calculation.h"
#include "calc/calculation_kind.h"
#include "batch/csv_output.h"
#include "text/angle_text.h"
#include "text/ascii.h"

namespace vorkelan::batch {
namespace {

// The input columns, in the order of the station texts.
constexpr const InputColumns& kColumns = InputColumnsOf(CalculationKind::Inverse);
static_assert(kColumns.size() == kStationTextMembers.size());
static_assert(kColumns.size() == CsvReader::kKeptFields);

// The columns that hold angles, named in messages about unreadable ones.
constexpr std::array<std::size_t, 4> kCoordinateColumns = {0, 1, 3, 4};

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
    // Says why a record left all nine boxes empty: the coordinates that
    // cannot be read, or else that the computation itself failed.
    static void ExplainEmptyResults(const CsvReader::Record& rec, std::vector<RecordMessage>& messages)
    {
        bool unreadable = false;
        for (const std::size_t column : kCoordinateColumns) {
            const std::string& text = rec.fields[column];
            if (std::isnan(ParseAngleText(text))) {
                messages.push_back(
                    {rec.line, "cannot read " + std::string(kColumns[column]) + " " +
                                              QuoteForMessage(text, kMessageFieldBytes)});
                unreadable = true;
            }
        }
        if (!unreadable) messages.push_back({rec.line, "cannot compute"});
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
