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

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "calc/calculation.h"
#include "calc/captions.h"
#include "calc/result_text.h"
#include "fuzz_check.h"
#include "text/units.h"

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
        const ResultField& fa = a.Fields[i];
        const ResultField& fb = b.Fields[i];
        FUZZ_CHECK_MSG(fa.Text == fb.Text, "box %zu: \"%s\" against \"%s\"", i, fa.Text.c_str(), fb.Text.c_str());
        FUZZ_CHECK_MSG(same(fa.Value, fb.Value), "value %zu: %.17g against %.17g", i, fa.Value, fb.Value);
    }
    FUZZ_CHECK(a.OutOfRange == b.OutOfRange);
}

// A calculation unlike most fuzzed ones, whose report and result strings are
// long, to leave the state and result buffers full before the fuzzed one.
CalcInput earlierInput()
{
    CalcInput in;
    in.Stations = {"35 39 31.04", "139 44 43.6", "12.5", "-35.5", "-40.25", "-2.5e3"};
    in.ComboBoxDegText = "ddmm.mmmmmm";
    in.ComboBoxUnitText = "nautical mile";
    return in;
}

ResultTextSource summarySource(const CalcInput& in, const CalcOutput& out)
{
    const LanguageCaptions& c = LanguageCaptionsFor(in.UiLanguage);
    const UnitCaptions& u = out.Captions;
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
    w.Stations = in.Stations;
    for (std::size_t i = 0; i < kResultCount; ++i) w.Results[i] = out.Fields[i].Text;
    return w;
}

void checkInverse(const CalcInput& input, LCID summaryLocale, bool lineBreakTyped)
{
    // From a fresh state.
    TCalcState fresh;
    const CalcOutput out = Calculate(input, fresh);

    // From the state an earlier calculation left.
    TCalcState used;
    Calculate(earlierInput(), used);
    const CalcOutput again = Calculate(input, used);
    checkSameResults(out, again);
    FUZZ_CHECK(fresh.Report.Lines() == used.Report.Lines());

    // The command line's path: texts settled once, results written in place
    // over those of the earlier calculation.
    const UnitSettlement settled = SettleUnits(input.ComboBoxDegText, input.ComboBoxUnitText);
    FUZZ_CHECK(settled.ComboBoxDegText == out.Settled.ComboBoxDegText);
    FUZZ_CHECK(settled.ComboBoxUnitText == out.Settled.ComboBoxUnitText);
    TCalcState batchState;
    CalcResults batch = Calculate(earlierInput(), batchState);
    Calculate(input.Stations, settled.Units, batch, CalcWanted{true, &batchState.Report});
    checkSameResults(out, batch);
    FUZZ_CHECK(fresh.Report.Lines() == batchState.Report.Lines());

    // Without texts or the report, the values are the same.
    CalcResults valuesOnly;
    Calculate(input.Stations, settled.Units, valuesOnly, CalcWanted{false, nullptr});
    for (std::size_t i = 0; i < kResultCount; ++i)
        FUZZ_CHECK_MSG(same(valuesOnly.Fields[i].Value, out.Fields[i].Value), "value %zu without texts", i);

    // An empty box has no value.
    bool allEmpty = true;
    for (std::size_t i = 0; i < kResultCount; ++i) {
        const ResultField& f = out.Fields[i];
        if (f.Text.empty()) FUZZ_CHECK_MSG(std::isnan(f.Value), "box %zu empty, value %.17g", i, f.Value);
        allEmpty = allEmpty && f.Text.empty();
    }
    FUZZ_CHECK(out.AllEmpty() == allEmpty);

    for (const std::string& line : fresh.Report.Lines()) FUZZ_CHECK(line.find("\r\n") == std::string::npos);

    // The summary the copy/print menu builds from what the window shows.
    const std::string summary = BuildResultText(summarySource(input, out), summaryLocale);
    FUZZ_CHECK(summary.ends_with("\r\n"));
    if (!lineBreakTyped) {
        std::size_t lines = 0;
        for (std::size_t at = summary.find("\r\n"); at != std::string::npos; at = summary.find("\r\n", at + 2))
            ++lines;
        FUZZ_CHECK_MSG(lines == 21, "%zu lines", lines);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    CalcInput input;
    bool lineBreakTyped = false;
    for (std::string StationTexts::*member : kStationTextMembers) {
        std::string& text = input.Stations.*member;
        text = in.ConsumeRandomLengthString();
        lineBreakTyped = lineBreakTyped || text.find_first_of("\r\n") != std::string::npos;
    }
    input.ComboBoxDegText = listText(in, kAngleFormatTexts, [](std::string_view t) { return t; });
    input.ComboBoxUnitText = listText(in, kLengthUnits, [](const LengthUnitInfo& u) { return u.listText; });
    input.UiLanguage = in.ConsumeBool() ? TUiLanguage::Japanese : TUiLanguage::English;
    const LCID summaryLocale = in.ConsumeBool() ? 1041 : 1033;

    ScribbleStack();
    checkInverse(input, summaryLocale, lineBreakTyped);
    return 0;
}
