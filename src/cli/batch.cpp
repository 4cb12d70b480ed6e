#include "cli/batch.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "calc/calculation.h"
#include "cli/csv_reader.h"
#include "geodesy/calc_state.h"
#include "text/angle_text.h"

namespace vorkelan::cli {
namespace {

constexpr std::string_view kHeader =
    "lat1,lon1,h1,lat2,lon2,h2,ellipsoidal_distance,ellipsoidal_forward_azimuth,ellipsoidal_back_azimuth,"
    "mark_to_mark_distance,mark_to_mark_forward_azimuth,mark_to_mark_back_azimuth,distance_difference,"
    "forward_azimuth_difference,back_azimuth_difference\n";

constexpr const char* kCoordinateNames[] = {"lat1", "lon1", "lat2", "lon2"};
constexpr std::size_t kCoordinateFields[] = {0, 1, 3, 4};

bool isBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool isHeaderField(std::string_view field)
{
    const std::string_view t = trimBlanks(field);
    if (t.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        char c = t[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != "lat1"[i]) return false;
    }
    return true;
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
void putField(OutputBuffer& out, std::string_view text)
{
    if (!needsQuotes(text)) {
        out.Put(text);
        return;
    }
    out.Put('"');
    for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
        out.Put(text.substr(0, quote + 1));
        out.Put('"');
        text.remove_prefix(quote + 1);
    }
    out.Put(text);
    out.Put('"');
}

// Shortest decimal text that reads back to the same double; empty for NaN.
void putNumber(OutputBuffer& out, double value)
{
    if (std::isnan(value)) return;
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.Put(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

void putInputFields(OutputBuffer& out, const CsvReader::Record& rec)
{
    for (std::size_t i = 0; i < CsvReader::kKeptFields; ++i) {
        if (i > 0) out.Put(',');
        putField(out, rec.fields[i]);
    }
}

void putResults(OutputBuffer& out, const CalcResults& r, OutputMode mode)
{
    if (mode == OutputMode::Raw) {
        for (double v : {r.Distb, r.Dir12b, r.Dir21b, r.Dist, r.Dir12, r.Dir21, r.Distd, r.Dir12d, r.Dir21d}) {
            out.Put(',');
            putNumber(out, v);
        }
    } else {
        for (const std::string* box : {&r.EditDistb, &r.EditDir12b, &r.EditDir21b, &r.EditDist, &r.EditDir12,
                                       &r.EditDir21, &r.EditDistd, &r.EditDir12d, &r.EditDir21d}) {
            out.Put(',');
            putField(out, trimBlanks(*box));
        }
    }
    out.Put('\n');
}

void putLineMarker(OutputBuffer& out, std::int64_t line)
{
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, line);
    out.Put("# line ");
    out.Put(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
    out.Put('\n');
}

// Messages about one record, one line each on standard error.
void complain(ProgressLine& progress, std::int64_t line, std::string_view what)
{
    std::string msg = "vorkelan-cli: line " + std::to_string(line) + ": ";
    msg.append(what);
    msg.push_back('\n');
    progress.Message(msg);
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

// Says why a record left all nine boxes empty: the coordinates that cannot
// be read, or else that the computation itself failed.
void explainEmptyResults(ProgressLine& progress, const CsvReader::Record& rec)
{
    bool unreadable = false;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::string& text = rec.fields[kCoordinateFields[k]];
        if (std::isnan(ParseAngleText(text))) {
            complain(progress, rec.line, std::string("cannot read ") + kCoordinateNames[k] + " " + quotedForMessage(text));
            unreadable = true;
        }
    }
    if (!unreadable) complain(progress, rec.line, "cannot compute");
}

}  // namespace

int RunBatch(int inFd, const std::string& inputName, const BatchOptions& options, OutputBuffer& out)
{
    const OutputMode mode = options.mode;
    ProgressLine noProgress;
    ProgressLine& progress = options.progress ? *options.progress : noProgress;

    CsvReader reader(inFd, [&out] { out.Flush(); });
    const auto readFailed = [&] {
        std::fprintf(stderr, "vorkelan-cli: cannot read %s: %s\n", inputName.c_str(), std::strerror(reader.Error()));
        return kExitFailure;
    };
    // An input that fails on its first read (a folder on standard input, a
    // device that refuses) is refused like one that cannot be opened, with
    // nothing on standard output.
    reader.Start();
    if (reader.Error() != 0) {
        progress.Finish();
        return readFailed();
    }
    if (mode != OutputMode::Report) out.Put(kHeader);
    CsvReader::Record rec;
    TCalcState state;
    CalcResults results;
    bool first = true;
    int status = kExitOk;
    std::int64_t records = 0;

    while (out.Error() == 0 && reader.Next(rec)) {
        if (first) {
            first = false;
            if (isHeaderField(rec.fields[0])) continue;
        }
        if (progress.Due(++records)) progress.Update(records, reader.BytesConsumed());
        if (rec.fieldCount != CsvReader::kKeptFields) {
            complain(progress, rec.line, "expected 6 fields, found " + std::to_string(rec.fieldCount));
            status = kExitRecordErrors;
            if (mode == OutputMode::Report) {
                putLineMarker(out, rec.line);
            } else {
                putInputFields(out, rec);
                out.Put(",,,,,,,,,\n");
            }
            continue;
        }

        const StationTexts texts{rec.fields[0], rec.fields[1], rec.fields[2],
                                 rec.fields[3], rec.fields[4], rec.fields[5]};
        RunCalculation(texts, options.settled, state, results);
        if (results.AllEmpty()) {
            explainEmptyResults(progress, rec);
            status = kExitRecordErrors;
        }

        if (mode == OutputMode::Report) {
            putLineMarker(out, rec.line);
            for (const std::string& line : state.Report.Lines()) {
                out.Put(line);
                out.Put('\n');
            }
        } else {
            putInputFields(out, rec);
            putResults(out, results, mode);
        }
    }

    progress.Finish();
    if (!out.Flush()) {
        std::fprintf(stderr, "vorkelan-cli: cannot write the output: %s\n", std::strerror(out.Error()));
        return kExitFailure;
    }
    if (reader.Error() != 0) return readFailed();
    return status;
}

}  // namespace vorkelan::cli
