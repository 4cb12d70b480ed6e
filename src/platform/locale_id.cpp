/*
 * Maps the user's POSIX locale name to a Windows-style locale identifier by scanning a fixed table
 * of language and country rows. UserLocaleName picks the environment variable, LcidFromLocaleName
 * cuts the name down to language and country and searches the table, and GetUserDefaultLCID chains
 * the two. Names match the table regardless of ASCII letter case, so "JA_jp" finds the same row as
 * "ja_JP".
 */
#include "platform/locale_id.h"

#include <cctype>

namespace vorkelan {

namespace {

struct LocaleRow {
    const char* language;
    const char* country;
    LCID lcid;
};

// The first row of each language is its main country.
constexpr LocaleRow kLocales[] = {
    {"ja", "JP", 1041},
    {"en", "US", 1033}, {"en", "GB", 2057}, {"en", "AU", 3081}, {"en", "CA", 4105},
    {"en", "NZ", 5129}, {"en", "IE", 6153}, {"en", "ZA", 7177}, {"en", "IN", 16393},
    {"en", "SG", 18441},
    {"zh", "CN", 2052}, {"zh", "TW", 1028}, {"zh", "HK", 3076}, {"zh", "SG", 4100},
    {"zh", "MO", 5124},
    {"ko", "KR", 1042},
    {"de", "DE", 1031}, {"de", "CH", 2055}, {"de", "AT", 3079}, {"de", "LU", 4103},
    {"de", "LI", 5127},
    {"fr", "FR", 1036}, {"fr", "BE", 2060}, {"fr", "CA", 3084}, {"fr", "CH", 4108},
    {"fr", "LU", 5132},
    {"es", "ES", 3082}, {"es", "MX", 2058}, {"es", "AR", 11274}, {"es", "US", 21514},
    {"it", "IT", 1040}, {"it", "CH", 2064},
    {"pt", "BR", 1046}, {"pt", "PT", 2070},
    {"nl", "NL", 1043}, {"nl", "BE", 2067},
    {"ru", "RU", 1049}, {"uk", "UA", 1058}, {"pl", "PL", 1045}, {"cs", "CZ", 1029},
    {"hu", "HU", 1038}, {"el", "GR", 1032}, {"tr", "TR", 1055}, {"sv", "SE", 1053},
    {"da", "DK", 1030}, {"nb", "NO", 1044}, {"no", "NO", 1044}, {"fi", "FI", 1035},
    {"he", "IL", 1037}, {"ar", "SA", 1025}, {"th", "TH", 1054}, {"vi", "VN", 1066},
    {"id", "ID", 1057}, {"hi", "IN", 1081},
};

// Bytes go through unsigned char before std::tolower, because passing a negative char to it is
// undefined.
bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string UserLocaleName(const EnvLookup& env)
{
    // The list order is the precedence: the first variable for which NonEmptyVariable answers a
    // value is used, so LC_ALL overrides the other two.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (auto value = NonEmptyVariable(env, name)) return *value;
    return {};
}

LCID LcidFromLocaleName(std::string_view localeName)
{
    // Drop ".codeset" and "@modifier".
    std::string_view name = localeName.substr(0, localeName.find_first_of(".@"));
    // "C.UTF-8" arrives here as "C" after the cut above, and an unset locale arrives as the empty
    // string.
    if (name.empty() || name == "C" || name == "POSIX") return kLcidEnglishUS;
    // "ja_JP" splits into "ja" and "JP"; with no separator the country is empty, which no row
    // matches, so the language's first row wins.
    const std::size_t sep = name.find_first_of("_-");
    const std::string_view language = name.substr(0, sep);
    const std::string_view country = sep == std::string_view::npos ? std::string_view{} : name.substr(sep + 1);
    LCID languageMain = 0;
    for (const LocaleRow& row : kLocales) {
        if (!EqualsIgnoreCase(language, row.language)) continue;
        // The language's first row is its main country. For example, with "de_BE" this records
        // 1031 from de_DE, no de row has BE, and the loop ends returning 1031.
        if (languageMain == 0) languageMain = row.lcid;
        if (EqualsIgnoreCase(country, row.country)) return row.lcid;
    }
    // A language absent from the table, such as "xx_YY", never sets languageMain.
    return languageMain != 0 ? languageMain : kLcidCustomUnspecified;
}

LCID GetUserDefaultLCID(const EnvLookup& env)
{
    return LcidFromLocaleName(UserLocaleName(env));
}

}  // namespace vorkelan
