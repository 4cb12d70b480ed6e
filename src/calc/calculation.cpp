#include "calc/calculation.h"

#include <cmath>

#include "geodesy/get_length2.h"
#include "geodesy/inverse3d.h"
#include "text/angle_format.h"
#include "text/angle_text.h"
#include "text/number_format.h"

namespace vorkelan {
namespace {

// The ellipsoidal distance box when the iteration did not settle.
constexpr std::string_view kOutOfRangeText = " Out of range";

// Below this ellipsoidal distance (metres) the ellipsoidal azimuths are not
// shown: between footpoints this close they name no useful direction (for
// coincident footpoints they are the conventional 0° and 180°), so the
// mark-to-mark azimuths stand in for them.
constexpr double kShortLineM = 2;

// Sets one result box: its value and, when texts are wanted, its text,
// written in place so the string keeps its buffer.
class BoxWriter {
public:
    BoxWriter(CalcResults& results, const UnitState& units, bool texts)
        : results_(results), units_(units), texts_(texts)
    {
    }

    void Length(ResultBox box, double metres)
    {
        ResultField& f = results_[box];
        f.value = metres;
        f.text.clear();
        if (texts_) FormatLengthTo(f.text, metres, units_);
    }

    void Azimuth(ResultBox box, double deg)
    {
        ResultField& f = results_[box];
        f.value = deg;
        f.text.clear();
        if (texts_) FormatAngleTo(f.text, deg, kAzimuthDecimals, kAzimuthSigns, units_.AngleFormatIndex);
    }

    void Copy(ResultBox to, ResultBox from) { results_[to] = results_[from]; }

private:
    CalcResults& results_;
    const UnitState& units_;
    bool texts_;
};

}  // namespace

void Calculate(const StationValues& stations, const UnitState& units, CalcResults& r, const CalcWanted& wanted)
{
    using B = ResultBox;
    ReportText* const report = wanted.report;
    if (report) report->Clear();
    r.ClearAll();
    BoxWriter set(r, units, wanted.texts);

    const auto [lat1, lon1, h1, lat2, lon2, h2] = stations;

    // A height typed in miles can exceed the largest double once in metres.
    // Neither computation can run on it: both count as failed, which leaves
    // nine empty boxes and an empty report.
    if (!std::isfinite(h1) || !std::isfinite(h2)) return;

    // Mark-to-mark column. The results the difference column is taken
    // against stay 0 when this computation fails.
    double dm = 0, am12 = 0, am21 = 0;
    const Inverse3DResult chord = Inverse3D(lat1, lon1, lat2, lon2, h1, h2);
    if (report) AppendInverse3DReport(chord, units.AngleFormatIndex, *report);
    if (chord.reached == Inverse3DResult::Reached::Done) {
        set.Length(B::Dist, chord.chordM);
        set.Azimuth(B::Dir12, chord.forwardAzimuthDeg);
        set.Azimuth(B::Dir21, chord.backAzimuthDeg);
        dm = chord.chordM;
        am12 = chord.forwardAzimuthDeg;
        am21 = chord.backAzimuthDeg;
    }

    // Ellipsoidal column and differences.
    const GetLength2Result line = GetLength2(lat1, lon1, lat2, lon2, h1, h2);
    if (report) AppendGetLength2Report(line, *report);
    if (line.reached != GetLength2Result::Reached::Done) {
        r.ClearAll();
        return;
    }
    const double s = line.distanceM;
    if (std::isnan(s)) {
        // The iteration did not settle (nearly antipodal stations): only the
        // mark-to-mark distance is left standing.
        r.outOfRange = true;
        if (wanted.texts) r[B::Distb].text.assign(kOutOfRangeText);
        r[B::Dir12].Clear();
        r[B::Dir21].Clear();
        return;
    }
    set.Length(B::Distb, s);
    set.Length(B::Distd, s - dm);
    if (std::fabs(s) < kShortLineM) {
        set.Copy(B::Dir12b, B::Dir12);
        set.Copy(B::Dir21b, B::Dir21);
        set.Azimuth(B::Dir12d, 0);
        set.Copy(B::Dir21d, B::Dir12d);
    } else {
        const double fwd = line.forwardAzimuthDeg;
        const double back = line.backAzimuthDeg;
        set.Azimuth(B::Dir12b, fwd);
        set.Azimuth(B::Dir21b, back);
        // Plain differences of two azimuths in [0°, 360°], not folded into
        // ±180°.
        set.Azimuth(B::Dir12d, fwd - am12);
        set.Azimuth(B::Dir21d, back - am21);
    }
}

void Calculate(const StationTexts& stations, const UnitState& units, CalcResults& results, const CalcWanted& wanted)
{
    const double lat1 = ParseAngleText(stations.Lat1);
    const double lon1 = ParseAngleText(stations.Lon1);
    const double h1 = units.HeightMetres(ParseNumberText(stations.Alt1));
    const double h2 = units.HeightMetres(ParseNumberText(stations.Alt2));
    const double lat2 = ParseAngleText(stations.Lat2);
    const double lon2 = ParseAngleText(stations.Lon2);
    Calculate(StationValues{lat1, lon1, h1, lat2, lon2, h2}, units, results, wanted);
}

CalcOutput Calculate(const CalcInput& input, CalcState& state)
{
    CalcOutput out;
    out.settled = SettleUnits(input.ComboBoxDegText, input.ComboBoxUnitText);
    Calculate(input.stations, out.settled.units, out, CalcWanted{true, &state.report});
    return out;
}

}  // namespace vorkelan
