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
    BoxWriter(CalcResults& results, const TUnitState& units, bool texts)
        : results_(results), units_(units), texts_(texts)
    {
    }

    void length(ResultBox box, double metres)
    {
        ResultField& f = results_[box];
        f.Value = metres;
        f.Text.clear();
        if (texts_) FormatLengthTo(f.Text, metres, units_);
    }

    void azimuth(ResultBox box, double deg)
    {
        ResultField& f = results_[box];
        f.Value = deg;
        f.Text.clear();
        if (texts_) FormatAngleTo(f.Text, deg, kAzimuthDecimals, kAzimuthSigns, units_.AngleFormatIndex);
    }

    void copy(ResultBox to, ResultBox from) { results_[to] = results_[from]; }

private:
    CalcResults& results_;
    const TUnitState& units_;
    bool texts_;
};

}  // namespace

void Calculate(const StationTexts& stations, const TUnitState& units, CalcResults& r, const CalcWanted& wanted)
{
    using B = ResultBox;
    TReportText* const report = wanted.Report;
    if (report) report->Clear();
    r.ClearAll();
    BoxWriter set(r, units, wanted.Texts);

    const double lat1 = ParseAngleText(stations.Lat1);
    const double lon1 = ParseAngleText(stations.Lon1);
    const double h1 = units.HeightMetres(ParseNumberText(stations.Alt1));
    const double h2 = units.HeightMetres(ParseNumberText(stations.Alt2));
    const double lat2 = ParseAngleText(stations.Lat2);
    const double lon2 = ParseAngleText(stations.Lon2);

    // A height typed in miles can exceed the largest double once in metres.
    // Neither computation can run on it: both count as failed, which leaves
    // nine empty boxes and an empty report.
    if (!std::isfinite(h1) || !std::isfinite(h2)) return;

    // Mark-to-mark column. The results the difference column is taken
    // against stay 0 when this computation fails.
    double dm = 0, am12 = 0, am21 = 0;
    const TInverse3DResult chord = Inverse3D(lat1, lon1, lat2, lon2, h1, h2);
    if (report) AppendInverse3DReport(chord, units.AngleFormatIndex, *report);
    if (chord.reached == TInverse3DResult::Reached::Done) {
        set.length(B::Dist, chord.chordM);
        set.azimuth(B::Dir12, chord.forwardAzimuthDeg);
        set.azimuth(B::Dir21, chord.backAzimuthDeg);
        dm = chord.chordM;
        am12 = chord.forwardAzimuthDeg;
        am21 = chord.backAzimuthDeg;
    }

    // Ellipsoidal column and differences.
    const TGetLength2Result line = GetLength2(lat1, lon1, lat2, lon2, h1, h2);
    if (report) AppendGetLength2Report(line, *report);
    if (line.reached != TGetLength2Result::Reached::Done) {
        r.ClearAll();
        return;
    }
    const double s = line.distanceM;
    if (std::isnan(s)) {
        // The iteration did not settle (nearly antipodal stations): only the
        // mark-to-mark distance is left standing.
        r.OutOfRange = true;
        if (wanted.Texts) r[B::Distb].Text.assign(kOutOfRangeText);
        r[B::Dir12].Clear();
        r[B::Dir21].Clear();
        return;
    }
    set.length(B::Distb, s);
    set.length(B::Distd, s - dm);
    if (std::fabs(s) < kShortLineM) {
        set.copy(B::Dir12b, B::Dir12);
        set.copy(B::Dir21b, B::Dir21);
        set.azimuth(B::Dir12d, 0);
        set.copy(B::Dir21d, B::Dir12d);
    } else {
        const double fwd = line.forwardAzimuthDeg;
        const double back = line.backAzimuthDeg;
        set.azimuth(B::Dir12b, fwd);
        set.azimuth(B::Dir21b, back);
        // Plain differences of two azimuths in [0°, 360°], not folded into
        // ±180°.
        set.azimuth(B::Dir12d, fwd - am12);
        set.azimuth(B::Dir21d, back - am21);
    }
}

CalcOutput Calculate(const CalcInput& input, TCalcState& state)
{
    CalcOutput out;
    out.Settled = SettleUnits(input.ComboBoxDegText, input.ComboBoxUnitText);
    Calculate(input.Stations, out.Settled.Units, out, CalcWanted{true, &state.Report});
    return out;
}

}  // namespace vorkelan
