#include "window_text/plane_texts.h"

#include <cmath>

#include "calc/station_reading.h"
#include "projection/plane_projection.h"
#include "text/angle_format.h"
#include "window_text/captions.h"

namespace vorkelan {
namespace {

using projection::AxisOrder;
using projection::HeightKind;

// The words of the window in one caption language.
struct PlaneWords {
    std::string_view title;
    std::string_view line, heights;
    StationChoiceWords choices;
    // The coordinates of the two axis orders: x, y, then easting, northing.
    std::array<std::string_view, 4> coordinates;
    // The altitude typed, in HeightKind order.
    std::array<std::string_view, 2> altitudes;
    std::string_view ellipsoidalHeight, geoidHeight, convergence, scaleFactor;
    std::string_view gridDistance, gridBearing, lineScaleFactor;
    // Error messages name a field as "<station> <field>" in English and
    // "<station>の<field>" in Japanese; the main window's with a lead-in.
    std::string_view fieldJoin, mainWindow;
};

constexpr PlaneWords kEnglishWords{
    "Plane coordinates",
    "Line", "Heights",
    {"Coordinate system", "Heights are", "Geoid model", {"ellipsoidal", "above the geoid"}, "EGM96 (global)",
     "Geoid grid file", "Geoid grids", "All files"},
    {"X", "Y", "Easting", "Northing"},
    {"Ellipsoidal ht.", "Orthometric ht."},
    "Ellipsoidal ht.", "Geoid height", "Convergence", "Scale factor",
    "Grid distance", "Grid bearing", "Line scale factor",
    " ", "the main window's ",
};

constexpr PlaneWords kJapaneseWords{
    "平面直角座標",
    "測線", "高さ",
    {"座標系", "入力する高さ", "ジオイドモデル", {"楕円体高", "標高"}, "EGM96 (全球)", "ジオイドのグリッドファイル",
     "ジオイドグリッド", "すべてのファイル"},
    {"X座標", "Y座標", "E座標", "N座標"},
    {"楕円体高", "標 高"},
    "楕円体高", "ジオイド高", "真北方向角", "縮尺係数",
    "平面距離", "方向角", "平均縮尺係数",
    "の", "メイン画面の",
};

// The lead-ins of the two setup errors in Japanese; English gives the
// reason alone, which names the system or the file.
constexpr std::string_view kJapaneseSystemError = "座標系を使えません: ";
constexpr std::string_view kJapaneseGeoidError = "ジオイドを読めません: ";

const PlaneWords& WordsFor(TUiLanguage language)
{
    return language == TUiLanguage::Japanese ? kJapaneseWords : kEnglishWords;
}

// The caption suffix of a coordinate unit; none for a unit without a
// usual short name.
struct CoordinateUnit {
    double metres;
    std::string_view suffix;
};
constexpr CoordinateUnit kCoordinateUnits[] = {
    {1, "(m)"},
    {0.3048, "(ft)"},              // the international foot
    {1200.0 / 3937, "(US ft)"},  // the US survey foot
};
std::string_view CoordinateSuffix(double metresPerUnit)
{
    // PROJ's database gives a unit's factor to about 15 digits.
    constexpr double kSameUnit = 1e-12;
    for (const CoordinateUnit& unit : kCoordinateUnits)
        if (std::fabs(metresPerUnit - unit.metres) < kSameUnit) return unit.suffix;
    return "";
}

// The names of a station's two coordinates, in its system's order.
std::array<std::string_view, 2> CoordinateNames(const PlaneWords& words, AxisOrder order)
{
    const std::size_t first = order == AxisOrder::NorthEast ? 0 : 2;
    return {words.coordinates[first], words.coordinates[first + 1]};
}

std::string_view AltitudeName(const PlaneWords& words, HeightKind heights)
{
    return words.altitudes[heights == HeightKind::Ellipsoidal ? 0 : 1];
}

// "origin X", "出発地のX座標": the station's caption lower-cased in English.
std::string FieldName(const PlaneWords& words, std::string_view station, std::string_view field, TUiLanguage language)
{
    std::string name(station);
    if (language == TUiLanguage::English && !name.empty() && name[0] >= 'A' && name[0] <= 'Z')
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
    name.append(words.fieldJoin);
    if (language == TUiLanguage::English) {
        // A field name that is a word ("Easting") is lower-cased, a letter
        // ("X") is not.
        std::string lower(field);
        if (lower.size() > 1 && lower[0] >= 'A' && lower[0] <= 'Z') lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        name.append(lower);
    } else {
        // Without the blanks that space out the captions' characters ("緯 度").
        for (const char c : field)
            if (c != ' ') name.push_back(c);
    }
    return name;
}

std::string_view StationCaption(std::size_t station, TUiLanguage language)
{
    const LanguageCaptions& main = LanguageCaptionsFor(language);
    return station == 0 ? main.LabelFirstSt : main.LabelSecondSt;
}

}  // namespace

const StationChoiceWords& StationChoiceWordsFor(TUiLanguage language) { return WordsFor(language).choices; }

PlaneCaptions PlaneCaptionsFor(const std::array<PlaneAxes, kPlaneStations>& axes, HeightKind heights,
                               const UnitState& units, TUiLanguage language)
{
    const PlaneWords& words = WordsFor(language);
    const LanguageCaptions& main = LanguageCaptionsFor(language);
    // The altitude captions end in the unit heights are typed in, as the
    // main window's does.
    const std::string_view heightSuffix = HeightUnitSuffix(units);
    const std::string lengthSuffix(units.unitSuffix);

    PlaneCaptions out;
    out.title = words.title;
    out.origin = main.LabelFirstSt;
    out.destination = main.LabelSecondSt;
    out.line = words.line;
    out.heights = words.heights;
    out.system = words.choices.system;
    for (std::size_t i = 0; i < kPlaneStations; ++i) {
        const std::string_view suffix = CoordinateSuffix(axes[i].metresPerUnit);
        const auto names = CoordinateNames(words, axes[i].order);
        out.inputs[i] = {std::string(names[0]).append(suffix), std::string(names[1]).append(suffix),
                         std::string(AltitudeName(words, heights)).append(heightSuffix)};
    }
    out.stationResults = {std::string(main.LabelLat),
                          std::string(main.LabelLon),
                          std::string(words.ellipsoidalHeight) + lengthSuffix,
                          std::string(words.geoidHeight) + lengthSuffix,
                          std::string(words.convergence),
                          std::string(words.scaleFactor)};
    out.lineResults = {std::string(words.gridDistance) + lengthSuffix, std::string(words.gridBearing),
                       std::string(words.lineScaleFactor)};
    const StationChoiceWords& choices = words.choices;
    out.heightKind = choices.heightKind;
    out.geoid = choices.geoid;
    out.heightKinds = {std::string(choices.heightKinds[0]), std::string(choices.heightKinds[1])};
    out.defaultGeoid = choices.defaultGeoid;
    out.LabelDegForm = main.LabelDegForm;
    out.LabelDistUnit = main.LabelDistUnit;
    return out;
}

std::array<std::string, kPlaneResultCount> PlaneResultTexts(const StationsOutput& out, const UnitState& units,
                                                            TUiLanguage language)
{
    std::array<std::string, kPlaneResultCount> texts;
    for (std::size_t i = 0; i < kPlaneStations; ++i) {
        const StationOutput& s = out.stations[i];
        std::string* const t = &texts[i * kPlaneStationResults];
        t[0] = s.lat.text;
        t[1] = s.lon.text;
        t[2] = s.ellipsoidalHeight.text;
        t[3] = s.geoidHeight.text;
        t[5] = s.scaleFactor.text;
        if (language == TUiLanguage::Japanese && !std::isnan(s.convergence.value)) {
            // 真北方向角: the grid bearing of true north, −γ.
            const double angleDeg =
                projection::TrueNorthDirectionAngleDeg({s.convergence.value, s.scaleFactor.value});
            FormatAngleTo(t[4], angleDeg, kAzimuthDecimals, kAzimuthSigns, units.AngleFormatIndex);
        } else {
            t[4] = s.convergence.text;
        }
    }
    std::string* const line = &texts[kPlaneStations * kPlaneStationResults];
    line[0] = out.gridDistance.text;
    line[1] = out.gridBearing.text;
    line[2] = out.lineScaleFactor.text;
    return texts;
}

std::string PlaneFieldName(std::size_t field, const std::array<PlaneAxes, kPlaneStations>& axes, HeightKind heights,
                           TUiLanguage language)
{
    const PlaneWords& words = WordsFor(language);
    const std::size_t station = field / kPlaneInputsPerStation;
    const std::size_t input = field % kPlaneInputsPerStation;
    const std::string_view name =
        input < 2 ? CoordinateNames(words, axes[station].order)[input] : AltitudeName(words, heights);
    return FieldName(words, StationCaption(station, language), name, language);
}

std::string MainWindowFieldName(std::size_t field, TUiLanguage language)
{
    const PlaneWords& words = WordsFor(language);
    const LanguageCaptions& main = LanguageCaptionsFor(language);
    const std::string_view names[] = {main.LabelLat, main.LabelLon, AltitudeStem(language)};
    const std::string_view name = names[field % kPlaneInputsPerStation];
    return std::string(words.mainWindow) +
           FieldName(words, StationCaption(field / kPlaneInputsPerStation, language), name, language);
}

std::string PlaneSystemErrorMessage(std::string_view reason, TUiLanguage language)
{
    return (language == TUiLanguage::Japanese ? std::string(kJapaneseSystemError) : std::string()).append(reason);
}

std::string GeoidErrorMessage(std::string_view reason, TUiLanguage language)
{
    return (language == TUiLanguage::Japanese ? std::string(kJapaneseGeoidError) : std::string()).append(reason);
}

StationHandOver PlaneHandOver(const StationsOutput& out)
{
    const StationOutput& a = out.stations[0];
    const StationOutput& b = out.stations[1];
    return {ShortestDecimalText(a.lat.value), ShortestDecimalText(a.lon.value), a.ellipsoidalHeight.value,
            b.lat.value, b.lon.value, b.ellipsoidalHeight.value};
}

PlaneInputsFromMain ConvertMainStations(const StationTexts& main, const UnitState& mainUnits, const UnitState& units,
                                        const std::array<StationFrame, kPlaneStations>& frames)
{
    PlaneInputsFromMain result;
    for (std::size_t i = 0; i < kPlaneStations; ++i) {
        const std::string& lat = main.*kStationTextMembers[i * kPlaneInputsPerStation];
        const std::string& lon = main.*kStationTextMembers[i * kPlaneInputsPerStation + 1];
        const std::string& alt = main.*kStationTextMembers[i * kPlaneInputsPerStation + 2];
        StationOutput out;
        // With a geoid, the conversion takes the height for one above the
        // geoid; only its geoid height N is used here.
        ConvertToPlane({lat, lon, alt}, mainUnits, frames[i], out, false);
        if (out.error) {
            result.error = std::move(out.error);
            if (result.error.field != kNoStationField) result.error.field += i * kPlaneInputsPerStation;
            result.texts = {};
            return result;
        }
        // The main window's altitude is the ellipsoidal height h (read as the
        // conversion read it, so readable); above the geoid the window types
        // H = h − N.
        const double hM = ReadHeight(alt, mainUnits).value;
        const double heightM = frames[i].geoid ? projection::HeightAboveGeoidM(hM, out.geoidHeight.value) : hM;
        std::string* const texts = &result.texts[i * kPlaneInputsPerStation];
        texts[0] = ShortestDecimalText(out.first.value);
        texts[1] = ShortestDecimalText(out.second.value);
        texts[2] = ShortestDecimalText(units.TypedHeight(heightM));
    }
    return result;
}

}  // namespace vorkelan
