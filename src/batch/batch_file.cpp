#include "batch/batch_file.h"

#include <cerrno>
#include <cstring>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

#include "batch/csv_output.h"
#include "platform/file_system.h"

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

BatchFileResult RunBatchFile(const BatchFileRequest& request, BatchFileEvents& events, std::stop_token cancel)
{
    const InputFile in = OpenInputFile(request.inputPath);
    if (in.fd < 0) return Failed(in.failure);
    const ClosedAtEnd closeInput{in.fd};
    const std::string outputName = QuoteForMessage(request.outputPath);

    // The output must not be the input under another name: writing it would
    // destroy what is being read.
    struct stat input {}, output {};
    if (::fstat(in.fd, &input) != 0) return Failed("cannot read " + in.name + ": " + std::strerror(errno));
    if (::stat(request.outputPath.c_str(), &output) == 0 && output.st_dev == input.st_dev &&
        output.st_ino == input.st_ino)
        return Failed(outputName + " is the input file");

    events.Started(static_cast<std::int64_t>(input.st_size));
    ForwardedEvents forwarded(events, cancel);
    BatchResult run;
    try {
        const int error = WriteFileWhole(request.outputPath, [&](int fd) {
            OutputBuffer out(fd);
            run = RunBatchJob(request.job, in.fd, in.name, forwarded, out);
            if (out.Error() != 0) forwarded.failure = "cannot write " + outputName + ": " + std::strerror(out.Error());
            return run.status != kExitFailure && !run.stopped;
        });
        if (error != 0 && error != ECANCELED)
            return Failed("cannot write " + outputName + ": " + std::strerror(error));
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
