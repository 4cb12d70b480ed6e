// The batch engine's threads compute with the vector registers' upper halves
// unused, whatever state the thread that starts the run left them in. A
// window's thread leaves them in use (Qt's start-up does), and every thread
// started from it inherited that: each SSE instruction of the calculations
// then waited on a merge with the upper halves, and the window's CSV run
// took four times the command line's time for the same instructions.
#include "batch/batch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace vorkelan::batch {
namespace {

#if defined(__x86_64__)

// XGETBV with ECX = 1 answers which parts of the register state are in use;
// bit 2 is the upper halves of the 256-bit registers.
bool CanAskWhatIsInUse()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __builtin_cpu_supports("avx") && __get_cpuid_count(0xD, 1, &a, &b, &c, &d) && (a & (1u << 2)) != 0;
}

bool UpperHalvesInUse()
{
    unsigned lo = 0, hi = 0;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
    return (lo & (1u << 2)) != 0;
}

// Leaves the upper half of ymm0 holding ones, as code that skips vzeroupper
// does. Not compiled for AVX: the compiler would clear them on return. Run
// only where the processor has AVX.
void FillUpperHalves()
{
    static const float kOne = 1.0f;
    asm volatile("vbroadcastss %0, %%ymm0" : : "m"(kOne) : "xmm0");
}

// Notes, for each record, whether its thread found the upper halves in use.
class StateStep : public RecordStep {
public:
    explicit StateStep(std::atomic<int>& dirtyRecords) : dirtyRecords_(dirtyRecords) {}
    bool Run(const CsvReader::Record& rec, std::string& out, std::vector<RecordMessage>&) override
    {
        if (UpperHalvesInUse()) ++dirtyRecords_;
        out += rec.fields[0] + "\n";
        return true;
    }

private:
    std::atomic<int>& dirtyRecords_;
};

class NoEvents : public BatchEvents {
public:
    void RecordMessage(std::int64_t, std::string_view) override {}
    void Failure(std::string_view) override {}
};

TEST(BatchVectorState, RecordsAreComputedWithTheUpperHalvesUnused)
{
    if (!CanAskWhatIsInUse()) GTEST_SKIP() << "this processor has no AVX or cannot say which registers are in use";
    const std::string path = testing::TempDir() + "vector_state_" + std::to_string(::getpid()) + ".csv";
    {
        std::ofstream input(path);
        for (int i = 0; i < 2000; ++i) input << i << ",x\n";
    }
    for (const unsigned jobs : {1u, 3u}) {
        SCOPED_TRACE(jobs);
        std::atomic<int> dirtyRecords{0};
        BatchMode mode;
        mode.makeStep = [&dirtyRecords] { return std::make_unique<StateStep>(dirtyRecords); };
        BatchOptions options;
        options.jobs = jobs;
        options.blockRecords = 16;
        const int in = ::open(path.c_str(), O_RDONLY);
        const int devNull = ::open("/dev/null", O_WRONLY);
        NoEvents events;
        FillUpperHalves();
        ASSERT_TRUE(UpperHalvesInUse());
        {
            OutputBuffer out(devNull);
            EXPECT_EQ(RunBatch(in, "the input", mode, options, events, out).status, kExitOk);
        }
        ::close(in);
        ::close(devNull);
        EXPECT_EQ(dirtyRecords.load(), 0);
    }
    std::remove(path.c_str());
}

#endif

}  // namespace
}  // namespace vorkelan::batch
