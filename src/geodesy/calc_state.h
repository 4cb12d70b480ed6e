// State that one calculation leaves for the next: the report text and the
// azimuths of the latest inverse computation. Owned by the window (or by the
// command line) and handed to the geodetic routines, so a test can replay a
// sequence of calculations.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorkelan {

// The report text as the report window shows it: a list of lines. An appended
// item that holds a carriage return and line feed shows as two lines.
//
// The report is rebuilt for every calculation, so the strings of the lines
// that Clear() drops are kept and handed out again, line for line, by the
// next run: once a report has reached its size, building it again allocates
// nothing.
class TReportText {
public:
    void Clear()
    {
        // The last line goes in first, so the first line comes out first.
        while (!lines_.empty()) {
            spare_.push_back(std::move(lines_.back()));
            lines_.pop_back();
        }
    }

    void Append(std::string_view item)
    {
        for (;;) {
            const auto crlf = item.find("\r\n");
            if (crlf == std::string_view::npos) break;
            AppendLine().assign(item.substr(0, crlf));
            item.remove_prefix(crlf + 2);
        }
        AppendLine().assign(item);
    }

    // A new, empty last line for the caller to write in place. The reference
    // holds until the next Append, AppendLine or Clear.
    std::string& AppendLine()
    {
        if (spare_.empty()) return lines_.emplace_back();
        lines_.push_back(std::move(spare_.back()));
        spare_.pop_back();
        lines_.back().clear();
        return lines_.back();
    }

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    std::vector<std::string> spare_;  // dropped lines, the first one last
};

struct TCalcState {
    TReportText Report;
    // Degrees, of the latest inverse computation: at the first station toward
    // the second, and at the second station back toward the first.
    double LastForwardAzimuth = 0;
    double LastBackAzimuth = 0;
};

}  // namespace vorkelan
