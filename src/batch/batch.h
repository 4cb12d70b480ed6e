// The batch engine: CSV records in, one output text per record, messages about
// the records that could not be read or computed. What a record becomes is
// the business of a RecordStep; the engine reads, cuts the input into blocks
// of records, has them worked on by one or more threads and writes their
// outputs and messages in input order, so that every number of jobs writes
// the same bytes. No global state: the command line and the window each run
// it with their own mode, events and output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/csv_reader.h"
#include "batch/output_buffer.h"

namespace vorkelan::batch {

// Exit statuses of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRecordErrors = 1;  // some record could not be computed
inline constexpr int kExitFailure = 2;       // bad usage, unreadable input, failed output

// A message about one record, named by the input line where it starts.
struct RecordMessage {
    std::int64_t line;
    std::string text;  // one line, no line break
};

// A string buffer larger than this is given back once used rather than kept
// for the next record: only records of hundreds of KiB need one, and kept
// buffers would add up, one in every place such a record passed through.
inline constexpr std::size_t kKeptBufferBytes = 256 * 1024;
inline void GiveBackIfLarge(std::string& s)
{
    if (s.capacity() > kKeptBufferBytes) std::string().swap(s);
}

// The line a message about a record is shown as: "line N: TEXT". The command
// line writes it after "vorkelan-cli: ".
std::string FormatRecordMessage(std::int64_t line, std::string_view text);

// What one record becomes: its output text and, when it cannot be read or
// computed, messages. One step serves one thread; each thread gets its own.
class RecordStep {
public:
    virtual ~RecordStep() = default;
    // Appends the record's output (whole lines) to out and its messages to
    // messages. False when the record could not be computed.
    virtual bool Run(const CsvReader::Record& record, std::string& out, std::vector<RecordMessage>& messages) = 0;
};

// A kind of batch run.
struct BatchMode {
    // Written first once the input has proved readable (a byte-order mark),
    // then the header; either may be empty.
    std::string prologue;
    std::string header;
    // Whether the input's first record is a header to skip.
    std::function<bool(const CsvReader::Record&)> isHeaderRecord;
    // A fresh step, called once for each thread that works on records.
    std::function<std::unique_ptr<RecordStep>()> makeStep;
};

// What the caller hears while the run goes on. Called on the thread that
// runs RunBatch, in input order.
class BatchEvents {
public:
    virtual ~BatchEvents() = default;
    // A message about a record.
    virtual void RecordMessage(std::int64_t line, std::string_view text) = 0;
    // Records done so far and input bytes gone past, after every block.
    virtual void Progress(std::int64_t /*records*/, std::int64_t /*bytes*/) {}
    // Asked before each record is read and before each read of the input:
    // true ends the run as if the input ended there (the records read whole
    // so far are still worked on and written; one cut short is dropped).
    virtual bool StopRequested() { return false; }
    // The records are over; a failure message may follow.
    virtual void Finish() {}
    // The input or the output failed as a whole (one line, no line break).
    virtual void Failure(std::string_view text) = 0;
};

struct BatchOptions {
    // Threads that work on records, the calling thread among them (it also
    // reads and writes).
    unsigned jobs = 1;
    // A block closes at this many records or once its records hold this many
    // bytes of fields, whichever comes first (a longer record is a block of
    // its own). At most twice as many blocks as jobs are under way, so memory
    // follows the block size, not the input.
    std::size_t blockRecords = 256;
    std::size_t blockBytes = 64 * 1024;
    // How the input's bytes are read as text (see InputDecoder).
    InputEncoding inputEncoding = InputEncoding::Auto;
};

struct BatchResult {
    // The exit status: 0, 1 when a step said a record could not be
    // computed, 2 when the input could not be read (nothing is written when
    // its first read fails) or the output could not be written.
    int status = kExitOk;
    std::int64_t records = 0;        // data records written out
    std::int64_t failedRecords = 0;  // of those, the ones a step could not compute
    bool stopped = false;            // StopRequested ended the run
};

// Reads every record from inFd and writes its output to out. inputName names
// the input in a read-error message.
BatchResult RunBatch(int inFd, const std::string& inputName, const BatchMode& mode, const BatchOptions& options,
                     BatchEvents& events, OutputBuffer& out);

// The number of processors this process may run on; at least 1.
unsigned ProcessorCount();

}  // namespace vorkelan::batch
