// State that one calculation leaves for the next: the report text and the
// azimuths of the latest inverse computation. Owned by the window (or by the
// command line) and handed to the geodetic routines, so a test can replay a
// sequence of calculations.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorkelan {

// The report text as the report window shows it: a list of lines. An appended
// item that holds a carriage return and line feed shows as two lines.
class TReportText {
public:
    void Clear() { lines_.clear(); }

    void Append(std::string_view item)
    {
        for (;;) {
            const auto crlf = item.find("\r\n");
            if (crlf == std::string_view::npos) break;
            lines_.emplace_back(item.substr(0, crlf));
            item.remove_prefix(crlf + 2);
        }
        lines_.emplace_back(item);
    }

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

struct TCalcState {
    TReportText Report;
    // Degrees, of the latest inverse computation: at the first station toward
    // the second, and at the second station back toward the first.
    double LastForwardAzimuth = 0;
    double LastBackAzimuth = 0;
};

}  // namespace vorkelan
