// One CSV file run through the batch engine (batch/batch_file.h) on a thread
// of its own, told to the window's thread as Qt signals. The engine's events
// come on the worker thread; here they become queued calls on this object,
// so every signal arrives on the thread this object lives on (the window's)
// and nothing on the worker touches a widget.
//
// Progress is told at each thousandth of the input's bytes, not at every
// block the engine finishes (thousands of times a second on a large file):
// at most kProgressSteps + 1 signals per run, spread evenly over the file
// whatever its size, and each one a step of the window's progress bar. The
// messages about records are kept only as the first few, with their count,
// so a file of a million bad records sends no flood either.
#pragma once

#include <QObject>

#include <cstdint>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_file.h"

namespace vorkelan {

class CsvFileRun : public QObject {
    Q_OBJECT

public:
    // The progress bar's resolution: a signal each time another thousandth
    // of the input has been taken in.
    static constexpr int kProgressSteps = 1000;
    // Messages about records kept for the summary.
    static constexpr std::size_t kKeptMessages = 5;

    // What the run came to, once finished() has come.
    struct Outcome {
        batch::BatchFileResult result;
        // The first messages, each "line N: …" as the command line writes it
        // after "vorkelan-cli: ", and how many there were in all.
        std::vector<std::string> firstMessages;
        std::int64_t messageCount = 0;
    };

    explicit CsvFileRun(batch::BatchFileRequest request, QObject* parent = nullptr);
    // Stops a run still under way and waits for its thread (a fraction of a
    // second); no signal comes after.
    ~CsvFileRun() override;

    // Starts the worker thread.
    void Start();
    // Asks the run to stop; finished() follows within a fraction of a second,
    // with the outcome Cancelled unless the run had just ended anyway.
    void Cancel();
    // Stops the run and waits for its thread to end. No finished() comes
    // after; for a window that is closing.
    void CancelAndWait();
    const Outcome& FinalOutcome() const { return outcome_; }
    const batch::BatchFileRequest& Request() const { return request_; }

signals:
    // Another step of kProgressSteps of the input's bytes is done, with the
    // records written so far.
    void progressed(int step, qint64 records);
    // The run is over; FinalOutcome() says how.
    void finished();

private:
    class Relay;

    batch::BatchFileRequest request_;
    Outcome outcome_;
    bool abandoned_ = false;
    std::jthread thread_;  // last: joined before the rest goes
};

}  // namespace vorkelan
