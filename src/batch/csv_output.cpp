/*
 * Formats CSV output fields and one-line message texts for the batch modes. Fields are quoted only
 * when they hold a comma, a quote or a line break, and numbers are written in the shortest
 * std::to_chars form. An input field that a spreadsheet would run as a formula gets an apostrophe
 * in front. Messages quote their texts with control bytes escaped, and cut long texts at a UTF-8
 * character boundary. ExplainUnusableRecord and IsHeaderRecordOf decide, before any computing,
 * which records are reported and which are skipped as headers.
 */
#include "batch/csv_output.h"

#include <array>
#include <charconv>
#include <cmath>

#include "text/ascii.h"

namespace vorkelan::batch {
namespace {

// The bytes that put a field in double quotes: comma, quote, CR and LF.
constexpr std::array<bool, 256> kNeedsQuotes = [] {
    // Built at compile time; the 252 other entries stay false.
    std::array<bool, 256> table{};
    for (const unsigned char c : {',', '"', '\r', '\n'}) table[c] = true;
    return table;
}();

bool NeedsQuotes(std::string_view text)
{
    for (const char c : text)
        if (kNeedsQuotes[static_cast<unsigned char>(c)]) return true;
    return false;
}

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void PutField(std::string& out, std::string_view text)
{
    if (!NeedsQuotes(text)) {
        out.append(text);
        return;
    }
    out.push_back('"');
    // Each pass copies up to and including a quote, then adds a second one: a"b becomes "a""b".
    for (std::size_t quote; (quote = text.find('"')) != std::string_view::npos;) {
        out.append(text.substr(0, quote + 1));
        out.push_back('"');
        text.remove_prefix(quote + 1);
    }
    out.append(text);
    out.push_back('"');
}

void PutNumber(std::string& out, double value)
{
    // NaN writes nothing, so the field is left empty while the comma before it still stands.
    if (std::isnan(value)) return;
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void PutEmptyResults(std::string& out, std::size_t count)
{
    // A count of 4 gives ",,,,\n", which follows the input fields so the line keeps the same
    // number of fields as a full one.
    out.append(count, ',');
    out.push_back('\n');
}

void PutResult(std::string& out, const ResultField& field, bool raw)
{
    // The comma comes first because results always follow the input fields.
    out.push_back(',');
    if (raw) PutNumber(out, field.value);
    else PutField(out, TrimBlanks(field.text));
}

bool SpreadsheetWouldTakeAsFormula(std::string_view text)
{
    if (text.empty()) return false;
    switch (text[0]) {
    case '=': case '@': case '\t': case '\r':
        return true;
    case '+': case '-': {
        // A lone sign is treated as a formula.
        if (text.size() == 1) return true;
        const char next = text[1];
        // "-35.5" and "+ 45" pass as numbers, while "-A1" or "+SUM(B1)" would be taken as
        // formulas.
        return !((next >= '0' && next <= '9') || next == '.' || next == ' ');
    }
    default:
        return false;
    }
}

void PutInputFields(std::string& out, const CsvReader::Record& rec, std::size_t fields)
{
    std::string guarded;
    for (std::size_t i = 0; i < fields; ++i) {
        if (i > 0) out.push_back(',');
        // The record must hold at least `fields` kept fields.
        const std::string& field = rec.fields[i];
        if (!SpreadsheetWouldTakeAsFormula(field)) {
            PutField(out, field);
            continue;
        }
        // guarded is reused across fields, so only a formula-like field costs a copy.
        guarded.assign(1, '\'');
        guarded.append(field);
        PutField(out, guarded);
    }
}

void PutLineMarker(std::string& out, std::int64_t line)
{
    char buf[32];
    out.append("# line ");
    out.append(buf, std::to_chars(buf, buf + sizeof buf, line).ptr);
    out.push_back('\n');
}

std::string QuoteForMessage(std::string_view text, std::size_t maxBytes)
{
    std::string_view shown = text;
    if (text.size() > maxBytes) {
        std::size_t cut = maxBytes;
        while (cut > 0 && IsUtf8Continuation(text[cut])) --cut;
        shown = text.substr(0, cut);
    }
    std::string q = "\"";
    for (const char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"') {
            q += "\"\"";
        } else if (c == '\r') {
            q += "\\r";
        } else if (c == '\n') {
            q += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Any other control byte or DEL is written as \xNN.
            AppendHexEscape(q, byte);
        } else {
            q.push_back(c);
        }
    }
    q.push_back('"');
    // For example, a 250-byte text with maxBytes 100 ends in ... (250 bytes) after its closing
    // quote.
    if (shown.size() < text.size()) q += "... (" + std::to_string(text.size()) + " bytes)";
    return q;
}

std::string NamedField(std::string_view column, std::string_view text)
{
    return std::string(column) + " " + QuoteForMessage(text, kMessageFieldBytes);
}

bool IsHeaderRecordOf(CalculationKind kind, const CsvReader::Record& rec)
{
    const std::string_view first = TrimBlanks(rec.fields[0]);
    // Both axis spellings are accepted whatever the job's system, so "x1" and "easting1" each mark
    // a header.
    return EqualIgnoringCase(first, InputColumnsOf(kind, projection::AxisOrder::NorthEast)[0]) ||
           EqualIgnoringCase(first, InputColumnsOf(kind, projection::AxisOrder::EastNorth)[0]);
}

bool ExplainUnusableRecord(const CsvReader::Record& rec, std::size_t fields, std::vector<RecordMessage>& messages)
{
    // Faults found by the reader are reported before the field count is looked at.
    switch (rec.fault) {
    case CsvReader::Fault::TooLong:
        messages.push_back(
            {rec.line, "record longer than " + std::to_string(CsvReader::kMaxRecordBytes) + " bytes"});
        return true;
    case CsvReader::Fault::InvalidText:
    case CsvReader::Fault::ControlCharacter:
        messages.push_back({rec.line, rec.faultText});
        return true;
    case CsvReader::Fault::None:
        break;
    }
    // A wrong count is reported with both numbers, as in "expected 3 fields, found 4".
    if (rec.fieldCount == fields) return false;
    messages.push_back(
        {rec.line, "expected " + std::to_string(fields) + " fields, found " + std::to_string(rec.fieldCount)});
    return true;
}

}  // namespace vorkelan::batch
