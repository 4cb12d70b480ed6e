/*
 * Sets up PROJ contexts that stay offline and silent, turns PROJ error codes into text, and
 * formats doubles for error messages; the three functions share no state.
 */
#include "projection/proj_handles.h"

#include <charconv>
#include <cmath>
#include <new>

namespace vorkelan::projection::detail {

ContextHandle NewContext()
{
    ContextHandle context(proj_context_create());
    // PROJ answering with no context is reported as an allocation failure.
    if (!context) throw std::bad_alloc();
    proj_context_set_enable_network(context.get(), 0);
    proj_log_level(context.get(), PJ_LOG_NONE);
    return context;
}

std::string ErrorText(PJ_CONTEXT* context, int errorCode)
{
    const char* text = proj_context_errno_string(context, errorCode);
    return text ? text : "unknown error";
}

std::string NumberText(double value)
{
    // Plain decimals for the sizes coordinates have ("100000000", not
    // "1e+08"), the exponent form for the rest.
    const double magnitude = std::fabs(value);
    // NaN and the infinities fail every comparison here, so they take the general branch, which
    // prints "nan" and "inf"; 1e8 takes the fixed branch and prints "100000000".
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e16);
    char buffer[64];
    const auto [end, ec] = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                                 : std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace vorkelan::projection::detail
