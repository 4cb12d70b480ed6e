#include "calc/forward.h"

#include <cmath>
#include <optional>

#include "calc/results.h"
#include "calc/station_reading.h"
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

constexpr double kMaxZenithDeg = 180;

// Reads the input fields in order; the first fault found is the one reported.
class FieldReader {
public:
    explicit FieldReader(const UnitState& units) : units_(units) {}

    const ForwardError& Error() const { return error_; }

    void Fail(ForwardFault fault, ForwardField field)
    {
        if (!error_) error_ = ForwardError{fault, field};
    }

    double Angle(std::string_view text, ForwardField field)
    {
        const double deg = ParseAngleText(text);
        if (std::isnan(deg)) Fail(ForwardFault::Unreadable, field);
        else if (!std::isfinite(deg)) Fail(ForwardFault::TooLarge, field);
        return deg;
    }

    double Field(const FieldReading& reading, ForwardField field)
    {
        if (reading.fault != ForwardFault::None) Fail(reading.fault, field);
        return reading.value;
    }

    double Latitude(std::string_view text) { return Field(ReadLatitude(text), ForwardField::OriginLatitude); }
    double Longitude(std::string_view text) { return Field(ReadLongitude(text), ForwardField::OriginLongitude); }

    double Zenith(std::string_view text)
    {
        const double deg = Angle(text, ForwardField::ZenithDistance);
        if (deg < 0 || deg > kMaxZenithDeg) Fail(ForwardFault::ZenithOutOfRange, ForwardField::ZenithDistance);
        return deg;
    }

    // Metres, read as the main calculation reads heights: an empty text is
    // 0, one that is no number is refused.
    double Height(std::string_view text, ForwardField field)
    {
        const double h = Field(ReadHeight(text, units_), field);
        if (!std::isfinite(h)) Fail(ForwardFault::TooLarge, field);
        return h;
    }

    // Metres, from the selected unit.
    double Distance(std::string_view text)
    {
        const std::optional<double> value = ReadNumberText(text);
        if (!value) {
            Fail(ForwardFault::Unreadable, ForwardField::Distance);
            return 0;
        }
        if (*value < 0) Fail(ForwardFault::Negative, ForwardField::Distance);
        const double metres = *value * units_.LengthUnitFactor;
        if (!std::isfinite(metres)) Fail(ForwardFault::TooLarge, ForwardField::Distance);
        return metres;
    }

private:
    const UnitState& units_;
    ForwardError error_;
};

void WritePosition(std::string& lat2, std::string& lon2, double latDeg, double lonDeg, TAngleFormat format)
{
    FormatAngleTo(lat2, latDeg, kPositionDecimals, kLatitudeSigns, format);
    FormatAngleTo(lon2, lonDeg, kPositionDecimals, kLongitudeSigns, format);
}

}  // namespace

void CalculateForwardOnEllipsoid(const ForwardOnEllipsoidTexts& texts, const UnitState& units,
                                 ForwardOnEllipsoidOutput& out)
{
    out.lat2.clear();
    out.lon2.clear();
    out.backAzimuth.clear();
    out.lat2Deg = out.lon2Deg = out.backAzimuthDeg = ForwardOnEllipsoidOutput::kNone;
    out.h1M = out.h2M = ForwardOnEllipsoidOutput::kNone;

    FieldReader read(units);
    const double lat1 = read.Latitude(texts.lat1);
    const double lon1 = read.Longitude(texts.lon1);
    const double h1 = read.Height(texts.h1, ForwardField::OriginHeight);
    const double azimuth = read.Angle(texts.azimuth, ForwardField::Azimuth);
    const double distance = read.Distance(texts.distance);
    const double h2 = read.Height(texts.h2, ForwardField::DestinationHeight);
    // The distance includes the height difference; it cannot be shorter.
    if (distance < std::fabs(h2 - h1)) read.Fail(ForwardFault::ShorterThanHeightDifference, ForwardField::Distance);
    out.error = read.Error();
    if (out.error) return;

    ForwardOnEllipsoidResult r;
    try {
        r = ForwardOnEllipsoid(lat1, lon1, h1, azimuth, distance, h2);
    } catch (const ComputationFailure&) {
        out.error = ForwardError{ForwardFault::CannotCompute, ForwardField::None};
        return;
    }
    const TAngleFormat format = units.AngleFormatIndex;
    WritePosition(out.lat2, out.lon2, r.latDeg, r.lonDeg, format);
    FormatAngleTo(out.backAzimuth, r.backAzimuthDeg, kAzimuthDecimals, kAzimuthSigns, format);
    out.lat2Deg = r.latDeg;
    out.lon2Deg = r.lonDeg;
    out.backAzimuthDeg = r.backAzimuthDeg;
    out.h1M = h1;
    out.h2M = h2;
}

void CalculateForwardInSpace(const ForwardInSpaceTexts& texts, const UnitState& units,
                             ForwardInSpaceOutput& out)
{
    out.lat2.clear();
    out.lon2.clear();
    out.h2.clear();
    out.lat2Deg = out.lon2Deg = out.h2M = out.h1M = ForwardInSpaceOutput::kNone;

    FieldReader read(units);
    const double lat1 = read.Latitude(texts.lat1);
    const double lon1 = read.Longitude(texts.lon1);
    const double h1 = read.Height(texts.h1, ForwardField::OriginHeight);
    const double azimuth = read.Angle(texts.azimuth, ForwardField::Azimuth);
    const double zenith = read.Zenith(texts.zenith);
    const double distance = read.Distance(texts.distance);
    out.error = read.Error();
    if (out.error) return;

    ForwardInSpaceResult r;
    try {
        r = ForwardInSpace(lat1, lon1, h1, azimuth, zenith, distance);
    } catch (const ComputationFailure&) {
        out.error = ForwardError{ForwardFault::CannotCompute, ForwardField::None};
        return;
    }
    WritePosition(out.lat2, out.lon2, r.latDeg, r.lonDeg, units.AngleFormatIndex);
    FormatLengthTo(out.h2, r.hM, units);
    out.lat2Deg = r.latDeg;
    out.lon2Deg = r.lonDeg;
    out.h2M = r.hM;
    out.h1M = h1;
}

}  // namespace vorkelan
