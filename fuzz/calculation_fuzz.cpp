// Fuzzes the whole calculation: six arbitrary station texts and any choice
// of the two lists (an entry, in any letter case, or any text typed into the
// editable list), in either caption language, through the parsing, both
// inverse computations, the report and the nine result texts, and on into
// the copy/print summary built from them.
//
// Beyond "no crash, no hang, no sanitizer report" it checks what any run
// must give:
//  - the same results and report from a fresh state as from a state (and
//    result strings) left by an earlier, different calculation, so nothing
//    of one run leaks into the next through the buffers the calculation
//    reuses;
//  - the command line's path (list texts settled once, results written in
//    place) gives exactly what the window's path gives;
//  - an empty box has no value;
//  - the report holds no line break inside a line;
//  - the summary has its 21 lines, each ending in CR LF, when no input holds
//    a line break of its own.
//
// The same six texts, in the same order, are the inputs of both forward
// calculations (lat1, lon1, h1, azimuth, distance, h2 along the ellipsoid;
// lat1, lon1, h1, azimuth, zenith, distance in space), where every run must
// give:
//  - either an error, with a message in both languages, every text empty
//    and every number NaN; or a destination, every text written, every
//    number finite, the latitude within ±90°, the longitude within ±180°, a
//    back azimuth within 0°…360°, and latitude and longitude texts that read
//    back to their numbers;
//  - the same from fresh outputs as from outputs a different calculation
//    left.
//
// The same texts also go through the stations as surveyors hold them, in
// Japan's zone IX: lat1, lon1, h1 converted to the plane, the first three
// texts as plane coordinates and height converted back, and all six as two
// stations on the plane. Every run must give either an error, with a message
// and every text empty and every number NaN, or a result whose numbers are
// finite, whose position texts read back to their numbers, whose conversion
// back lands within a centimetre of the plane coordinates typed, and whose
// nine results are those of the main calculation on the converted positions,
// bit for bit; the same again over outputs an earlier conversion left.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "calc/calculation.h"
#include "calc/forward.h"
#include "calc/stations.h"
#include "fuzz_check.h"
#include "text/angle_text.h"
#include "text/units.h"
#include "window_text/captions.h"
#include "window_text/result_text.h"

namespace {

using namespace vorkelan;

// Text of an editable list: one of its entries, as listed or upper-cased, or
// anything typed.
template <typename Entries, typename TextOf>
std::string listText(FuzzedDataProvider& in, const Entries& entries, TextOf textOf)
{
    const auto pick = in.ConsumeIntegralInRange<std::size_t>(0, entries.size());
    if (pick == entries.size()) return in.ConsumeRandomLengthString(64);
    std::string text(textOf(entries[pick]));
    if (in.ConsumeBool())
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Same double, bit for bit; any two not-a-numbers count as the same.
bool same(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::signbit(a) == std::signbit(b) && a == b;
}

void checkSameResults(const CalcResults& a, const CalcResults& b)
{
    for (std::size_t i = 0; i < kResultCount; ++i) {
        const ResultField& fa = a.fields[i];
        const ResultField& fb = b.fields[i];
        FUZZ_CHECK_MSG(fa.text == fb.text, "box %zu: \"%s\" against \"%s\"", i, fa.text.c_str(), fb.text.c_str());
        FUZZ_CHECK_MSG(same(fa.value, fb.value), "value %zu: %.17g against %.17g", i, fa.value, fb.value);
    }
    FUZZ_CHECK(a.outOfRange == b.outOfRange);
}

// A calculation unlike most fuzzed ones, whose report and result strings are
// long, to leave the state and result buffers full before the fuzzed one.
CalcInput earlierInput()
{
    CalcInput in;
    in.stations = {"35 39 31.04", "139 44 43.6", "12.5", "-35.5", "-40.25", "-2.5e3"};
    in.ComboBoxDegText = "ddmm.mmmmmm";
    in.ComboBoxUnitText = "nautical mile";
    return in;
}

ResultTextSource summarySource(const CalcInput& in, TUiLanguage language, const CalcOutput& out)
{
    const LanguageCaptions& c = LanguageCaptionsFor(language);
    const UnitCaptions u = UnitCaptionsFor(out.settled.units, language);
    ResultTextSource w;
    w.LabelFirstSt = c.LabelFirstSt;
    w.LabelSecondSt = c.LabelSecondSt;
    w.LabelLat = c.LabelLat;
    w.LabelLon = c.LabelLon;
    w.LabelAlt = u.LabelAlt;
    w.LabelLen = u.LabelLen ? *u.LabelLen : std::string(c.LabelLen);
    w.LabelElliDist = u.LabelElliDist;
    w.LabelM2MDist = u.LabelM2MDist;
    w.LabelDiff = u.LabelDiff;
    w.LabelForwardAzi = c.LabelForwardAzi;
    w.LabelBackAzi = c.LabelBackAzi;
    w.stations = in.stations;
    for (std::size_t i = 0; i < kResultCount; ++i) w.results[i] = out.fields[i].text;
    return w;
}

void checkInverse(const CalcInput& input, TUiLanguage language, TUiLanguage summaryLanguage, bool lineBreakTyped)
{
    // From a fresh state.
    CalcState fresh;
    const CalcOutput out = Calculate(input, fresh);

    // From the state an earlier calculation left.
    CalcState used;
    Calculate(earlierInput(), used);
    const CalcOutput again = Calculate(input, used);
    checkSameResults(out, again);
    FUZZ_CHECK(fresh.report.Lines() == used.report.Lines());

    // The command line's path: texts settled once, results written in place
    // over those of the earlier calculation.
    const UnitSettlement settled = SettleUnits(input.ComboBoxDegText, input.ComboBoxUnitText);
    FUZZ_CHECK(settled.ComboBoxDegText == out.settled.ComboBoxDegText);
    FUZZ_CHECK(settled.ComboBoxUnitText == out.settled.ComboBoxUnitText);
    CalcState batchState;
    CalcResults batch = Calculate(earlierInput(), batchState);
    Calculate(input.stations, settled.units, batch, CalcWanted{true, &batchState.report});
    checkSameResults(out, batch);
    FUZZ_CHECK(fresh.report.Lines() == batchState.report.Lines());

    // Without texts or the report, the values are the same.
    CalcResults valuesOnly;
    Calculate(input.stations, settled.units, valuesOnly, CalcWanted{false, nullptr});
    for (std::size_t i = 0; i < kResultCount; ++i)
        FUZZ_CHECK_MSG(same(valuesOnly.fields[i].value, out.fields[i].value), "value %zu without texts", i);

    // An empty box has no value.
    bool allEmpty = true;
    for (std::size_t i = 0; i < kResultCount; ++i) {
        const ResultField& f = out.fields[i];
        if (f.text.empty()) FUZZ_CHECK_MSG(std::isnan(f.value), "box %zu empty, value %.17g", i, f.value);
        allEmpty = allEmpty && f.text.empty();
    }
    FUZZ_CHECK(out.AllEmpty() == allEmpty);

    for (const std::string& line : fresh.report.Lines()) FUZZ_CHECK(line.find("\r\n") == std::string::npos);

    // The summary the copy/print menu builds from what the window shows.
    const std::string summary = BuildResultText(summarySource(input, language, out), summaryLanguage);
    FUZZ_CHECK(summary.ends_with("\r\n"));
    if (!lineBreakTyped) {
        std::size_t lines = 0;
        for (std::size_t at = summary.find("\r\n"); at != std::string::npos; at = summary.find("\r\n", at + 2))
            ++lines;
        FUZZ_CHECK_MSG(lines == 21, "%zu lines", lines);
    }
}

// A destination's latitude or longitude text reads back to its number: the
// texts have five decimals of seconds (or as fine in the other formats), so
// a microdegree is far beyond their rounding, and a wrong hemisphere or a
// lost digit is not.
void checkPositionText(const std::string& text, double deg)
{
    const double read = ParseAngleText(text);
    FUZZ_CHECK_MSG(std::fabs(read - deg) <= 1e-6, "\"%s\" reads as %.17g, not %.17g", text.c_str(), read, deg);
}

template <typename Output>
void checkForward(const Output& out, const std::array<const std::string*, 3>& texts, const std::array<double, 3>& values)
{
    if (out.error) {
        FUZZ_CHECK(!ForwardErrorMessage(out.error, TUiLanguage::English).empty());
        FUZZ_CHECK(!ForwardErrorMessage(out.error, TUiLanguage::Japanese).empty());
        FUZZ_CHECK(!ForwardErrorMessage(out.error, "field").empty());
        for (const std::string* text : texts) FUZZ_CHECK(text->empty());
        for (const double value : values) FUZZ_CHECK(std::isnan(value));
        return;
    }
    for (const std::string* text : texts) FUZZ_CHECK(!text->empty());
    for (const double value : values) FUZZ_CHECK_MSG(std::isfinite(value), "%.17g", value);
    FUZZ_CHECK_MSG(std::fabs(values[0]) <= 90, "latitude %.17g", values[0]);
    FUZZ_CHECK_MSG(std::fabs(values[1]) <= 180, "longitude %.17g", values[1]);
    checkPositionText(*texts[0], values[0]);
    checkPositionText(*texts[1], values[1]);
}

void checkSameForward(const ForwardOnEllipsoidOutput& a, const ForwardOnEllipsoidOutput& b)
{
    FUZZ_CHECK(a.error == b.error);
    FUZZ_CHECK(a.lat2 == b.lat2 && a.lon2 == b.lon2 && a.backAzimuth == b.backAzimuth);
    FUZZ_CHECK(same(a.lat2Deg, b.lat2Deg) && same(a.lon2Deg, b.lon2Deg) && same(a.backAzimuthDeg, b.backAzimuthDeg));
}

void checkSameForward(const ForwardInSpaceOutput& a, const ForwardInSpaceOutput& b)
{
    FUZZ_CHECK(a.error == b.error);
    FUZZ_CHECK(a.lat2 == b.lat2 && a.lon2 == b.lon2 && a.h2 == b.h2);
    FUZZ_CHECK(same(a.lat2Deg, b.lat2Deg) && same(a.lon2Deg, b.lon2Deg) && same(a.h2M, b.h2M));
}

void checkForwards(const CalcInput& input)
{
    const UnitState units = SettleUnits(input.ComboBoxDegText, input.ComboBoxUnitText).units;
    const StationTexts& t = input.stations;
    const UnitState earlierUnits = SettleUnits("dd.dddddddd", "mile").units;

    const ForwardOnEllipsoidTexts onEllipsoid{t.Lat1, t.Lon1, t.Alt1, t.Lat2, t.Lon2, t.Alt2};
    ForwardOnEllipsoidOutput fresh, used;
    CalculateForwardOnEllipsoid(onEllipsoid, units, fresh);
    CalculateForwardOnEllipsoid({"-35 30 12.5", "W 139 44 43.6", "12.5", "300", "1234567.25", "-40"}, earlierUnits,
                                used);
    CalculateForwardOnEllipsoid(onEllipsoid, units, used);
    checkSameForward(fresh, used);
    checkForward(fresh, {&fresh.lat2, &fresh.lon2, &fresh.backAzimuth},
                 {fresh.lat2Deg, fresh.lon2Deg, fresh.backAzimuthDeg});
    if (!fresh.error)
        FUZZ_CHECK_MSG(fresh.backAzimuthDeg >= 0 && fresh.backAzimuthDeg <= 360, "back azimuth %.17g",
                       fresh.backAzimuthDeg);

    const ForwardInSpaceTexts inSpace{t.Lat1, t.Lon1, t.Alt1, t.Lat2, t.Lon2, t.Alt2};
    ForwardInSpaceOutput freshSpace, usedSpace;
    CalculateForwardInSpace(inSpace, units, freshSpace);
    CalculateForwardInSpace({"-35 30 12.5", "W 139 44 43.6", "12.5", "300", "89 59", "1234567.25"}, earlierUnits,
                            usedSpace);
    CalculateForwardInSpace(inSpace, units, usedSpace);
    checkSameForward(freshSpace, usedSpace);
    checkForward(freshSpace, {&freshSpace.lat2, &freshSpace.lon2, &freshSpace.h2},
                 {freshSpace.lat2Deg, freshSpace.lon2Deg, freshSpace.h2M});
}

// One projection for every run: making one costs far more than a run.
projection::PlaneProjection& zoneIx()
{
    static projection::PlaneProjection projection(projection::FindPlaneSystem("jp9"));
    return projection;
}

void checkStation(const StationOutput& out, bool texts)
{
    const std::array<const ResultField*, 6> fields = {&out.lat, &out.lon, &out.first, &out.second,
                                                      &out.convergence, &out.scaleFactor};
    if (out.error) {
        FUZZ_CHECK(!StationErrorMessage(out.error, "field").empty());
        FUZZ_CHECK(!StationErrorMessage(out.error, "field", TUiLanguage::Japanese).empty());
        for (const ResultField* f : fields) FUZZ_CHECK(f->text.empty() && std::isnan(f->value));
        return;
    }
    for (const ResultField* f : fields) FUZZ_CHECK_MSG(std::isfinite(f->value), "%.17g", f->value);
    FUZZ_CHECK_MSG(std::fabs(out.lat.value) <= 90, "latitude %.17g", out.lat.value);
    if (texts && !out.lat.text.empty()) {
        checkPositionText(out.lat.text, out.lat.value);
        checkPositionText(out.lon.text, out.lon.value);
    }
}

void checkSameStation(const StationOutput& a, const StationOutput& b)
{
    FUZZ_CHECK(a.error == b.error);
    for (const auto field : {&StationOutput::lat, &StationOutput::lon, &StationOutput::first, &StationOutput::second,
                             &StationOutput::ellipsoidalHeight, &StationOutput::convergence, &StationOutput::scaleFactor})
        FUZZ_CHECK((a.*field).text == (b.*field).text && same((a.*field).value, (b.*field).value));
}

void checkStations(const CalcInput& input)
{
    const UnitState units = SettleUnits(input.ComboBoxDegText, input.ComboBoxUnitText).units;
    const StationTexts& t = input.stations;
    const StationFrame frame{&zoneIx(), nullptr};
    const StationTextsIn first{t.Lat1, t.Lon1, t.Alt1};

    // Into a fresh output, and into one an earlier station has filled.
    const auto convert = [&](auto conversion, const StationTextsIn& earlier) {
        StationOutput fresh, used;
        conversion(first, units, frame, fresh, true);
        conversion(earlier, units, frame, used, true);
        conversion(first, units, frame, used, true);
        checkSameStation(fresh, used);
        checkStation(fresh, true);
        return fresh;
    };
    convert(ConvertToPlane, {"36", "139 50", "12.5"});
    const StationOutput from = convert(ConvertFromPlane, {"-36807.6349", "-9017.5451", "3.5"});
    if (!from.error) {
        const projection::GridPoint back = zoneIx().Forward(from.lat.value, from.lon.value);
        const double apart = std::hypot(back.northingM - from.grid.northingM, back.eastingM - from.grid.eastingM);
        FUZZ_CHECK_MSG(apart <= 0.01, "back %.17g m apart", apart);
    }

    StationsOutput pair;
    CalculateStations({{{{t.Lat1, t.Lon1, t.Alt1}, {t.Lat2, t.Lon2, t.Alt2}}}}, units, {frame, frame}, pair);
    if (pair.error) {
        FUZZ_CHECK(pair.AllEmpty());
        FUZZ_CHECK(std::isnan(pair.gridDistance.value) && pair.gridDistance.text.empty());
        return;
    }
    const StationOutput& a = pair.stations[0];
    const StationOutput& b = pair.stations[1];
    CalcResults expected;
    Calculate(StationValues{a.lat.value, a.lon.value, a.ellipsoidalHeight.value, b.lat.value, b.lon.value,
                            b.ellipsoidalHeight.value},
              units, expected);
    checkSameResults(pair, expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    CalcInput input;
    bool lineBreakTyped = false;
    for (std::string StationTexts::*member : kStationTextMembers) {
        std::string& text = input.stations.*member;
        text = in.ConsumeRandomLengthString();
        lineBreakTyped = lineBreakTyped || text.find_first_of("\r\n") != std::string::npos;
    }
    input.ComboBoxDegText = listText(in, kAngleFormatTexts, [](std::string_view t) { return t; });
    input.ComboBoxUnitText = listText(in, kLengthUnits, [](const LengthUnitInfo& u) { return u.listText; });
    const TUiLanguage language = in.ConsumeBool() ? TUiLanguage::Japanese : TUiLanguage::English;
    const TUiLanguage summaryLanguage = in.ConsumeBool() ? TUiLanguage::Japanese : TUiLanguage::English;

    ScribbleStack();
    checkInverse(input, language, summaryLanguage, lineBreakTyped);
    ScribbleStack();
    checkForwards(input);
    ScribbleStack();
    checkStations(input);
    return 0;
}
