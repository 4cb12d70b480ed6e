// The failure of setting up a plane coordinate system or a geoid grid: a
// system name that names none we can use, a system on another ellipsoid, a
// grid file that cannot be read. The message names the system or the file
// and says why, in words a user can act on.
//
// A single point that cannot be converted (outside the projection's domain,
// outside the geoid grid) is a computation failure instead
// (geodesy/computation_failure.h), caught per record like any other.
#pragma once

#include <stdexcept>
#include <string>

namespace vorkelan::projection {

class SetupError : public std::runtime_error {
public:
    explicit SetupError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace vorkelan::projection
