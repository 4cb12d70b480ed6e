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

}  // namespace vorkelan
