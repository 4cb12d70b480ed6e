// vorkelan-cli: distance and azimuths for many pairs of survey stations, the
// other point from a station, an azimuth and a distance, or single stations
// converted to and from plane coordinates.
//
//   vorkelan-cli [--forward | --forward-space | --stations SYSTEM]
//                [--heights H] [--geoid FILE] [--angle-format F] [--unit U]
//                [--report] [--raw] [--input-encoding E] [--bom] [--jobs N]
//                [-o OUTPUT] [FILE]
//   vorkelan-cli --convert (--to SYSTEM | --from SYSTEM) [options] [FILE]
//
// Reads CSV records (the texts a user would type into the window) and writes,
// per record, the results the window shows. Exit status 0 when every record
// was computed, 1 when some record could not be, 2 for bad usage, a
// coordinate system or geoid grid that cannot be used, or an input or output
// that fails. The arguments are read here; the run itself is the batch
// engine's (batch/batch_job.h), which the window's file run shares.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <malloc.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "batch/batch.h"
#include "batch/batch_file.h"
#include "batch/batch_job.h"
#include "batch/csv_output.h"
#include "batch/output_buffer.h"
#include "batch/progress.h"
#include "platform/version.h"
#include "text/ascii.h"
#include "text/units.h"

namespace {

using namespace vorkelan;
using namespace vorkelan::batch;

constexpr std::string_view kUsage =
    "Usage: vorkelan-cli [--forward | --forward-space | --stations SYSTEM]\n"
    "                    [--heights H] [--geoid FILE] [--angle-format F] [--unit U]\n"
    "                    [--report] [--raw] [--input-encoding E] [--bom] [--jobs N]\n"
    "                    [-o OUTPUT] [FILE]\n"
    "       vorkelan-cli --convert (--to SYSTEM | --from SYSTEM) [--heights H]\n"
    "                    [--geoid FILE] [--angle-format F] [--unit U] [--raw]\n"
    "                    [--input-encoding E] [--bom] [--jobs N] [-o OUTPUT] [FILE]\n"
    "\n"
    "Distance and azimuths between pairs of survey stations on GRS80, the other\n"
    "point from a station, an azimuth and a distance, or single stations\n"
    "converted between latitude and longitude and plane coordinates.\n"
    "\n"
    "Reads CSV records from FILE (or standard input when FILE is absent or \"-\"),\n"
    "written as they would be typed into the window, and writes per record the\n"
    "input fields and the results:\n"
    "  (default)        lat1,lon1,h1,lat2,lon2,h2: ellipsoidal distance and\n"
    "                   azimuths, mark-to-mark distance and azimuths, and their\n"
    "                   differences, as the window shows them\n"
    "  --stations SYSTEM\n"
    "                   x1,y1,h1,x2,y2,h2 in SYSTEM (easting1,northing1,h1,\n"
    "                   easting2,northing2,h2 where SYSTEM writes easting first):\n"
    "                   the same nine results between the converted positions,\n"
    "                   then grid_distance, grid_bearing and line_scale_factor\n"
    "  --forward        lat1,lon1,h1,azimuth,distance,h2: lat2, lon2 and the back\n"
    "                   azimuth along the ellipsoid (distance as the window's\n"
    "                   ellipsoidal distance)\n"
    "  --forward-space  lat1,lon1,h1,azimuth,zenith,distance: lat2, lon2 and h2\n"
    "                   along the straight line in space (zenith distance from\n"
    "                   the ellipsoid normal, slope distance)\n"
    "  --convert        one station a record, with --to or --from:\n"
    "  --to SYSTEM      lat,lon,h: the plane coordinates x,y in SYSTEM (or\n"
    "                   easting,northing), convergence and scale_factor\n"
    "  --from SYSTEM    x,y,h in SYSTEM (or easting,northing,h): lat, lon,\n"
    "                   convergence and scale_factor\n"
    "A first record whose first field is the first column's name (\"lat1\") is a\n"
    "header and is skipped, as are empty lines and lines starting with \"#\".\n"
    "\n"
    "SYSTEM is jp1 to jp19 (Japan's plane rectangular systems on JGD2011, X north\n"
    "and Y east: columns x and y), utm1n to utm60n or utm1s to utm60s (UTM on\n"
    "GRS80: easting and northing), or EPSG: and the code of a projected system on\n"
    "the GRS80 ellipsoid, in its own axis order and unit. Plane coordinates are\n"
    "in the system's unit. The convergence is the angle from true north to grid\n"
    "north, clockwise positive: grid bearing = azimuth - convergence, nearly.\n"
    "\n"
    "Options:\n"
    "  --heights H       ellipsoidal (the default) or geoid: heights above the\n"
    "                    geoid, each taken as h = H + N with the geoid height N at\n"
    "                    its station; heights written are above the geoid too,\n"
    "                    conversions add geoid_height, and every output adds\n"
    "                    geoid_model, the grid's file name\n"
    "  --geoid FILE      the geoid grid of --heights geoid, a GeoTIFF or GTX file\n"
    "                    (default: EGM96, egm96_15.gtx from proj-data)\n"
    "  --angle-format F  \"dd mm ss.ssss\" (dms, the default), \"dd.dddddddd\" (deg)\n"
    "                    or \"ddmm.mmmmmm\" (dm)\n"
    "  --unit U          millimeter, centimeter, meter (default), kilometer, feet,\n"
    "                    mile or nautical mile; heights are read in feet, miles\n"
    "                    and nautical miles for the last three, else in metres\n"
    "  --report          write the report text of every calculation instead of CSV\n"
    "                    (distance and azimuths only)\n"
    "  --raw             write the results as numbers: metres and decimal degrees\n"
    "  --input-encoding E\n"
    "                    auto (the default), utf-8 or cp932: auto reads the input\n"
    "                    as UTF-8 when its first non-ASCII text is UTF-8, else as\n"
    "                    CP932 (Shift-JIS as Japanese spreadsheets save it)\n"
    "  --bom             start the output (always UTF-8) with a byte-order mark\n"
    "  --jobs N          work on N blocks of records at once (default: one per\n"
    "                    processor); the output is the same for every N\n"
    "  -o, --output OUTPUT\n"
    "                    write the output to the file OUTPUT instead of standard\n"
    "                    output (\"-\": standard output), replacing it in one step\n"
    "                    once the run is complete: until then, and when the run\n"
    "                    fails or is killed, OUTPUT stays as it was; the safe way\n"
    "                    to write a file (a device or a pipe is written as\n"
    "                    standard output is)\n"
    "  --help            show this help\n"
    "  --version         show the version\n"
    "\n"
    "Examples (the README and the manual page show their input and output):\n"
    "  vorkelan-cli pairs.csv\n"
    "  vorkelan-cli --forward forward.csv\n"
    "  vorkelan-cli --forward-space forward-space.csv\n"
    "  vorkelan-cli --convert --to jp9 points.csv\n"
    "  vorkelan-cli --convert --from jp9 --heights geoid plane-points.csv\n"
    "  vorkelan-cli --stations jp9 --heights geoid plane-pairs.csv\n"
    "\n"
    "While a long input file is worked through and the output goes to a file or\n"
    "pipe, a terminal on standard error shows a progress line.\n"
    "\n"
    "Exit status: 0 all records computed, 1 some record could not be computed,\n"
    "2 bad usage, a coordinate system or geoid grid that cannot be used, an input\n"
    "that cannot be read or an output that cannot be written.\n";

struct Options {
    BatchJob job;
    bool forward = false;
    bool forwardSpace = false;
    bool convert = false;
    std::optional<std::string> to, from, stations;  // coordinate systems by name
    std::optional<std::string> geoid;               // --geoid FILE
    bool report = false;
    bool raw = false;
    bool help = false;
    bool version = false;
    std::optional<std::string> file;
    std::optional<std::string> output;  // -o: a file in place of standard output
};

// More threads than this help no machine this runs on and only cost memory.
constexpr unsigned kMaxJobs = 256;

// A whole number of jobs from 1 to kMaxJobs, written in decimal digits.
std::optional<unsigned> JobsFromText(std::string_view text)
{
    unsigned n = 0;
    const char* const last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, n);
    if (ec != std::errc{} || end != last || n < 1 || n > kMaxJobs) return std::nullopt;
    return n;
}

std::optional<projection::HeightKind> HeightKindFromText(std::string_view text)
{
    if (EqualIgnoringCase(text, "ellipsoidal")) return projection::HeightKind::Ellipsoidal;
    if (EqualIgnoringCase(text, "geoid")) return projection::HeightKind::AboveGeoid;
    return std::nullopt;
}

std::optional<InputEncoding> EncodingFromText(std::string_view text)
{
    if (EqualIgnoringCase(text, "auto")) return InputEncoding::Auto;
    if (EqualIgnoringCase(text, "utf-8")) return InputEncoding::Utf8;
    if (EqualIgnoringCase(text, "cp932")) return InputEncoding::Cp932;
    return std::nullopt;
}

// The list text of an angle format given by its list text or short name.
std::optional<std::string> AngleFormatText(std::string_view given)
{
    constexpr std::string_view kShortNames[] = {"dms", "deg", "dm"};
    for (std::size_t i = 0; i < kAngleFormatTexts.size(); ++i)
        if (EqualIgnoringCase(given, kAngleFormatTexts[i]) || EqualIgnoringCase(given, kShortNames[i]))
            return std::string(kAngleFormatTexts[i]);
    return std::nullopt;
}

std::optional<std::string> UnitText(std::string_view given)
{
    for (const LengthUnitInfo& u : kLengthUnits)
        if (EqualIgnoringCase(given, u.listText)) return std::string(u.listText);
    return std::nullopt;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "vorkelan-cli: %s\n", message.c_str());
    return kExitFailure;
}

// Parses the arguments; on a mistake returns the message naming it.
std::optional<std::string> ParseArguments(int argc, char** argv, Options& opt)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") {
                optionsEnded = true;
                continue;
            }
            std::string_view name = arg;
            std::optional<std::string_view> value;
            if (const auto eq = arg.find('='); eq != std::string_view::npos && arg.substr(0, 2) == "--") {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
            }
            if (name == "--angle-format" || name == "--unit" || name == "--jobs" || name == "--input-encoding" ||
                name == "--output" || name == "-o" || name == "--to" || name == "--from" || name == "--stations" ||
                name == "--heights" || name == "--geoid") {
                if (!value) {
                    if (i + 1 >= argc) return "option " + std::string(name) + " needs a value";
                    value = argv[++i];
                }
                if (name == "--to" || name == "--from" || name == "--stations") {
                    (name == "--to" ? opt.to : name == "--from" ? opt.from : opt.stations) = std::string(*value);
                } else if (name == "--geoid") {
                    if (value->empty()) return "option --geoid needs a file name";
                    opt.geoid = std::string(*value);
                } else if (name == "--heights") {
                    const auto heights = HeightKindFromText(*value);
                    if (!heights) return "unknown kind of heights " + QuoteForMessage(*value) + " (ellipsoidal or geoid)";
                    opt.job.heights = *heights;
                } else if (name == "--output" || name == "-o") {
                    if (value->empty()) return "option " + std::string(name) + " needs a file name";
                    opt.output = std::string(*value);
                } else if (name == "--jobs") {
                    const auto jobs = JobsFromText(*value);
                    if (!jobs)
                        return "--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs) + ", not " +
                               QuoteForMessage(*value);
                    opt.job.jobs = *jobs;
                } else if (name == "--input-encoding") {
                    const auto encoding = EncodingFromText(*value);
                    if (!encoding) return "unknown input encoding " + QuoteForMessage(*value) + " (auto, utf-8 or cp932)";
                    opt.job.inputEncoding = *encoding;
                } else if (name == "--unit") {
                    const auto text = UnitText(*value);
                    if (!text) return "unknown unit " + QuoteForMessage(*value);
                    opt.job.unit = *text;
                } else {
                    const auto text = AngleFormatText(*value);
                    if (!text) return "unknown angle format " + QuoteForMessage(*value);
                    opt.job.angleFormat = *text;
                }
                continue;
            }
            if (!value) {
                if (arg == "--report") { opt.report = true; continue; }
                if (arg == "--raw") { opt.raw = true; continue; }
                if (arg == "--forward") { opt.forward = true; continue; }
                if (arg == "--forward-space") { opt.forwardSpace = true; continue; }
                if (arg == "--convert") { opt.convert = true; continue; }
                if (arg == "--bom") { opt.job.byteOrderMark = true; continue; }
                if (arg == "--help") { opt.help = true; continue; }
                if (arg == "--version") { opt.version = true; continue; }
            }
            return "unknown option " + QuoteForMessage(arg);
        }
        if (opt.file) return "more than one input file: " + QuoteForMessage(*opt.file) + " and " + QuoteForMessage(arg);
        opt.file = std::string(arg);
    }
    if (opt.report && opt.raw) return "--report and --raw cannot be used together";
    // The modes, by the option that chooses each; at most one.
    const std::pair<bool, std::string_view> modes[] = {
        {opt.forward, "--forward"}, {opt.forwardSpace, "--forward-space"}, {opt.convert, "--convert"},
        {opt.stations.has_value(), "--stations"}};
    std::string_view mode;
    for (const auto& [given, option] : modes) {
        if (!given) continue;
        if (!mode.empty()) return std::string(mode) + " and " + std::string(option) + " cannot be used together";
        mode = option;
    }
    if (opt.report && (opt.forward || opt.forwardSpace || opt.convert))
        return std::string(mode) + " has no report: --report goes with the distance between two stations only";
    if ((opt.to || opt.from) && !opt.convert)
        return std::string(opt.to ? "--to" : "--from") + " goes with --convert: --convert --to SYSTEM or --convert --from SYSTEM";
    if (opt.convert && !opt.to && !opt.from) return "--convert needs --to SYSTEM or --from SYSTEM";
    if (opt.to && opt.from) return "--convert goes one way: --to or --from, not both";
    if (opt.geoid && opt.job.heights != projection::HeightKind::AboveGeoid)
        return "--geoid names the geoid of heights above it: give --heights geoid too";

    opt.job.output = opt.report ? OutputMode::Report : opt.raw ? OutputMode::Raw : OutputMode::Texts;
    opt.job.calculation = opt.forward        ? CalculationKind::ForwardOnEllipsoid
                          : opt.forwardSpace ? CalculationKind::ForwardInSpace
                          : opt.to           ? CalculationKind::ConvertToPlane
                          : opt.from         ? CalculationKind::ConvertFromPlane
                          : opt.stations     ? CalculationKind::InverseFromPlane
                                             : CalculationKind::Inverse;
    opt.job.planeSystem = opt.to ? *opt.to : opt.from ? *opt.from : opt.stations ? *opt.stations : std::string();
    if (opt.geoid) opt.job.geoidFile = *opt.geoid;
    return std::nullopt;
}

// The progress line for reading fd, when one is wanted (see batch/progress.h):
// FILE or standard input alike, as long as it is a regular file. What the
// input holds is counted from where reading starts, which for standard input
// need not be the beginning of the file. toStandardOutput: the results go to
// standard output (no --output file).
std::optional<ProgressLine> ProgressFor(int fd, bool toStandardOutput)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    const bool regular = S_ISREG(st.st_mode);
    const off_t start = regular ? ::lseek(fd, 0, SEEK_CUR) : 0;
    const std::int64_t bytes = static_cast<std::int64_t>(st.st_size) - (start > 0 ? start : 0);
    if (!ProgressWanted(regular, bytes, ::isatty(STDERR_FILENO) == 1,
                        toStandardOutput && ::isatty(STDOUT_FILENO) == 1))
        return std::nullopt;
    struct winsize ws {};
    const std::size_t columns = ::ioctl(STDERR_FILENO, TIOCGWINSZ, &ws) == 0 ? ws.ws_col : 0;
    return std::optional<ProgressLine>(std::in_place, STDERR_FILENO, bytes,
                                       ProgressDelayFromText(std::getenv("VORKELAN_PROGRESS_DELAY")), columns);
}

// Messages on standard error, past the progress line when there is one.
class TerminalEvents : public BatchEvents {
public:
    explicit TerminalEvents(ProgressLine* progress) : progress_(progress ? *progress : noProgress_) {}

    void RecordMessage(std::int64_t line, std::string_view text) override
    {
        progress_.Message("vorkelan-cli: " + FormatRecordMessage(line, text) + "\n");
    }

    void Progress(std::int64_t records, std::int64_t bytes) override { progress_.Update(records, bytes); }

    void Finish() override { progress_.Finish(); }

    void Failure(std::string_view text) override
    {
        std::fprintf(stderr, "vorkelan-cli: %.*s\n", static_cast<int>(text.size()), text.data());
    }

private:
    ProgressLine noProgress_;
    ProgressLine& progress_;
};

int Run(int argc, char** argv)
{
    Options opt;
    if (const auto error = ParseArguments(argc, argv, opt)) return Fail(*error);

    if (opt.help || opt.version) {
        OutputBuffer out(STDOUT_FILENO);
        if (opt.help) out.Put(kUsage);
        if (opt.version) {
            out.Put("vorkelan-cli Ver " + GetFileVersionText());
            out.Put('\n');
        }
        if (!out.Flush()) return Fail(std::string("cannot write the output: ") + std::strerror(out.Error()));
        return kExitOk;
    }

    int fd = STDIN_FILENO;
    std::string inputName = "standard input";
    if (opt.file && *opt.file != "-") {
        const InputFile in = OpenInputFile(*opt.file);
        if (in.fd < 0) return Fail(in.failure);
        fd = in.fd;
        inputName = in.name;
    }

    // A device or a pipe named as the output (/dev/null, a FIFO) has no
    // contents to replace in one step: it is written as standard output is.
    int outFd = STDOUT_FILENO;
    bool toFile = opt.output && *opt.output != "-";
    struct stat target {};
    if (toFile && ::stat(opt.output->c_str(), &target) == 0 &&
        (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode) || S_ISSOCK(target.st_mode))) {
        outFd = ::open(opt.output->c_str(), O_WRONLY | O_CLOEXEC);
        if (outFd < 0)
            return Fail("cannot write " + QuoteForMessage(*opt.output) + ": " + std::strerror(errno));
        toFile = false;
    }
    std::optional<ProgressLine> progress = ProgressFor(fd, outFd == STDOUT_FILENO && !toFile);
    TerminalEvents events(progress ? &*progress : nullptr);
    int status;
    if (toFile) {
        status = RunBatchJobToFile(opt.job, fd, inputName, *opt.output, events).status;
    } else {
        OutputBuffer out(outFd);
        status = RunBatchJob(opt.job, fd, inputName, events, out).status;
    }
    if (fd != STDIN_FILENO) ::close(fd);
    if (outFd != STDOUT_FILENO) ::close(outFd);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    // Strings above this size (only records of hundreds of KiB have them)
    // get memory of their own from the system and give it back when freed.
    // Left to itself, the C library raises the limit after the first such
    // free and keeps later ones in each thread's heap, so a file of records
    // near the MiB bound would hold several MiB more for every job.
    ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kKeptBufferBytes));
    // Memory runs short only on a system short of it (a record takes at
    // most a MiB or so): say so and fail like any other failed run.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("vorkelan-cli: out of memory\n", stderr);
        return kExitFailure;
    }
}
