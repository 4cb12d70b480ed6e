/*
 * Opens batch input files and turns a BatchJob into a run. OpenInputFile and OpenRegularInputFile
 * each return an InputFile that holds either an open descriptor or a failure text built from the
 * quoted path. MakeBatchMode picks the inverse, forward or conversion mode for the job's
 * calculation, using its settled units and station setup. RunBatchJob builds the options and that
 * mode, turns a SetupError into a finished failure with kExitFailure, and otherwise hands
 * everything to RunBatch.
 */
#include "batch/batch_job.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "batch/convert_mode.h"
#include "batch/csv_output.h"
#include "batch/forward_mode.h"
#include "platform/utf.h"
#include "projection/projection_error.h"
#include "text/units.h"

namespace vorkelan::batch {

InputFile OpenInputFile(const std::string& path)
{
    InputFile in;
    in.name = QuoteForMessage(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Taken right after open, so the message gives open's own error; only a directory replaces it
    // with EISDIR.
    int error = errno;
    struct stat st {};
    // If fstat fails on an open descriptor, the else branch still hands the file back; only a
    // descriptor confirmed to be a directory is closed and refused.
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = EISDIR;
    } else if (fd >= 0) {
        in.fd = fd;
        return in;
    }
    in.failure = "cannot open " + in.name + ": " + std::strerror(error);
    return in;
}

InputFile OpenRegularInputFile(const std::string& path)
{
    InputFile in;
    in.name = QuoteForMessage(path);
    // Each call returns a copy of in with failure set; fd is still -1 at every early return.
    const auto refuse = [&in](const std::string& reason) {
        in.failure = "cannot open " + in.name + ": " + reason;
        return in;
    };
    // What a path that is no regular file is, named by its kind.
    const auto notRegular = [&refuse](mode_t mode) {
        if (S_ISDIR(mode)) return refuse(std::strerror(EISDIR));
        if (S_ISFIFO(mode)) return refuse("a named pipe, not a regular file");
        if (S_ISCHR(mode) || S_ISBLK(mode)) return refuse("a device, not a regular file");
        if (S_ISSOCK(mode)) return refuse("a socket, not a regular file");
        return refuse("not a regular file");
    };
    // Looked at before it is opened: opening a named pipe waits for a writer,
    // and opening a device may do something of its own.
    struct stat st {};
    // The error of stat itself, such as ENOENT for a missing path.
    if (::stat(path.c_str(), &st) != 0) return refuse(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return notRegular(st.st_mode);
    // Without waiting, in case something else took the name meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refuse(std::strerror(errno));
    // Checked again on the descriptor because the name may now point at something else; a
    // non-regular file found here is refused by its kind as before.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Saved before close can change errno.
        const int error = errno;
        ::close(fd);
        // A regular mode in st here can only mean fstat itself failed, so its error is given;
        // otherwise the new mode names the kind.
        return S_ISREG(st.st_mode) ? refuse(std::strerror(error)) : notRegular(st.st_mode);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    in.fd = fd;
    return in;
}

BatchMode MakeBatchMode(const BatchJob& job, const StationSetup* given)
{
    const UnitState units = SettleUnits(job.angleFormat, job.unit).units;
    // A setup the caller resolved is copied; otherwise it is resolved here, which may throw
    // SetupError.
    const StationSetup setup =
        given ? *given : ResolveStationSetup(job.calculation, job.planeSystem, job.heights, job.geoidFile);
    const bool raw = job.output == OutputMode::Raw;
    BatchMode mode;
    switch (job.calculation) {
    case CalculationKind::Inverse:
    case CalculationKind::InverseFromPlane: mode = InverseBatchMode(job.calculation, setup, units, job.output); break;
    case CalculationKind::ForwardOnEllipsoid:
    case CalculationKind::ForwardInSpace: mode = ForwardBatchMode(job.calculation, units, raw, setup); break;
    case CalculationKind::ConvertToPlane:
    case CalculationKind::ConvertFromPlane: mode = ConvertBatchMode(job.calculation, setup, units, raw); break;
    }
    // The byte-order mark is carried as the mode's prologue.
    if (job.byteOrderMark) mode.prologue = kUtf8ByteOrderMark;
    return mode;
}

BatchResult RunBatchJob(const BatchJob& job, int inFd, const std::string& inputName, BatchEvents& events,
                        OutputBuffer& out, const StationSetup* setup)
{
    BatchOptions options;
    // A jobs count of 0 means one thread per processor.
    options.jobs = job.jobs > 0 ? job.jobs : ProcessorCount();
    options.inputEncoding = job.inputEncoding;
    BatchMode mode;
    try {
        // Building the mode before RunBatch means a bad coordinate system or geoid grid fails
        // before any input is read; only SetupError is caught.
        mode = MakeBatchMode(job, setup);
    } catch (const projection::SetupError& e) {
        // The events are finished and the failure reported; the returned result keeps its defaults
        // apart from the status.
        events.Finish();
        events.Failure(e.what());
        BatchResult result;
        result.status = kExitFailure;
        return result;
    }
    return RunBatch(inFd, inputName, mode, options, events, out);
}

}  // namespace vorkelan::batch
