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
#include <vector>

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

// The nine boxes as texts and as values, in one order.
std::vector<const std::string*> boxes(const CalcResults& r)
{
    return {&r.EditDistb, &r.EditDir12b, &r.EditDir21b, &r.EditDist, &r.EditDir12,
            &r.EditDir21, &r.EditDistd, &r.EditDir12d, &r.EditDir21d};
}

std::vector<double> values(const CalcResults& r)
{
    return {r.Distb, r.Dir12b, r.Dir21b, r.Dist, r.Dir12, r.Dir21, r.Distd, r.Dir12d, r.Dir21d};
}

// Same double, bit for bit; any two not-a-numbers count as the same.
bool same(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::signbit(a) == std::signbit(b) && a == b;
}

void checkSameResults(const CalcResults& a, const CalcResults& b)
{
    const auto ta = boxes(a), tb = boxes(b);
    const auto va = values(a), vb = values(b);
    for (std::size_t i = 0; i < ta.size(); ++i) {
        FUZZ_CHECK_MSG(*ta[i] == *tb[i], "box %zu: \"%s\" against \"%s\"", i, ta[i]->c_str(), tb[i]->c_str());
        FUZZ_CHECK_MSG(same(va[i], vb[i]), "value %zu: %.17g against %.17g", i, va[i], vb[i]);
    }
}

// A calculation unlike most fuzzed ones, whose report and result strings are
// long, to leave the state and result buffers full before the fuzzed one.
CalcInput earlierInput()
{
    CalcInput in;
    in.EditLat1 = "35 39 31.04";
    in.EditLon1 = "139 44 43.6";
    in.EditAlt1 = "12.5";
    in.EditLat2 = "-35.5";
    in.EditLon2 = "-40.25";
    in.EditAlt2 = "-2.5e3";
    in.ComboBoxDegText = "ddmm.mmmmmm";
    in.ComboBoxUnitText = "nautical mile";
    return in;
}

ResultTextSource summarySource(const CalcInput& in, const CalcOutput& out)
{
    const LanguageCaptions& c = ApplyLanguageCaptions(in.UiLanguage);
    const UnitSettlement& s = out.Settled;
    ResultTextSource w;
    w.LabelFirstSt = c.LabelFirstSt;
    w.LabelSecondSt = c.LabelSecondSt;
    w.LabelLat = c.LabelLat;
    w.LabelLon = c.LabelLon;
    w.LabelAlt = s.LabelAlt;
    w.LabelLen = s.LabelLen ? *s.LabelLen : std::string(c.LabelLen);
    w.LabelElliDist = s.LabelElliDist;
    w.LabelM2MDist = s.LabelM2MDist;
    w.LabelDiff = s.LabelDiff;
    w.LabelForwardAzi = c.LabelForwardAzi;
    w.LabelBackAzi = c.LabelBackAzi;
    w.EditLat1 = in.EditLat1;
    w.EditLon1 = in.EditLon1;
    w.EditAlt1 = in.EditAlt1;
    w.EditLat2 = in.EditLat2;
    w.EditLon2 = in.EditLon2;
    w.EditAlt2 = in.EditAlt2;
    w.EditDistb = out.EditDistb;
    w.EditDist = out.EditDist;
    w.EditDistd = out.EditDistd;
    w.EditDir12b = out.EditDir12b;
    w.EditDir12 = out.EditDir12;
    w.EditDir12d = out.EditDir12d;
    w.EditDir21b = out.EditDir21b;
    w.EditDir21 = out.EditDir21;
    w.EditDir21d = out.EditDir21d;
    return w;
}

void checkInverse(const CalcInput& input, LCID summaryLocale, bool lineBreakTyped)
{
    // From a fresh state.
    TCalcState fresh;
    const CalcOutput out = ButtonCalcClick(input, fresh);

    // From the state an earlier calculation left.
    TCalcState used;
    ButtonCalcClick(earlierInput(), used);
    const CalcOutput again = ButtonCalcClick(input, used);
    // The last azimuths are not compared: a calculation whose texts cannot
    // be read leaves them as the earlier one set them.
    checkSameResults(out, again);
    FUZZ_CHECK(fresh.Report.Lines() == used.Report.Lines());

    // The command line's path: texts settled once, results written in place
    // over those of the earlier calculation.
    const UnitSettlement settled = UpdateUnitCaptions(input.ComboBoxDegText, input.ComboBoxUnitText, input.UiLanguage);
    FUZZ_CHECK(settled.ComboBoxDegText == out.Settled.ComboBoxDegText);
    FUZZ_CHECK(settled.ComboBoxUnitText == out.Settled.ComboBoxUnitText);
    TCalcState batchState;
    CalcResults batch = ButtonCalcClick(earlierInput(), batchState);
    const StationTexts texts{input.EditLat1, input.EditLon1, input.EditAlt1,
                             input.EditLat2, input.EditLon2, input.EditAlt2};
    RunCalculation(texts, settled, batchState, batch);
    checkSameResults(out, batch);
    FUZZ_CHECK(fresh.Report.Lines() == batchState.Report.Lines());

    // An empty box has no value.
    const auto texts9 = boxes(out);
    const auto values9 = values(out);
    bool allEmpty = true;
    for (std::size_t i = 0; i < texts9.size(); ++i) {
        if (texts9[i]->empty()) FUZZ_CHECK_MSG(std::isnan(values9[i]), "box %zu empty, value %.17g", i, values9[i]);
        allEmpty = allEmpty && texts9[i]->empty();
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
    for (std::string* text : {&input.EditLat1, &input.EditLon1, &input.EditAlt1, &input.EditLat2,
                              &input.EditLon2, &input.EditAlt2}) {
        *text = in.ConsumeRandomLengthString();
        lineBreakTyped = lineBreakTyped || text->find_first_of("\r\n") != std::string::npos;
    }
    input.ComboBoxDegText = listText(in, kAngleFormatTexts, [](std::string_view t) { return t; });
    input.ComboBoxUnitText = listText(in, kLengthUnits, [](const LengthUnitInfo& u) { return u.listText; });
    input.UiLanguage = in.ConsumeBool() ? TUiLanguage::Japanese : TUiLanguage::English;
    const LCID summaryLocale = in.ConsumeBool() ? 1041 : 1033;

    ScribbleStack();
    checkInverse(input, summaryLocale, lineBreakTyped);
    return 0;
}
