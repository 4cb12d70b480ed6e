/*
 * Rules for loading settings that need no window: the caption language from a locale, the rounding
 * scaler behind the report font size, and the version comparison that decides whether the Deg_Char
 * upgrade step runs.
 */
#include "settings/settings_rules.h"

#include <algorithm>
#include <cstdint>

#include "platform/utf.h"
#include "settings/settings_keys.h"

namespace vorkelan {

TUiLanguage UiLanguageFromLcid(LCID lcid)
{
    return lcid == kLcidJapanese ? TUiLanguage::Japanese : TUiLanguage::English;
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0) return -1;
    std::int64_t a = number;
    std::int64_t d = denominator;
    // Moving the divisor's sign onto the number keeps d positive, so d / 2 is the half step: 5 * 1
    // / -2 becomes -5 / 2, and (-5 - 1) / 2 gives -3.
    if (d < 0) {
        a = -a;
        d = -d;
    }
    const std::int64_t product = a * numerator;
    // Adding (or, for a negative product, subtracting) half the divisor
    // before the truncating division rounds halves away from zero.
    const std::int64_t result = product >= 0 ? (product + d / 2) / d : (product - d / 2) / d;
    if (result > 2147483647 || result < -2147483647) return -1;
    return static_cast<int>(result);
}

int ReportFontSize(int fontSizePt, int logicalDpiX)
{
    return MulDiv(fontSizePt, kDesignDpi, logicalDpiX);
}

bool VersionTextLess(std::string_view a, std::string_view b)
{
    const std::u16string ua = Utf8ToUtf16(a);
    const std::u16string ub = Utf8ToUtf16(b);
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

bool ShouldDeleteDegChar(std::string_view storedVersion, std::string_view versionText)
{
    // With the running "Ver 2.03", a stored "Ver 1.50" is less than both and deletes the key; a
    // stored "Ver 2.00" is not less than itself and keeps it.
    return VersionTextLess(storedVersion, versionText) && VersionTextLess(storedVersion, kLastVersionWithDegChar);
}

}  // namespace vorkelan
