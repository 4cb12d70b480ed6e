#include "calc/captions.h"

#include <gtest/gtest.h>

namespace vorkelan {
namespace {

struct SettleCase {
    const char* deg;
    const char* unit;
    const char* settledDeg;
    const char* settledUnit;
};

TEST(UpdateUnitCaptions, SettlesListTextsIgnoringCaseAndFallsBackToFirstEntry)
{
    const SettleCase cases[] = {
        {"dd.dddddddd", "METER", "dd.dddddddd", "meter"},
        {"DDMM.MMMMMM", "Nautical Mile", "ddmm.mmmmmm", "nautical mile"},
        {"", "metre", "dd mm ss.ssss", "millimeter"},
        {"dms", "yard", "dd mm ss.ssss", "millimeter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.deg) + " / " + c.unit);
        const UnitSettlement s = UpdateUnitCaptions(c.deg, c.unit, TUiLanguage::English);
        EXPECT_EQ(s.ComboBoxDegText, c.settledDeg);
        EXPECT_EQ(s.ComboBoxUnitText, c.settledUnit);
    }
}

TEST(UpdateUnitCaptions, UnitCaptionsByLanguage)
{
    const UnitSettlement feet = UpdateUnitCaptions("dd mm ss.ssss", "feet", TUiLanguage::English);
    EXPECT_EQ(feet.LabelAlt, "Altitude(ft)");
    EXPECT_EQ(feet.LabelElliDist, "Ellipsoidal dis.(ft)");
    EXPECT_EQ(feet.LabelM2MDist, "Sight distance(ft)");
    EXPECT_EQ(feet.LabelDiff, "Difference(ft)");
    EXPECT_FALSE(feet.LabelLen.has_value());
    EXPECT_EQ(feet.Units.LengthUnitFactor, 0.3048);

    const UnitSettlement km = UpdateUnitCaptions("dd mm ss.ssss", "kilometer", TUiLanguage::English);
    EXPECT_EQ(km.LabelAlt, "Altitude(m)");
    EXPECT_EQ(km.LabelElliDist, "Ellipsoidal dis.(km)");

    const UnitSettlement ja = UpdateUnitCaptions("dd mm ss.ssss", "mile", TUiLanguage::Japanese);
    EXPECT_EQ(ja.LabelAlt, "標 高(mi)");
    EXPECT_EQ(ja.LabelElliDist, "地表沿面距離(mi)");
    EXPECT_EQ(ja.LabelM2MDist, "直線距離(mi)");
    EXPECT_EQ(ja.LabelDiff, "差 異(mi)");
    EXPECT_EQ(ja.LabelLen, "距 離");
    EXPECT_EQ(ja.Units.LengthUnitDecimals, 7);

    EXPECT_EQ(UpdateUnitCaptions("", "centimeter", TUiLanguage::Japanese).LabelAlt, "標 高(m)");
}

}  // namespace
}  // namespace vorkelan
