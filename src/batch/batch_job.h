// One batch run as the command line and the window describe it: which
// calculation, the angle format and unit, the form of the output and of the
// input; and running it from an open input to an output. Both the command
// line and the window's file run go through RunBatchJob, so they read and
// write the same bytes.
#pragma once

#include <string>

#include "batch/batch.h"
#include "batch/inverse_mode.h"
#include "batch/output_buffer.h"
#include "batch/station_setup.h"
#include "calc/calculation_kind.h"
#include "projection/geoid.h"
#include "text/units.h"

namespace vorkelan::batch {

struct BatchJob {
    CalculationKind calculation = CalculationKind::Inverse;
    // The texts of the window's two lists, settled as the window settles
    // them (an entry in any letter case selects it).
    std::string angleFormat{kDefaultAngleFormatText};
    std::string unit{kDefaultLengthUnitText};
    // Texts, Raw, or (distance and azimuths only, from latitudes and
    // longitudes or from plane coordinates) Report.
    OutputMode output = OutputMode::Texts;
    // UTF-8 or CP932, decided by the input's first non-ASCII text, or given.
    InputEncoding inputEncoding = InputEncoding::Auto;
    // A UTF-8 byte-order mark at the start of the output, as spreadsheets
    // want it to open UTF-8 CSV with the right characters.
    bool byteOrderMark = false;
    // Threads that work on records; 0 for one per processor.
    unsigned jobs = 0;
    // For the calculations on plane coordinates (UsesPlaneSystem): the
    // coordinate system, by a name FindPlaneSystem takes (jp9, utm54n,
    // EPSG:6677).
    std::string planeSystem;
    // How the records' heights are given; above the geoid, the grid file
    // (empty: EGM96 from proj-data).
    projection::HeightKind heights = projection::HeightKind::Ellipsoidal;
    std::string geoidFile;
};

// An input file opened for reading, or why it could not be.
struct InputFile {
    int fd = -1;          // open, or -1
    std::string name;     // the path quoted for messages
    std::string failure;  // `cannot open "PATH": reason` when fd is -1
};

// Opens the file at path to read from it; a folder is refused as one that
// cannot be opened. The caller closes fd.
InputFile OpenInputFile(const std::string& path);

// Opens the regular file at path (links followed) to read from it, for a run
// that must end and be stoppable at any moment, as the window's: a named
// pipe (whose opening waits for a writer), a device such as /dev/zero
// (which never ends), a socket or a folder is refused before it is opened,
// with `cannot open "PATH": a device, not a regular file`. The caller
// closes fd.
InputFile OpenRegularInputFile(const std::string& path);

// The calculation's batch mode with the job's units and output form, on
// setup where the caller resolved it already. Throws projection::SetupError
// when the coordinate system or the geoid grid cannot be used (see
// ResolveStationSetup).
BatchMode MakeBatchMode(const BatchJob& job, const StationSetup* setup = nullptr);

// Runs the job on the input open at inFd (named by inputName in messages,
// already quoted) into out; see RunBatch. A coordinate system or a geoid
// grid that cannot be used is a failure (events.Failure, kExitFailure)
// before anything is read or written. setup: the job's system and grid
// where the caller resolved them already.
BatchResult RunBatchJob(const BatchJob& job, int inFd, const std::string& inputName, BatchEvents& events,
                        OutputBuffer& out, const StationSetup* setup = nullptr);

}  // namespace vorkelan::batch
