// Owning handles for PROJ's C objects, and the one way this folder makes a
// PROJ context.
//
// A PROJ context and everything made in it belong to one thread at a time;
// each object of this folder that converts points owns a context of its own.
#pragma once

#include <proj.h>

#include <memory>
#include <string>

namespace vorkelan::projection::detail {

struct ContextDeleter {
    void operator()(PJ_CONTEXT* context) const { proj_context_destroy(context); }
};
struct ObjectDeleter {
    void operator()(PJ* object) const { proj_destroy(object); }
};
using ContextHandle = std::unique_ptr<PJ_CONTEXT, ContextDeleter>;
using ObjectHandle = std::unique_ptr<PJ, ObjectDeleter>;

// A new context that never downloads (a missing grid is an error, whatever
// PROJ_NETWORK says) and never writes to standard error: what goes wrong
// comes back to the caller, who decides what the user sees.
ContextHandle NewContext();

// PROJ's own words for an error code, such as "File not found or invalid".
std::string ErrorText(PJ_CONTEXT* context, int errorCode);

// The shortest text that reads back as the same double ("36.103",
// "100000000", "1e+300", "nan"), for the points named in error messages.
std::string NumberText(double value);

}  // namespace vorkelan::projection::detail
