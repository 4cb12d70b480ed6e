/*
 * Builds the batch modes of the two forward calculations. OnEllipsoid and InSpace each hold what
 * differs between them: the input and result columns, where each ForwardField sits in a record,
 * and how a record goes in and results come out. Header, ForwardStep and MakeMode are templates
 * over them. MakeMode packs the header line, a header-record test and a factory of steps into a
 * BatchMode. Each step's Run writes one output line per record: the input fields, then the results
 * or as many empty fields plus a message.
 */
#include "batch/forward_mode.h"

#include <array>
#include <string>
#include <string_view>

#include "calc/forward.h"
#include "batch/csv_output.h"
#include "text/ascii.h"

namespace vorkelan::batch {
namespace {

using ResultColumns = std::array<std::string_view, 3>;

// Where each forward field sits in a record; None for a fault of no field.
using FieldColumns = std::array<std::size_t, 8>;  // indexed by ForwardField
// One past the last kept column index (0 to 5), so it never matches a real column.
constexpr std::size_t kNoColumn = CsvReader::kKeptFields;

// What differs between the two calculations: their columns, and how a
// record's texts go in and the results come out.
struct OnEllipsoid {
    using Output = ForwardOnEllipsoidOutput;
    static constexpr CalculationKind kKind = CalculationKind::ForwardOnEllipsoid;
    static constexpr const InputColumns& kInputs = InputColumnsOf(kKind);
    static_assert(kInputs.size() == CsvReader::kKeptFields);
    static constexpr ResultColumns kResults = {"lat2", "lon2", "back_azimuth"};
    // In ForwardField order: None, OriginLatitude, OriginLongitude,
    // OriginHeight, Azimuth, Distance, DestinationHeight, ZenithDistance.
    static constexpr FieldColumns kFieldColumns = {kNoColumn, 0, 1, 2, 3, 4, 5, kNoColumn};

    static void Calculate(const CsvReader::Record& r, const UnitState& units, projection::GeoidGrid* geoid, Output& out)
    {
        const auto& f = r.fields;
        CalculateForwardOnEllipsoid({f[0], f[1], f[2], f[3], f[4], f[5]}, units, out, geoid);
    }
    static std::array<const std::string*, 3> Texts(const Output& o) { return {&o.lat2, &o.lon2, &o.backAzimuth}; }
    static std::array<double, 3> Values(const Output& o) { return {o.lat2Deg, o.lon2Deg, o.backAzimuthDeg}; }
};

struct InSpace {
    using Output = ForwardInSpaceOutput;
    static constexpr CalculationKind kKind = CalculationKind::ForwardInSpace;
    static constexpr const InputColumns& kInputs = InputColumnsOf(kKind);
    static_assert(kInputs.size() == CsvReader::kKeptFields);
    static constexpr ResultColumns kResults = {"lat2", "lon2", "h2"};
    // Records here are lat1,lon1,h1,azimuth,zenith,distance: ZenithDistance maps to column 4 and
    // Distance to column 5, and DestinationHeight has no input column.
    static constexpr FieldColumns kFieldColumns = {kNoColumn, 0, 1, 2, 3, 5, kNoColumn, 4};

    static void Calculate(const CsvReader::Record& r, const UnitState& units, projection::GeoidGrid* geoid, Output& out)
    {
        const auto& f = r.fields;
        CalculateForwardInSpace({f[0], f[1], f[2], f[3], f[4], f[5]}, units, out, geoid);
    }
    static std::array<const std::string*, 3> Texts(const Output& o) { return {&o.lat2, &o.lon2, &o.h2}; }
    static std::array<double, 3> Values(const Output& o) { return {o.lat2Deg, o.lon2Deg, o.h2WrittenM}; }
};

template <typename Kind>
std::string Header(const StationSetup& setup)
{
    // Columns come in the same order Run writes them: input columns, the three results, then the
    // geoid model column only when a geoid is set.
    std::string h = InputColumnsText(Kind::kKind);
    for (const std::string_view column : Kind::kResults) {
        h += ',';
        h += column;
    }
    if (setup.geoid) {
        h += ',';
        h += kGeoidModelColumn;
    }
    h += '\n';
    return h;
}

template <typename Kind>
class ForwardStep : public RecordStep {
public:
    ForwardStep(const UnitState& units, bool raw, const StationSetup& setup)
        : units_(units), raw_(raw), tools_(setup), geoidModel_(setup.geoid ? setup.geoid->name : std::string())
    {
    }

    bool Run(const CsvReader::Record& rec, std::string& out, std::vector<RecordMessage>& messages) override
    {
        PutInputFields(out, rec);
        // Three results, or four with a geoid. Every failure path writes this many empty fields so
        // each line has as many columns as the header.
        const std::size_t results = Kind::kResults.size() + (geoidModel_.empty() ? 0 : 1);
        if (ExplainUnusableRecord(rec, Kind::kInputs.size(), messages)) {
            PutEmptyResults(out, results);
            return false;
        }
        // A station setup failure is reported again on each record, since no record can be
        // computed without it.
        if (!tools_.Failure().empty()) {
            messages.push_back({rec.line, tools_.Failure()});
            PutEmptyResults(out, results);
            return false;
        }
        // result_ is reused from record to record; Calculate fills it and sets error on failure.
        Kind::Calculate(rec, units_, tools_.Geoid(), result_);
        if (result_.error) {
            messages.push_back({rec.line, Message(rec)});
            PutEmptyResults(out, results);
            return false;
        }
        // Raw output gives the double values through PutNumber; otherwise the formatted texts are
        // written with surrounding blanks trimmed.
        if (raw_) {
            for (const double value : Kind::Values(result_)) {
                out.push_back(',');
                PutNumber(out, value);
            }
        } else {
            for (const std::string* text : Kind::Texts(result_)) {
                out.push_back(',');
                PutField(out, TrimBlanks(*text));
            }
        }
        if (!geoidModel_.empty()) {
            out.push_back(',');
            PutField(out, geoidModel_);
        }
        out.push_back('\n');
        return true;
    }

private:
    // The reason, naming the column and quoting its text.
    std::string Message(const CsvReader::Record& rec) const
    {
        // error.field indexes kFieldColumns. A None field, or one with no input column, leaves
        // field empty so the message quotes no column.
        const std::size_t column = Kind::kFieldColumns[static_cast<std::size_t>(result_.error.field)];
        std::string field;
        if (column != kNoColumn)
            field = NamedField(Kind::kInputs[column], rec.fields[column]);
        return ForwardErrorMessage(result_.error, field);
    }

    const UnitState units_;
    const bool raw_;
    StationTools tools_;
    const std::string geoidModel_;  // empty for ellipsoidal heights
    typename Kind::Output result_;
};

template <typename Kind>
BatchMode MakeMode(const UnitState& units, bool raw, const StationSetup& setup)
{
    BatchMode mode;
    mode.header = Header<Kind>(setup);
    mode.isHeaderRecord = [](const CsvReader::Record& rec) { return IsHeaderRecordOf(Kind::kKind, rec); };
    // units, raw and setup are captured by value, so each step made later gets its own copies.
    mode.makeStep = [units, raw, setup] { return std::make_unique<ForwardStep<Kind>>(units, raw, setup); };
    return mode;
}

}  // namespace

BatchMode ForwardBatchMode(CalculationKind kind, const UnitState& units, bool raw, const StationSetup& setup)
{
    // Any kind other than ForwardOnEllipsoid gets the in-space mode.
    return kind == CalculationKind::ForwardOnEllipsoid ? MakeMode<OnEllipsoid>(units, raw, setup)
                                                       : MakeMode<InSpace>(units, raw, setup);
}

}  // namespace vorkelan::batch
