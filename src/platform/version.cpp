/*
 * Turns the major and minor numbers compiled in from version_config.h into the version text; the
 * static_assert keeps each within the 16 bits FormatVersionText takes.
 */
#include "platform/version.h"

#include "version_config.h"

namespace vorkelan {

// "+ 0" turns a component the project version leaves out into 0.
static_assert(VORKELAN_VERSION_MAJOR + 0 <= 65535 && VORKELAN_VERSION_MINOR + 0 <= 65535,
              "the version holds 16 bits per component");

std::string FormatVersionText(std::uint16_t major, std::uint16_t minor)
{
    // Minor 3 becomes "03", while 10 or 123 stay as written.
    const std::string minorText = (minor < 10 ? "0" : "") + std::to_string(minor);
    return std::to_string(major) + "." + minorText;
}

std::string GetFileVersionText()
{
    return FormatVersionText(VORKELAN_VERSION_MAJOR + 0, VORKELAN_VERSION_MINOR + 0);
}

}  // namespace vorkelan
