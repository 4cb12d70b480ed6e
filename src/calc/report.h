// The report text of a calculation: the line of the ellipsoidal inverse, the
// Earth-centred X/Y/Z of both stations, the ellipsoidal line, the
// differences in the Earth-centred and the local frame, the zenith distances
// and the line of the iterative inverse. Written from the values the two
// computations return, only for a caller that reads it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geodesy/get_length2.h"
#include "geodesy/inverse3d.h"
#include "text/units.h"

namespace vorkelan {

// The report text as the report window shows it: a list of lines. An appended
// item that holds a carriage return and line feed shows as two lines.
//
// The report is rebuilt for every calculation, so the strings of the lines
// that Clear() drops are kept and handed out again, line for line, by the
// next run: once a report has reached its size, building it again allocates
// nothing.
class ReportText {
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

// Appends the lines of the three-dimensional inverse: first the line of its
// ellipsoidal solution ("gpnhri Count=" and the passes, the shortcut line of
// the antipodal solution, nothing on one meridian), then its own lines, angles
// in angleFormat and lengths in metres. A computation that stopped part-way
// gets the lines of the steps it finished.
void AppendInverse3DReport(const Inverse3DResult& r, TAngleFormat angleFormat, ReportText& report);

// Appends "GetLength2 iter=" and the passes once the iteration has ended;
// nothing for coincident stations or a computation that stopped before.
void AppendGetLength2Report(const GetLength2Result& r, ReportText& report);

// After the usual lines: where the azimuths of the ellipsoidal solution of
// the three-dimensional inverse cannot be trusted (it stopped at its pass
// limit, or took the equatorial shortcut for a station off the equator), a
// line saying so and that they are not shown; nothing where they hold.
void AppendUnsettledNote(const Inverse3DResult& r, ReportText& report);

}  // namespace vorkelan
