#include "app/csv_file_run.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "batch/batch.h"

namespace vorkelan {

// The engine's events on the worker thread: progress thinned to the steps
// of the bar and posted to the window's thread, messages kept as the first
// few and counted.
class CsvFileRun::Relay : public batch::BatchFileEvents {
public:
    explicit Relay(CsvFileRun& run) : run_(run) {}

    void Started(std::int64_t inputBytes) override { inputBytes_ = inputBytes; }

    void Progress(std::int64_t records, std::int64_t inputBytesDone) override
    {
        // An empty input is done as soon as it starts.
        const int step = inputBytes_ > 0
                             ? static_cast<int>(std::min(inputBytesDone, inputBytes_) * kProgressSteps / inputBytes_)
                             : kProgressSteps;
        if (step == lastStep_) return;
        lastStep_ = step;
        Post([step, records](CsvFileRun& run) { emit run.progressed(step, records); });
    }

    void RecordMessage(std::int64_t line, std::string_view text) override
    {
        if (messages.size() < kKeptMessages) messages.push_back(batch::FormatRecordMessage(line, text));
        ++messageCount;
    }

    std::vector<std::string> messages;
    std::int64_t messageCount = 0;

private:
    // Runs call on the run's own thread, unless the run was abandoned by then.
    template <class Call>
    void Post(Call call)
    {
        CsvFileRun* const run = &run_;
        QMetaObject::invokeMethod(
            run, [run, call] { if (!run->abandoned_) call(*run); }, Qt::QueuedConnection);
    }

    CsvFileRun& run_;
    std::int64_t inputBytes_ = 0;
    int lastStep_ = 0;  // where the bar starts
};

CsvFileRun::CsvFileRun(batch::BatchFileRequest request, QObject* parent) : QObject(parent), request_(std::move(request))
{
}

CsvFileRun::~CsvFileRun() { CancelAndWait(); }

void CsvFileRun::Start()
{
    thread_ = std::jthread([this](std::stop_token stop) {
        Relay relay(*this);
        Outcome outcome;
        try {
            outcome.result = batch::RunBatchFile(request_, relay, stop);
        } catch (const std::exception& error) {
            // The engine answers its own failures; whatever else escapes
            // (a thread that could not be started) fails the run, not the
            // program.
            outcome.result.outcome = batch::BatchFileResult::Outcome::Failed;
            outcome.result.failure = error.what();
        }
        outcome.firstMessages = std::move(relay.messages);
        outcome.messageCount = relay.messageCount;
        QMetaObject::invokeMethod(
            this,
            [this, outcome = std::move(outcome)]() mutable {
                if (abandoned_) return;
                outcome_ = std::move(outcome);
                emit finished();
            },
            Qt::QueuedConnection);
    });
}

void CsvFileRun::Cancel() { thread_.request_stop(); }

void CsvFileRun::CancelAndWait()
{
    abandoned_ = true;
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace vorkelan
