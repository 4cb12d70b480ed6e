/*
 * Writes the report lines of the three-dimensional inverse and of the iterative length computation
 * into a ReportText, lengths through FormatNumberTo and angles through FormatAngleTo in the
 * caller's angle format. AppendInverse3DReport checks how far the computation reached before each
 * group of lines, so a run that stopped part-way ends the report after the last finished step.
 * LineWriter and AppendCount take each line from report.AppendLine() and write into it in place,
 * so the report's reused strings keep their buffers. AppendUnsettledNote is a separate call that
 * adds the note on unreliable azimuths.
 */
#include "calc/report.h"

#include <charconv>

#include "text/angle_format.h"
#include "text/number_format.h"

namespace vorkelan {
namespace {

// "<label><count>" with the count as a plain decimal integer; the line, for
// more to follow.
std::string& AppendCount(ReportText& report, std::string_view label, int count)
{
    std::string& line = report.AppendLine();
    line.assign(label);
    // Room for the digits and sign of the count; a 32-bit int needs at most 11, as in -2147483648.
    char digits[16];
    // to_chars writes no terminator: its returned ptr ends the range, so a count of 7 appends just
    // "7".
    line.append(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
    // The reference lets the caller append more to the same line, as AppendUnsettledNote does; it
    // holds only until the report's next Append, AppendLine or Clear.
    return line;
}

// The lines are written in place into the report's own strings.
class LineWriter {
public:
    LineWriter(ReportText& report, TAngleFormat angleFormat) : report_(report), angleFormat_(angleFormat) {}

    // Goes through Append, so an item holding "\r\n" becomes several lines and an empty item one
    // empty line.
    void Text(std::string_view item) { report_.Append(item); }

    // label + N(a) + middle + N(b) + " m"
    void TwoLengths(std::string_view label, double a, std::string_view middle, double b, int decimals)
    {
        std::string& line = report_.AppendLine();
        line.append(label);
        FormatNumberTo(line, a, decimals);
        line.append(middle);
        FormatNumberTo(line, b, decimals);
        line.append(" m");
    }

    // label + N(v, 6) + " m"
    void Length(std::string_view label, double metres)
    {
        std::string& line = report_.AppendLine();
        line.append(label);
        FormatNumberTo(line, metres, 6);
        line.append(" m");
    }

    // label + A(degrees, decimals, "+-")
    void Angle(std::string_view label, double degrees, int decimals)
    {
        std::string& line = report_.AppendLine();
        line.append(label);
        FormatAngleTo(line, degrees, decimals, "+-", angleFormat_);
    }

    // label + N(metres, 4) + middle + A(degrees, 4, signs)
    void Position(std::string_view label, double metres, std::string_view middle, double degrees,
                  std::string_view signChars)
    {
        std::string& line = report_.AppendLine();
        line.append(label);
        FormatNumberTo(line, metres, 4);
        line.append(middle);
        FormatAngleTo(line, degrees, 4, signChars, angleFormat_);
    }

private:
    ReportText& report_;
    TAngleFormat angleFormat_;
};

}  // namespace

void AppendInverse3DReport(const Inverse3DResult& r, TAngleFormat angleFormat, ReportText& report)
{
    using Reached = Inverse3DResult::Reached;
    const GpnhriResult& e = r.ellipsoidal;
    // The count line only for the iterative branch once it reached any step; the shortcut line
    // only for a finished antipodal branch; other branches write nothing here.
    if (e.branch == GpnhriBranch::Iteration && e.reached != GpnhriResult::Reached::Nothing)
        AppendCount(report, "gpnhri Count=", e.passes);
    if (e.branch == GpnhriBranch::Antipodal && e.reached == GpnhriResult::Reached::Done)
        report.Append("************ gpnhri: Shortcut ********");

    // Each line that shows a station's coordinate in degrees waits for that
    // conversion; the lines before it stay when it failed.
    const auto reached = [&](Reached step) { return r.reached >= step; };
    // Without the chord step nothing past the ellipsoidal line is written, not even the blank line
    // below.
    if (!reached(Reached::Chord)) return;
    LineWriter out(report, angleFormat);
    // A station's block; false where a coordinate stopped it.
    const auto station = [&](std::string_view heading, const Cartesian& p, Reached latitude, double latDeg,
                             Reached longitude, double lonDeg, double h) {
        out.Text(heading);
        // The heading is already written, so a failed latitude leaves the heading as the report's
        // last line.
        if (!reached(latitude)) return false;
        out.Position("  X = ", p.X, " m   LAT =  ", latDeg, "NS");
        if (!reached(longitude)) return false;
        out.Position("  Y = ", p.Y, " m   LON =  ", lonDeg, "EW");
        out.TwoLengths("  Z = ", p.Z, " m   EHT = ", h, 4);
        out.Text("  ");
        return true;
    };
    out.Text("");
    // The second station and everything after it are written only when the first station's block
    // was complete.
    if (!station("  First  Station : ", r.first, Reached::FirstLatitude, r.lat1Deg, Reached::FirstLongitude,
                 r.lon1Deg, r.h1))
        return;
    if (!station("  Second Station : ", r.second, Reached::SecondLatitude, r.lat2Deg, Reached::SecondLongitude,
                 r.lon2Deg, r.h2))
        return;
    out.Angle("  Forward azimuth         FAZ =  ", r.forwardAzimuthDeg, 4);
    out.Angle("  Back azimuth            BAZ =  ", r.backAzimuthDeg, 4);
    out.Length("  Ellipsoidal distance      S = ", r.distanceM);
    out.Length("  Delta height             dh = ", r.heightDifferenceM);
    out.Length("  Mark-to-mark distance     D = ", r.chordM);
    out.Text("  ");
    out.TwoLengths("  DX = ", r.dx, " m   DN = ", r.dn, 6);
    out.TwoLengths("  DY = ", r.dy, " m   DE = ", r.de, 6);
    out.TwoLengths("  DZ = ", r.dz, " m   DU = ", r.du, 6);
    // Without a zenith, the leading "\r\n" in the Append makes an empty line, followed by the
    // "Zenith = False !!" line.
    if (r.hasZenith) {
        out.Text("  ");
        out.Angle("  Zenith (mk-to-mk)        ZD =  ", r.zenithDeg, 5);
        out.Angle("  Apparent zenith distance    =  ", r.apparentZenithDeg, 5);
    } else {
        out.Text("\r\n  Zenith = False !!");
    }
    // The "ConvS sl=" line needs the computation to have reached its last step.
    if (!reached(Reached::Done)) return;
    std::string& line = report.AppendLine();
    line.append("ConvS sl=");
    FormatNumberTo(line, r.distanceLessArcM, 4);
}

void AppendGetLength2Report(const GetLength2Result& r, ReportText& report)
{
    // Coincident stations have no iteration to count, and a computation that reached nothing has
    // no count to show.
    if (r.coincident || r.reached == GetLength2Result::Reached::Nothing) return;
    AppendCount(report, "GetLength2 iter=", r.passes);
}

void AppendUnsettledNote(const Inverse3DResult& r, ReportText& report)
{
    if (r.ellipsoidal.settled) return;
    // The equatorial shortcut gets its own wording and no pass count; any other unsettled branch
    // reports how many passes it ran.
    if (r.ellipsoidal.branch == GpnhriBranch::Antipodal) {
        report.AppendLine().append(
            "gpnhri took both stations to lie on the equator: S, FAZ and BAZ are unreliable, FAZ and BAZ not shown");
        return;
    }
    AppendCount(report, "gpnhri did not settle in ", r.ellipsoidal.passes)
        .append(" passes: FAZ and BAZ are unreliable and not shown");
}

}  // namespace vorkelan
