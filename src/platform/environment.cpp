/*
 * Answers variables from the process environment, and treats a lookup's empty value as unset.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace vorkelan {

std::optional<std::string> SystemEnvironment(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    // Copied at once: later environment changes may overwrite the storage getenv returned.
    return std::string(value);
}

std::optional<std::string> NonEmptyVariable(const EnvLookup& env, const std::string& name)
{
    std::optional<std::string> value = env(name);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

}  // namespace vorkelan
