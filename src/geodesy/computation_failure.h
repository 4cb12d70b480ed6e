// The one exception type of the computation core.
//
// The geodetic routines are written for arithmetic that traps on invalid
// operations, division by zero and overflow. Our build does not trap, so each
// place where such a trap would fire tests the operation and throws this
// instead; the calculation catches it per block and empties its fields.
#pragma once

#include <stdexcept>
#include <string>

namespace vorkelan {

class ComputationFailure : public std::runtime_error {
public:
    explicit ComputationFailure(const std::string& what) : std::runtime_error(what) {}
};

// For the solutions whose result says how far they got: runs steps on a
// fresh result, and a failure ends them where it happened, leaving in the
// result what the steps before had found.
template <typename Result, typename Steps>
Result StopAtFailure(Steps steps)
{
    Result r;
    try {
        steps(r);
    } catch (const ComputationFailure&) {
    }
    return r;
}

}  // namespace vorkelan
