// A progress line on standard error while the command line works through a
// long input: records done, how far into the file, records per second and
// the time left, redrawn in place with a carriage return and wiped at the end.
//
// It is shown only where it helps and cannot get in the way: the input is a
// regular file (its size tells how far along the run is), standard error is
// a terminal (a pipe or a log file gets no carriage-return litter), and
// standard output is not a terminal (there the results scrolling by are the
// progress, and a line redrawn between them would break them). Nothing shows
// before the run has taken kDefaultDelaySeconds, so short runs stay silent.
//
// The wording and the decisions are plain functions here, inline, so they
// can be checked without a terminal; ProgressLine does the drawing.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vorkelan::batch {

struct ProgressPolicy {
    // Seconds of work before the line first appears.
    static constexpr double kDefaultDelaySeconds = 0.5;
    // Seconds between redraws: often enough to look alive, rarely enough that
    // writing to the terminal costs nothing beside the calculation.
    static constexpr double kRedrawSeconds = 0.25;
    // Width assumed when the terminal does not say.
    static constexpr std::size_t kDefaultColumns = 80;
};

// Whether a run shows a progress line at all (see the top of this file).
inline bool ProgressWanted(bool inputIsRegularFile, std::int64_t inputBytes, bool stderrIsTerminal,
                           bool stdoutIsTerminal)
{
    return inputIsRegularFile && inputBytes > 0 && stderrIsTerminal && !stdoutIsTerminal;
}

// The delay before the first line, in seconds, from the text of the
// environment variable VORKELAN_PROGRESS_DELAY: a non-negative decimal
// number; anything else (or no variable) gives the default.
inline double ProgressDelayFromText(const char* text)
{
    if (text == nullptr || *text == '\0') return ProgressPolicy::kDefaultDelaySeconds;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (*end != '\0' || !(seconds >= 0) || !std::isfinite(seconds)) return ProgressPolicy::kDefaultDelaySeconds;
    return seconds;
}

// A whole number with a comma every three digits: 1234567 -> "1,234,567".
inline std::string GroupThousands(std::int64_t n)
{
    std::string digits = std::to_string(n < 0 ? -n : n);
    for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, 1, ',');
    return n < 0 ? "-" + digits : digits;
}

// A time span, rounded up to whole seconds: "0:07", "12:34", "1:02:03".
inline std::string FormatTimeLeft(double seconds)
{
    if (!(seconds > 0)) seconds = 0;
    const double capped = std::min(std::ceil(seconds), 359999.0);  // 99:59:59
    const auto total = static_cast<std::int64_t>(capped);
    const std::int64_t h = total / 3600, m = total / 60 % 60, s = total % 60;
    const auto two = [](std::int64_t v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    if (h > 0) return std::to_string(h) + ":" + two(m) + ":" + two(s);
    return std::to_string(m) + ":" + two(s);
}

struct ProgressState {
    std::int64_t records = 0;     // data records done
    std::int64_t bytesDone = 0;   // input bytes taken in so far
    std::int64_t bytesTotal = 0;  // size of the input
    double elapsedSeconds = 0;    // since the run began
};

// The text of the progress line, at most columns - 1 characters so that the
// terminal never wraps it (a wrapped line cannot be redrawn in place):
//   vorkelan-cli: 45%, 123,456 records, 41,152 records/s, 0:04 left
// The time left assumes the rest of the file goes at the pace so far.
inline std::string FormatProgressLine(const ProgressState& p, std::size_t columns)
{
    const std::int64_t total = std::max<std::int64_t>(p.bytesTotal, 0);
    const std::int64_t done = std::clamp<std::int64_t>(p.bytesDone, 0, total);
    const std::int64_t percent = total > 0 ? done * 100 / total : 100;
    std::string line = "vorkelan-cli: " + std::to_string(percent) + "%, " + GroupThousands(p.records) +
                       (p.records == 1 ? " record" : " records");
    if (p.elapsedSeconds > 0) {
        const auto rate = static_cast<std::int64_t>(std::llround(static_cast<double>(p.records) / p.elapsedSeconds));
        line += ", " + GroupThousands(rate) + " records/s";
    }
    if (done > 0) {
        const double left = p.elapsedSeconds * static_cast<double>(total - done) / static_cast<double>(done);
        line += ", " + FormatTimeLeft(left) + " left";
    }
    const std::size_t room = columns > 1 ? columns - 1 : 0;
    if (line.size() > room) line.resize(room);
    return line;
}

// Draws the progress line on a terminal and keeps messages about records
// readable: a message wipes the line, takes its place, and the line comes
// back below it. A default-constructed ProgressLine is off and writes
// messages to standard error as they are.
class ProgressLine {
public:
    ProgressLine() = default;
    // fd: the terminal (standard error). bytesTotal: what the input holds.
    ProgressLine(int fd, std::int64_t bytesTotal, double delaySeconds, std::size_t columns);
    ~ProgressLine() { Finish(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool Active() const { return active_; }

    // Redraws the line if it is time to; called after each block of records,
    // so the clock is read once a block.
    void Update(std::int64_t records, std::int64_t bytesDone);

    // Writes one complete message line (ending in "\n") on standard error.
    void Message(std::string_view line);

    // Wipes the line, leaving the terminal as it was; the line stays off.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;

    void Write(std::string_view bytes) const;
    void AppendWipe(std::string& bytes) const;

    bool active_ = false;
    int fd_ = -1;
    std::int64_t bytesTotal_ = 0;
    double delaySeconds_ = 0;
    std::size_t columns_ = ProgressPolicy::kDefaultColumns;
    Clock::time_point start_{};
    Clock::time_point lastDraw_{};
    std::string shown_;  // the text on the terminal now; empty when none
};

}  // namespace vorkelan::batch
