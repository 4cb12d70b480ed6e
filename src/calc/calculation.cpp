#include "calc/calculation.h"

#include <cmath>

#include "geodesy/computation_failure.h"
#include "geodesy/get_length2.h"
#include "geodesy/inverse3d.h"
#include "text/angle_format.h"
#include "text/angle_text.h"
#include "text/number_format.h"

namespace vorkelan {
namespace {

constexpr double kNone = CalcResults::kNone;

// Azimuths in the result boxes: four decimals of seconds (or the matching
// precision of the other formats), "+" or "-" in front.
constexpr int kAzimuthDecimals = 4;
constexpr std::string_view kAzimuthSigns = "+-";

// Below this ellipsoidal distance (metres) the ellipsoidal azimuths are not
// shown: between footpoints this close they name no useful direction (for
// coincident footpoints they are the conventional 0° and 180°), so the
// mark-to-mark azimuths stand in for them.
constexpr double kShortLineM = 2;

void ClearResultFields(CalcResults& r)
{
    for (std::string* box : {&r.EditDistb, &r.EditDir12b, &r.EditDir21b, &r.EditDist, &r.EditDir12, &r.EditDir21,
                             &r.EditDistd, &r.EditDir12d, &r.EditDir21d})
        box->clear();
    r.Distb = r.Dir12b = r.Dir21b = kNone;
    r.Dist = r.Dir12 = r.Dir21 = kNone;
    r.Distd = r.Dir12d = r.Dir21d = kNone;
}

// The result boxes are written in place, so their strings keep their
// buffers from one calculation to the next.
void setAzimuth(std::string& box, double deg, TAngleFormat format)
{
    box.clear();
    FormatAngleTo(box, deg, kAzimuthDecimals, kAzimuthSigns, format);
}

void setLength(std::string& box, double metres, const TUnitState& units)
{
    box.clear();
    FormatLengthTo(box, metres, units);
}

}  // namespace

bool CalcResults::AllEmpty() const
{
    return EditDistb.empty() && EditDir12b.empty() && EditDir21b.empty() && EditDist.empty() &&
           EditDir12.empty() && EditDir21.empty() && EditDistd.empty() && EditDir12d.empty() &&
           EditDir21d.empty();
}

void RunCalculation(const StationTexts& texts, const UnitSettlement& settled, TCalcState& state,
                    CalcResults& r)
{
    const TUnitState& units = settled.Units;
    const TAngleFormat format = units.AngleFormatIndex;

    // The mark-to-mark results the difference column is taken against; they
    // stay 0 when the first computation fails.
    double dm = 0, am12 = 0, am21 = 0;

    state.Report.Clear();
    ClearResultFields(r);

    const double lat1 = ParseAngleText(texts.EditLat1);
    const double lon1 = ParseAngleText(texts.EditLon1);
    // Heights are typed in metres when the height caption says "(m)", else in
    // the selected unit.
    double h1 = ParseNumberText(texts.EditAlt1);
    double h2 = ParseNumberText(texts.EditAlt2);
    if (settled.LabelAlt.find("(m)") == std::string::npos) {
        h1 = h1 * units.LengthUnitFactor;
        h2 = h2 * units.LengthUnitFactor;
    }
    const double lat2 = ParseAngleText(texts.EditLat2);
    const double lon2 = ParseAngleText(texts.EditLon2);

    // A height typed in miles can exceed the largest double once in metres.
    // Neither computation can run on it: both count as failed, which leaves
    // nine empty boxes and an empty report.
    if (!std::isfinite(h1) || !std::isfinite(h2)) return;

    // Mark-to-mark column.
    try {
        r.EditDist.clear();
        r.EditDir12.clear();
        r.EditDir21.clear();
        const double d = Inverse3D(lat1, lon1, lat2, lon2, h1, h2, format, state);
        setLength(r.EditDist, d, units);
        setAzimuth(r.EditDir12, state.LastForwardAzimuth, format);
        setAzimuth(r.EditDir21, state.LastBackAzimuth, format);
        r.Dist = d;
        r.Dir12 = state.LastForwardAzimuth;
        r.Dir21 = state.LastBackAzimuth;
        dm = d;
        am12 = state.LastForwardAzimuth;
        am21 = state.LastBackAzimuth;
    } catch (const ComputationFailure&) {
        ClearResultFields(r);
    }

    // Ellipsoidal column and differences.
    try {
        r.EditDistb.clear();
        r.EditDir12b.clear();
        r.EditDir21b.clear();
        r.EditDistd.clear();
        r.EditDir12d.clear();
        r.EditDir21d.clear();
        r.Distb = r.Dir12b = r.Dir21b = kNone;
        r.Distd = r.Dir12d = r.Dir21d = kNone;
        const double s = GetLength2(lat1, lon1, lat2, lon2, h1, h2, state);
        if (std::isnan(s)) {
            // The iteration did not settle (nearly antipodal stations): only
            // the mark-to-mark distance is left standing.
            r.EditDistb.assign(" Out of range");
            r.EditDir12.clear();
            r.EditDir21.clear();
            r.Dir12 = r.Dir21 = kNone;
            return;
        }
        setLength(r.EditDistb, s, units);
        setLength(r.EditDistd, s - dm, units);
        r.Distb = s;
        r.Distd = s - dm;
        if (std::fabs(s) < kShortLineM) {
            r.EditDir12b = r.EditDir12;
            r.EditDir21b = r.EditDir21;
            setAzimuth(r.EditDir12d, 0, format);
            r.EditDir21d = r.EditDir12d;
            r.Dir12b = r.Dir12;
            r.Dir21b = r.Dir21;
            r.Dir12d = 0;
            r.Dir21d = 0;
        } else {
            const double fwd = state.LastForwardAzimuth;
            const double back = state.LastBackAzimuth;
            setAzimuth(r.EditDir12b, fwd, format);
            setAzimuth(r.EditDir21b, back, format);
            // Plain differences of two azimuths in [0°, 360°], not folded
            // into ±180°.
            setAzimuth(r.EditDir12d, fwd - am12, format);
            setAzimuth(r.EditDir21d, back - am21, format);
            r.Dir12b = fwd;
            r.Dir21b = back;
            r.Dir12d = fwd - am12;
            r.Dir21d = back - am21;
        }
    } catch (const ComputationFailure&) {
        ClearResultFields(r);
    }
}

CalcOutput ButtonCalcClick(const CalcInput& input, TCalcState& state)
{
    CalcOutput out;
    out.Settled = UpdateUnitCaptions(input.ComboBoxDegText, input.ComboBoxUnitText, input.UiLanguage);
    const StationTexts texts{input.EditLat1, input.EditLon1, input.EditAlt1,
                             input.EditLat2, input.EditLon2, input.EditAlt2};
    RunCalculation(texts, out.Settled, state, out);
    return out;
}

}  // namespace vorkelan
