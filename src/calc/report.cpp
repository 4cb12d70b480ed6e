#include "calc/report.h"

#include <charconv>

#include "text/angle_format.h"
#include "text/number_format.h"

namespace vorkelan {
namespace {

// "<label><count>" with the count as a plain decimal integer.
void appendCount(TReportText& report, std::string_view label, int count)
{
    std::string& line = report.AppendLine();
    line.assign(label);
    char digits[16];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
}

// The lines are written in place into the report's own strings.
class LineWriter {
public:
    LineWriter(TReportText& report, TAngleFormat angleFormat) : report_(report), angleFormat_(angleFormat) {}

    void text(std::string_view item) { report_.Append(item); }

    // label + N(a) + middle + N(b) + " m"
    void twoLengths(std::string_view label, double a, std::string_view middle, double b, int decimals)
    {
        std::string& line = report_.AppendLine();
        line.append(label);
        FormatNumberTo(line, a, decimals);
        line.append(middle);
        FormatNumberTo(line, b, decimals);
        line.append(" m");
    }

    // label + N(v, 6) + " m"
    void length(std::string_view label, double metres)
    {
        std::string& line = report_.AppendLine();
        line.append(label);
        FormatNumberTo(line, metres, 6);
        line.append(" m");
    }

    // label + A(degrees, decimals, "+-")
    void angle(std::string_view label, double degrees, int decimals)
    {
        std::string& line = report_.AppendLine();
        line.append(label);
        FormatAngleTo(line, degrees, decimals, "+-", angleFormat_);
    }

    // label + N(metres, 4) + middle + A(degrees, 4, signs)
    void position(std::string_view label, double metres, std::string_view middle, double degrees,
                  std::string_view signChars)
    {
        std::string& line = report_.AppendLine();
        line.append(label);
        FormatNumberTo(line, metres, 4);
        line.append(middle);
        FormatAngleTo(line, degrees, 4, signChars, angleFormat_);
    }

private:
    TReportText& report_;
    TAngleFormat angleFormat_;
};

}  // namespace

void AppendInverse3DReport(const TInverse3DResult& r, TAngleFormat angleFormat, TReportText& report)
{
    using Reached = TInverse3DResult::Reached;
    const TGpnhriResult& e = r.ellipsoidal;
    if (e.branch == TGpnhriBranch::Iteration && e.reached != TGpnhriResult::Reached::Nothing)
        appendCount(report, "gpnhri Count=", e.passes);
    if (e.branch == TGpnhriBranch::Antipodal && e.reached == TGpnhriResult::Reached::Done)
        report.Append("************ gpnhri: Shortcut ********");

    // Each line that shows a station's coordinate in degrees waits for that
    // conversion; the lines before it stay when it failed.
    const auto reached = [&](Reached step) { return r.reached >= step; };
    if (!reached(Reached::Chord)) return;
    LineWriter out(report, angleFormat);
    // A station's block; false where a coordinate stopped it.
    const auto station = [&](std::string_view heading, const TCartesian& p, Reached latitude, double latDeg,
                             Reached longitude, double lonDeg, double h) {
        out.text(heading);
        if (!reached(latitude)) return false;
        out.position("  X = ", p.X, " m   LAT =  ", latDeg, "NS");
        if (!reached(longitude)) return false;
        out.position("  Y = ", p.Y, " m   LON =  ", lonDeg, "EW");
        out.twoLengths("  Z = ", p.Z, " m   EHT = ", h, 4);
        out.text("  ");
        return true;
    };
    out.text("");
    if (!station("  First  Station : ", r.first, Reached::FirstLatitude, r.lat1Deg, Reached::FirstLongitude,
                 r.lon1Deg, r.h1))
        return;
    if (!station("  Second Station : ", r.second, Reached::SecondLatitude, r.lat2Deg, Reached::SecondLongitude,
                 r.lon2Deg, r.h2))
        return;
    out.angle("  Forward azimuth         FAZ =  ", r.forwardAzimuthDeg, 4);
    out.angle("  Back azimuth            BAZ =  ", r.backAzimuthDeg, 4);
    out.length("  Ellipsoidal distance      S = ", r.distanceM);
    out.length("  Delta height             dh = ", r.heightDifferenceM);
    out.length("  Mark-to-mark distance     D = ", r.chordM);
    out.text("  ");
    out.twoLengths("  DX = ", r.dx, " m   DN = ", r.dn, 6);
    out.twoLengths("  DY = ", r.dy, " m   DE = ", r.de, 6);
    out.twoLengths("  DZ = ", r.dz, " m   DU = ", r.du, 6);
    if (r.hasZenith) {
        out.text("  ");
        out.angle("  Zenith (mk-to-mk)        ZD =  ", r.zenithDeg, 5);
        out.angle("  Apparent zenith distance    =  ", r.apparentZenithDeg, 5);
    } else {
        out.text("\r\n  Zenith = False !!");
    }
    if (!reached(Reached::Done)) return;
    std::string& line = report.AppendLine();
    line.append("ConvS sl=");
    FormatNumberTo(line, r.distanceLessArcM, 4);
}

void AppendGetLength2Report(const TGetLength2Result& r, TReportText& report)
{
    if (r.coincident || r.reached == TGetLength2Result::Reached::Nothing) return;
    appendCount(report, "GetLength2 iter=", r.passes);
}

}  // namespace vorkelan
