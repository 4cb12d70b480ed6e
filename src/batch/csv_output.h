// Writing what the batch modes write: CSV fields and numbers, and the texts
// of one-line messages about records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"
#include "batch/csv_reader.h"
#include "calc/calculation_kind.h"
#include "calc/results.h"

namespace vorkelan::batch {

// One field, in double quotes (inner ones doubled) only when it holds a
// comma, a quote or a line break.
void PutField(std::string& out, std::string_view text);

// Shortest decimal text that reads back to the same double; nothing for NaN.
void PutNumber(std::string& out, double value);

// Whether a spreadsheet that opens the output would take the text for a
// formula and run it: it starts with "=", "@", a tab or a CR, or with "+" or
// "-" followed by anything but a digit, a point or a space. A signed number
// ("-35.5", "+ 45") is no formula.
bool SpreadsheetWouldTakeAsFormula(std::string_view text);

// The first `fields` kept fields of a record as read, comma-separated (no
// line end). A field a spreadsheet would take for a formula gets an
// apostrophe in front, which makes it text there ("=1+1" is written '=1+1).
void PutInputFields(std::string& out, const CsvReader::Record& rec, std::size_t fields = CsvReader::kKeptFields);

// count empty fields and the line end: the results of a record that gave
// none.
void PutEmptyResults(std::string& out, std::size_t count);

// One result after a comma: its value as a plain number (raw), else its
// text without the blanks that align it in a box.
void PutResult(std::string& out, const ResultField& field, bool raw);

// "# line N" and a line feed: the heading of a record in a report.
void PutLineMarker(std::string& out, std::int64_t line);

// A text inside a one-line message, in double quotes with inner quotes
// doubled as in CSV. Control characters cannot reach the terminal as they
// are (an escape sequence could reset it or rewrite what it shows): CR and
// LF are written as \r and \n, every other byte below 0x20 and DEL as \xNN.
// A text longer than maxBytes shows its first maxBytes bytes (not cutting a
// UTF-8 character), then `..." (N bytes)`.
std::string QuoteForMessage(std::string_view text, std::size_t maxBytes = std::string_view::npos);

// How much of a field a message about it shows: enough for any coordinate
// text, and a message about a field of a MiB stays a line.
inline constexpr std::size_t kMessageFieldBytes = 100;

// A record's field named in a message: its column and its text quoted (at
// most kMessageFieldBytes of it), `h1 "25 m"`.
std::string NamedField(std::string_view column, std::string_view text);

// Whether a first record is the header of kind's records: its first field
// (blanks and letter case aside) is the name of the first column, in either
// of its spellings ("x1" or "easting1").
bool IsHeaderRecordOf(CalculationKind kind, const CsvReader::Record& rec);

// For a record the reader refused (CsvReader::Record::fault), or one with
// other than `fields` fields: the message saying so, and true. False for a
// record to be computed.
bool ExplainUnusableRecord(const CsvReader::Record& rec, std::size_t fields, std::vector<RecordMessage>& messages);

}  // namespace vorkelan::batch
