#include "calc/stations.h"

#include <cmath>
#include <optional>

#include "calc/position_text.h"
#include "calc/station_reading.h"
#include "geodesy/computation_failure.h"
#include "projection/plane_line.h"
#include "text/angle_format.h"
#include "text/angle_text.h"
#include "text/number_format.h"

namespace vorkelan {
namespace {

using projection::GeographicPoint;
using projection::GridPoint;
using projection::PlaneSystem;
using projection::WrittenPair;

// Plane coordinates to 0.1 mm in metres, as the surveying authority's
// worked examples give them; scale factors to 1e-8, 0.01 mm in a kilometre.
constexpr int kPlaneDecimals = 4;
constexpr int kScaleFactorDecimals = 8;

// Reads one station's texts in order; the first fault found is the one
// reported, naming its field by its position among all the texts handed in.
class FieldReader {
public:
    FieldReader(const UnitState& units, std::size_t firstField) : units_(units), firstField_(firstField) {}

    StationError& Error() { return error_; }

    void Fail(StationFault fault, std::size_t field, std::string detail = {})
    {
        if (!error_) error_ = StationError{fault, field == kNoStationField ? field : firstField_ + field, std::move(detail)};
    }

    double Latitude(std::string_view text, std::size_t field) { return Field(ReadLatitude(text), field); }
    double Longitude(std::string_view text, std::size_t field) { return Field(ReadLongitude(text), field); }

    // Metres, as the main calculation reads heights: an empty text is 0, one
    // that is no number is refused.
    double Height(std::string_view text, std::size_t field) { return Field(ReadFiniteHeight(text, units_), field); }

    // The plane coordinates in metres, from the two texts in the system's
    // order and unit.
    GridPoint Plane(std::string_view first, std::string_view second, const PlaneSystem& system)
    {
        const double a = Coordinate(first, 0, system.metresPerUnit);
        const double b = Coordinate(second, 1, system.metresPerUnit);
        return system.FromWritten(WrittenPair{a, b});
    }

private:
    double Field(const FieldReading& reading, std::size_t field)
    {
        if (reading.fault != StationFault::None) Fail(reading.fault, field);
        return reading.value;
    }

    double Coordinate(std::string_view text, std::size_t field, double metresPerUnit)
    {
        const std::optional<double> value = ReadNumberText(text);
        if (!value) {
            Fail(StationFault::Unreadable, field);
            return 0;
        }
        if (!std::isfinite(*value * metresPerUnit)) Fail(StationFault::TooLarge, field);
        return *value;
    }

    const UnitState& units_;
    const std::size_t firstField_;
    StationError error_;
};

// Writes the fields of a StationOutput: the value always, the text when
// texts are wanted, in place so that the strings keep their buffers.
class FieldWriter {
public:
    FieldWriter(const UnitState& units, bool texts) : units_(units), texts_(texts) {}

    void Position(StationOutput& out, double latDeg, double lonDeg)
    {
        out.lat.value = latDeg;
        out.lon.value = lonDeg;
        if (texts_) FormatPositionTo(out.lat.text, out.lon.text, latDeg, lonDeg, units_.AngleFormatIndex);
    }

    void Length(ResultField& f, double metres)
    {
        f.value = metres;
        if (texts_) FormatLengthTo(f.text, metres, units_);
    }

    void Angle(ResultField& f, double deg)
    {
        f.value = deg;
        if (texts_) FormatAngleTo(f.text, deg, kAzimuthDecimals, kAzimuthSigns, units_.AngleFormatIndex);
    }

    // A plain number with the given decimals; nothing where there is none.
    void Number(ResultField& f, double value, int decimals)
    {
        f.value = value;
        if (texts_ && !std::isnan(value)) FormatNumberTo(f.text, value, decimals);
    }

    void Plane(StationOutput& out, const PlaneSystem& system, const GridPoint& grid)
    {
        out.grid = grid;
        const WrittenPair written = system.ToWritten(grid);
        Number(out.first, written.first, kPlaneDecimals);
        Number(out.second, written.second, kPlaneDecimals);
    }

    // What a station was given with: its values only, the texts being the
    // caller's own.
    static void GivenPosition(StationOutput& out, double latDeg, double lonDeg)
    {
        out.lat.value = latDeg;
        out.lon.value = lonDeg;
    }
    static void GivenPlane(StationOutput& out, const PlaneSystem& system, const GridPoint& grid)
    {
        out.grid = grid;
        const WrittenPair written = system.ToWritten(grid);
        out.first.value = written.first;
        out.second.value = written.second;
    }

    void Factors(StationOutput& out, const projection::PointFactors& factors)
    {
        Angle(out.convergence, factors.convergenceDeg);
        Number(out.scaleFactor, factors.scaleFactor, kScaleFactorDecimals);
    }

private:
    const UnitState& units_;
    const bool texts_;
};

void Clear(StationOutput& out)
{
    out.error = StationError{};
    for (ResultField* f : {&out.lat, &out.lon, &out.first, &out.second, &out.ellipsoidalHeight, &out.geoidHeight,
                           &out.convergence, &out.scaleFactor})
        f->Clear();
    out.grid = GridPoint{StationOutput::kNone, StationOutput::kNone};
}

// The ellipsoidal height of a station at (lat, lon) given with the height
// `given` in metres: the same (its value only), or above the geoid
// h = H + N (both heights written). False, with the error in read, when the
// grid gives no N.
bool SetHeights(double latDeg, double lonDeg, double given, const StationFrame& frame, FieldReader& read,
                FieldWriter& write, StationOutput& out)
{
    if (!frame.geoid) {
        out.ellipsoidalHeight.value = given;
        return true;
    }
    double n;
    try {
        n = frame.geoid->HeightM(latDeg, lonDeg);
    } catch (const ComputationFailure& e) {
        read.Fail(StationFault::NoGeoidHeight, kNoStationField, e.what());
        return false;
    }
    write.Length(out.geoidHeight, n);
    write.Length(out.ellipsoidalHeight, projection::EllipsoidalHeightM(given, n));
    return true;
}

// A station given by latitude, longitude and height, as read; nothing when a
// field cannot be read (the error is then in read).
struct GivenStation {
    double lat, lon, height;
};

std::optional<GivenStation> ReadGeographic(const StationTextsIn& texts, FieldReader& read)
{
    const double lat = read.Latitude(texts.first, 0);
    const double lon = read.Longitude(texts.second, 1);
    const double height = read.Height(texts.height, 2);
    if (read.Error()) return std::nullopt;
    return GivenStation{lat, lon, height};
}

// Converts one station given by latitude and longitude (and height) into
// out; false with the error in read when it cannot be.
bool ToPlane(const StationTextsIn& texts, const StationFrame& frame, FieldReader& read, FieldWriter& write,
             StationOutput& out)
{
    const std::optional<GivenStation> given = ReadGeographic(texts, read);
    if (!given) return false;
    const auto [lat, lon, height] = *given;
    projection::ProjectedPoint p;
    try {
        p = frame.plane->ForwardWithFactors(lat, lon);
    } catch (const ComputationFailure& e) {
        read.Fail(StationFault::NotConvertible, kNoStationField, e.what());
        return false;
    }
    FieldWriter::GivenPosition(out, lat, lon);
    write.Plane(out, frame.plane->System(), p.grid);
    write.Factors(out, p.factors);
    return SetHeights(lat, lon, height, frame, read, write, out);
}

// The same from plane coordinates.
bool FromPlane(const StationTextsIn& texts, const StationFrame& frame, FieldReader& read, FieldWriter& write,
               StationOutput& out)
{
    const PlaneSystem& system = frame.plane->System();
    const GridPoint grid = read.Plane(texts.first, texts.second, system);
    const double height = read.Height(texts.height, 2);
    if (read.Error()) return false;
    GeographicPoint p;
    projection::PointFactors factors;
    try {
        p = frame.plane->Inverse(grid);
        factors = frame.plane->Factors(p.latDeg, p.lonDeg);
    } catch (const ComputationFailure& e) {
        read.Fail(StationFault::NotConvertible, kNoStationField, e.what());
        return false;
    }
    write.Position(out, p.latDeg, p.lonDeg);
    FieldWriter::GivenPlane(out, system, grid);
    write.Factors(out, factors);
    return SetHeights(p.latDeg, p.lonDeg, height, frame, read, write, out);
}

// A station given by latitude and longitude in a calculation between two
// stations, read as the main calculation reads it.
bool Geographic(const StationTextsIn& texts, const StationFrame& frame, FieldReader& read, FieldWriter& write,
                StationOutput& out)
{
    const std::optional<GivenStation> given = ReadGeographic(texts, read);
    if (!given) return false;
    const auto [lat, lon, height] = *given;
    FieldWriter::GivenPosition(out, lat, lon);
    return SetHeights(lat, lon, height, frame, read, write, out);
}

using Conversion = bool (*)(const StationTextsIn&, const StationFrame&, FieldReader&, FieldWriter&, StationOutput&);

void ConvertStation(Conversion convert, const StationTextsIn& texts, const UnitState& units, const StationFrame& frame,
                    StationOutput& out, bool writeTexts)
{
    Clear(out);
    FieldReader read(units, 0);
    FieldWriter write(units, writeTexts);
    if (convert(texts, frame, read, write, out)) return;
    Clear(out);
    out.error = std::move(read.Error());
}

// "<label><N(value, 6)> m", as the report writes lengths.
void AppendLength(std::string& line, std::string_view label, double metres)
{
    line.append(label);
    FormatNumberTo(line, metres, 6);
    line.append(" m");
}

// The lines the report gains: the geoid and its two heights, the grid line.
void AppendReport(const StationsOutput& out, const std::array<StationFrame, 2>& frames, const UnitState& units,
                  ReportText& report)
{
    if (frames[0].geoid || frames[1].geoid) {
        // "Geoid MODEL  N1 = …  N2 = …", the model named again before N2
        // only where the second station's differs.
        std::string& line = report.AppendLine();
        const std::string* named = nullptr;
        for (std::size_t i = 0; i < 2; ++i) {
            if (!frames[i].geoid) continue;
            const std::string& name = frames[i].geoid->Model().name;
            if (!named || *named != name) {
                if (named) line.append(" ");
                line.append("Geoid ").append(name);
                named = &name;
            }
            AppendLength(line, i == 0 ? "  N1 = " : "  N2 = ", out.stations[i].geoidHeight.value);
        }
    }
    if (!std::isnan(out.gridDistance.value)) {
        std::string& line = report.AppendLine();
        line.append("Plane ").append(frames[0].plane->System().name);
        AppendLength(line, "  grid distance = ", out.gridDistance.value);
        line.append("  grid bearing = ");
        FormatAngleTo(line, out.gridBearing.value, kAzimuthDecimals, kAzimuthSigns, units.AngleFormatIndex);
        if (!std::isnan(out.lineScaleFactor.value)) {
            line.append("  line scale factor = ");
            FormatNumberTo(line, out.lineScaleFactor.value, kScaleFactorDecimals);
        }
    }
}

bool SameSystem(const StationFrame& a, const StationFrame& b)
{
    return a.plane && b.plane && a.plane->System().name == b.plane->System().name;
}

}  // namespace

std::string StationErrorMessage(const StationError& error, std::string_view fieldName, TUiLanguage language)
{
    return ForwardErrorMessage(ForwardError{error.fault, ForwardField::None, error.detail}, fieldName, language);
}

void ConvertToPlane(const StationTextsIn& texts, const UnitState& units, const StationFrame& frame,
                    StationOutput& out, bool writeTexts)
{
    ConvertStation(ToPlane, texts, units, frame, out, writeTexts);
}

void ConvertFromPlane(const StationTextsIn& texts, const UnitState& units, const StationFrame& frame,
                      StationOutput& out, bool writeTexts)
{
    ConvertStation(FromPlane, texts, units, frame, out, writeTexts);
}

void CalculateStations(const StationPairTexts& texts, const UnitState& units, const std::array<StationFrame, 2>& frames,
                       StationsOutput& out, const CalcWanted& wanted, bool stationTexts)
{
    out.ClearAll();
    out.error = StationError{};
    for (ResultField* f : {&out.gridDistance, &out.gridBearing, &out.lineScaleFactor}) f->Clear();
    if (wanted.report) wanted.report->Clear();

    FieldWriter write(units, wanted.texts);
    FieldWriter writeStation(units, wanted.texts && stationTexts);
    for (std::size_t i = 0; i < 2; ++i) {
        StationOutput& station = out.stations[i];
        Clear(station);
        FieldReader read(units, 3 * i);
        const bool done = frames[i].plane ? FromPlane(texts.stations[i], frames[i], read, writeStation, station)
                                          : Geographic(texts.stations[i], frames[i], read, writeStation, station);
        if (!done) {
            out.error = std::move(read.Error());
            for (StationOutput& s : out.stations) Clear(s);
            return;
        }
    }

    const StationOutput& a = out.stations[0];
    const StationOutput& b = out.stations[1];
    Calculate(StationValues{a.lat.value, a.lon.value, a.ellipsoidalHeight.value, b.lat.value, b.lon.value,
                            b.ellipsoidalHeight.value},
              units, out, wanted);

    if (SameSystem(frames[0], frames[1])) {
        try {
            // The stations' scale factors are known already where one
            // projection converted both.
            const projection::PlaneLine line =
                frames[0].plane == frames[1].plane
                    ? projection::SolvePlaneLine(*frames[0].plane, a.grid, a.scaleFactor.value, b.grid,
                                                 b.scaleFactor.value)
                    : projection::SolvePlaneLine(*frames[0].plane, a.grid, b.grid);
            write.Length(out.gridDistance, line.gridDistanceM);
            write.Angle(out.gridBearing, line.gridBearingDeg);
            write.Number(out.lineScaleFactor, line.lineScaleFactor, kScaleFactorDecimals);
        } catch (const ComputationFailure&) {
            // The midpoint of two stations that convert converts as well;
            // should it not, the line is left out.
            for (ResultField* f : {&out.gridDistance, &out.gridBearing, &out.lineScaleFactor}) f->Clear();
        }
    }
    if (wanted.report) AppendReport(out, frames, units, *wanted.report);
}

}  // namespace vorkelan
