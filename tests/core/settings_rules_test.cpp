/*
 * Tests the rules behind the settings: rounded MulDiv scaling, ordinal comparison of version texts
 * and the decision that follows from it, and the interface language chosen from a locale id. The
 * last two tests fit a saved window position onto a set of monitor work areas through injected
 * queries, so no real display is needed. MonitorForWindow is tested alone and also drives the fake
 * move query in the fitting table.
 */
#include "settings/settings_rules.h"

#include <gtest/gtest.h>

#include <climits>

#include "settings/settings_keys.h"
#include "settings/window_placement.h"

namespace vorkelan {
namespace {

// MulDiv rounds number*numerator/denominator to the nearest integer, with halves away from zero.
// For example, 12*96/120 = 1152/120 = 9.6, which gives 10. It returns -1 for a zero divisor or a
// result outside INT_MIN+1..INT_MAX.
TEST(MulDivRounding, NearestHalfAwayFromZero)
{
    struct {
        int number, numerator, denominator, result;
    } const cases[] = {
        {9, 96, 96, 9},
        {12, 96, 120, 10},  // 9.6
        {9, 96, 144, 6},
        {10, 96, 192, 5},
        {5, 1, 2, 3},       // 2.5: half upward
        {7, 1, 2, 4},       // 3.5
        {7, 1, 3, 2},       // 2.33
        {8, 1, 3, 3},       // 2.67
        {-5, 1, 2, -3},     // -2.5: away from zero
        {5, 1, -2, -3},
        {-5, -1, -2, -3},
        {0, 5, 7, 0},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // 64-bit intermediate
        {9, 96, 0, -1},                       // no divisor
        {INT_MAX, 2, 1, -1},                  // out of range
        {INT_MIN, 1, 1, -1},                  // -2^31 is outside the range too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + "*" + std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result);
    }
    // The expected 10 equals the MulDiv row 12*96/120.
    EXPECT_EQ(ReportFontSize(12, 120), 10);
}

// Version texts compare code unit by code unit in UTF-16, without case folding, and a proper
// prefix sorts first. So "Ver 10.00" comes before "Ver 2.00" because "1" < "2".
TEST(VersionText, OrdinalUtf16Order)
{
    struct {
        const char* a;
        const char* b;
        bool less;
    } const cases[] = {
        {"Ver 1.50", "Ver 2.00", true},
        {"Ver 2.00", "Ver 2.00", false},
        {"Ver 2.03", "Ver 2.00", false},
        {"Ver 10.00", "Ver 2.00", true},  // "1" sorts before "2"
        {"Ver 2", "Ver 2.00", true},      // a proper prefix first
        {"", "Ver 2.00", true},
        {"", "", false},
        {"ver 1.00", "Ver 2.00", false},  // no case folding: "v" > "V"
        // U+1F600 is D83D DE00 in UTF-16, before U+FF61; its UTF-8 bytes
        // (F0 ...) would sort after those of U+FF61 (EF ...).
        {"\U0001F600", "\uFF61", true},
        {"\uFF61", "\U0001F600", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_EQ(VersionTextLess(c.a, c.b), c.less);
    }
}

// The deletion happens only when the stored text sorts before the running one. An empty stored
// text counts as older, and by the ordinal order "Ver 10.00" counts as older than "Ver 2.03".
TEST(VersionText, DegCharDeletedOnlyForOldFiles)
{
    struct {
        const char* stored;
        const char* running;
        bool deleted;
    } const cases[] = {
        {"Ver 1.50", "Ver 2.03", true},
        {"", "Ver 2.03", true},
        {"Ver 10.00", "Ver 2.03", true},
        {"Ver 2.00", "Ver 2.03", false},
        {"Ver 2.03", "Ver 2.03", false},
        {"Ver 1.50", "Ver 1.00", false},  // not older than the running version
        {"Ver 0.90", "Ver 1.00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.running);
        EXPECT_EQ(ShouldDeleteDegChar(c.stored, c.running), c.deleted);
    }
}

// Only locale id 1041 selects Japanese; every other id here, including 0, gives English.
TEST(UiLanguage, JapaneseOnlyFor1041)
{
    EXPECT_EQ(UiLanguageFromLcid(1041), TUiLanguage::Japanese);
    for (const LCID other : {1033u, 2057u, 2052u, 0u, 0x1000u, 0x0011u}) EXPECT_EQ(UiLanguageFromLcid(other), TUiLanguage::English);
}

// Two monitors side by side, task bar at the bottom of each.
const std::vector<MonitorArea> kMonitors = {
    {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
    {{1920, 0, 3840, 1080}, {1920, 0, 3840, 1040}},
};

// The saved top/left, the window size, and the position expected after fitting.
struct FitCase {
    const char* what;
    int top, left;  // saved
    int width, height;
    int fittedTop, fittedLeft;
};

// Centring on the first work area (1920x1040) gives left (1920-541)/2 = 689 and top (1040-282)/2 =
// 379. At left 1500, 420 px lie on the first monitor and 121 on the second, so the window is
// pulled back to 1920-541 = 1379. At left 1700, 220 px lie on the first and 321 on the second, so
// it snaps to 1920.
TEST(FitWindowToWorkArea, TableOfPositions)
{
    const FitCase cases[] = {
        {"nothing saved: centred", kMissingPosition, kMissingPosition, 541, 282, 379, 689},
        {"top only: both recomputed", 100, kMissingPosition, 541, 282, 379, 689},
        {"left only: both recomputed", kMissingPosition, 100, 541, 282, 379, 689},
        {"inside: kept", 100, 200, 541, 282, 100, 200},
        {"on the second monitor: kept", 50, 2500, 541, 282, 50, 2500},
        {"partly off right and bottom", 900, 3500, 541, 282, 758, 3299},
        {"partly off left and top", -50, -100, 541, 282, 0, 0},
        {"across the boundary, mostly on the second", 10, 1700, 541, 282, 10, 1920},
        {"across the boundary, mostly on the first", 10, 1500, 541, 282, 10, 1379},
        {"monitor gone, far right", 300, 9000, 541, 282, 300, 3299},
        {"far off on every side", -100000, -5000000, 541, 282, 0, 0},
        {"extreme saved values", INT_MIN, INT_MAX - 1, 541, 282, 0, 3299},
        {"wider and taller than the work area", 0, 0, 2000, 1100, 0, -80},
        {"larger, nothing saved", kMissingPosition, kMissingPosition, 2000, 1100, 0, -80},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        int top = c.top;
        int left = c.left;
        std::vector<std::pair<int, int>> moves;
        WorkAreaQueries queries;
        // The window starts on the first monitor.
        queries.current = [] { return kMonitors[0].workArea; };
        // The query receives (top, left) but MonitorForWindow takes (left, top). It records each
        // move and answers with the work area of the monitor that the moved window would land on.
        queries.afterMove = [&](int t, int l) {
            moves.emplace_back(t, l);
            return kMonitors[MonitorForWindow(kMonitors, l, t, c.width, c.height)].workArea;
        };
        FitWindowToWorkArea(top, left, c.width, c.height, queries);
        EXPECT_EQ(top, c.fittedTop);
        EXPECT_EQ(left, c.fittedLeft);
        // One move, to exactly the saved values, happens only when both coordinates were saved; a
        // missing one means no move at all.
        const bool saved = c.top != kMissingPosition && c.left != kMissingPosition;
        EXPECT_EQ(moves.size(), saved ? 1u : 0u);
        if (saved && !moves.empty()) {
            EXPECT_EQ(moves[0], std::make_pair(c.top, c.left));
        }
    }
}

// The monitor with the largest overlap wins, and ties go to the lower index. With no overlap, the
// nearest monitor wins. For example, at left 1660 and width 520, each monitor gets 260 px, so the
// first is chosen.
TEST(MonitorForWindow, MostOverlapElseNearest)
{
    // The work areas are left empty, so every expected index depends only on the monitor
    // rectangles.
    const std::vector<MonitorArea> monitors = {
        {{0, 0, 1920, 1080}, {}},
        {{1920, 0, 3840, 1080}, {}},
        {{0, 1080, 1920, 2160}, {}},
    };
    struct {
        int left, top, width, height;
        std::size_t monitor;
    } const cases[] = {
        {100, 100, 500, 300, 0},
        {1800, 100, 500, 300, 1},     // 120 px on the first, 380 on the second
        {1660, 100, 520, 300, 0},     // equal overlap: the first
        {100, 1000, 500, 300, 2},     // mostly below
        {5000, 500, 500, 300, 1},     // off to the right
        {500, 9000, 500, 300, 2},     // far below
        {-9000, 1500, 500, 300, 2},   // far left, level with the third
        {INT_MAX - 10, INT_MAX - 10, 500, 300, 1},
        {INT_MIN, INT_MIN, 500, 300, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        EXPECT_EQ(MonitorForWindow(monitors, c.left, c.top, c.width, c.height), c.monitor);
    }
}

}  // namespace
}  // namespace vorkelan
