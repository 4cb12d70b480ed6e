#include "batch/input_check.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include <unistd.h>

#include "batch/csv_output.h"
#include "batch/csv_reader.h"
#include "text/ascii.h"

namespace vorkelan::batch {
namespace {

// Every calculation in the order of the one column table.
constexpr CalculationKind KindAt(std::size_t index) { return static_cast<CalculationKind>(index); }

bool SameColumn(std::string_view field, std::string_view column)
{
    return EqualIgnoringCase(TrimBlanks(field), column);
}

// Whether the record's fields are exactly these columns, in order and no more.
bool NamesColumns(const CsvReader::Record& rec, const InputColumns& columns)
{
    if (rec.fieldCount != columns.size() || columns.size() > rec.fields.size()) return false;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (!SameColumn(rec.fields[i], columns[i])) return false;
    return true;
}

InputHeader HeaderOf(const CsvReader::Record& rec)
{
    InputHeader header;
    if (rec.fault != CsvReader::Fault::None || rec.fieldCount == 0) return header;
    for (std::size_t k = 0; k < kInputColumns.size() && !header.present; ++k)
        header.present = IsHeaderRecordOf(KindAt(k), rec);
    if (!header.present) return header;

    const std::size_t kept = std::min(rec.fieldCount, rec.fields.size());
    for (std::size_t i = 0; i < kept; ++i) {
        if (i > 0) header.text += ',';
        header.text += rec.fields[i];
    }
    if (rec.fieldCount > kept) header.text += ",…";
    // Plane coordinates may be named in either axis order: x,y or
    // easting,northing.
    for (std::size_t k = 0; k < kInputColumns.size() && !header.calculation; ++k) {
        for (const projection::AxisOrder axes : {projection::AxisOrder::NorthEast, projection::AxisOrder::EastNorth}) {
            if (!NamesColumns(rec, InputColumnsOf(KindAt(k), axes))) continue;
            header.calculation = KindAt(k);
            header.axes = axes;
            break;
        }
    }
    return header;
}

// The pieces of a message joined. Out of line, so that each piece stays one
// text in the program: a message built in place is stored in pieces of 16
// bytes (" names the colum"), which read as misspelt words to the package's
// spelling check.
[[gnu::noinline]] std::string Joined(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (const std::string_view piece : pieces) text.append(piece);
    return text;
}

std::string HeaderColumns(const InputHeader& header, const std::string& inputName)
{
    return Joined({"the header of ", inputName, " names the columns ", QuoteForMessage(header.text, kMessageFieldBytes)});
}

}  // namespace

InputCheck CheckInputFile(const std::string& path, InputEncoding encoding)
{
    const InputFile in = OpenRegularInputFile(path);
    if (in.fd < 0) return {in.failure, {}};
    InputCheck check = CheckInput(in.fd, in.name, encoding);
    ::close(in.fd);
    return check;
}

InputCheck CheckInput(int fd, const std::string& inputName, InputEncoding encoding)
{
    InputCheck check;
    CsvReader reader(fd, {}, 1 << 16, encoding);
    reader.StopWhen([&reader] { return reader.BytesConsumed() >= static_cast<std::int64_t>(kCheckedInputBytes); });
    reader.Start();
    CsvReader::Record first;
    if (reader.Error() == 0 && reader.Next(first)) check.header = HeaderOf(first);
    if (reader.Error() != 0) check.failure = "cannot read " + inputName + ": " + reader.ErrorText();
    return check;
}

std::optional<std::string> HeaderMismatch(const InputHeader& header, CalculationKind calculation,
                                          projection::AxisOrder axes, const std::string& inputName)
{
    if (!header.present) return std::nullopt;
    // The same kind in the other axis order names other columns: x,y are
    // northing and easting, not easting and northing.
    const std::string reads = InputColumnsText(calculation, axes);
    if (header.calculation == calculation && InputColumnsText(calculation, header.axes) == reads) return std::nullopt;
    return Joined({HeaderColumns(header, inputName), "; the calculation reads ", reads});
}

std::string UnknownHeaderMessage(const InputHeader& header, const std::string& inputName)
{
    return Joined({HeaderColumns(header, inputName), ", which no calculation reads"});
}

}  // namespace vorkelan::batch
