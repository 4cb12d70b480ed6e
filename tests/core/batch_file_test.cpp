// The window's file run: the output file is byte for byte what the command
// line writes with --bom, the messages are its messages, cancel leaves
// nothing behind, and the input is never written over.
#include "batch/batch_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform_test_support.h"

extern char** environ;

namespace vorkelan::batch {
namespace {

const std::string kData = std::string(VORKELAN_TEST_DATA) + "/cli/";

using vorkelan::testing::folderNames;
using vorkelan::testing::readBytes;
using vorkelan::testing::ScratchDir;

struct Cli {
    int status = -1;
    std::string out, err;
};

// vorkelan-cli with the arguments, standard output and error into files.
Cli runCli(const ScratchDir& folder, const std::vector<std::string>& args)
{
    const std::string out = folder / "cli.out", err = folder / "cli.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv{const_cast<char*>(VORKELAN_CLI)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    Cli cli;
    if (posix_spawn(&pid, VORKELAN_CLI, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        cli.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    cli.out = readBytes(out);
    cli.err = readBytes(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return cli;
}

class Recorder : public BatchFileEvents {
public:
    void Started(std::int64_t bytes) override { inputBytes = bytes; }
    void Progress(std::int64_t records, std::int64_t bytes) override
    {
        EXPECT_GE(bytes, lastBytes);
        EXPECT_LE(bytes, inputBytes);
        lastRecords = records;
        lastBytes = bytes;
        if (stopAfter >= 0 && records >= stopAfter && !stopped) {
            stopped = true;
            recordsAtStop = records;
            stop.request_stop();
        }
    }
    void RecordMessage(std::int64_t line, std::string_view text) override
    {
        stderrText += "vorkelan-cli: " + FormatRecordMessage(line, text) + "\n";
    }

    std::int64_t inputBytes = -1, lastRecords = 0, lastBytes = 0;
    std::string stderrText;
    std::stop_source stop;
    std::int64_t stopAfter = -1, recordsAtStop = -1;
    bool stopped = false;
};

BatchFileRequest request(const std::string& input, const std::string& output, CalculationKind calculation)
{
    BatchFileRequest r;
    r.inputPath = input;
    r.outputPath = output;
    r.job.calculation = calculation;
    r.job.byteOrderMark = true;
    return r;
}

// Each mode on its README example (good records and one bad one), in the
// formats and units the lists offer, against the command line with --bom.
TEST(BatchFile, WritesWhatTheCommandLineWrites)
{
    struct Mode {
        CalculationKind calculation;
        const char* option;  // "" for the default
        const char* file;
        std::int64_t records;
    };
    const Mode modes[] = {
        {CalculationKind::Inverse, "", "pairs.csv", 4},
        {CalculationKind::ForwardOnEllipsoid, "--forward", "forward.csv", 3},
        {CalculationKind::ForwardInSpace, "--forward-space", "forward-space.csv", 3},
    };
    const std::pair<const char*, const char*> lists[] = {
        {"dd mm ss.ssss", "meter"}, {"dd.dddddddd", "kilometer"}, {"ddmm.mmmmmm", "feet"}};
    ScratchDir folder;
    for (const Mode& m : modes) {
        for (const auto& [format, unit] : lists) {
            SCOPED_TRACE(std::string(m.file) + " " + format + " " + unit);
            std::vector<std::string> args{"--angle-format", format, "--unit", unit, "--bom"};
            if (*m.option) args.push_back(m.option);
            args.push_back(kData + m.file);
            const Cli cli = runCli(folder, args);
            // One message for each bad record in these files.
            const auto errors = std::count(cli.err.begin(), cli.err.end(), '\n');
            EXPECT_EQ(cli.status, errors > 0 ? 1 : 0);

            BatchFileRequest r = request(kData + m.file, folder / "results.csv", m.calculation);
            r.job.angleFormat = format;
            r.job.unit = unit;
            Recorder events;
            const BatchFileResult result = RunBatchFile(r, events);
            EXPECT_EQ(result.outcome, BatchFileResult::Outcome::Completed);
            EXPECT_EQ(result.failure, "");
            EXPECT_EQ(result.recordsComputed, m.records - errors);
            EXPECT_EQ(result.recordsWithErrors, errors);
            EXPECT_EQ(readBytes(folder / "results.csv"), cli.out);
            EXPECT_EQ(events.stderrText, cli.err);
            EXPECT_EQ(events.inputBytes, static_cast<std::int64_t>(readBytes(kData + m.file).size()));
            EXPECT_EQ(events.lastBytes, events.inputBytes);
            EXPECT_EQ(events.lastRecords, m.records);
        }
    }
    // The output replaced the earlier one each time, and nothing else is there.
    EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"results.csv"});
}

// A long file, cancelled once the first records are written: the run stops
// within the few blocks already under way, and the output path holds what
// it held before, nothing or an earlier file, and no temp file.
TEST(BatchFile, CancelLeavesNothingBehind)
{
    ScratchDir folder;
    {
        std::ofstream f(folder / "long.csv", std::ios::binary);
        for (int i = 0; i < 200000; ++i) f << "35." << i % 1000 << ",139,0,36,140." << i % 977 << ",12\n";
    }
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an earlier file" : "a new file");
        if (earlier) std::ofstream(folder / "out.csv") << "earlier\n";
        BatchFileRequest r = request(folder / "long.csv", folder / "out.csv", CalculationKind::Inverse);
        r.job.jobs = 2;
        Recorder events;
        events.stopAfter = 1;
        const BatchFileResult result = RunBatchFile(r, events, events.stop.get_token());
        EXPECT_EQ(result.outcome, BatchFileResult::Outcome::Cancelled);
        // Written at the stop, plus the blocks under way: at most twice the
        // jobs and the one being filled, 256 records each.
        EXPECT_LE(result.recordsComputed, events.recordsAtStop + 5 * 256);
        EXPECT_EQ(folderNames(folder.path()), earlier ? (std::vector<std::string>{"long.csv", "out.csv"})
                                          : std::vector<std::string>{"long.csv"});
        if (earlier) {
            EXPECT_EQ(readBytes(folder / "out.csv"), "earlier\n");
        }
    }
    // Cancelled before it began: nothing read, nothing written.
    std::stop_source stopped;
    stopped.request_stop();
    Recorder events;
    const BatchFileResult result =
        RunBatchFile(request(folder / "long.csv", folder / "new.csv", CalculationKind::Inverse), events, stopped.get_token());
    EXPECT_EQ(result.outcome, BatchFileResult::Outcome::Cancelled);
    EXPECT_EQ(result.recordsComputed, 0);
    EXPECT_EQ(folderNames(folder.path()), (std::vector<std::string>{"long.csv", "out.csv"}));
}

// A record that never ends (a terabyte of NUL bytes, which read as blanks,
// or of digits after a first one, a field past the record bound) is
// cancelled as soon as anything else: the stop is asked before every read,
// not only before every record. An earlier output stays as it was.
TEST(BatchFile, CancelStopsARecordThatNeverEnds)
{
    ScratchDir folder;
    for (const char* start : {"", "7"}) {
        SCOPED_TRACE(*start ? "a field" : "blanks");
        const std::string input = folder / "endless.csv";
        std::ofstream(input, std::ios::binary | std::ios::trunc) << start;
        ASSERT_EQ(::truncate(input.c_str(), std::int64_t{1} << 40), 0);  // sparse: costs no disk
        std::ofstream(folder / "out.csv") << "earlier\n";
        Recorder events;
        BatchFileResult result;
        std::thread run([&] {
            result = RunBatchFile(request(input, folder / "out.csv", CalculationKind::Inverse), events,
                                  events.stop.get_token());
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        events.stop.request_stop();
        run.join();
        EXPECT_EQ(result.outcome, BatchFileResult::Outcome::Cancelled);
        EXPECT_EQ(result.recordsComputed + result.recordsWithErrors, 0);
        EXPECT_EQ(readBytes(folder / "out.csv"), "earlier\n");
        EXPECT_EQ(folderNames(folder.path()), (std::vector<std::string>{"endless.csv", "out.csv"}));
    }
}

// The input is never written over, whatever path names it; an output that
// cannot be written and an input that cannot be read are named in the
// failure, and leave nothing behind.
TEST(BatchFile, RefusalsAndFailures)
{
    ScratchDir folder;
    const std::string input = folder / "in.csv";
    const std::string content = readBytes(kData + "pairs.csv");
    std::ofstream(input, std::ios::binary) << content;
    ASSERT_EQ(::symlink(input.c_str(), (folder / "link.csv").c_str()), 0);
    ASSERT_EQ(::link(input.c_str(), (folder / "hard.csv").c_str()), 0);
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0777), 0);
    // Inputs that could keep a run waiting or reading for ever: a named pipe
    // (opening it waits for a writer) and a device that never ends.
    ASSERT_EQ(::mkfifo((folder / "fifo.csv").c_str(), 0666), 0);
    ASSERT_EQ(::symlink("/dev/zero", (folder / "zero.csv").c_str()), 0);
    const std::string inputName = "\"" + input + "\"";
    const struct {
        std::string in, out, failure;
    } cases[] = {
        {input, input, inputName + " is the input file"},
        {input, folder / "sub/../in.csv", "\"" + (folder / "sub/../in.csv") + "\" is the input file"},
        {input, folder / "link.csv", "\"" + (folder / "link.csv") + "\" is the input file"},
        {folder / "link.csv", folder / "hard.csv", "\"" + (folder / "hard.csv") + "\" is the input file"},
        {input, folder / "sub", "cannot write \"" + (folder / "sub") + "\": Is a directory"},
        {input, folder / "missing/out.csv", "cannot write \"" + (folder / "missing/out.csv") + "\": No such file or directory"},
        {folder / "missing.csv", folder / "out.csv", "cannot open \"" + (folder / "missing.csv") + "\": No such file or directory"},
        {folder / "sub", folder / "out.csv", "cannot open \"" + (folder / "sub") + "\": Is a directory"},
        {"/proc/self/mem", folder / "out.csv", "cannot read \"/proc/self/mem\": Input/output error"},
        {folder / "fifo.csv", folder / "out.csv", "cannot open \"" + (folder / "fifo.csv") + "\": a named pipe, not a regular file"},
        {folder / "zero.csv", folder / "out.csv", "cannot open \"" + (folder / "zero.csv") + "\": a device, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        Recorder events;
        const BatchFileResult result = RunBatchFile(request(c.in, c.out, CalculationKind::Inverse), events);
        EXPECT_EQ(result.outcome, BatchFileResult::Outcome::Failed);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(readBytes(input), content);
        EXPECT_EQ(folderNames(folder.path()),
                  (std::vector<std::string>{"fifo.csv", "hard.csv", "in.csv", "link.csv", "sub", "zero.csv"}));
    }
}

// A header decides what the records hold: one that names other columns
// than the calculation reads (another calculation's, or none's, or plane
// coordinates in the other axis order than the system's) fails the run
// before anything is written, and an earlier output stays as it was; so does
// a coordinate system or a geoid grid that cannot be used. A header of the
// calculation's own columns, in any letter case, runs.
TEST(BatchFile, HeaderOfOtherColumnsStopsTheRun)
{
    ScratchDir folder;
    const std::string input = folder / "in.csv";
    const std::string pair = "35,139,0,36,140,0";
    const struct {
        const char* header;
        CalculationKind calculation;
        const char* reads;  // the columns named in the failure; null: no such failure
        std::string system = "jp9";
        std::string record = "35,139,0,36,140,0";
        projection::HeightKind heights = projection::HeightKind::Ellipsoidal;
        std::string setupFailure = {};  // how the failure of a system or a grid starts
    } cases[] = {
        {"lat1,lon1,h1,lat2,lon2,h2", CalculationKind::ForwardOnEllipsoid, "lat1,lon1,h1,azimuth,distance,h2"},
        {"lat1,lon1,h1,azimuth,zenith,distance", CalculationKind::Inverse, "lat1,lon1,h1,lat2,lon2,h2"},
        {"lat1,lon1,h1,azimuth,distance,h2", CalculationKind::ForwardInSpace, "lat1,lon1,h1,azimuth,zenith,distance"},
        {"lat1,lon1,h1,lat2,lon2", CalculationKind::Inverse, "lat1,lon1,h1,lat2,lon2,h2"},
        {"LAT1,Lon1,h1, azimuth ,distance,H2", CalculationKind::ForwardOnEllipsoid, nullptr},
        {"x,y,h", CalculationKind::ConvertFromPlane, "easting,northing,h", "utm54n", "500000,4000000,0"},
        {"Easting, northing ,h", CalculationKind::ConvertFromPlane, nullptr, "utm54n", "500000,4000000,0"},
        {"lat,lon,h", CalculationKind::ConvertToPlane, nullptr, "utm54n", "36,141,0"},
        {"x,y,h", CalculationKind::ConvertFromPlane, nullptr, "jp20", "0,0,0", projection::HeightKind::Ellipsoidal,
         "unknown coordinate system \"jp20\""},
        {"lat1,lon1,h1,lat2,lon2,h2", CalculationKind::Inverse, nullptr, "", pair, projection::HeightKind::AboveGeoid,
         "the geoid grid file " + (folder / "missing.gtx") + " cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        std::ofstream(input, std::ios::binary | std::ios::trunc) << c.header << "\n" << c.record << "\n";
        std::ofstream(folder / "out.csv", std::ios::trunc) << "earlier\n";
        Recorder events;
        BatchFileRequest r = request(input, folder / "out.csv", c.calculation);
        r.job.planeSystem = c.system;
        r.job.heights = c.heights;
        if (c.heights == projection::HeightKind::AboveGeoid) r.job.geoidFile = folder / "missing.gtx";
        const BatchFileResult result = RunBatchFile(r, events);
        if (!c.reads && c.setupFailure.empty()) {
            EXPECT_EQ(result.outcome, BatchFileResult::Outcome::Completed);
            EXPECT_EQ(result.recordsComputed, 1);
            continue;
        }
        EXPECT_EQ(result.outcome, BatchFileResult::Outcome::Failed);
        if (c.reads)
            EXPECT_EQ(result.failure, "the header of \"" + input + "\" names the columns \"" + std::string(c.header) +
                                          "\"; the calculation reads " + c.reads);
        else
            EXPECT_EQ(result.failure.rfind(c.setupFailure, 0), 0u) << result.failure;
        EXPECT_EQ(events.inputBytes, -1);  // refused before the run started
        EXPECT_EQ(readBytes(folder / "out.csv"), "earlier\n");
        EXPECT_EQ(folderNames(folder.path()), (std::vector<std::string>{"in.csv", "out.csv"}));
    }
}

}  // namespace
}  // namespace vorkelan::batch
