// One call for the window's "Calculate a CSV file…": the batch run from one
// file into another, exactly as the command line runs it. The output file
// holds, byte for byte, what
//
//   vorkelan-cli --angle-format F --unit U --bom [MODE] [--heights H --geoid G] [--raw] input.csv
//
// (MODE: --forward, --forward-space, --stations S, --convert --to S or
// --convert --from S, or none for distance and azimuths)
//
// writes on standard output (with job.byteOrderMark set, as the window sets
// it), and the record messages are the texts it writes on standard error;
// unless the file's header names other columns than the calculation reads,
// when nothing is written (see Input). No Qt here: the window links
// vorkelan_batch and calls RunBatchFile.
//
// Threads. RunBatchFile blocks until the run is over, so call it on a thread
// of its own, never the window's: the window stays responsive and redraws.
// It starts job.jobs - 1 more threads for the records (job.jobs = 0: one per
// processor, the default) and joins them before it returns.
//
// Events. Every BatchFileEvents call comes on the thread that called
// RunBatchFile, in order: Started once, then RecordMessage and Progress as
// the records are written, in input order. They must return quickly and
// must not touch widgets; hand what they carry to the window's thread (a
// queued signal, QMetaObject::invokeMethod with Qt::QueuedConnection).
// Progress comes after every block of records (a few hundred records or
// 64 KiB), thousands of times for a large file: the window may draw only
// every so often. A file with many bad records gives as many messages; keep
// the first few and count the rest.
//
// Input. Only a regular file is read (see OpenRegularInputFile): a named
// pipe, a device (/dev/zero, also through a link named zero.csv) or a
// socket is refused before it is opened, so nothing can keep the run
// waiting for input or reading without end. Its start is read first (see
// batch/input_check.h): UTF-16 text, or a header that names other columns
// than job.calculation reads (the columns of another calculation, or of
// none), fails the run before anything is written. The command line has no
// such check: it skips any header.
//
// Cancel. Request a stop on the std::stop_source whose token was passed (a
// std::jthread passes its own; std::stop_source::request_stop may be called
// from any thread). The run stops before its next record or its next read
// of the input (a record that never ends, a file of a terabyte of NUL bytes,
// stops as soon), finishes the few blocks already under way (about a
// millisecond each) and returns Cancelled within a fraction of a second. Nothing is then at the output path that was
// not there before: no partial file, no temp file, and an existing file
// there is untouched.
//
// Output. The new file is written without a name in the output's folder and
// put in place, replacing whatever file is there, in one step once the run
// is complete; until then the old file (if any) stays as it was. The window
// asks before it names an existing file. An output that is the input file
// (the same path, another path to it, a symbolic or hard link to it) is
// refused before anything is read, as are a folder and a read-only file.
//
// Errors. A record that cannot be read or computed is not an error of the
// run: its line is written with empty results, RecordMessage says why, and
// it counts in recordsWithErrors (exit status 1 on the command line). A
// file that cannot be opened, read or written, or memory running out, ends
// the run as Failed with a one-line message naming the file and the reason,
// and leaves no output file behind (exit status 2 on the command line).
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>

#include "batch/batch_job.h"

namespace vorkelan::batch {

struct BatchFileRequest {
    std::string inputPath;
    std::string outputPath;
    // The calculation, the texts of the window's angle-format and unit lists,
    // byteOrderMark = true for spreadsheets, inputEncoding Auto (UTF-8 or
    // CP932 as the file shows), jobs 0 for all processors.
    BatchJob job;
};

class BatchFileEvents {
public:
    virtual ~BatchFileEvents() = default;
    // Once, when the input is open and before any record: its size in bytes.
    virtual void Started(std::int64_t /*inputBytes*/) {}
    // Records written so far and how many input bytes they came from.
    virtual void Progress(std::int64_t /*records*/, std::int64_t /*inputBytesDone*/) {}
    // A record that could not be read or computed, named by the input line
    // where it starts. FormatRecordMessage(line, text) gives the line
    // "line N: …" as the command line writes it after "vorkelan-cli: ".
    virtual void RecordMessage(std::int64_t /*line*/, std::string_view /*text*/) {}
};

struct BatchFileResult {
    enum class Outcome {
        Completed,  // the output file is in place
        Cancelled,  // stopped on request; no output file
        Failed,     // see failure; no output file
    };
    Outcome outcome = Outcome::Failed;
    std::int64_t recordsComputed = 0;    // records written with results
    std::int64_t recordsWithErrors = 0;  // records written with empty results
    // For Failed, one line such as
    //   cannot open "stations.csv": No such file or directory
    //   cannot write "results.csv": No space left on device
    //   "results.csv" is the input file
    std::string failure;
};

BatchFileResult RunBatchFile(const BatchFileRequest& request, BatchFileEvents& events, std::stop_token cancel = {});

// The output half of RunBatchFile, which the command line's --output shares:
// the job run from the input open at inFd (named by inputName, quoted) into
// a new file that takes outputPath's place in one step once the run is
// complete (WriteFileWhole). Until then, and for good when the run fails,
// is stopped or the process is killed, outputPath holds what it held
// before. An output that is the input file is refused before anything is
// read. A failure of the input or the output goes to events.Failure, naming
// the file, and gives the status kExitFailure.
// setup: as for RunBatchJob.
BatchResult RunBatchJobToFile(const BatchJob& job, int inFd, const std::string& inputName,
                              const std::string& outputPath, BatchEvents& events,
                              const StationSetup* setup = nullptr);

}  // namespace vorkelan::batch
