#include "calc/calculation.h"

#include <array>
#include <cmath>

#include "calc/station_reading.h"
#include "geodesy/get_length2.h"
#include "geodesy/inverse3d.h"
#include "text/angle_format.h"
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
    // A latitude beyond ±90° names no point (a text reading as one is
    // refused before it gets here, and a conversion never gives one).
    if (std::fabs(lat1) > kMaxLatitudeDeg || std::fabs(lat2) > kMaxLatitudeDeg) return;

    // A height typed in miles can exceed the largest double once in metres.
    // Neither computation can run on it: both count as failed, which leaves
    // nine empty boxes and an empty report.
    if (!std::isfinite(h1) || !std::isfinite(h2)) return;

    // Mark-to-mark column. The results the difference column is taken
    // against stay 0 when this computation fails.
    double dm = 0, am12 = 0, am21 = 0;
    const Inverse3DResult chord = Inverse3D(lat1, lon1, lat2, lon2, h1, h2);
    if (report) AppendInverse3DReport(chord, units.AngleFormatIndex, *report);
    // Where the second solution stopped at its pass limit its azimuths are
    // those of the last pass, off by up to 180° on nearly antipodal lines;
    // where it took its equatorial shortcut for a station off the equator
    // they are as far off: neither they nor the differences against them
    // are shown.
    const bool azimuthsSettled = chord.ellipsoidal.settled;
    if (chord.reached == Inverse3DResult::Reached::Done) {
        set.Length(B::Dist, chord.chordM);
        if (azimuthsSettled) {
            set.Azimuth(B::Dir12, chord.forwardAzimuthDeg);
            set.Azimuth(B::Dir21, chord.backAzimuthDeg);
        }
        dm = chord.chordM;
        am12 = chord.forwardAzimuthDeg;
        am21 = chord.backAzimuthDeg;
    }

    // Ellipsoidal column and differences.
    const GetLength2Result line = GetLength2(lat1, lon1, lat2, lon2, h1, h2);
    if (report) {
        AppendGetLength2Report(line, *report);
        AppendUnsettledNote(chord, *report);
    }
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
        if (azimuthsSettled) {
            set.Azimuth(B::Dir12d, 0);
            set.Copy(B::Dir21d, B::Dir12d);
        }
    } else {
        const double fwd = line.forwardAzimuthDeg;
        const double back = line.backAzimuthDeg;
        set.Azimuth(B::Dir12b, fwd);
        set.Azimuth(B::Dir21b, back);
        // Plain differences of two azimuths in [0°, 360°], not folded into
        // ±180°.
        if (azimuthsSettled) {
            set.Azimuth(B::Dir12d, fwd - am12);
            set.Azimuth(B::Dir21d, back - am21);
        }
    }
}

void Calculate(const StationTexts& stations, const UnitState& units, CalcResults& results, const CalcWanted& wanted)
{
    // A text that cannot mean what it says (no readable angle, a latitude
    // beyond ±90°, a coordinate with the other one's hemisphere mark, a
    // height that is no number) is refused: nine empty boxes and an empty
    // report, as for no text at all.
    const std::array<FieldReading, 6> read = ReadStations(stations, units);
    for (const FieldReading& field : read) {
        if (field.fault == ForwardFault::None) continue;
        results.ClearAll();
        if (wanted.report) wanted.report->Clear();
        return;
    }
    Calculate(StationValues{read[0].value, read[1].value, read[2].value, read[3].value, read[4].value, read[5].value},
              units, results, wanted);
}

CalcOutput Calculate(const CalcInput& input, CalcState& state)
{
    CalcOutput out;
    out.settled = SettleUnits(input.ComboBoxDegText, input.ComboBoxUnitText);
    Calculate(input.stations, out.settled.units, out, CalcWanted{true, &state.report});
    return out;
}

}  // namespace vorkelan
