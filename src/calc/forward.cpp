#include "calc/forward.h"

#include <cmath>
#include <optional>

#include "calc/results.h"
#include "geodesy/computation_failure.h"
#include "geodesy/forward.h"
#include "text/angle_format.h"
#include "text/angle_text.h"
#include "text/number_format.h"

namespace vorkelan {
namespace {

// Positions one decimal finer than the azimuth boxes: 0.00001″ is about
// 0.3 mm on the ground.
constexpr int kPositionDecimals = kAzimuthDecimals + 1;
constexpr std::string_view kLatitudeSigns = "NS";
constexpr std::string_view kLongitudeSigns = "EW";

constexpr double kMaxLatitudeDeg = 90;
constexpr double kMaxZenithDeg = 180;

// Reads the input fields in order; the first fault found is the one reported.
class FieldReader {
public:
    explicit FieldReader(const TUnitState& units) : units_(units) {}

    const ForwardError& error() const { return error_; }

    void fail(ForwardFault fault, ForwardField field)
    {
        if (!error_) error_ = ForwardError{fault, field};
    }

    double angle(std::string_view text, ForwardField field)
    {
        const double deg = ParseAngleText(text);
        if (std::isnan(deg)) fail(ForwardFault::Unreadable, field);
        else if (!std::isfinite(deg)) fail(ForwardFault::TooLarge, field);
        return deg;
    }

    double latitude(std::string_view text)
    {
        const double deg = angle(text, ForwardField::OriginLatitude);
        if (std::fabs(deg) > kMaxLatitudeDeg) fail(ForwardFault::LatitudeOutOfRange, ForwardField::OriginLatitude);
        return deg;
    }

    double zenith(std::string_view text)
    {
        const double deg = angle(text, ForwardField::ZenithDistance);
        if (deg < 0 || deg > kMaxZenithDeg) fail(ForwardFault::ZenithOutOfRange, ForwardField::ZenithDistance);
        return deg;
    }

    // Metres. An unreadable height counts as 0. Heights are typed in metres,
    // or in the unit in force where that is feet or miles, as in the main
    // calculation.
    double height(std::string_view text, ForwardField field)
    {
        const double h = units_.HeightMetres(ParseNumberText(text));
        if (!std::isfinite(h)) fail(ForwardFault::TooLarge, field);
        return h;
    }

    // Metres, from the selected unit.
    double distance(std::string_view text)
    {
        const std::optional<double> value = ReadNumberText(text);
        if (!value) {
            fail(ForwardFault::Unreadable, ForwardField::Distance);
            return 0;
        }
        if (*value < 0) fail(ForwardFault::Negative, ForwardField::Distance);
        const double metres = *value * units_.LengthUnitFactor;
        if (!std::isfinite(metres)) fail(ForwardFault::TooLarge, ForwardField::Distance);
        return metres;
    }

private:
    const TUnitState& units_;
    ForwardError error_;
};

void writePosition(std::string& lat2, std::string& lon2, double latDeg, double lonDeg, TAngleFormat format)
{
    FormatAngleTo(lat2, latDeg, kPositionDecimals, kLatitudeSigns, format);
    FormatAngleTo(lon2, lonDeg, kPositionDecimals, kLongitudeSigns, format);
}

}  // namespace

void calculateForwardOnEllipsoid(const ForwardOnEllipsoidTexts& texts, const TUnitState& units,
                                 ForwardOnEllipsoidOutput& out)
{
    out.lat2.clear();
    out.lon2.clear();
    out.backAzimuth.clear();
    out.lat2Deg = out.lon2Deg = out.backAzimuthDeg = ForwardOnEllipsoidOutput::kNone;
    out.h1M = out.h2M = ForwardOnEllipsoidOutput::kNone;

    FieldReader read(units);
    const double lat1 = read.latitude(texts.lat1);
    const double lon1 = read.angle(texts.lon1, ForwardField::OriginLongitude);
    const double h1 = read.height(texts.h1, ForwardField::OriginHeight);
    const double azimuth = read.angle(texts.azimuth, ForwardField::Azimuth);
    const double distance = read.distance(texts.distance);
    const double h2 = read.height(texts.h2, ForwardField::DestinationHeight);
    // The distance includes the height difference; it cannot be shorter.
    if (distance < std::fabs(h2 - h1)) read.fail(ForwardFault::ShorterThanHeightDifference, ForwardField::Distance);
    out.error = read.error();
    if (out.error) return;

    ForwardOnEllipsoidResult r;
    try {
        r = forwardOnEllipsoid(lat1, lon1, h1, azimuth, distance, h2);
    } catch (const ComputationFailure&) {
        out.error = ForwardError{ForwardFault::CannotCompute, ForwardField::None};
        return;
    }
    const TAngleFormat format = units.AngleFormatIndex;
    writePosition(out.lat2, out.lon2, r.latDeg, r.lonDeg, format);
    FormatAngleTo(out.backAzimuth, r.backAzimuthDeg, kAzimuthDecimals, kAzimuthSigns, format);
    out.lat2Deg = r.latDeg;
    out.lon2Deg = r.lonDeg;
    out.backAzimuthDeg = r.backAzimuthDeg;
    out.h1M = h1;
    out.h2M = h2;
}

void calculateForwardInSpace(const ForwardInSpaceTexts& texts, const TUnitState& units,
                             ForwardInSpaceOutput& out)
{
    out.lat2.clear();
    out.lon2.clear();
    out.h2.clear();
    out.lat2Deg = out.lon2Deg = out.h2M = out.h1M = ForwardInSpaceOutput::kNone;

    FieldReader read(units);
    const double lat1 = read.latitude(texts.lat1);
    const double lon1 = read.angle(texts.lon1, ForwardField::OriginLongitude);
    const double h1 = read.height(texts.h1, ForwardField::OriginHeight);
    const double azimuth = read.angle(texts.azimuth, ForwardField::Azimuth);
    const double zenith = read.zenith(texts.zenith);
    const double distance = read.distance(texts.distance);
    out.error = read.error();
    if (out.error) return;

    ForwardInSpaceResult r;
    try {
        r = forwardInSpace(lat1, lon1, h1, azimuth, zenith, distance);
    } catch (const ComputationFailure&) {
        out.error = ForwardError{ForwardFault::CannotCompute, ForwardField::None};
        return;
    }
    writePosition(out.lat2, out.lon2, r.latDeg, r.lonDeg, units.AngleFormatIndex);
    FormatLengthTo(out.h2, r.hM, units);
    out.lat2Deg = r.latDeg;
    out.lon2Deg = r.lonDeg;
    out.h2M = r.hM;
    out.h1M = h1;
}

}  // namespace vorkelan
