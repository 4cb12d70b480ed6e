// Reading environment variables through a replaceable lookup, so that the
// settings location and the locale can be exercised with any environment.
// A lookup answers the value of a variable, or nothing when it is unset.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vorkelan {

using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment (getenv).
std::optional<std::string> SystemEnvironment(const std::string& name);

// The value of name when it is set and not empty.
std::optional<std::string> NonEmptyVariable(const EnvLookup& env, const std::string& name);

}  // namespace vorkelan
