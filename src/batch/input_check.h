// The start of an input file, looked at before a run: whether it can be read
// as text at all, and what its header names. The window asks this before it
// offers a calculation or asks where to save, and its file run asks it again
// before anything is written, so that a file whose header names other
// columns than the calculation reads is refused instead of computed.
//
// A header is a first record whose first field names the first column of a
// calculation (blanks and letter case aside, plane coordinates in either
// axis order), as the batch modes take it. It names a calculation when its
// fields are exactly that calculation's input columns, in order and no more.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "batch/batch_job.h"
#include "batch/input_decoder.h"
#include "calc/calculation_kind.h"

namespace vorkelan::batch {

struct InputHeader {
    bool present = false;
    // Its fields as read, joined by commas, for messages.
    std::string text;
    // The calculation whose columns it names; none for a header of other
    // columns.
    std::optional<CalculationKind> calculation;
    // The axis order its plane coordinates are named in (x,y: NorthEast;
    // easting,northing: EastNorth); NorthEast where it names none.
    projection::AxisOrder axes = projection::AxisOrder::NorthEast;
};

struct InputCheck {
    // Empty when the input can be run; else one line such as
    //   cannot open "f.csv": a named pipe, not a regular file
    //   cannot read "f.csv": the input is UTF-16 text; save it as UTF-8 or CP932
    std::string failure;
    InputHeader header;
};

// How far into the input the first record is looked for: beyond the longest
// record, and little enough to read at once on the window's thread. A first
// record that starts later counts as no header.
inline constexpr std::size_t kCheckedInputBytes = 2 << 20;

// Opens the regular file at path (see OpenRegularInputFile) and checks it.
InputCheck CheckInputFile(const std::string& path, InputEncoding encoding);

// Checks the input open at fd from where it stands, reading at most about
// kCheckedInputBytes; inputName names it in messages, quoted. The caller
// puts fd back where it was when the run is to read it.
InputCheck CheckInput(int fd, const std::string& inputName, InputEncoding encoding);

// Why a header does not fit the calculation, whose plane coordinates are in
// the axis order axes, or nothing when it does (or there is none):
//   the header of "f.csv" names the columns "lat1,lon1,h1,lat2,lon2,h2"; the
//   calculation reads lat1,lon1,h1,azimuth,distance,h2
//   the header of "f.csv" names the columns "x,y,h"; the calculation reads
//   easting,northing,h
std::optional<std::string> HeaderMismatch(const InputHeader& header, CalculationKind calculation,
                                          projection::AxisOrder axes, const std::string& inputName);

// For a header that names no calculation:
//   the header of "f.csv" names the columns "lat1,lon1,h1,x,y,z", which no
//   calculation reads
std::string UnknownHeaderMessage(const InputHeader& header, const std::string& inputName);

}  // namespace vorkelan::batch
