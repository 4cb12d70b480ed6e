// The user's default locale as a Windows-style locale identifier (LCID), the
// number the caption-language rule and the result text compare with 1041
// (Japanese, Japan).
//
// The locale name is the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty, in the POSIX form language[_COUNTRY][.codeset][@modifier]
// ("ja_JP.UTF-8", "en_GB", "ja"; "-" is accepted for "_"). Answers:
//  - a language and country in the table: their identifier (en_US 1033,
//    en_GB 2057, zh_CN 2052, ja_JP 1041, ...);
//  - a known language with another or no country: the identifier of the
//    language's main country ("ja" 1041, "en" 1033, "de_BE" 1031);
//  - "C", "POSIX" (with or without a codeset) or no locale at all: 1033, the
//    American English that the C locale speaks;
//  - any other language: 0x1000 (4096), the identifier the system gives a
//    locale that has none of its own. Only 1041 counts as Japanese.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/environment.h"

namespace vorkelan {

using LCID = std::uint32_t;

inline constexpr LCID kLcidJapanese = 1041;
inline constexpr LCID kLcidEnglishUS = 1033;
inline constexpr LCID kLcidCustomUnspecified = 0x1000;

// The locale name the user's messages follow: LC_ALL, else LC_MESSAGES,
// else LANG (each only when not empty); empty when none is set.
std::string UserLocaleName(const EnvLookup& env = SystemEnvironment);

// The identifier of a POSIX locale name (rules above).
LCID LcidFromLocaleName(std::string_view localeName);

// The user's default locale identifier, from the environment.
LCID GetUserDefaultLCID(const EnvLookup& env = SystemEnvironment);

}  // namespace vorkelan
