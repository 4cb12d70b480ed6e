#include "batch/progress.h"

#include <cstdio>

#include <unistd.h>

#include "platform/file_system.h"

namespace vorkelan::batch {
namespace {

// A process in the background of its terminal does not draw: the line
// would land in the middle of whatever the foreground job shows (and with
// "stty tostop" the write would stop the process). A terminal that is not
// the controlling one reports no foreground group; it is drawn on.
bool InForeground(int fd)
{
    const pid_t group = ::tcgetpgrp(fd);
    return group < 0 || group == ::getpgrp();
}

}  // namespace

ProgressLine::ProgressLine(int fd, std::int64_t bytesTotal, double delaySeconds, std::size_t columns)
    : active_(true), fd_(fd), bytesTotal_(bytesTotal), delaySeconds_(delaySeconds),
      columns_(columns > 0 ? columns : ProgressPolicy::kDefaultColumns), start_(Clock::now())
{
}

void ProgressLine::Update(std::int64_t records, std::int64_t bytesDone)
{
    if (!active_) return;
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    if (elapsed < delaySeconds_) return;
    if (!shown_.empty() && std::chrono::duration<double>(now - lastDraw_).count() < ProgressPolicy::kRedrawSeconds)
        return;
    lastDraw_ = now;
    if (!InForeground(fd_)) return;

    const std::string text = FormatProgressLine({records, bytesDone, bytesTotal_, elapsed}, columns_);
    std::string bytes = "\r" + text;
    // Blanks over what a longer earlier line left; they count as shown, so
    // the final wipe covers them too.
    if (shown_.size() > text.size()) bytes.append(shown_.size() - text.size(), ' ');
    shown_ = bytes.substr(1);
    Write(bytes);
}

void ProgressLine::AppendWipe(std::string& bytes) const
{
    // Blanks rather than an erase-line control sequence: every terminal,
    // however plain, knows a carriage return and a space.
    bytes.push_back('\r');
    bytes.append(shown_.size(), ' ');
    bytes.push_back('\r');
}

void ProgressLine::Message(std::string_view line)
{
    if (shown_.empty()) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        return;
    }
    // Wipe, message, line again: one write, so nothing can come between.
    std::string bytes;
    AppendWipe(bytes);
    bytes.append(line);
    bytes.append(shown_);
    Write(bytes);
}

void ProgressLine::Finish()
{
    if (!shown_.empty()) {
        std::string bytes;
        AppendWipe(bytes);
        Write(bytes);
        shown_.clear();
    }
    active_ = false;
}

void ProgressLine::Write(std::string_view bytes) const
{
    // The progress line is a courtesy: a terminal that refuses it changes
    // nothing about the run.
    WriteAll(fd_, bytes);
}

}  // namespace vorkelan::batch
