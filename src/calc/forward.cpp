/*
 * Reads the forward windows' input texts into numbers with a FieldReader that keeps the first
 * fault, runs the geodesy forward solutions, and writes the destination as texts and numbers into
 * the output. Both functions first reset the output, so any early return leaves the header's error
 * state. With a geoid grid the origin height becomes ellipsoidal with the origin's N before
 * solving; along the ellipsoid the destination's N is looked up and the solve repeated until N
 * repeats, while in space one lookup at the destination turns its height back. Geodesy failures
 * become CannotCompute, and grid failures NoGeoidHeight carrying the grid's message.
 */
#include "calc/forward.h"

#include <cmath>
#include <limits>
#include <optional>

#include "calc/position_text.h"
#include "calc/results.h"
#include "calc/station_reading.h"
#include "geodesy/computation_failure.h"
#include "geodesy/forward.h"
#include "text/angle_format.h"
#include "text/angle_text.h"
#include "text/number_format.h"

namespace vorkelan {
namespace {

constexpr double kMaxZenithDeg = 180;

// Reads the input fields in order; the first fault found is the one reported.
class FieldReader {
public:
    explicit FieldReader(const UnitState& units) : units_(units) {}

    const ForwardError& Error() const { return error_; }

    void Fail(ForwardFault fault, ForwardField field)
    {
        // Only the first fault is kept: each later field is still read and its value returned, but
        // its fault is dropped, so the message names the earliest bad field in reading order.
        if (!error_) error_ = ForwardError{fault, field};
    }

    double Angle(std::string_view text, ForwardField field) { return Field(ReadAngle(text), field); }

    double Field(const FieldReading& reading, ForwardField field)
    {
        // The value is handed back even when faulty; the callers check Error() before any value is
        // used.
        if (reading.fault != ForwardFault::None) Fail(reading.fault, field);
        return reading.value;
    }

    double Latitude(std::string_view text) { return Field(ReadLatitude(text), ForwardField::OriginLatitude); }
    double Longitude(std::string_view text) { return Field(ReadLongitude(text), ForwardField::OriginLongitude); }

    double Zenith(std::string_view text)
    {
        const double deg = Angle(text, ForwardField::ZenithDistance);
        // Both ends, 0° and 180°, are accepted.
        if (deg < 0 || deg > kMaxZenithDeg) Fail(ForwardFault::ZenithOutOfRange, ForwardField::ZenithDistance);
        return deg;
    }

    // Metres, read as the main calculation reads heights: an empty text is
    // 0, one that is no number is refused.
    double Height(std::string_view text, ForwardField field) { return Field(ReadFiniteHeight(text, units_), field); }

    // Metres, from the selected unit.
    double Distance(std::string_view text)
    {
        const std::optional<double> value = ReadNumberText(text);
        // An unreadable distance gives 0 so reading can go on; the fault already set stops the
        // calculation.
        if (!value) {
            Fail(ForwardFault::Unreadable, ForwardField::Distance);
            return 0;
        }
        // A negative distance is still converted, and its fault comes before the overflow check,
        // so -1e308 in a unit larger than the metre reports Negative, not TooLarge.
        if (*value < 0) Fail(ForwardFault::Negative, ForwardField::Distance);
        const double metres = *value * units_.LengthUnitFactor;
        // A readable number can still overflow once scaled: 1e308 in a unit larger than the metre
        // gives infinity.
        if (!std::isfinite(metres)) Fail(ForwardFault::TooLarge, ForwardField::Distance);
        return metres;
    }

private:
    const UnitState& units_;
    ForwardError error_;
};

// N at a station, or NaN with the error set when the grid gives none there.
double GeoidHeightAt(projection::GeoidGrid& geoid, double latDeg, double lonDeg, ForwardError& error)
{
    try {
        return geoid.HeightM(latDeg, lonDeg);
    } catch (const ComputationFailure& e) {
        error = ForwardError{ForwardFault::NoGeoidHeight, ForwardField::None, e.what()};
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// Along the ellipsoid with heights above the geoid: how closely the
// destination's geoid height must repeat from one pass to the next (1 µm),
// and the passes allowed before the last one stands.
constexpr double kGeoidHeightSettledM = 1e-6;
constexpr int kMaxGeoidPasses = 4;

}  // namespace

void CalculateForwardOnEllipsoid(const ForwardOnEllipsoidTexts& texts, const UnitState& units,
                                 ForwardOnEllipsoidOutput& out, projection::GeoidGrid* geoid)
{
    // Everything is reset before reading, so each return below leaves empty texts and NaN numbers,
    // and a reused output keeps nothing from the last call.
    out.lat2.clear();
    out.lon2.clear();
    out.backAzimuth.clear();
    out.lat2Deg = out.lon2Deg = out.backAzimuthDeg = ForwardOnEllipsoidOutput::kNone;
    out.h1M = out.h2M = ForwardOnEllipsoidOutput::kNone;
    out.geoidHeight1M = out.geoidHeight2M = ForwardOnEllipsoidOutput::kNone;

    FieldReader read(units);
    const double lat1 = read.Latitude(texts.lat1);
    const double lon1 = read.Longitude(texts.lon1);
    double h1 = read.Height(texts.h1, ForwardField::OriginHeight);
    const double azimuth = read.Angle(texts.azimuth, ForwardField::Azimuth);
    const double distance = read.Distance(texts.distance);
    const double given2 = read.Height(texts.h2, ForwardField::DestinationHeight);
    double h2 = given2;
    ForwardOnEllipsoidResult r;
    // The distance includes the height difference; it cannot be shorter.
    const auto solve = [&] {
        // Checked on every solve, since with a geoid h2 changes with each pass's N; h1 and h2 are
        // then both ellipsoidal here.
        if (distance < std::fabs(h2 - h1)) read.Fail(ForwardFault::ShorterThanHeightDifference, ForwardField::Distance);
        // Without a geoid, this is where read faults stop the calculation.
        out.error = read.Error();
        if (out.error) return false;
        try {
            r = ForwardOnEllipsoid(lat1, lon1, h1, azimuth, distance, h2);
        } catch (const ComputationFailure&) {
            out.error = ForwardError{ForwardFault::CannotCompute, ForwardField::None};
            return false;
        }
        return true;
    };
    if (!geoid) {
        if (!solve()) return;
    } else {
        // With a geoid, read faults are checked before any lookup, so a faulty latitude is never
        // handed to the grid.
        out.error = read.Error();
        if (out.error) return;
        const double n1 = GeoidHeightAt(*geoid, lat1, lon1, out.error);
        if (out.error) return;
        h1 = projection::EllipsoidalHeightM(h1, n1);
        // The first pass takes the origin's N for the destination's.
        double n2 = n1;
        // Pass 1 solves with h2 from the given height and N1, then looks N up at the result; if it
        // differs by more than 1 µm, pass 2 solves with that N, and so on until pass 4 stops the
        // loop whatever the change.
        for (int pass = 1;; ++pass) {
            h2 = projection::EllipsoidalHeightM(given2, n2);
            if (!solve()) return;
            const double there = GeoidHeightAt(*geoid, r.latDeg, r.lonDeg, out.error);
            if (out.error) return;
            // On leaving, r, h2 and n2 come from the same solve: the newer value in there is
            // dropped, so geoidHeight2M is the N the destination was computed with.
            if (std::fabs(there - n2) <= kGeoidHeightSettledM || pass == kMaxGeoidPasses) break;
            n2 = there;
        }
        out.geoidHeight1M = n1;
        out.geoidHeight2M = n2;
    }
    const TAngleFormat format = units.AngleFormatIndex;
    FormatPositionTo(out.lat2, out.lon2, r.latDeg, r.lonDeg, format);
    FormatAngleTo(out.backAzimuth, r.backAzimuthDeg, kAzimuthDecimals, kAzimuthSigns, format);
    out.lat2Deg = r.latDeg;
    out.lon2Deg = r.lonDeg;
    out.backAzimuthDeg = r.backAzimuthDeg;
    // h1M and h2M are the ellipsoidal heights handed to the solve, not the heights as typed above
    // the geoid.
    out.h1M = h1;
    out.h2M = h2;
}

void CalculateForwardInSpace(const ForwardInSpaceTexts& texts, const UnitState& units,
                             ForwardInSpaceOutput& out, projection::GeoidGrid* geoid)
{
    out.lat2.clear();
    out.lon2.clear();
    out.h2.clear();
    out.lat2Deg = out.lon2Deg = out.h2M = out.h2WrittenM = out.h1M = ForwardInSpaceOutput::kNone;
    out.geoidHeight1M = out.geoidHeight2M = ForwardInSpaceOutput::kNone;

    FieldReader read(units);
    const double lat1 = read.Latitude(texts.lat1);
    const double lon1 = read.Longitude(texts.lon1);
    double h1 = read.Height(texts.h1, ForwardField::OriginHeight);
    const double azimuth = read.Angle(texts.azimuth, ForwardField::Azimuth);
    const double zenith = read.Zenith(texts.zenith);
    const double distance = read.Distance(texts.distance);
    out.error = read.Error();
    if (out.error) return;
    // Without a geoid n1 stays NaN and is never written out.
    double n1 = ForwardInSpaceOutput::kNone;
    if (geoid) {
        n1 = GeoidHeightAt(*geoid, lat1, lon1, out.error);
        if (out.error) return;
        h1 = projection::EllipsoidalHeightM(h1, n1);
    }

    ForwardInSpaceResult r;
    try {
        r = ForwardInSpace(lat1, lon1, h1, azimuth, zenith, distance);
    } catch (const ComputationFailure&) {
        out.error = ForwardError{ForwardFault::CannotCompute, ForwardField::None};
        return;
    }
    // The destination follows from the origin and the measured line alone, so one lookup of N
    // there is enough; no passes are needed as along the ellipsoid.
    double written = r.hM;
    if (geoid) {
        const double n2 = GeoidHeightAt(*geoid, r.latDeg, r.lonDeg, out.error);
        if (out.error) return;
        written = projection::HeightAboveGeoidM(r.hM, n2);
        out.geoidHeight1M = n1;
        out.geoidHeight2M = n2;
    }
    FormatPositionTo(out.lat2, out.lon2, r.latDeg, r.lonDeg, units.AngleFormatIndex);
    FormatLengthTo(out.h2, written, units);
    out.lat2Deg = r.latDeg;
    out.lon2Deg = r.lonDeg;
    // h2M keeps the ellipsoidal height, while h2WrittenM and the h2 text carry it in the kind the
    // input heights were given.
    out.h2M = r.hM;
    out.h2WrittenM = written;
    out.h1M = h1;
}

}  // namespace vorkelan
