// The 21-line result summary of the copy/print menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window_text/captions.h"
#include "window_text/result_text.h"

namespace vorkelan {
namespace {


// The window with its initial inputs, the unit "meter" and the captions of
// one language; result boxes as a calculation leaves them (distances
// right-aligned in 15 columns).
ResultTextSource windowIn(TUiLanguage language)
{
    // The window's captions come from the language's caption set, and the unit-dependent labels
    // come from the unit captions settled for "dd mm ss.ssss" and "meter".
    const LanguageCaptions& c = LanguageCaptionsFor(language);
    const UnitCaptions u = UnitCaptionsFor(SettleUnits("dd mm ss.ssss", "meter").units, language);
    ResultTextSource w;
    w.LabelFirstSt = c.LabelFirstSt;
    w.LabelSecondSt = c.LabelSecondSt;
    w.LabelLat = c.LabelLat;
    w.LabelLon = c.LabelLon;
    // The unit captions may leave the length label empty, so value_or falls back to the language's
    // own length caption.
    w.LabelLen = u.LabelLen.value_or(std::string(c.LabelLen));
    w.LabelForwardAzi = c.LabelForwardAzi;
    w.LabelBackAzi = c.LabelBackAzi;
    w.LabelAlt = u.LabelAlt;
    w.LabelElliDist = u.LabelElliDist;
    w.LabelM2MDist = u.LabelM2MDist;
    w.LabelDiff = u.LabelDiff;
    w.stations = {"35 39 31.04", "139 44 43.6", "0", "35.71006 N", "139.810697 E", "0"};
    w.results = {"      7,470.464", " 61 14 03.9421", "241 16 47.2108",   // ellipsoidal
                 "      7,470.463", " 61 14 03.9424", "241 16 47.2111",   // mark-to-mark
                 "          0.001", "  0 00 00.0003", "  0 00 00.0003"};  // differences
    return w;
}

// Splits the text into lines on each CR LF. For example, "a\r\nb\r\n" gives {"a", "b"} with start
// ending at 6, the text size. With "a\r\nb", start stops at 3, not 4, so the check fails and "b"
// is dropped.
std::vector<std::string> splitCrLf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the last line must end in CR LF too";
    return lines;
}

// The 21 lines are the two station blocks (0-7), a blank line (8), distances (9-12), forward
// azimuth (13-16) and back azimuth (17-20). The distances lose their right-alignment padding,
// while the azimuths keep theirs after "= ".
const std::vector<std::string> kEnglishLines = {
    "Origin:",
    "  Latitude= 35 39 31.04",
    "  Longitude= 139 44 43.6",
    "  Altitude(m)= 0",
    "Destination:",
    "  Latitude= 35.71006 N",
    "  Longitude= 139.810697 E",
    "  Altitude(m)= 0",
    "",
    "Distance :",
    "  Ellipsoidal dis.(m)= 7,470.464",
    "  Sight distance(m)= 7,470.463",
    "  Difference(m)= 0.001",
    "Forward azimuth:",
    "  Ellipsoidal=  61 14 03.9421",
    "  Straight=  61 14 03.9424",
    "  Difference=   0 00 00.0003",
    "Back azimuth:",
    "  Ellipsoidal= 241 16 47.2108",
    "  Straight= 241 16 47.2111",
    "  Difference=   0 00 00.0003",
};

const std::vector<std::string> kJapaneseLines = {
    "出発地:",
    "  緯 度= 35 39 31.04",
    "  経 度= 139 44 43.6",
    "  標 高(m)= 0",
    "目的地:",
    "  緯 度= 35.71006 N",
    "  経 度= 139.810697 E",
    "  標 高(m)= 0",
    "",
    "距 離:",
    "  地表沿面距離(m)= 7,470.464",
    "  直線距離(m)= 7,470.463",
    "  差 異(m)= 0.001",
    "往路方位:",
    "  沿面=  61 14 03.9421",
    "  直線=  61 14 03.9424",
    "  差異=   0 00 00.0003",
    "復路方位:",
    "  沿面= 241 16 47.2108",
    "  直線= 241 16 47.2111",
    "  差異=   0 00 00.0003",
};

TEST(ResultText, EnglishWindowOnEnglishLocale)
{
    EXPECT_EQ(splitCrLf(BuildResultText(windowIn(TUiLanguage::English), TUiLanguage::English)), kEnglishLines);
}

TEST(ResultText, JapaneseWindowOnJapaneseLocale)
{
    EXPECT_EQ(splitCrLf(BuildResultText(windowIn(TUiLanguage::Japanese), TUiLanguage::Japanese)), kJapaneseLines);
}

TEST(ResultText, AzimuthBlockFollowsTheLocaleNotTheCaptions)
{
    // Captions set in one language, locale changed since: lines 1-13 keep the
    // captions, lines 14-21 follow the locale.
    const auto mixedJa = splitCrLf(BuildResultText(windowIn(TUiLanguage::Japanese), TUiLanguage::English));
    ASSERT_EQ(mixedJa.size(), 21u);
    EXPECT_EQ(mixedJa[10], kJapaneseLines[10]);
    EXPECT_EQ(std::vector(mixedJa.begin() + 13, mixedJa.end()),
              std::vector(kEnglishLines.begin() + 13, kEnglishLines.end()));

    const auto mixedEn = splitCrLf(BuildResultText(windowIn(TUiLanguage::English), TUiLanguage::Japanese));
    ASSERT_EQ(mixedEn.size(), 21u);
    EXPECT_EQ(mixedEn[9], "Distance :");
    EXPECT_EQ(mixedEn[13], "Forward az.:");  // the Japanese block repeats the caption
    EXPECT_EQ(mixedEn[14], "  沿面=  61 14 03.9421");
    EXPECT_EQ(mixedEn[17], "Back az.:");
}

// Inputs are copied exactly as typed. The three distance boxes lose leading and trailing
// whitespace, including the tab. An empty box leaves just "label= ", and the azimuth boxes are
// never trimmed.
TEST(ResultText, OnlyTheDistancesAreTrimmed)
{
    ResultTextSource w = windowIn(TUiLanguage::English);
    // Indexes results by the ResultBox value, so a box can be edited by name and not by its
    // position among the nine.
    const auto box = [&w](ResultBox b) -> std::string& { return w.results[static_cast<std::size_t>(b)]; };
    w.stations.Lat1 = "  35 39 31.04  ";   // inputs exactly as typed
    box(ResultBox::Distb) = " Out of range";  // ellipsoidal iteration did not settle
    box(ResultBox::Dist) = "\t  12.5  ";
    box(ResultBox::Distd) = "";
    for (ResultBox b : {ResultBox::Dir12b, ResultBox::Dir12d, ResultBox::Dir21b, ResultBox::Dir21d}) box(b).clear();
    const auto lines = splitCrLf(BuildResultText(w, TUiLanguage::English));
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[1], "  Latitude=   35 39 31.04  ");
    EXPECT_EQ(lines[10], "  Ellipsoidal dis.(m)= Out of range");
    EXPECT_EQ(lines[11], "  Sight distance(m)= 12.5");
    EXPECT_EQ(lines[12], "  Difference(m)= ");
    EXPECT_EQ(lines[14], "  Ellipsoidal= ");
    EXPECT_EQ(lines[15], "  Straight=  61 14 03.9424");  // azimuths keep their padding
    EXPECT_EQ(lines[16], "  Difference= ");
}

TEST(ResultText, EmptyWindowStillGivesAllLines)
{
    const auto lines = splitCrLf(BuildResultText(ResultTextSource{}, TUiLanguage::English));
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0], ":");
    EXPECT_EQ(lines[1], "  = ");
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[20], "  Difference= ");
}

}  // namespace
}  // namespace vorkelan
