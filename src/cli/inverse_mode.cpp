#include "cli/inverse_mode.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "calc/calculation.h"
#include "text/angle_text.h"
#include "text/ascii.h"

namespace vorkelan::cli {
namespace {

// The input columns, in the order of the station texts.
constexpr std::array<std::string_view, 6> kInputColumns = {"lat1", "lon1", "h1", "lat2", "lon2", "h2"};
static_assert(kInputColumns.size() == kStationTextMembers.size());
static_assert(kInputColumns.size() == CsvReader::kKeptFields);

// The columns that hold angles, named in messages about unreadable ones.
constexpr std::array<std::size_t, 4> kCoordinateColumns = {0, 1, 3, 4};

std::string header()
{
    std::string h;
    for (std::string_view column : kInputColumns) {
        if (!h.empty()) h += ',';
        h += column;
    }
    for (const ResultBoxInfo& box : kResultBoxes) {
        h += ',';
        h += box.csvName;
    }
    h += '\n';
    return h;
}

// The bytes that put a field in double quotes: comma, quote, CR and LF.
constexpr std::array<bool, 256> kNeedsQuotes = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : {',', '"', '\r', '\n'}) table[c] = true;
    return table;
}();

bool needsQuotes(std::string_view text)
{
    for (const char c : text)
        if (kNeedsQuotes[static_cast<unsigned char>(c)]) return true;
    return false;
}

// One field, in double quotes (inner ones doubled) only when it holds a
// comma, a quote or a line break.
void putField(std::string& out, std::string_view text)
{
    if (!needsQuotes(text)) {
        out.append(text);
        return;
    }
    out.push_back('"');
    for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
        out.append(text.substr(0, quote + 1));
        out.push_back('"');
        text.remove_prefix(quote + 1);
    }
    out.append(text);
    out.push_back('"');
}

// Shortest decimal text that reads back to the same double; empty for NaN.
void putNumber(std::string& out, double value)
{
    if (std::isnan(value)) return;
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void putLineMarker(std::string& out, std::int64_t line)
{
    char buf[32];
    out.append("# line ");
    out.append(buf, std::to_chars(buf, buf + sizeof buf, line).ptr);
    out.push_back('\n');
}

// A field text inside a one-line message: quotes doubled as in CSV, line
// breaks written as \r and \n so the message stays on its line.
std::string quotedForMessage(std::string_view text)
{
    std::string q = "\"";
    for (char c : text) {
        if (c == '"') q += "\"\"";
        else if (c == '\r') q += "\\r";
        else if (c == '\n') q += "\\n";
        else q.push_back(c);
    }
    q.push_back('"');
    return q;
}

class InverseStep : public RecordStep {
public:
    InverseStep(const TUnitState& units, OutputMode output) : units_(units), output_(output) {}

    bool Run(const CsvReader::Record& rec, std::string& out, std::vector<RecordMessage>& messages) override
    {
        if (rec.fieldCount != kInputColumns.size()) {
            messages.push_back({rec.line, "expected 6 fields, found " + std::to_string(rec.fieldCount)});
            if (output_ == OutputMode::Report) {
                putLineMarker(out, rec.line);
            } else {
                putInputFields(out, rec);
                out.append(kResultCount, ',');
                out.push_back('\n');
            }
            return false;
        }

        for (std::size_t i = 0; i < kStationTextMembers.size(); ++i) stations_.*kStationTextMembers[i] = rec.fields[i];
        const CalcWanted wanted{output_ == OutputMode::Texts, output_ == OutputMode::Report ? &report_ : nullptr};
        Calculate(stations_, units_, results_, wanted);
        const bool computed = !results_.AllEmpty();
        if (!computed) explainEmptyResults(rec, messages);

        if (output_ == OutputMode::Report) {
            putLineMarker(out, rec.line);
            for (const std::string& line : report_.Lines()) {
                out.append(line);
                out.push_back('\n');
            }
            return computed;
        }
        putInputFields(out, rec);
        for (const ResultField& field : results_.Fields) {
            out.push_back(',');
            if (output_ == OutputMode::Raw) putNumber(out, field.Value);
            else putField(out, trimBlanks(field.Text));
        }
        out.push_back('\n');
        return computed;
    }

private:
    static void putInputFields(std::string& out, const CsvReader::Record& rec)
    {
        for (std::size_t i = 0; i < rec.fields.size(); ++i) {
            if (i > 0) out.push_back(',');
            putField(out, rec.fields[i]);
        }
    }

    // Says why a record left all nine boxes empty: the coordinates that
    // cannot be read, or else that the computation itself failed.
    static void explainEmptyResults(const CsvReader::Record& rec, std::vector<RecordMessage>& messages)
    {
        bool unreadable = false;
        for (const std::size_t column : kCoordinateColumns) {
            const std::string& text = rec.fields[column];
            if (std::isnan(ParseAngleText(text))) {
                messages.push_back(
                    {rec.line, "cannot read " + std::string(kInputColumns[column]) + " " + quotedForMessage(text)});
                unreadable = true;
            }
        }
        if (!unreadable) messages.push_back({rec.line, "cannot compute"});
    }

    const TUnitState units_;
    const OutputMode output_;
    StationTexts stations_;
    CalcResults results_;
    TReportText report_;
};

}  // namespace

BatchMode InverseBatchMode(const TUnitState& units, OutputMode output)
{
    BatchMode mode;
    if (output != OutputMode::Report) mode.header = header();
    mode.isHeaderRecord = [](const CsvReader::Record& rec) {
        return equalIgnoringCase(trimBlanks(rec.fields[0]), kInputColumns[0]);
    };
    mode.makeStep = [units, output] { return std::make_unique<InverseStep>(units, output); };
    return mode;
}

}  // namespace vorkelan::cli
