/*
 * Tests how the window's two list texts are settled and which captions follow from them.
 * SettleUnits matches the angle-format and length-unit texts to their list entries, ignoring case,
 * and replaces an unknown text with the list's first entry. Its settled units are then passed to
 * UnitCaptionsFor with a language to get the field captions. So captions depend on the settled
 * unit, never on the raw text typed in.
 */
#include "window_text/captions.h"

#include <gtest/gtest.h>

namespace vorkelan {
namespace {

struct SettleCase {
    const char* deg;
    const char* unit;
    const char* settledDeg;
    const char* settledUnit;
};

TEST(SettleUnits, SettlesListTextsIgnoringCaseAndFallsBackToFirstEntry)
{
    // The last two cases show the fallback: empty, misspelt or unknown texts settle to "dd mm
    // ss.ssss" and "millimeter".
    const SettleCase cases[] = {
        {"dd.dddddddd", "METER", "dd.dddddddd", "meter"},
        {"DDMM.MMMMMM", "Nautical Mile", "ddmm.mmmmmm", "nautical mile"},
        {"", "metre", "dd mm ss.ssss", "millimeter"},
        {"dms", "yard", "dd mm ss.ssss", "millimeter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.deg) + " / " + c.unit);
        const UnitSettlement s = SettleUnits(c.deg, c.unit);
        EXPECT_EQ(s.ComboBoxDegText, c.settledDeg);
        EXPECT_EQ(s.ComboBoxUnitText, c.settledUnit);
    }
}

TEST(UnitCaptionsFor, UnitCaptionsByLanguage)
{
    const auto captions = [](const char* unit, TUiLanguage language) {
        return UnitCaptionsFor(SettleUnits("dd mm ss.ssss", unit).units, language);
    };
    const UnitCaptions feet = captions("feet", TUiLanguage::English);
    EXPECT_EQ(feet.LabelAlt, "Altitude(ft)");
    EXPECT_EQ(feet.LabelElliDist, "Ellipsoidal dis.(ft)");
    EXPECT_EQ(feet.LabelM2MDist, "Sight distance(ft)");
    EXPECT_EQ(feet.LabelDiff, "Difference(ft)");
    // The English captions leave LabelLen unset, while the Japanese ones below carry it.
    EXPECT_FALSE(feet.LabelLen.has_value());

    const UnitCaptions km = captions("kilometer", TUiLanguage::English);
    // Kilometres are metric, so heights stay in metres even though distances are shown in km.
    EXPECT_EQ(km.LabelAlt, "Altitude(m)");
    EXPECT_EQ(km.LabelElliDist, "Ellipsoidal dis.(km)");

    const UnitCaptions ja = captions("mile", TUiLanguage::Japanese);
    EXPECT_EQ(ja.LabelAlt, "標 高(mi)");
    EXPECT_EQ(ja.LabelElliDist, "地表沿面距離(mi)");
    EXPECT_EQ(ja.LabelM2MDist, "直線距離(mi)");
    EXPECT_EQ(ja.LabelDiff, "差 異(mi)");
    EXPECT_EQ(ja.LabelLen, "距 離");

    EXPECT_EQ(captions("centimeter", TUiLanguage::Japanese).LabelAlt, "標 高(m)");
}

// Heights are typed in metres for the metric units and in the unit itself
// for the others; the height caption says which.
TEST(SettleUnits, HeightsInMetresForTheMetricUnits)
{
    // Every entry of kLengthUnits is checked, so a unit added to the table is tested here too.
    for (const LengthUnitInfo& unit : kLengthUnits) {
        SCOPED_TRACE(unit.listText);
        const UnitState units = SettleUnits("dd mm ss.ssss", unit.listText).units;
        EXPECT_EQ(units.LengthUnitFactor, unit.metresPerUnit);
        EXPECT_EQ(units.LengthUnitDecimals, unit.decimals);
        // Factors of 0.001, 0.01, 1 and 1000 mark the metric units. Any other factor means heights
        // are typed in that unit itself.
        const bool metric = unit.metresPerUnit == 0.001 || unit.metresPerUnit == 0.01 ||
                            unit.metresPerUnit == 1 || unit.metresPerUnit == 1000;
        EXPECT_EQ(units.heightsInMetres, metric);
        const std::string caption = UnitCaptionsFor(units, TUiLanguage::English).LabelAlt;
        EXPECT_EQ(caption == "Altitude(m)", metric) << caption;
    }
}

}  // namespace
}  // namespace vorkelan
