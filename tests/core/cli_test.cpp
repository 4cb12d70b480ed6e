// vorkelan-cli end to end: the program is run as a user would run it, and
// its output is checked against the calculation the window runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "calc/calculation.h"

namespace vorkelan {
namespace {

const std::string kCli = VORKELAN_CLI;
const std::string kData = std::string(VORKELAN_TEST_DATA) + "/cli/";

const std::string kHeader =
    "lat1,lon1,h1,lat2,lon2,h2,ellipsoidal_distance,ellipsoidal_forward_azimuth,ellipsoidal_back_azimuth,"
    "mark_to_mark_distance,mark_to_mark_forward_azimuth,mark_to_mark_back_azimuth,distance_difference,"
    "forward_azimuth_difference,back_azimuth_difference\n";

struct CliRun {
    int status = -1;
    std::string out, err;
    long maxRssKb = 0;
};

std::string readFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Test cases run as separate processes at the same time: each names its
// scratch files after its own process.
std::string tempPath(const char* name)
{
    return testing::TempDir() + "vorkelan_cli_" + std::to_string(::getpid()) + "_" + name;
}

// Runs the command line with the given arguments, input on standard input;
// standard output goes to outTo when given.
CliRun runCli(const std::vector<std::string>& args, const std::string& input = "", const std::string& outTo = "")
{
    const std::string inPath = tempPath("in"), errPath = tempPath("err");
    const std::string outPath = outTo.empty() ? tempPath("out") : outTo;
    std::ofstream(inPath, std::ios::binary) << input;

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kCli.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(inPath.c_str(), O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    CliRun run;
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.maxRssKb = usage.ru_maxrss;
    if (outTo.empty()) run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

std::string trimBlanks(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
    return std::string(s);
}

std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string q = "\"";
    for (char c : text) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

struct Pair {
    std::string lat1, lon1, h1, lat2, lon2, h2;
};

CalcOutput windowResults(const Pair& p, const std::string& unit = "meter",
                         const std::string& format = "dd mm ss.ssss", TCalcState* state = nullptr)
{
    CalcInput in;
    in.EditLat1 = p.lat1;
    in.EditLon1 = p.lon1;
    in.EditAlt1 = p.h1;
    in.EditLat2 = p.lat2;
    in.EditLon2 = p.lon2;
    in.EditAlt2 = p.h2;
    in.ComboBoxUnitText = unit;
    in.ComboBoxDegText = format;
    TCalcState local;
    return ButtonCalcClick(in, state ? *state : local);
}

// The nine boxes the window shows for the pair, as one CSV line after the
// input fields as the command line echoes them.
std::string expectedLine(const std::string& echoedInputs, const Pair& p, const std::string& unit = "meter",
                         const std::string& format = "dd mm ss.ssss")
{
    const CalcOutput r = windowResults(p, unit, format);
    std::string line = echoedInputs;
    for (const std::string* box : {&r.EditDistb, &r.EditDir12b, &r.EditDir21b, &r.EditDist, &r.EditDir12,
                                   &r.EditDir21, &r.EditDistd, &r.EditDir12d, &r.EditDir21d})
        line += "," + csvField(trimBlanks(*box));
    return line + "\n";
}

const Pair kTokyo{"35 39 31.04", "139 44 43.6", "0", "35.71006 N", "139.810697 E", "0"};
const Pair kQuoted{"35,30", "139", "12.5", "35°39'31.04\"N", "139\r\n44 43.6", "100"};
const Pair kSouthWest{"S 10 30", "W 20 15", "0", "-10.6", "-20.2", "1000"};
const Pair kPlain{"35", "139", "0", "35.1", "139", "0"};
const Pair kHeaderAsData{"lat1", "lon1", "h1", "lat2", "lon2", "h2"};

// Byte-order mark, CRLF, header, comments, blank lines, quoted fields with a
// comma, a doubled quote and a line break.
TEST(Cli, WritesWhatTheWindowShows)
{
    const CliRun run = runCli({kData + "stations.csv"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::string expected =
        kHeader + expectedLine("35 39 31.04,139 44 43.6,0,35.71006 N,139.810697 E,0", kTokyo) +
        expectedLine("\"35,30\",139,12.5,\"35°39'31.04\"\"N\",\"139\r\n44 43.6\",100", kQuoted) +
        expectedLine("S 10 30,W 20 15,0,-10.6,-20.2,1000", kSouthWest);
    EXPECT_EQ(run.out, expected);
}

TEST(Cli, ResultTextsAreTrimmedAndQuoted)
{
    const CliRun run = runCli({"-"}, "35 39 31.04,139 44 43.6,0,35.71006 N,139.810697 E,0\n");
    EXPECT_EQ(run.status, 0);
    // Distances carry thousands separators and seconds end in a double
    // quote, so those results are quoted.
    EXPECT_NE(run.out.find(",\"8,213.5"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"+ 45°57'"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"\"\","), std::string::npos) << run.out;
}

TEST(Cli, SameInputFromStandardInputOrFile)
{
    const std::string input = readFile(kData + "stations.csv");
    const CliRun fromFile = runCli({kData + "stations.csv"});
    EXPECT_EQ(runCli({}, input).out, fromFile.out);
    EXPECT_EQ(runCli({"-"}, input).out, fromFile.out);
}

TEST(Cli, RecordErrorsAreNamedByLine)
{
    const CliRun run = runCli({kData + "errors.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "vorkelan-cli: line 2: expected 6 fields, found 4\n"
              "vorkelan-cli: line 3: expected 6 fields, found 8\n"
              "vorkelan-cli: line 4: expected 6 fields, found 5\n"
              "vorkelan-cli: line 6: cannot read lat1 \"abc\"\n"
              "vorkelan-cli: line 6: cannot read lon2 \"xyz\"\n"
              "vorkelan-cli: line 7: cannot compute\n");
    const std::string nineEmpty = ",,,,,,,,,\n";
    const std::string expected = kHeader + "35,139,0,35.1,,,,,,,,,,,\n" + "35,139,0,35.1,139,0" + nineEmpty +
                                 "\"35\n30\",139,0,\"a,b\",x," + nineEmpty + "abc,139,0,35.1,xyz,0" + nineEmpty +
                                 "1e308,139,0,35.1,139,0" + nineEmpty +
                                 expectedLine("35,139,0,35.1,139,0", kPlain) +
                                 expectedLine("lat1,lon1,h1,lat2,lon2,h2", kHeaderAsData);
    EXPECT_EQ(run.out, expected);
}

TEST(Cli, HeightOverflowingInTheUnitCannotBeComputed)
{
    const CliRun run = runCli({"--unit", "mile"}, "\n\n35,139,2e305,35.1,139,0\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vorkelan-cli: line 3: cannot compute\n");
    EXPECT_EQ(run.out, kHeader + "35,139,2e305,35.1,139,0,,,,,,,,,\n");
}

TEST(Cli, HeaderIsRecognisedOnlyAsTheFirstRecord)
{
    for (const char* header : {"lat1,lon1,h1,lat2,lon2,h2", "  LAT1 ,x", "\"Lat1\"", "lat1"}) {
        SCOPED_TRACE(header);
        const CliRun run = runCli({}, std::string("# pairs\n\n") + header + "\n35,139,0,35.1,139,0\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, kHeader + expectedLine("35,139,0,35.1,139,0", kPlain));
    }
    // "lat1" reads as an angle (the letters separate, the digit stays), so a
    // repeated header is a record like any other.
    EXPECT_EQ(runCli({}, "35,139,0,35.1,139,0\nlat1,lon1,h1,lat2,lon2,h2\n").out,
              kHeader + expectedLine("35,139,0,35.1,139,0", kPlain) +
                  expectedLine("lat1,lon1,h1,lat2,lon2,h2", kHeaderAsData));
}

TEST(Cli, FormatAndUnitOptions)
{
    struct Case {
        std::vector<std::string> args;
        const char* unit;
        const char* format;
    };
    const Case cases[] = {
        {{"--angle-format", "deg"}, "meter", "dd.dddddddd"},
        {{"--angle-format=DD.DDDDDDDD"}, "meter", "dd.dddddddd"},
        {{"--angle-format", "dm", "--unit", "feet"}, "feet", "ddmm.mmmmmm"},
        {{"--unit", "Nautical Mile", "--angle-format", "DMS"}, "nautical mile", "dd mm ss.ssss"},
        {{"--unit=kilometer"}, "kilometer", "dd mm ss.ssss"},
    };
    const Pair pair{"35", "139", "10", "35.1", "139.2", "200"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit + std::string(" ") + c.format);
        const CliRun run = runCli(c.args, "35,139,10,35.1,139.2,200\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, kHeader + expectedLine("35,139,10,35.1,139.2,200", pair, c.unit, c.format));
    }
}

TEST(Cli, ReportOutput)
{
    const CliRun run = runCli({"--report", kData + "errors.csv"});
    EXPECT_EQ(run.status, 1);
    std::string expected = "# line 2\n# line 3\n# line 4\n# line 6\n";
    for (const auto& [line, pair] : {std::pair{7, Pair{"1e308", "139", "0", "35.1", "139", "0"}},
                                     std::pair{8, kPlain}, std::pair{9, kHeaderAsData}}) {
        TCalcState state;
        windowResults(pair, "meter", "dd mm ss.ssss", &state);
        expected += "# line " + std::to_string(line) + "\n";
        for (const std::string& l : state.Report.Lines()) expected += l + "\n";
    }
    EXPECT_EQ(run.out, expected);
    // For marks on one plumb line the zenith item holds a line break and
    // shows as two lines.
    const CliRun vertical = runCli({"--report"}, "10,20,0,10,20,5\n");
    EXPECT_NE(vertical.out.find("\n\n  Zenith = False !!\n"), std::string::npos) << vertical.out;
}

std::vector<std::string> splitPlainCsvLine(const std::string& line)
{
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',') fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

TEST(Cli, RawNumbersAreTheShortestRoundTrip)
{
    const std::vector<Pair> pairs = {kPlain, {"0", "0", "0", "0", "179.5", "0"}, {"10", "20", "0", "10", "20", "1"},
                                     {"-33.5", "151", "40", "51.5", "-0.1", "12"}};
    std::string input;
    for (const Pair& p : pairs) input += p.lat1 + "," + p.lon1 + "," + p.h1 + "," + p.lat2 + "," + p.lon2 + "," + p.h2 + "\n";
    input += "abc,1,2,3,4,5\n";
    const CliRun run = runCli({"--raw", "--unit", "mile"}, input);
    EXPECT_EQ(run.status, 1);

    std::istringstream lines(run.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line + "\n", kHeader);
    for (const Pair& p : pairs) {
        ASSERT_TRUE(std::getline(lines, line));
        SCOPED_TRACE(line);
        const std::vector<std::string> fields = splitPlainCsvLine(line);
        ASSERT_EQ(fields.size(), 15u);
        const CalcOutput r = windowResults(p, "mile");
        const double values[] = {r.Distb, r.Dir12b, r.Dir21b, r.Dist, r.Dir12, r.Dir21, r.Distd, r.Dir12d, r.Dir21d};
        for (int i = 0; i < 9; ++i) {
            const std::string& text = fields[6 + i];
            if (std::isnan(values[i])) {
                EXPECT_EQ(text, "");
                continue;
            }
            char buf[32];
            const auto res = std::to_chars(buf, buf + sizeof buf, values[i]);
            EXPECT_EQ(text, std::string(buf, res.ptr));
            EXPECT_EQ(std::strtod(text.c_str(), nullptr), values[i]);
        }
    }
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "abc,1,2,3,4,5,,,,,,,,,");
}

TEST(Cli, BadUsageWritesNothingToStandardOutput)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"-x"},
        {"--unit", "parsec"},
        {"--unit"},
        {"--angle-format", "radians"},
        {"--angle-format="},
        {"--report=yes"},
        {"--report", "--raw"},
        {"a.csv", "b.csv"},
        {kData + "no_such_file.csv"},
        {kData},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        const CliRun run = runCli(args, "35,139,0,35.1,139,0\n");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(std::regex_match(run.err, std::regex("vorkelan-cli: [^\n]+\n"))) << run.err;
    }
}

// A full disk is a failure, not a success with a short output.
TEST(Cli, FailedOutputIsReported)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--report"}, {"--help"}}) {
        const CliRun run = runCli(args, "35,139,0,35.1,139,0\n", "/dev/full");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "vorkelan-cli: cannot write the output: No space left on device\n");
    }
}

TEST(Cli, HelpAndVersion)
{
    const CliRun help = runCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: vorkelan-cli", 0), 0u);
    const CliRun version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("Ver [0-9]+\\.[0-9]{2,}\n"))) << version.out;
}

TEST(Cli, EmptyInputGivesTheHeaderOnly)
{
    for (const char* input : {"", "\xEF\xBB\xBF", "\n\r\n  \n# nothing\n", "lat1,lon1,h1,lat2,lon2,h2\r\n"}) {
        const CliRun run = runCli({}, input);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, kHeader);
        EXPECT_EQ(runCli({"--report"}, input).out, "");
    }
}

// Line structure: a lone CR inside a field and at its start (where it keeps a
// following quote from opening a quoted field), text after a closing quote,
// a quote inside an unquoted field, an unterminated quoted field that runs
// to the end of an input without a last line end.
TEST(Cli, LenientCsvCorners)
{
    const CliRun run = runCli({}, "35,139,0,35.1,\r\"139\",0\r\n\"35\"x,1\"2,\"3\r4\",4,5,\"6\n7");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, kHeader +
                           expectedLine("35,139,0,35.1,\"\r\"\"139\"\"\",0", {"35", "139", "0", "35.1", "\r\"139\"", "0"}) +
                           expectedLine("35x,\"1\"\"2\",\"3\r4\",4,5,\"6\n7\"", {"35x", "1\"2", "3\r4", "4", "5", "6\n7"}));
}

// A record with millions of fields keeps only six: memory stays that of a
// short record.
TEST(Cli, ManyFieldsDoNotGrowMemory)
{
    const std::string input = "35,139,0,35.1,139,0" + std::string(4'000'000, ',') + "\n";
    const CliRun run = runCli({}, input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vorkelan-cli: line 1: expected 6 fields, found 4000006\n");
    EXPECT_LT(run.maxRssKb, 32 * 1024);
}

// Results come out while the input is still open, as soon as their record
// is complete.
TEST(Cli, ResultsStreamBeforeTheInputEnds)
{
    int toCli[2], fromCli[2];
    ASSERT_EQ(pipe(toCli), 0);
    ASSERT_EQ(pipe(fromCli), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(toCli[0], 0);
        dup2(fromCli[1], 1);
        close(toCli[1]);
        close(fromCli[0]);
        execl(kCli.c_str(), kCli.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toCli[0]);
    close(fromCli[1]);
    const std::string record = "35,139,0,35.1,139,0\n";
    ASSERT_EQ(write(toCli[1], record.data(), record.size()), static_cast<ssize_t>(record.size()));

    std::string got;
    while (std::count(got.begin(), got.end(), '\n') < 2) {
        pollfd p{fromCli[0], POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0) break;
        char buf[4096];
        const ssize_t n = read(fromCli[0], buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    close(toCli[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fromCli[0]);
    EXPECT_EQ(got, kHeader + expectedLine("35,139,0,35.1,139,0", kPlain));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace vorkelan
