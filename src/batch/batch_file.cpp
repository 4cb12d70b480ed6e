#include "batch/batch_file.h"

#include <cerrno>
#include <cstring>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

#include "batch/csv_output.h"
#include "batch/input_check.h"
#include "batch/station_setup.h"
#include "platform/file_system.h"
#include "projection/projection_error.h"

namespace vorkelan::batch {
namespace {

// Passes the engine's events on to the window's, and its stop requests in.
class ForwardedEvents : public BatchEvents {
public:
    ForwardedEvents(BatchFileEvents& events, const std::stop_token& cancel) : events_(events), cancel_(cancel) {}

    void RecordMessage(std::int64_t line, std::string_view text) override { events_.RecordMessage(line, text); }
    void Progress(std::int64_t records, std::int64_t bytes) override { events_.Progress(records, bytes); }
    bool StopRequested() override { return cancel_.stop_requested(); }
    void Failure(std::string_view text) override { failure.assign(text); }

    std::string failure;

private:
    BatchFileEvents& events_;
    const std::stop_token& cancel_;
};

// Passes the events on, but holds a failure back: one of the output is told
// naming the output file, after the run.
class OutputNamingEvents : public BatchEvents {
public:
    explicit OutputNamingEvents(BatchEvents& events) : events_(events) {}

    void RecordMessage(std::int64_t line, std::string_view text) override { events_.RecordMessage(line, text); }
    void Progress(std::int64_t records, std::int64_t bytes) override { events_.Progress(records, bytes); }
    bool StopRequested() override { return events_.StopRequested(); }
    void Finish() override { events_.Finish(); }
    void Failure(std::string_view text) override { failure.assign(text); }

    std::string failure;

private:
    BatchEvents& events_;
};

// Closes a descriptor when it goes out of scope.
struct ClosedAtEnd {
    int fd;
    ~ClosedAtEnd() { ::close(fd); }
};

BatchFileResult Failed(std::string message)
{
    BatchFileResult result;
    result.outcome = BatchFileResult::Outcome::Failed;
    result.failure = std::move(message);
    return result;
}

}  // namespace

BatchResult RunBatchJobToFile(const BatchJob& job, int inFd, const std::string& inputName,
                              const std::string& outputPath, BatchEvents& events, const StationSetup* setup)
{
    BatchResult run;
    const auto fail = [&](const std::string& message) {
        events.Failure(message);
        run.status = kExitFailure;
        return run;
    };
    const std::string outputName = QuoteForMessage(outputPath);
    // The output must not be the input under another name: putting it in
    // the input's place would destroy what was read.
    struct stat input {}, output {};
    if (::fstat(inFd, &input) != 0) return fail("cannot read " + inputName + ": " + std::strerror(errno));
    if (::stat(outputPath.c_str(), &output) == 0 && output.st_dev == input.st_dev && output.st_ino == input.st_ino)
        return fail(outputName + " is the input file");

    OutputNamingEvents naming(events);
    int writeError = 0;
    const int error = WriteFileWhole(outputPath, [&](int fd) {
        OutputBuffer out(fd);
        run = RunBatchJob(job, inFd, inputName, naming, out, setup);
        writeError = out.Error();
        return run.status != kExitFailure && !run.stopped;
    });
    if (writeError != 0) return fail("cannot write " + outputName + ": " + std::strerror(writeError));
    if (!naming.failure.empty()) return fail(naming.failure);
    if (error != 0 && error != ECANCELED) return fail("cannot write " + outputName + ": " + std::strerror(error));
    return run;
}

BatchFileResult RunBatchFile(const BatchFileRequest& request, BatchFileEvents& events, std::stop_token cancel)
{
    // Only a regular file: a pipe or a device could keep the run waiting, or
    // running, beyond any cancel.
    const InputFile in = OpenRegularInputFile(request.inputPath);
    if (in.fd < 0) return Failed(in.failure);
    const ClosedAtEnd closeInput{in.fd};
    // The input's start first: text that cannot be read at all, or a header
    // naming other columns than the calculation reads, ends the run before
    // anything is written.
    const InputCheck check = CheckInput(in.fd, in.name, request.job.inputEncoding);
    if (!check.failure.empty()) return Failed(check.failure);
    // The coordinate system and the geoid grid, which also tell the axis
    // order the header must name.
    StationSetup setup;
    try {
        setup = ResolveStationSetup(request.job.calculation, request.job.planeSystem, request.job.heights,
                                    request.job.geoidFile);
    } catch (const projection::SetupError& e) {
        return Failed(e.what());
    }
    if (const auto mismatch = HeaderMismatch(check.header, request.job.calculation, setup.Axes(), in.name))
        return Failed(*mismatch);
    struct stat input {};
    if (::lseek(in.fd, 0, SEEK_SET) != 0 || ::fstat(in.fd, &input) != 0)
        return Failed("cannot read " + in.name + ": " + std::strerror(errno));

    events.Started(static_cast<std::int64_t>(input.st_size));
    ForwardedEvents forwarded(events, cancel);
    BatchResult run;
    try {
        run = RunBatchJobToFile(request.job, in.fd, in.name, request.outputPath, forwarded, &setup);
    } catch (const std::bad_alloc&) {
        return Failed("out of memory");
    }

    BatchFileResult result;
    result.recordsWithErrors = run.failedRecords;
    result.recordsComputed = run.records - run.failedRecords;
    if (run.status == kExitFailure) {
        result.outcome = BatchFileResult::Outcome::Failed;
        result.failure = forwarded.failure;
    } else if (run.stopped) {
        result.outcome = BatchFileResult::Outcome::Cancelled;
    } else {
        result.outcome = BatchFileResult::Outcome::Completed;
    }
    return result;
}

}  // namespace vorkelan::batch
