#include "batch/batch_job.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "batch/csv_output.h"
#include "batch/forward_mode.h"
#include "platform/utf.h"
#include "text/units.h"

namespace vorkelan::batch {

InputFile OpenInputFile(const std::string& path)
{
    InputFile in;
    in.name = QuoteForMessage(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int error = errno;
    struct stat st {};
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

BatchMode MakeBatchMode(const BatchJob& job)
{
    const UnitState units = SettleUnits(job.angleFormat, job.unit).units;
    BatchMode mode;
    if (job.calculation == CalculationKind::Inverse) mode = InverseBatchMode(units, job.output);
    else mode = ForwardBatchMode(job.calculation, units, job.output == OutputMode::Raw);
    if (job.byteOrderMark) mode.prologue = kUtf8ByteOrderMark;
    return mode;
}

BatchResult RunBatchJob(const BatchJob& job, int inFd, const std::string& inputName, BatchEvents& events,
                        OutputBuffer& out)
{
    BatchOptions options;
    options.jobs = job.jobs > 0 ? job.jobs : ProcessorCount();
    options.inputEncoding = job.inputEncoding;
    return RunBatch(inFd, inputName, MakeBatchMode(job), options, events, out);
}

}  // namespace vorkelan::batch
