#include "batch/batch.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <poll.h>
#include <sched.h>

#include "platform/vector_state.h"

namespace vorkelan::batch {
namespace {

// Fields of the blocks under way, at most (beyond one block): many long
// records on many threads cost no more than this, whatever the input.
constexpr std::size_t kMaxUnderWayBytes = 2 << 20;

// Records read together and worked on by one thread, with what they became.
struct Block {
    std::vector<CsvReader::Record> records;  // the first `count` are this block's
    std::size_t count = 0;
    std::size_t fieldBytes = 0;
    std::int64_t inputBytesAtEnd = 0;  // how far into the input its last record ends

    std::string out;
    std::vector<RecordMessage> messages;
    std::size_t failedRecords = 0;
    std::exception_ptr error;  // thrown while working on it (out of memory)
    bool done = false;         // guarded by the pipeline's mutex while threads run

    void Reset()
    {
        // Strings keep their buffers from one use to the next, except the
        // large ones a rare long record left: those would otherwise stay,
        // one in every slot they reach, for the rest of the run.
        for (CsvReader::Record& rec : records)
            for (std::string& field : rec.fields) GiveBackIfLarge(field);
        GiveBackIfLarge(out);
        count = 0;
        fieldBytes = 0;
        out.clear();
        messages.clear();
        failedRecords = 0;
        error = nullptr;
        done = false;
    }

    // Takes the record over by swapping: the slot's old strings go back to
    // the reader to be filled again, so no field is copied.
    void Add(CsvReader::Record& record)
    {
        if (count == records.size()) records.emplace_back();
        std::swap(records[count], record);
        for (const std::string& field : records[count].fields) fieldBytes += field.size();
        ++count;
    }

    void Work(RecordStep& step)
    {
        try {
            for (std::size_t i = 0; i < count; ++i)
                if (!step.Run(records[i], out, messages)) ++failedRecords;
        } catch (...) {
            error = std::current_exception();
        }
    }
};

// Blocks go in in input order, are worked on by the threads, and come out in
// input order. The calling thread is one of the jobs: it reads and writes,
// and works on blocks itself whenever it would otherwise wait, so N jobs keep
// N threads busy, not N + 1 that take turns on N processors. With one job it
// works on each block at once.
class Pipeline {
public:
    Pipeline(const BatchMode& mode, unsigned jobs, BatchEvents& events, OutputBuffer& out)
        : events_(events), out_(out), ownStep_(mode.makeStep())
    {
        try {
            for (unsigned i = 1; i < jobs; ++i) {
                std::unique_ptr<RecordStep> step = mode.makeStep();
                workers_.emplace_back([this, s = std::move(step)] { WorkerLoop(*s); });
            }
        } catch (const std::system_error&) {
            // The system gave fewer threads than asked for: the ones there
            // are share the work with this one.
        } catch (...) {
            // Anything else (memory running out while a step is made) ends
            // the run. The workers started so far wait on this object's
            // condition variable: they are stopped and joined before it goes,
            // since no destructor runs for an object whose constructor threw.
            StopWorkers();
            throw;
        }
        maxUnderWay_ = workers_.empty() ? 1 : 2 * (workers_.size() + 1);
    }

    ~Pipeline() { StopWorkers(); }

    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // An empty block to fill. While the limit of blocks under way is reached,
    // waits for the oldest and writes it out.
    Block* FreshBlock()
    {
        while (!underWay_.empty() &&
               (underWayBytes_ > kMaxUnderWayBytes || (free_.empty() && blocks_.size() > maxUnderWay_)))
            WriteOldest();
        if (free_.empty()) return blocks_.emplace_back(std::make_unique<Block>()).get();
        Block* b = free_.back();
        free_.pop_back();
        b->Reset();
        return b;
    }

    void Submit(Block* b)
    {
        underWay_.push_back(b);
        underWayBytes_ += b->fieldBytes;
        if (workers_.empty()) {
            b->Work(*ownStep_);
            b->done = true;
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(b);
        }
        workReady_.notify_one();
    }

    // Writes out the blocks at the front that are done, without waiting.
    void WriteFinished()
    {
        while (!underWay_.empty() && IsDone(underWay_.front())) WriteOldest();
    }

    // Waits for every block under way and writes them out.
    void Drain()
    {
        while (!underWay_.empty()) WriteOldest();
    }

    bool OutputFailed() const { return outputFailed_; }
    std::int64_t RecordsDone() const { return recordsDone_; }
    std::int64_t FailedRecords() const { return failedRecords_; }

private:
    // Lets every worker finish the blocks still queued, then joins it.
    void StopWorkers()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        workReady_.notify_all();
        for (std::thread& t : workers_) t.join();
        workers_.clear();
    }

    bool IsDone(Block* b)
    {
        if (workers_.empty()) return b->done;
        const std::lock_guard<std::mutex> lock(mutex_);
        return b->done;
    }

    // Waits until b is done, working on the blocks no thread has taken yet
    // in the meantime (b among them, when its turn comes).
    void AwaitDone(Block* b)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!b->done) {
            if (queue_.empty()) {
                blockDone_.wait(lock);
                continue;
            }
            Block* next = queue_.front();
            queue_.pop_front();
            lock.unlock();
            next->Work(*ownStep_);
            lock.lock();
            next->done = true;
        }
    }

    void WriteOldest()
    {
        Block* b = underWay_.front();
        if (!workers_.empty()) AwaitDone(b);
        underWay_.pop_front();
        underWayBytes_ -= b->fieldBytes;
        free_.push_back(b);
        if (b->error) std::rethrow_exception(b->error);
        // After a failed write nothing more goes out, messages included: the
        // run stops as soon as it can.
        if (outputFailed_) return;
        out_.Put(b->out);
        for (const RecordMessage& m : b->messages) events_.RecordMessage(m.line, m.text);
        failedRecords_ += static_cast<std::int64_t>(b->failedRecords);
        recordsDone_ += static_cast<std::int64_t>(b->count);
        events_.Progress(recordsDone_, b->inputBytesAtEnd);
        if (out_.Error() != 0) outputFailed_ = true;
    }

    void WorkerLoop(RecordStep& step)
    {
        // Started from the calling thread, the worker inherits its vector
        // state: cleared here too, for the case that it changed since.
        ClearUpperVectorState();
        for (;;) {
            Block* b = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                workReady_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;
                b = queue_.front();
                queue_.pop_front();
            }
            b->Work(step);
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                b->done = true;
            }
            blockDone_.notify_all();
        }
    }

    BatchEvents& events_;
    OutputBuffer& out_;
    std::unique_ptr<RecordStep> ownStep_;  // the calling thread's
    std::vector<std::thread> workers_;     // the other jobs
    std::size_t maxUnderWay_ = 1;

    std::vector<std::unique_ptr<Block>> blocks_;  // every block ever made
    std::vector<Block*> free_;
    std::deque<Block*> underWay_;  // submitted and not yet written, in input order
    std::size_t underWayBytes_ = 0;  // their fields' bytes

    std::mutex mutex_;
    std::condition_variable workReady_, blockDone_;
    std::deque<Block*> queue_;  // submitted and not yet taken by a worker
    bool stopping_ = false;

    bool outputFailed_ = false;
    std::int64_t recordsDone_ = 0;
    std::int64_t failedRecords_ = 0;
};

// True when a read from fd could wait: a pipe or terminal with nothing in it
// yet. A regular file never waits.
bool InputWouldWait(int fd)
{
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
}

}  // namespace

BatchResult RunBatch(int inFd, const std::string& inputName, const BatchMode& mode, const BatchOptions& options,
                     BatchEvents& events, OutputBuffer& out)
{
    // A thread that comes from a window's may hold its vector registers in
    // a state that slows every instruction of the calculations (see
    // platform/vector_state.h); the workers start from this one.
    ClearUpperVectorState();
    // Before a read that could wait, every record already read is worked on
    // and written out, so results show as soon as their records are in, also
    // when the input is a pipe that waits for more.
    Pipeline* pipeline = nullptr;
    Block* current = nullptr;
    CsvReader reader(inFd, [&] {
        if (!pipeline || !InputWouldWait(inFd)) return;
        if (current->count > 0) {
            pipeline->Submit(current);
            current = pipeline->FreshBlock();
        }
        pipeline->Drain();
        out.Flush();
    }, 1 << 16, options.inputEncoding);
    // Also inside a record: one that never ends would otherwise be read
    // for ever before the next record is asked for.
    reader.StopWhen([&events] { return events.StopRequested(); });
    BatchResult result;
    const auto readFailed = [&] {
        events.Failure("cannot read " + inputName + ": " + reader.ErrorText());
        result.status = kExitFailure;
        return result;
    };
    // An input that fails on its first read (a folder on standard input, a
    // device that refuses) is refused like one that cannot be opened, with
    // nothing on standard output.
    reader.Start();
    if (reader.Error() != 0) {
        events.Finish();
        return readFailed();
    }
    out.Put(mode.prologue);
    out.Put(mode.header);

    {
        Pipeline p(mode, options.jobs, events, out);
        pipeline = &p;
        current = p.FreshBlock();
        const std::size_t blockRecords = std::max<std::size_t>(options.blockRecords, 1);
        CsvReader::Record record;
        bool first = true;
        while (!p.OutputFailed()) {
            if (events.StopRequested()) {
                result.stopped = true;
                break;
            }
            if (!reader.Next(record)) break;
            if (first) {
                first = false;
                if (mode.isHeaderRecord && mode.isHeaderRecord(record)) continue;
            }
            current->Add(record);
            current->inputBytesAtEnd = reader.BytesConsumed();
            if (current->count >= blockRecords || current->fieldBytes >= options.blockBytes) {
                p.Submit(current);
                p.WriteFinished();
                current = p.FreshBlock();
            }
        }
        if (reader.Stopped()) result.stopped = true;
        if (current->count > 0) p.Submit(current);
        p.Drain();
        result.records = p.RecordsDone();
        result.failedRecords = p.FailedRecords();
        pipeline = nullptr;
    }

    events.Finish();
    if (!out.Flush()) {
        events.Failure(std::string("cannot write the output: ") + std::strerror(out.Error()));
        result.status = kExitFailure;
        return result;
    }
    if (reader.Error() != 0) return readFailed();
    result.status = result.failedRecords > 0 ? kExitRecordErrors : kExitOk;
    return result;
}

std::string FormatRecordMessage(std::int64_t line, std::string_view text)
{
    std::string message = "line " + std::to_string(line) + ": ";
    message.append(text);
    return message;
}

unsigned ProcessorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<unsigned>(n);
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

}  // namespace vorkelan::batch
