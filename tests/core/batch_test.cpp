// The batch engine on its own, with a step whose records take uneven time:
// blocks finish out of order on several threads, yet everything comes out
// in input order, exactly as one job writes it.
#include "batch/batch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vorkelan::batch {
namespace {

// Echoes the first field; every seventh record fails with a message. Some
// records take a while, so later blocks overtake earlier ones.
class EchoStep : public RecordStep {
public:
    bool Run(const CsvReader::Record& rec, std::string& out, std::vector<RecordMessage>& messages) override
    {
        if (rec.line % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
        out += rec.fields[0] + "\n";
        if (rec.line % 7 != 0) return true;
        messages.push_back({rec.line, "seventh " + rec.fields[0]});
        return false;
    }
};

class RecordingEvents : public BatchEvents {
public:
    void RecordMessage(std::int64_t line, std::string_view text) override
    {
        messages += std::to_string(line) + ": " + std::string(text) + "\n";
    }
    void Progress(std::int64_t records, std::int64_t) override
    {
        EXPECT_GT(records, lastRecords);
        lastRecords = records;
        ++progressCalls;
    }
    bool StopRequested() override { return stopAfter >= 0 && lastRecords >= stopAfter; }
    void Finish() override { ++finishCalls; }
    void Failure(std::string_view text) override { failures += std::string(text) + "\n"; }

    std::string messages, failures;
    std::int64_t lastRecords = 0;
    std::int64_t stopAfter = -1;
    int progressCalls = 0, finishCalls = 0;
};

struct Outcome {
    int status;
    std::string out;
    RecordingEvents events;
};

std::string readAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

Outcome run(const std::string& input, unsigned jobs, std::int64_t stopAfter = -1)
{
    const std::string base = testing::TempDir() + "batch_" + std::to_string(::getpid());
    std::ofstream(base + ".in", std::ios::binary) << input;
    const int in = ::open((base + ".in").c_str(), O_RDONLY);
    const int outFd = ::open((base + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    BatchMode mode;
    mode.header = "header\n";
    mode.isHeaderRecord = [](const CsvReader::Record& rec) { return rec.fields[0] == "skip"; };
    mode.makeStep = [] { return std::make_unique<EchoStep>(); };
    BatchOptions options;
    options.jobs = jobs;
    options.blockRecords = 3;
    Outcome o;
    o.events.stopAfter = stopAfter;
    {
        OutputBuffer out(outFd);
        o.status = RunBatch(in, "the input", mode, options, o.events, out).status;
    }
    ::close(in);
    ::close(outFd);
    o.out = readAll(base + ".out");
    std::remove((base + ".in").c_str());
    std::remove((base + ".out").c_str());
    return o;
}

std::string records(int n)
{
    std::string input = "skip\n";
    for (int i = 1; i <= n; ++i) input += "r" + std::to_string(i) + ",x\n";
    return input;
}

TEST(Batch, ManyJobsWriteWhatOneJobWrites)
{
    const std::string input = records(200);
    const Outcome one = run(input, 1);
    EXPECT_EQ(one.status, kExitRecordErrors);
    EXPECT_EQ(one.out.rfind("header\nr1\nr2\n", 0), 0u);
    EXPECT_NE(one.events.messages.find("7: seventh r6\n"), std::string::npos);  // line 7 holds r6
    EXPECT_EQ(one.events.finishCalls, 1);
    EXPECT_EQ(one.events.lastRecords, 200);
    for (unsigned jobs : {2u, 5u}) {
        SCOPED_TRACE(jobs);
        const Outcome many = run(input, jobs);
        EXPECT_EQ(many.status, one.status);
        EXPECT_EQ(many.out, one.out);
        EXPECT_EQ(many.events.messages, one.events.messages);
        EXPECT_EQ(many.events.progressCalls, one.events.progressCalls);
        EXPECT_EQ(many.events.finishCalls, 1);
        EXPECT_EQ(many.events.failures, "");
    }
}

TEST(Batch, HeaderOnlyAndEmptyInputs)
{
    for (unsigned jobs : {1u, 3u}) {
        EXPECT_EQ(run("", jobs).out, "header\n");
        EXPECT_EQ(run("skip\n", jobs).out, "header\n");
        EXPECT_EQ(run("skip\n", jobs).status, kExitOk);
    }
}

// A caller that stops the run (the window's cancel) gets the blocks that
// were read before it asked, in order, and nothing after.
TEST(Batch, StopRequestedEndsTheRunLikeTheEndOfTheInput)
{
    for (unsigned jobs : {1u, 4u}) {
        SCOPED_TRACE(jobs);
        const Outcome o = run(records(100), jobs, 6);
        EXPECT_GE(o.events.lastRecords, 6);
        EXPECT_LT(o.events.lastRecords, 100);
        std::string expected = "header\n";
        for (std::int64_t i = 1; i <= o.events.lastRecords; ++i) expected += "r" + std::to_string(i) + "\n";
        EXPECT_EQ(o.out, expected);
    }
}

// Runs body in a child process: the exit status it gives, or -1 when it
// has not ended within the time allowed (then it is killed): a run that
// hangs fails the test instead of holding up the whole suite.
int ExitStatusOfChild(const std::function<int()>& body, std::chrono::seconds allowed)
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    const auto deadline = std::chrono::steady_clock::now() + allowed;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Memory running out while the threads start: the step for the calling
// thread, for the first worker or for a later one cannot be made. The run
// ends with the exception (the command line says "out of memory", exit
// status 2) once every worker already started has ended; none is left
// waiting on an engine that is gone.
TEST(Batch, StepThatCannotBeMadeEndsTheRunWithTheException)
{
    static std::atomic<int> liveSteps{0};
    struct CountedStep : EchoStep {
        CountedStep() { ++liveSteps; }
        ~CountedStep() override { --liveSteps; }
    };
    for (const int failingStep : {1, 2, 4}) {
        SCOPED_TRACE(failingStep);
        const int status = ExitStatusOfChild([failingStep] {
            const int in = ::open("/dev/null", O_RDONLY);
            BatchMode mode;
            int made = 0;
            mode.makeStep = [&made, failingStep]() -> std::unique_ptr<RecordStep> {
                if (++made == failingStep) throw std::bad_alloc();
                return std::make_unique<CountedStep>();
            };
            BatchOptions options;
            options.jobs = 6;
            RecordingEvents events;
            OutputBuffer out(::open("/dev/null", O_WRONLY));
            try {
                RunBatch(in, "the input", mode, options, events, out);
            } catch (const std::bad_alloc&) {
                return liveSteps == 0 ? 0 : 3;
            }
            return 4;
        }, std::chrono::seconds(20));
        EXPECT_EQ(status, 0) << "-1: the run hung; 3: a worker still ran; 4: no exception";
    }
}

}  // namespace
}  // namespace vorkelan::batch
