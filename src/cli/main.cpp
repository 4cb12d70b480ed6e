// vorkelan-cli: distance and azimuths for many pairs of survey stations.
//
//   vorkelan-cli [--angle-format F] [--unit U] [--report] [--raw] [--jobs N] [FILE]
//
// Reads CSV records lat1,lon1,h1,lat2,lon2,h2 (the texts a user would type
// into the window) and writes, per record, the nine results the window shows
// after Calc. Exit status 0 when every record was computed, 1 when some
// record could not be, 2 for bad usage or an input or output that fails.
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "calc/captions.h"
#include "cli/batch.h"
#include "cli/csv_output.h"
#include "cli/inverse_mode.h"
#include "cli/output_buffer.h"
#include "cli/progress.h"
#include "platform/version.h"
#include "text/ascii.h"
#include "text/units.h"

namespace {

using namespace vorkelan;
using namespace vorkelan::cli;

constexpr std::string_view kUsage =
    "Usage: vorkelan-cli [--angle-format F] [--unit U] [--report] [--raw] [--jobs N] [FILE]\n"
    "\n"
    "Distance and azimuths between pairs of survey stations on GRS80.\n"
    "\n"
    "Reads CSV records lat1,lon1,h1,lat2,lon2,h2 from FILE (or standard input\n"
    "when FILE is absent or \"-\"), written as they would be typed into the\n"
    "window, and writes per record the nine results the window shows:\n"
    "ellipsoidal distance and azimuths, mark-to-mark distance and azimuths, and\n"
    "their differences. A first record whose first field is \"lat1\" is a\n"
    "header and is skipped, as are empty lines and lines starting with \"#\".\n"
    "\n"
    "Options:\n"
    "  --angle-format F  \"dd mm ss.ssss\" (dms, the default), \"dd.dddddddd\" (deg)\n"
    "                    or \"ddmm.mmmmmm\" (dm)\n"
    "  --unit U          millimeter, centimeter, meter (default), kilometer, feet,\n"
    "                    mile or nautical mile; heights are read in feet, miles\n"
    "                    and nautical miles for the last three, else in metres\n"
    "  --report          write the report text of every calculation instead of CSV\n"
    "  --raw             write the results as numbers: metres and decimal degrees\n"
    "  --jobs N          work on N blocks of records at once (default: one per\n"
    "                    processor); the output is the same for every N\n"
    "  --help            show this help\n"
    "  --version         show the version\n"
    "\n"
    "While a long input file is worked through and the output goes to a file or\n"
    "pipe, a terminal on standard error shows a progress line.\n"
    "\n"
    "Exit status: 0 all records computed, 1 some record could not be computed,\n"
    "2 bad usage or an input that cannot be read.\n";

struct Options {
    std::string angleFormat = "dd mm ss.ssss";
    std::string unit = "meter";
    OutputMode mode = OutputMode::Texts;
    bool report = false;
    bool raw = false;
    bool help = false;
    bool version = false;
    unsigned jobs = ProcessorCount();
    std::optional<std::string> file;
};

// More threads than this help no machine this runs on and only cost memory.
constexpr unsigned kMaxJobs = 256;

// A whole number of jobs from 1 to kMaxJobs, written in decimal digits.
std::optional<unsigned> jobsFromText(std::string_view text)
{
    unsigned n = 0;
    const char* const last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, n);
    if (ec != std::errc{} || end != last || n < 1 || n > kMaxJobs) return std::nullopt;
    return n;
}

// The list text of an angle format given by its list text or short name.
std::optional<std::string> angleFormatText(std::string_view given)
{
    constexpr std::string_view kShortNames[] = {"dms", "deg", "dm"};
    for (std::size_t i = 0; i < kAngleFormatTexts.size(); ++i)
        if (equalIgnoringCase(given, kAngleFormatTexts[i]) || equalIgnoringCase(given, kShortNames[i]))
            return std::string(kAngleFormatTexts[i]);
    return std::nullopt;
}

std::optional<std::string> unitText(std::string_view given)
{
    for (const LengthUnitInfo& u : kLengthUnits)
        if (equalIgnoringCase(given, u.listText)) return std::string(u.listText);
    return std::nullopt;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "vorkelan-cli: %s\n", message.c_str());
    return kExitFailure;
}

// Parses the arguments; on a mistake returns the message naming it.
std::optional<std::string> parseArguments(int argc, char** argv, Options& opt)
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
            if (name == "--angle-format" || name == "--unit" || name == "--jobs") {
                if (!value) {
                    if (i + 1 >= argc) return "option " + std::string(name) + " needs a value";
                    value = argv[++i];
                }
                if (name == "--jobs") {
                    const auto jobs = jobsFromText(*value);
                    if (!jobs)
                        return "--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs) + ", not " +
                               QuoteForMessage(*value);
                    opt.jobs = *jobs;
                } else if (name == "--unit") {
                    const auto text = unitText(*value);
                    if (!text) return "unknown unit " + QuoteForMessage(*value);
                    opt.unit = *text;
                } else {
                    const auto text = angleFormatText(*value);
                    if (!text) return "unknown angle format " + QuoteForMessage(*value);
                    opt.angleFormat = *text;
                }
                continue;
            }
            if (!value) {
                if (arg == "--report") { opt.report = true; continue; }
                if (arg == "--raw") { opt.raw = true; continue; }
                if (arg == "--help") { opt.help = true; continue; }
                if (arg == "--version") { opt.version = true; continue; }
            }
            return "unknown option " + QuoteForMessage(arg);
        }
        if (opt.file) return "more than one input file: " + QuoteForMessage(*opt.file) + " and " + QuoteForMessage(arg);
        opt.file = std::string(arg);
    }
    if (opt.report && opt.raw) return "--report and --raw cannot be used together";
    opt.mode = opt.report ? OutputMode::Report : opt.raw ? OutputMode::Raw : OutputMode::Texts;
    return std::nullopt;
}

// The progress line for reading fd, when one is wanted (see cli/progress.h):
// FILE or standard input alike, as long as it is a regular file. What the
// input holds is counted from where reading starts, which for standard input
// need not be the beginning of the file.
std::optional<ProgressLine> progressFor(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    const bool regular = S_ISREG(st.st_mode);
    const off_t start = regular ? ::lseek(fd, 0, SEEK_CUR) : 0;
    const std::int64_t bytes = static_cast<std::int64_t>(st.st_size) - (start > 0 ? start : 0);
    if (!ProgressWanted(regular, bytes, ::isatty(STDERR_FILENO) == 1, ::isatty(STDOUT_FILENO) == 1))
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
        std::string msg = "vorkelan-cli: line " + std::to_string(line) + ": ";
        msg.append(text);
        msg.push_back('\n');
        progress_.Message(msg);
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

int run(int argc, char** argv)
{
    Options opt;
    if (const auto error = parseArguments(argc, argv, opt)) return fail(*error);

    if (opt.help || opt.version) {
        OutputBuffer out(STDOUT_FILENO);
        if (opt.help) out.Put(kUsage);
        if (opt.version) {
            out.Put("Ver " + GetFileVersionText());
            out.Put('\n');
        }
        if (!out.Flush()) return fail(std::string("cannot write the output: ") + std::strerror(out.Error()));
        return kExitOk;
    }

    int fd = STDIN_FILENO;
    std::string inputName = "standard input";
    if (opt.file && *opt.file != "-") {
        inputName = QuoteForMessage(*opt.file);
        fd = ::open(opt.file->c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return fail("cannot open " + inputName + ": " + std::strerror(errno));
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
            return fail("cannot open " + inputName + ": " + std::strerror(EISDIR));
    }

    std::optional<ProgressLine> progress = progressFor(fd);
    TerminalEvents events(progress ? &*progress : nullptr);
    BatchOptions batch;
    batch.jobs = opt.jobs;
    const UnitSettlement settled = SettleUnits(opt.angleFormat, opt.unit);
    OutputBuffer out(STDOUT_FILENO);
    const int status = RunBatch(fd, inputName, InverseBatchMode(settled.Units, opt.mode), batch, events, out).status;
    if (fd != STDIN_FILENO) ::close(fd);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    // Memory runs short only on a system short of it (a record takes at
    // most a MiB or so): say so and fail like any other failed run.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("vorkelan-cli: out of memory\n", stderr);
        return kExitFailure;
    }
}
