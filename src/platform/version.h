// The program's version as shown in the caption ("Ver " + this text) and
// stored as the settings key Version: major "." minor, the minor number
// written with at least two digits (2.03, 2.10, 2.123, 12.00). The build
// compiles the project version in; there is no separate version resource.
#pragma once

#include <cstdint>
#include <string>

namespace vorkelan {

// major "." minor, the minor padded with "0" to two digits.
std::string FormatVersionText(std::uint16_t major, std::uint16_t minor);

// The version text of this build, from the project's major and minor version.
std::string GetFileVersionText();

}  // namespace vorkelan
